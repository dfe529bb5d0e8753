/*
 * Resets the core singletons, the clock, the link opener and then each enrolled value through a
 * list of untyped pointers paired with reset functions. A `ProcessWide` enrols in its constructor
 * and leaves in its destructor, so the list holds no pointer to a destroyed one.
 */
#include "core/platform_reset.h"

#include <algorithm>
#include <vector>

#include "core/built_in_keys.h"
#include "core/core_services.h"
#include "core/from_zomiq.h"
#include "core/platform_state.h"
#include "core/process_wide.h"
#include "core/upward.h"
#include "core/zomiq_core.h"
#include "engine/services/dates.h"
#include "engine/services/links.h"

namespace process_wide {
namespace {

struct Enrolled {
    void* value;
    void (*reset)(void*);
};

// Made at the first enrolment, so it outlives every value enrolled after it.
std::vector<Enrolled>& enrolled()
{
    static std::vector<Enrolled> list;
    return list;
}

} // namespace

void enrol(void* value, void (*reset)(void*)) { enrolled().push_back({value, reset}); }

void leave(void* value)
{
    std::erase_if(enrolled(), [value](const Enrolled& e) { return e.value == value; });
}

void reset_all()
{
    // A reset function must not enrol or remove a value, since changing the vector would
    // invalidate this loop.
    for (const Enrolled& e : enrolled())
        e.reset(e.value);
}

} // namespace process_wide

void ResetPlatformState()
{
    ZomiqCore::reset();
    PlatformState::reset();
    CoreServices::reset();
    FromZomiq::reset();
    BuiltInKeys::reset();
    UpwardCalls::reset();
    engine::set_local_clock({});
    engine::set_link_opener({});
    process_wide::reset_all();
}
