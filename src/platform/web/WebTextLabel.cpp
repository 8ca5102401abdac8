/*
 * Fetches a text in a coroutine and puts it into a label. fetch settles the address when it is
 * called, then starts a sequence that holds the request, waits for it and writes either the body
 * or failed_text.
 */
#include "platform/web/WebTextLabel.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/web/WebSystem.h"

LP_BEHAVIOUR(lp::WebTextLabel, lp::WebTextLabel) {
    using W = lp::WebTextLabel;
    c.field<&W::url>("url");
    c.field<&W::url_setting>("url_setting");
    c.field<&W::label>("label");
    c.field<&W::fetch_on_start>("fetch_on_start");
    c.field<&W::failed_text>("failed_text");
    c.op<&W::fetch>("fetch");
}

namespace lp {

void WebTextLabel::on_start() {
    if (fetch_on_start) fetch();
}

void WebTextLabel::fetch() {
    std::string address = url;
    if (!url_setting.empty() && engine().settings().has(url_setting))
        address = engine().settings().get_string(url_setting);
    start_sequence(fetch_into_label(std::move(address)));
}

Sequence WebTextLabel::fetch_into_label(std::string address) {
    auto request = web::get_with_settings(std::move(address));
    co_await wait_for(request);
    // A reference into the transfer: it stays valid because the local `request` keeps the handle
    // alive to the end of the sequence.
    const web::Result& r = request->result();
    // Looked up after the wait, so a label changed meanwhile is the one written.
    Label* target = label ? label.get() : get<Label>();
    if (!r.ok()) log::warn("web: {} failed: {}", request->url(), r.message);
    if (target) target->set_text(r.ok() ? r.text : failed_text);
}

} // namespace lp
