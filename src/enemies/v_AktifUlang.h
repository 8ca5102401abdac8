#pragma once
// Re-arms a one-shot damage volume: a volume that hurt the player is switched off by
// the hit, so a fire pit lights again after a pause and a swinging lantern's flame
// comes back at each swing (its animation calls v_Aktifkan).
#include "platform/core/Behaviour.h"

class v_AktifUlang : public lp::Behaviour {
public:
    lp::Ref<lp::Entity> Target;
    float Jeda = 0;  // seconds switched off before it comes back by itself; 0: only when called
    float s = 0;

    void on_update() override;

    void v_Aktifkan();
};
