/*
 * Keeps a name with its current and maximum health and pushes all three to an info panel. SetData
 * stores before it calls CheckData, and without a panel the values are simply kept.
 */
#include "enemies/NamaObject.h"

#include "enemies/SIstemInfoDarah.h"
#include "platform/core/Reflect.h"
#include "platform/util/Random.h"

std::string NamaObject::RandomNama() {
    // A null pick keeps the earlier name. The panel shows a new one only after CheckData.
    if (const std::string* pick = lp::Random::game().pick(Nama)) SaveNama = *pick;
    return SaveNama;
}

void NamaObject::SetData(std::int32_t A, std::int32_t M) {
    Darah = A;
    MaxDarah = M;
    CheckData();
}

void NamaObject::CheckData() {
    if (!InfoObject) return;
    InfoObject->entity().set_active(true);
    InfoObject->UpdateText(SaveNama, static_cast<float>(Darah), static_cast<float>(MaxDarah));
}

void NamaObject::SetTimer(float time) {
    if (InfoObject) InfoObject->TimerSaatIni = time;
}

LP_RECORD(NamaObject) {
    c.field<&NamaObject::Nama>("Nama");
    c.field<&NamaObject::Darah>("Darah");
    c.field<&NamaObject::MaxDarah>("MaxDarah");
    c.field<&NamaObject::InfoObject>("InfoObject");
    c.field<&NamaObject::SaveNama>("SaveNama");
}
