/*
 * Plays clips as one-shots on one source. Calls by index are checked and then take the same path
 * as calls by clip, where a missing source or clip plays nothing.
 */
#include "core/KumpulanSuara.h"

#include "platform/core/Log.h"

void KumpulanSuara::on_create() {
    instance = this;
    if (!source) source = get<lp::AudioSource>();
}

void KumpulanSuara::PanggilSuara(std::int32_t id) {
    // With 3 clips, ids 0 to 2 pass; -1 or 3 only logs a warning.
    if (id < 0 || static_cast<std::size_t>(id) >= clips.size()) {
        lp::log::warn("the sound bank has no clip {}", id);
        return;
    }
    PanggilSuaraClip(clips[static_cast<std::size_t>(id)]);
}

void KumpulanSuara::PanggilSuaraClip(lp::AudioClipAsset clip) {
    if (source && clip) source->play_one_shot(std::move(clip));
}

LP_BEHAVIOUR(KumpulanSuara, lp::Behaviour) {
    c.field<&KumpulanSuara::source>("source");
    c.field<&KumpulanSuara::clips>("clips");
    c.op<&KumpulanSuara::PanggilSuara>("PanggilSuara");
    c.op<&KumpulanSuara::PanggilSuaraClip>("PanggilSuara");
    c.op<&KumpulanSuara::PlaySuara>("PlaySuara");
}
