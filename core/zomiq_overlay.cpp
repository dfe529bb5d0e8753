/*
 * Puts message dialogs, toasts and the league box on the overlay and plays music and interface
 * sounds. A dialog goes into the queue in ZomiqCore first and is opened only if none is on show;
 * otherwise it stays queued. The league box methods only record state, and the sound methods do
 * nothing when their audio source is not set.
 */
#include "core/zomiq.h"

#include "core/overlay_hooks.h"
#include "core/upward.h"
#include "core/zomiq_core.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/object.h"

namespace {

// One check covers both a null object and an object without the component. `what` completes the
// logged sentence, which is why callers can add the consequence to it, as in "the dialog waits".
template <class T>
T* hook_on(const engine::Ref<engine::Object>& object, const char* what)
{
    T* hook = object ? object->get_component<T>() : nullptr;
    if (!hook)
        engine::log_error(std::string("the overlay has no ") + what);
    return hook;
}

void play(const engine::Ref<engine::AudioSource>& source)
{
    if (source)
        source->play();
}

} // namespace

void Zomiq::ShowMessageDialog(const std::string& message, const std::string& yesText, DialogButtonCallback onYes,
                              const std::string& noText, DialogButtonCallback onNo, const std::string& cancelText,
                              DialogButtonCallback onCancel, std::shared_ptr<engine::Sprite> icon)
{
    // Comes first because the steps below work on the canvas and the alert object held in
    // ZomiqCore.
    EnsureMainCanvas();
    ZomiqCore& core = ZomiqCore::get();
    QueuedDialog dialog;
    dialog.message = message;
    dialog.yesLabel = yesText;
    dialog.noLabel = noText;
    dialog.cancelLabel = cancelText;
    dialog.icon = icon;
    dialog.onYes = std::move(onYes);
    dialog.onNo = std::move(onNo);
    dialog.onCancel = std::move(onCancel);
    // Queued before anything can fail, so a dialog is not lost when the canvas or panel is
    // missing.
    core.dialogQueue.push_back(std::move(dialog));
    if (core.isDialogShown) {
        // It waits its turn behind the dialog on show.
        if (core.messageAlert)
            core.messageAlert->set_active(true);
        return;
    }
    // Both hooks are looked up before either is tested, so one call logs both if both are missing.
    auto* canvas = hook_on<OverlayCanvas>(core.mainCanvas, "canvas component; the dialog waits");
    auto* panel = hook_on<DialogPanel>(core.messageAlert, "dialog panel; the dialog waits");
    if (!canvas || !panel)
        return;
    canvas->ShowMessageDialog(true);
    panel->fill();
    ActivateMainCanvas();
}

bool Zomiq::IsDialogVisible() { return ZomiqCore::get().isDialogShown; }

void Zomiq::Toast(const std::string& text, float)
{
    ActivateMainCanvas();
    ShowToastUpward(text, 2);
}

// Overwrites the previous text, since there is one box and no queue as there is for dialogs.
// Hiding it clears only the shown flag and leaves the text and the close setting in place.
void Zomiq::ShowLeagueMessageBox(const std::string& text, bool hideOnClose)
{
    ZomiqCore& core = ZomiqCore::get();
    core.leagueBoxText = text;
    core.isLeagueBoxShown = true;
    core.leagueBoxHideOnClose = hideOnClose;
}

void Zomiq::HideLeagueMessageBox() { ZomiqCore::get().isLeagueBoxShown = false; }

void Zomiq::PlayMusic(std::shared_ptr<engine::AudioClip> clip, float volume)
{
    ZomiqCore& core = ZomiqCore::get();
    if (!core.musicSource)
        return;
    // A null clip stands for the default music.
    if (!clip)
        clip = core.defaultMusicClip;
    core.musicSource->set_clip(std::move(clip));
    // Volume is applied only when playback is started here. If the source still reports playing
    // after the clip is set, it keeps its old volume.
    if (!core.musicSource->is_playing()) {
        core.musicSource->set_volume(volume);
        core.musicSource->play();
    }
}

void Zomiq::StopMusic()
{
    if (auto& source = ZomiqCore::get().musicSource)
        source->stop();
}

void Zomiq::PlayClick() { play(ZomiqCore::get().clickSource); }

void Zomiq::PlayDialogSound() { play(ZomiqCore::get().dialogSource); }
