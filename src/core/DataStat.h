#pragma once
// Statistics of a character or an item. How they turn into a hit's damage is the
// player's stat system's business.
#include <cstdint>
#include <string>
#include <vector>

struct DataStat {
    std::int32_t HP = 0;
    std::int32_t ATK = 0;
    std::int32_t MaxAtk = 0;
    float CritDMG = 0;   // percent of a hit's damage that a critical hit adds
    float CritRate = 0;  // critical-hit chance in percent, 0..100
    std::int32_t Def = 0;
    std::string NamaItem;

    // Sums of the numeric fields (zeros for an empty list); NamaItem stays empty.
    static DataStat AddSmuaData(const std::vector<DataStat>& data);
    // Adds the numeric fields of `data` into `DataAwal` and returns it.
    static DataStat& AddData(DataStat& DataAwal, const DataStat& data);
};
