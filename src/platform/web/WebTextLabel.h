#pragma once
// Shows a web text file in a label: fetches `url` (or the address in the setting
// named by `url_setting`, when that setting is present) and puts the text into
// `label` (this entity's own label when none is set). A failed fetch shows
// `failed_text` and logs why. Used for the notice board and to try a server by hand.
#include "platform/core/Behaviour.h"
#include "platform/ui/Label.h"

#include <string>

namespace lp {

class WebTextLabel : public Behaviour {
public:
    std::string url;
    std::string url_setting;
    Ref<Label> label;
    bool fetch_on_start = true;
    std::string failed_text;

    // Starts a fetch; several may be under way, each writes the label when it ends.
    void fetch();
    void on_start() override;

private:
    Sequence fetch_into_label(std::string address);
};

} // namespace lp
