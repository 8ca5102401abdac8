#pragma once
// A volume slider. The music slider shows the stored volume when it opens and sets it
// as it moves; an effect slider has no effect (effect volume is not kept).
#include "platform/core/Behaviour.h"
#include "platform/ui/Slider.h"

class SliderSuara : public lp::Behaviour {
public:
    enum class TipeSuara { Background = 0, Effect = 1 };
    lp::Ref<lp::Slider> Slidernya;
    TipeSuara TipeSuaraSlider = TipeSuara::Background;

    void on_enable() override;
    void vGantiVolume();
};
