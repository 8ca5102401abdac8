#pragma once
// A money label that reads the store every physics step, so purchases made anywhere
// show at once.
#include "platform/core/Behaviour.h"
#include "platform/ui/Label.h"

class TextDuit : public lp::Behaviour {
public:
    lp::Ref<lp::Label> Teks;
    void on_fixed_update() override;
};
