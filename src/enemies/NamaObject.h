#pragma once
// What every hittable opponent carries for its label: the names it may be shown
// under (one is drawn once), the health last shown, and the panel that shows it.
#include "enemies/SIstemInfoDarah.h"

#include <cstdint>
#include <string>
#include <vector>


struct NamaObject {
    std::vector<std::string> Nama;
    std::int32_t Darah = 0;
    std::int32_t MaxDarah = 0;
    lp::Ref<SIstemInfoDarah> InfoObject;
    std::string SaveNama;

    // Draws the display name (every candidate equally likely) and keeps it.
    std::string RandomNama();
    void SetData(std::int32_t A, std::int32_t M);
    // Shows the panel with the name and the health last set.
    void CheckData();
    // Keeps the panel up for `time` seconds from now.
    void SetTimer(float time);
};
