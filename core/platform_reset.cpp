#include "core/platform_reset.h"

#include "core/built_in_keys.h"
#include "core/core_services.h"
#include "core/from_zomiq.h"
#include "core/upward.h"
#include "core/zomiq_core.h"
#include "engine/services/dates.h"
#include "engine/services/links.h"

void ResetPlatformState()
{
    ZomiqCore::reset();
    CoreServices::reset();
    FromZomiq::reset();
    BuiltInKeys::reset();
    UpwardCalls::reset();
    engine::set_local_clock({});
    engine::set_link_opener({});
}
