/*
 * Sums stat records field by field and registers the fields for reflection.
 */
#include "core/DataStat.h"

#include "platform/core/Reflect.h"

DataStat DataStat::AddSmuaData(const std::vector<DataStat>& data) {
    DataStat total;
    // AddData() changes its first argument in place, so total carries over between rounds: HP 10
    // and then HP 5 leave 15.
    for (const auto& d : data) AddData(total, d);
    return total;
}

DataStat& DataStat::AddData(DataStat& DataAwal, const DataStat& data) {
    DataAwal.HP += data.HP;
    DataAwal.ATK += data.ATK;
    DataAwal.MaxAtk += data.MaxAtk;
    DataAwal.CritDMG += data.CritDMG;
    DataAwal.CritRate += data.CritRate;
    DataAwal.Def += data.Def;
    return DataAwal;
}

LP_RECORD(DataStat) {
    c.field<&DataStat::HP>("HP");
    c.field<&DataStat::ATK>("ATK");
    c.field<&DataStat::MaxAtk>("MaxAtk");
    c.field<&DataStat::CritDMG>("CritDMG");
    c.field<&DataStat::CritRate>("CritRate");
    c.field<&DataStat::Def>("Def");
    c.field<&DataStat::NamaItem>("NamaItem");
}
