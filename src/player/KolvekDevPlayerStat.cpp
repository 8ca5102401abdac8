/*
 * Sums the worn items and the base stats into one total, and rolls the damage of a hit from that
 * total. The total is rebuilt on enabling, when v_SetData changes a slot, and on Space; writing
 * EquippedItem or DataBasePlayer directly leaves it stale until then. The critical result goes
 * into a static flag, so it must be read before the next roll replaces it.
 */
#include "player/KolvekDevPlayerStat.h"

#include "platform/core/Engine.h"
#include "platform/util/Random.h"

void KolvekDevPlayerStat::on_create() { instance = this; }

void KolvekDevPlayerStat::on_enable() { v_SetTotalStat(); }

void KolvekDevPlayerStat::on_update() {
    // A desk shortcut for trying out stats: Space sums them again.
    if (lp::input().key_pressed("Space")) v_SetTotalStat();
}

void KolvekDevPlayerStat::v_SetTotalStat() {
    DataStat worn = DataStat::AddSmuaData(EquippedItem);
    // AddData adds into its first argument, so the local sum goes first; swapped, the base stats
    // would grow with every call.
    TotalStatPlayer = DataStat::AddData(worn, DataBasePlayer);
}

void KolvekDevPlayerStat::v_SetData(std::int32_t OrderData, DataStat DataTerkirim) {
    if (OrderData < 0) return;
    // A slot the scene did not list yet still counts once something is worn there.
    if (static_cast<std::size_t>(OrderData) >= EquippedItem.size()) EquippedItem.resize(static_cast<std::size_t>(OrderData) + 1);
    EquippedItem[static_cast<std::size_t>(OrderData)] = std::move(DataTerkirim);
    v_SetTotalStat();
}

std::int32_t KolvekDevPlayerStat::damage_with_rolls(const DataStat& stat, const std::string& JenisData,
                                                    std::int32_t AtkDasar, std::int32_t spread, float crit_roll) {
    IsCrit = false;
    std::int32_t d = JenisData == "ATK" ? AtkDasar + spread : 0;
    if (crit_roll <= stat.CritRate) {
        IsCrit = true;
        // Base 10, spread 5 and CritDMG 50 give 15 + 7 = 22, as the cast drops the half. A kind
        // other than ATK has d = 0, so a critical sets the flag but adds nothing.
        d += static_cast<std::int32_t>(stat.CritDMG * static_cast<float>(d) / 100.0f);
    }
    return d;
}

std::int32_t KolvekDevPlayerStat::v_GetDataDMG(std::string JenisData, std::int32_t AtkDasar) {
    lp::Random& rng = lp::Random::game();
    std::int32_t spread =
        JenisData == "ATK" ? rng.range_int_excl(TotalStatPlayer.ATK, TotalStatPlayer.MaxAtk) : 0;
    return damage_with_rolls(TotalStatPlayer, JenisData, AtkDasar, spread, rng.range_float(0, 100));
}

using PS = KolvekDevPlayerStat;

LP_BEHAVIOUR(KolvekDevPlayerStat, lp::Behaviour) {
    c.field<&PS::DataBasePlayer>("DataBasePlayer");
    c.field<&PS::EquippedItem>("EquippedItem");
    c.field<&PS::TotalStatPlayer>("TotalStatPlayer");
    c.op<&PS::v_SetTotalStat>("v_SetTotalStat");
    c.op<&PS::v_SetData>("v_SetData");
    c.op<&PS::v_GetDataDMG>("v_GetDataDMG");
}
