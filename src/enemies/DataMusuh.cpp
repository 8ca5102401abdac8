/*
 * Registers the placed enemy and its spawn point number.
 */
#include "enemies/DataMusuh.h"

#include "platform/core/Reflect.h"

LP_RECORD(DataMusuh) {
    c.field<&DataMusuh::IDMusuh>("IDMusuh");
    c.field<&DataMusuh::Musuh>("Musuh");
}
