#include "core/zomiq.h"

#include "core/from_zomiq.h"
#include "core/zomiq_core.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"

// The least start-up: the game's settings copied into the core state, and the host object that
// survives scene loads and carries the facade's component, on which the platform's routines run.
void Zomiq::init()
{
    ZomiqCore& core = ZomiqCore::get();
    if (core.isInit)
        return;
    core.isInit = true;
    core.copy_settings(FromZomiq::get());
    engine::Object& host = engine::create_object("ZomiqInit");
    engine::Engine::current().dont_destroy_on_load(host);
    core.routineHost = engine::Ref<engine::Component>(&host.add_component<Zomiq>());
}

bool Zomiq::getIsInit()
{
    return ZomiqCore::get().isInit;
}
