/*
 * Registers the damage table and its row type, so both lists can be filled from data by field
 * name. DamageFixed and DamageOverTime share one row type; WaktuOvertime is the interval that
 * counts for the second list.
 */
#include "enemies/DataDmg.h"

using DD = DataDmg::DataDmgs;

LP_RECORD(DataDmg::DataDmgs) {
    c.field<&DD::NamaTag>("NamaTag");
    c.field<&DD::CustomDmg>("CustomDmg");
    c.field<&DD::IsTambahDmgStatus>("IsTambahDmgStatus");
    c.field<&DD::DmgMultiplier>("DmgMultiplier");
    c.field<&DD::ObjectAutoHancur>("ObjectAutoHancur");
    c.field<&DD::Knock>("Knock");
    c.field<&DD::MegaKnock>("MegaKnock");
    c.field<&DD::CustomKnock>("CustomKnock");
    c.field<&DD::CustomSound>("CustomSound");
    c.field<&DD::WaktuOvertime>("WaktuOvertime");
}
LP_RECORD(DataDmg) {
    c.field<&DataDmg::TeksDamage>("TeksDamage");
    c.field<&DataDmg::TeksDamageCrit>("TeksDamageCrit");
    c.field<&DataDmg::DamageFixed>("DamageFixed");
    c.field<&DataDmg::DamageOverTime>("DamageOverTime");
}
