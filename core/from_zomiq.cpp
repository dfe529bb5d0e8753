#include "core/from_zomiq.h"

FromZomiq& FromZomiq::get()
{
    static FromZomiq settings;
    return settings;
}

void FromZomiq::reset() { get() = FromZomiq{}; }
