#pragma once
// On the character model: one animation event name can fan out to several scene
// events, each optionally followed by an end event a set time later (a hit volume
// switched on at the swing and off again shortly after).
#include "platform/core/Behaviour.h"
#include "platform/core/SceneEvent.h"

#include <string>
#include <vector>

class L_Animation_Event : public lp::Behaviour {
public:
    struct CustomEventAnimasi {
        std::string NamaFungsi;
        lp::SceneEvent Eventnya;
        bool IsAutoEndEvent = false;
        float TimerAktif = 0;
        lp::SceneEvent EventEnd;
    };

    std::vector<CustomEventAnimasi> _Animasi;

    void _PlayAnimasi(std::string nama);

private:
    lp::Sequence end_later(std::size_t entry);
};
