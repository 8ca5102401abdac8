#pragma once
// The player's statistics: the base stats plus whatever is worn, and the roll that
// turns them into the damage of one hit (with its critical chance). Enemies ask it
// how hard each of the player's hits lands.
#include "core/DataStat.h"
#include "platform/core/Behaviour.h"

#include <string>
#include <vector>

class KolvekDevPlayerStat : public lp::Behaviour {
public:
    static inline lp::Ref<KolvekDevPlayerStat> instance;
    // Whether the last hit rolled was critical (enemies pick the critical number style by it).
    static inline bool IsCrit = false;

    DataStat DataBasePlayer;
    std::vector<DataStat> EquippedItem;  // one per wardrobe slot
    DataStat TotalStatPlayer;

    void on_create() override;
    void on_enable() override;
    void on_update() override;

    void v_SetTotalStat();
    void v_SetData(std::int32_t OrderData, DataStat DataTerkirim);
    std::int32_t v_GetDataDMG(std::string JenisData, std::int32_t AtkDasar);

    // The damage rule with its two rolls given: `spread` is the random part of the
    // attack (ATK .. MaxAtk-1), `crit_roll` the 0..100 critical roll. Sets IsCrit.
    static std::int32_t damage_with_rolls(const DataStat& stat, const std::string& JenisData, std::int32_t AtkDasar,
                                          std::int32_t spread, float crit_roll);
};
