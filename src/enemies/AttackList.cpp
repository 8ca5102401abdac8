/*
 * Registers the group's name and its attacks for reflection by string.
 */
#include "enemies/AttackList.h"

LP_RECORD(AttackList) {
    c.field<&AttackList::Nama>("Nama");
    c.field<&AttackList::_attacklist>("_attacklist");
}
