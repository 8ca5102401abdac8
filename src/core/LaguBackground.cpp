/*
 * Keeps one music player across scenes, applies and stores its volume, and switches tracks.
 * on_create() settles which copy survives before on_start() touches the store.
 */
#include "core/LaguBackground.h"

#include "core/StoredKeys.h"
#include "platform/core/Engine.h"
#include "platform/store/Progress.h"

void LaguBackground::on_create() {
    if (instance && instance.get() != this) {
        // Remembered so that on_start() returns early should it still run on this copy.
        duplicate_ = true;
        entity().destroy();
        set_enabled(false);  // a copy does nothing more, not even its first frame
        return;
    }
    instance = this;
    lp::engine().scene().make_persistent(&entity());
}

void LaguBackground::on_start() {
    if (duplicate_) return;
    lp::Store& store = lp::progress();
    // The default is written only when the key is absent, so a stored volume of 0 stays silent.
    if (!store.has(keys::SuaraBG)) store.set_float(keys::SuaraBG, 0.5f);
    if (BGSource) BGSource->set_volume(store.get_float(keys::SuaraBG));
}

void LaguBackground::v_SetSuaraBG(float val) {
    if (BGSource) BGSource->set_volume(val);
    lp::progress().set_float(keys::SuaraBG, val);
}

void LaguBackground::v_GantiLagu(std::int32_t id) {
    // A bad index returns before stop(), so the current track plays on.
    if (!BGSource || id < 0 || static_cast<std::size_t>(id) >= KumpulanLagu.size()) return;
    BGSource->stop();
    BGSource->set_clip(KumpulanLagu[static_cast<std::size_t>(id)]);
    BGSource->play();
}

LP_BEHAVIOUR(LaguBackground, lp::Behaviour) {
    c.field<&LaguBackground::KumpulanLagu>("KumpulanLagu");
    c.field<&LaguBackground::BGSource>("BGSource");
    c.op<&LaguBackground::v_SetSuaraBG>("v_SetSuaraBG");
    c.op<&LaguBackground::v_GantiLagu>("v_GantiLagu");
}
