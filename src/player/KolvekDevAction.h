#pragma once
// On the character model: lets the model's animation events reach the player that
// carries it (custom-animation flag and the numbered animation actions).
#include "platform/core/Behaviour.h"

#include <string>

class KolvekDevKontrol3D;

class KolvekDevAction : public lp::Behaviour {
public:
    lp::Ref<KolvekDevKontrol3D> Kontrol;

    void on_start() override;

    void CustomAnimasi(std::string iya);
    void PanggilAction(std::int32_t id);
};
