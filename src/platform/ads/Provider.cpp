/*
 * Holds the one provider in a function static; current() builds the simulated one whenever the
 * slot is empty, which is how set_current(nullptr) restores it.
 */
#include "platform/ads/Provider.h"

#include "platform/ads/SimulatedAds.h"

namespace lp::ads {
namespace {

std::unique_ptr<Provider>& slot() {
    static std::unique_ptr<Provider> provider;
    return provider;
}

} // namespace

Provider& current() {
    auto& p = slot();
    if (!p) p = std::make_unique<SimulatedAds>();
    return *p;
}

void set_current(std::unique_ptr<Provider> provider) {
    // This destroys the previous provider, so references taken earlier from current() end here.
    slot() = std::move(provider);
}

} // namespace lp::ads
