/*
 * Copies the audio source references into ZomiqCore at start, with a null default clip if there is
 * no Background, and forwards button clicks to Zomiq.
 */
#include "shell/zomiq_audio_controller.h"

#include "core/zomiq.h"
#include "core/zomiq_core.h"
#include "engine/audio/audio_source.h"

void ZomiqAudioController::start()
{
    ZomiqCore& core = ZomiqCore::get();
    core.musicSource = Background;
    core.defaultMusicClip = Background ? Background->clip() : nullptr;
    core.clickSource = Click;
    core.sceneLoadSource = SceneLoader;
    core.dialogSource = dialog;
}

void ZQClickSound::PlayClick() { Zomiq::PlayClick(); }
