/*
 * Brings the facade up once and looks after the shared overlay canvas. init() fills ZomiqCore in a
 * fixed order: language, routine host, preferences, a first result, the game's settings, then the
 * ready flag and the canvas. The canvas methods reach init() through EnsureMainCanvas(), so a
 * caller may begin with any of them. DeActivateMainCanvas() turns the canvas off only when no
 * overlay still needs it.
 */
#include "core/zomiq.h"

#include "core/from_zomiq.h"
#include "core/startup_preferences.h"
#include "core/zomiq_core.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"

namespace {

constexpr const char* kHostTemplate = "ZomiqPrefabs/ZomiqInit";
constexpr const char* kCanvasTemplate = "ZomiqPrefabs/MainCanvas";

// The host object from its template; a bare host when the template is missing or has no facade
// component, so that the platform's routines still have somewhere to run.
Zomiq& make_host()
{
    engine::Engine& e = engine::Engine::current();
    if (e.load_template(kHostTemplate)) {
        if (engine::Object* host = e.instantiate(kHostTemplate)) {
            if (auto* component = host->get_component<Zomiq>())
                return *component;
            engine::log_error(std::string(kHostTemplate) + " carries no Zomiq component; adding one");
            return host->add_component<Zomiq>();
        }
    }
    engine::Object& host = e.create_object("ZomiqInit");
    return host.add_component<Zomiq>();
}

} // namespace

void Zomiq::init()
{
    ZomiqCore& core = ZomiqCore::get();
    if (core.isInit)
        return;
    LoadLanguageFiles();
    SetLang(GetLang());
    core.routineHost = engine::Ref<engine::Component>(&make_host());
    WriteServerPreferences();
    // Until another result replaces it, latestResult reads as a failed connection rather than
    // null.
    auto seed = std::make_shared<Result>();
    seed->result = "ERROR";
    seed->msg = "ConnectionError";
    core.latestResult = std::move(seed);
    core.copy_settings(FromZomiq::get());
    // Set before the canvas is made, because EnsureMainCanvas() calls init() again; with the flag
    // still false the two would call each other without end.
    core.isInit = true;
    if (!core.mainCanvas)
        EnsureMainCanvas();
    WriteDeveloperToken();
}

bool Zomiq::getIsInit() { return ZomiqCore::get().isInit; }

void Zomiq::EnsureMainCanvas()
{
    init();
    ZomiqCore& core = ZomiqCore::get();
    if (core.mainCanvasCreated)
        return;
    // Set before the attempt, so a canvas that cannot be made is tried and logged once, not on
    // every later call.
    core.mainCanvasCreated = true;
    engine::Engine& e = engine::Engine::current();
    engine::Object* canvas = e.load_template(kCanvasTemplate) ? e.instantiate(kCanvasTemplate) : nullptr;
    if (!canvas) {
        engine::log_error("the overlay canvas cannot be made; dialogs, toasts and the wallet bar will not show");
        return;
    }
    core.mainCanvas = canvas;
}

void Zomiq::ActivateMainCanvas()
{
    EnsureMainCanvas();
    if (auto& canvas = ZomiqCore::get().mainCanvas)
        canvas->set_active(true);
}

void Zomiq::DeActivateMainCanvas()
{
    EnsureMainCanvas();
    const ZomiqCore& core = ZomiqCore::get();
    // One canvas serves all of these, so a caller clears its own flag first; otherwise the canvas
    // stays active.
    const bool in_use = core.isWalletShown || core.isDialogShown || core.isLogShown || core.isLogButtonShown ||
                        core.isSceneSwitching || PlatformState::get().toastsRunning > 0;
    if (!in_use && core.mainCanvas)
        core.mainCanvas->set_active(false);
}

bool Zomiq::ShowLogo() { return ZomiqCore::get().ShowLogo; }

engine::Component* Zomiq::screenShot()
{
    auto* host = dynamic_cast<Zomiq*>(ZomiqCore::get().routineHost.get());
    return host ? host->ScreenShotRefrence.get() : nullptr;
}

// routineHost keeps pointing at this object, so it has to outlive scene changes.
void Zomiq::awake() { engine::Engine::current().dont_destroy_on_load(object()); }

// The game's hook runs on the host's first frame, after init() has returned.
void Zomiq::start() { FromZomiq::get().BeforeZomiqStarts(); }
