/*
 * Plays random clips in an endless sequence that ends once Clip is empty.
 */
#include "core/SuaraAcak.h"

#include "platform/util/Random.h"

void SuaraAcak::on_create() { source = get<lp::AudioSource>(); }

void SuaraAcak::on_start() { start_sequence(repeat()); }

lp::Sequence SuaraAcak::repeat() {
    for (;;) {
        if (Clip.empty()) co_return;
        SaveClip = Clip[lp::Random::game().pick_index(Clip.size())];
        if (source && SaveClip) source->play_one_shot(SaveClip);
        float length = SaveClip ? static_cast<float>(SaveClip->length()) : 0.0f;
        // A 2.5 s clip waits 5.5 s. An empty entry still waits 3 s, so the loop cannot spin.
        co_await lp::wait(length + 3.0f);
    }
}

LP_BEHAVIOUR(SuaraAcak, lp::Behaviour) {
    c.field<&SuaraAcak::Clip>("Clip");
    c.field<&SuaraAcak::source>("source");
    c.field<&SuaraAcak::SaveClip>("SaveClip");
}
