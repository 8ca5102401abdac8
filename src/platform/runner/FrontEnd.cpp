/*
 * Holds one process-wide factory pointer; with none registered, asking for a front end yields
 * nullptr and a message, and a later registration replaces an earlier one.
 */
#include "platform/runner/FrontEnd.h"

namespace lp::runner {
namespace {
FrontEndFactory& factory() {
    static FrontEndFactory f = nullptr;
    return f;
}
} // namespace

void register_front_end(FrontEndFactory f) { factory() = f; }

std::unique_ptr<FrontEnd> make_front_end(std::string& error) {
    if (!factory()) {
        error = "this build has no window; run with --headless";
        return nullptr;
    }
    return factory()(error);
}

} // namespace lp::runner
