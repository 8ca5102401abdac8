#pragma once
// A small health panel over a struck target: its name, its HP as a fill and as
// text. It hides itself a few seconds after it was shown unless its owner keeps
// renewing the timer.
#include "platform/core/Behaviour.h"

#include <string>

namespace lp {
class Label;
class UiImage;
} // namespace lp

class SIstemInfoDarah : public lp::Behaviour {
public:
    lp::Ref<lp::Label> TeksNama;
    lp::Ref<lp::Label> TeksDarah;
    lp::Ref<lp::UiImage> GambarDarah;
    float DarahSaatIni = 0;
    float DarahMax = 0;
    float TimerSaatIni = 0;

    void on_enable() override;
    void on_update() override;

    void UpdateText(std::string nama, float darah, float MaxDarah);
};
