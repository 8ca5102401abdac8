#include "player/KolvekDevAction.h"

#include "player/KolvekDevKontrol3D.h"

void KolvekDevAction::on_start() {
    // On a model the player is up the tree; elsewhere the scene names the player.
    if (auto* up = get_in_parents<KolvekDevKontrol3D>()) Kontrol = up;
}

void KolvekDevAction::CustomAnimasi(std::string iya) {
    if (Kontrol) Kontrol->AnimasiCustom = iya == "iya";
}

void KolvekDevAction::PanggilAction(std::int32_t id) {
    if (Kontrol) Kontrol->AksiAnimasi(id);
}

LP_BEHAVIOUR(KolvekDevAction, lp::Behaviour) {
    c.field<&KolvekDevAction::Kontrol>("Kontrol");
    c.op<&KolvekDevAction::CustomAnimasi>("CustomAnimasi");
    c.op<&KolvekDevAction::PanggilAction>("PanggilAction");
}
