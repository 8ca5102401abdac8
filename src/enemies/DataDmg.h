#pragma once
// The damage table general enemies share: for each tag of a hurting volume, what its
// touch does (once on entering, or at intervals while it stays). Read from
// assets/data/<name>.json and owned by the scene; never changed at run time.
#include "platform/audio/AudioClipAsset.h"
#include "platform/core/Asset.h"

#include <cstdint>
#include <string>
#include <vector>

struct DataDmg {
    struct DataDmgs {
        std::string NamaTag;
        std::int32_t CustomDmg = 0;
        bool IsTambahDmgStatus = false;
        float DmgMultiplier = 1;
        bool ObjectAutoHancur = false;
        bool Knock = false;
        bool MegaKnock = false;
        std::int32_t CustomKnock = 0;
        lp::AudioClipAsset CustomSound;
        float WaktuOvertime = 0;
    };

    lp::Prefab TeksDamage;
    lp::Prefab TeksDamageCrit;
    std::vector<DataDmgs> DamageFixed;
    std::vector<DataDmgs> DamageOverTime;
};
