#pragma once
// A money label that reads the store every frame; finds its label among its
// children when none is set.
#include "platform/core/Behaviour.h"
#include "platform/ui/Label.h"

class BarUang : public lp::Behaviour {
public:
    lp::Ref<lp::Label> teks;
    void on_start() override;
    void on_update() override;
};
