/*
 * Links a slider to the music volume: enabling loads the stored value, and a change goes to
 * LaguBackground, which applies and stores it.
 */
#include "core/SliderSuara.h"

#include "core/LaguBackground.h"
#include "core/StoredKeys.h"
#include "platform/store/Progress.h"

void SliderSuara::on_enable() {
    if (TipeSuaraSlider == TipeSuara::Background && Slidernya)
        Slidernya->set_value(lp::progress().get_float(keys::SuaraBG));
}

void SliderSuara::vGantiVolume() {
    if (TipeSuaraSlider != TipeSuara::Background || !Slidernya) return;
    // Without a music player the new value is not stored either.
    if (LaguBackground::instance) LaguBackground::instance->v_SetSuaraBG(Slidernya->value);
}

LP_ENUM(SliderSuara::TipeSuara, "Background", "Effect");

LP_BEHAVIOUR(SliderSuara, lp::Behaviour) {
    c.field<&SliderSuara::Slidernya>("Slidernya");
    c.field<&SliderSuara::TipeSuaraSlider>("TipeSuaraSlider");
    c.op<&SliderSuara::vGantiVolume>("vGantiVolume");
}
