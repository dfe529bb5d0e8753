#pragma once
// SDL2_mixer's functions as the audio module uses them, from the library loaded on first use
// (engine/services/late_library.h). Each member has the type of the function it is named after.

#include <SDL_mixer.h>

namespace engine {

class LateLibrary;
struct LateLoad;

struct MixerApi {
    decltype(&::Mix_Init) Init = nullptr;
    decltype(&::Mix_Quit) Quit = nullptr;
    decltype(&::Mix_OpenAudioDevice) OpenAudioDevice = nullptr;
    decltype(&::Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&::Mix_QuerySpec) QuerySpec = nullptr;
    decltype(&::Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&::Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
    decltype(&::Mix_QuickLoad_RAW) QuickLoad_RAW = nullptr;
    decltype(&::Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&::Mix_PlayChannel) PlayChannel = nullptr;
    decltype(&::Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&::Mix_Pause) Pause = nullptr;
    decltype(&::Mix_Resume) Resume = nullptr;
    decltype(&::Mix_Volume) Volume = nullptr;

    template <class Visit>
    void for_each(Visit&& visit)
    {
        visit(Init, "Mix_Init");
        visit(Quit, "Mix_Quit");
        visit(OpenAudioDevice, "Mix_OpenAudioDevice");
        visit(CloseAudio, "Mix_CloseAudio");
        visit(QuerySpec, "Mix_QuerySpec");
        visit(AllocateChannels, "Mix_AllocateChannels");
        visit(LoadWAV_RW, "Mix_LoadWAV_RW");
        visit(QuickLoad_RAW, "Mix_QuickLoad_RAW");
        visit(FreeChunk, "Mix_FreeChunk");
        visit(PlayChannel, "Mix_PlayChannel");
        visit(HaltChannel, "Mix_HaltChannel");
        visit(Pause, "Mix_Pause");
        visit(Resume, "Mix_Resume");
        visit(Volume, "Mix_Volume");
    }
};

// SDL2_mixer, loaded on first use.
LateLibrary& sound_library();
// SDL2_mixer's load on a thread (LateLibrary::load_in_turn), its functions looked up there too;
// load_sound_in_background starts it on a thread of its own.
LateLoad sound_load();
void load_sound_in_background();
// The functions, loading the library (or waiting for its load) on the first call; null when it
// cannot be loaded, which the first call logs. Main thread only, but for the loading thread's
// first call.
const MixerApi* mixer();
// The functions when the library is loaded already, without loading it.
const MixerApi* mixer_if_loaded();

} // namespace engine
