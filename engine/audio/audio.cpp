#include "engine/audio/audio.h"

#include <SDL.h>

#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <optional>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/mixer_api.h"
#include "engine/core/log.h"
#include "engine/services/late_library.h"

namespace engine {

LateLibrary& sound_library()
{
    static LateLibrary library("libSDL2_mixer-2.0.so.0");
    return library;
}

namespace {

// Written by the loading thread when it looks the functions up.
std::atomic<const MixerApi*> g_mixer{nullptr};

} // namespace


const MixerApi* mixer()
{
    const MixerApi* api = sound_library().functions<MixerApi>("sound is off: ");
    g_mixer.store(api, std::memory_order_release);
    return api;
}

const MixerApi* mixer_if_loaded() { return g_mixer.load(std::memory_order_acquire); }

// A chunk exists only once the library is loaded.
void Audio::ChunkDeleter::operator()(Mix_Chunk* c) const { mixer()->FreeChunk(c); }

namespace {

constexpr std::size_t kPitchCacheBudget = 32u << 20;

void alsa_line_to_debug_log(const char* file, int line, const char*, int, const char* format, ...)
{
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    log_debug(std::string("ALSA ") + file + ":" + std::to_string(line) + ": " + text);
}

// alsa-lib writes each failed probe of a missing sound card to standard error ("ALSA lib
// confmisc.c:855:(parse_card) cannot find card '0'", a screenful on a server). SDL loads the
// library itself; loading the same library first and setting its error handler sends those
// lines to the debug log instead. The library stays loaded for the process, with the handler.
void send_alsa_errors_to_the_log()
{
    static const bool done = [] {
        void* alsa = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        if (alsa == nullptr)
            return true;
        using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
        using SetHandler = int (*)(Handler);
        if (auto set = reinterpret_cast<SetHandler>(::dlsym(alsa, "snd_lib_error_set_handler")))
            set(&alsa_line_to_debug_log);
        return true;
    }();
    (void)done;
}

bool open_device()
{
    const MixerApi* mix = mixer();
    if (!mix) {
        SDL_SetError("no sound mixer");
        return false;
    }
    mix->Init(MIX_INIT_OGG);
    send_alsa_errors_to_the_log();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    if (mix->OpenAudioDevice(44100, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

} // namespace

LateLoad sound_load()
{
    // ALSA's library too: loaded on the main thread, it would wait for whatever else loads.
    return {&sound_library(), [] {
                (void)mixer();
                send_alsa_errors_to_the_log();
            }};
}

void load_sound_in_background() { LateLibrary::load_in_turn({sound_load()}); }

Audio::Audio(Engine& engine) : engine_(engine)
{
    voices_.resize(kVoices);
}

namespace {

// Whether the driver SDL is asked for is a silent one anyway.
bool asks_for_silent_driver()
{
    const char* driver = SDL_GetHint(SDL_HINT_AUDIODRIVER);
    return driver && (std::string(driver) == "dummy" || std::string(driver) == "disk");
}

} // namespace

void Audio::open_device_once()
{
    if (tried_)
        return;
    tried_ = true;
    if (frames_ < 2 && !asks_for_silent_driver()) {
        // The same format as the real device's (SDL converts, nothing is allowed to change), so
        // what is decoded now plays there unchanged.
        const char* asked = SDL_GetHint(SDL_HINT_AUDIODRIVER);
        const std::optional<std::string> before = asked ? std::optional<std::string>(asked) : std::nullopt;
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        open_ = open_device();
        if (before)
            SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, before->c_str(), SDL_HINT_OVERRIDE);
        else
            SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        if (open_) {
            stand_in_ = true;
            silent_ = true;
            Uint16 format = 0;
            mixer()->QuerySpec(&frequency_, &format, &channels_);
            mixer()->AllocateChannels(kVoices);
            return;
        }
    }
    if (open_device()) {
        open_ = true;
    } else {
        // No sound device (a server, a test run): play on, silently, through the dummy driver.
        log_info(std::string("no sound device (") + SDL_GetError() + "); sound is silent");
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        open_ = open_device();
        if (!open_)
            log_error(std::string("cannot start even the silent sound driver: ") + SDL_GetError());
    }
    if (const char* driver = SDL_GetCurrentAudioDriver())
        silent_ = std::string(driver) == "dummy" || std::string(driver) == "disk";
    if (open_) {
        Uint16 format = 0;
        mixer()->QuerySpec(&frequency_, &format, &channels_);
        mixer()->AllocateChannels(kVoices);
    }
}

Audio::~Audio()
{
    for (int i = 0; i < kVoices; ++i)
        stop(i);
    pitch_cache_.clear();
    // Every channel is halted and holds nothing of ours, so a device left open only plays
    // silence until the process ends.
    if (!close_at_exit_) {
        if (open_)
            mixer()->HaltChannel(-1);
        return;
    }
    if (open_) {
        mixer()->CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    if (const MixerApi* mix = mixer_if_loaded())
        mix->Quit();
}

void Audio::on_phase(Phase phase)
{
    if (phase == Phase::FrameEnd) {
        // From the second frame on: the device, then one waiting clip a frame. Not while the
        // mixer still loads: opening would wait for it.
        if (frames_ < 2 || (!tried_ && !sound_library().ready()))
            return;
        open_device_once();
        while (!to_decode_.empty()) {
            auto clip = to_decode_.front().lock();
            to_decode_.erase(to_decode_.begin());
            if (clip && !clip->decoded()) {
                clip->decode_if_pending();
                break;
            }
        }
        return;
    }
    if (phase != Phase::FrameStart)
        return;
    ++frames_;
    if (waiting_for_library_ && sound_library().ready()) {
        waiting_for_library_ = false;
        auto sources = sources_;
        for (AudioSource* s : sources)
            if (s->channel_ < 0 && s->state() == SourceState::Playing)
                s->start_voice();
    }
    if (stand_in_ && frames_ >= 2)
        move_to_real_device();
    if (background_)
        return;
    double dt = std::max(0.0, engine_.clock().unscaled_delta_time() - time_away_);
    time_away_ = 0;
    auto sources = sources_;
    for (AudioSource* s : sources)
        if (std::find(sources_.begin(), sources_.end(), s) != sources_.end())
            s->advance(dt);
}

void Audio::move_to_real_device()
{
    // Playing ones without a voice too: a clip still to be decoded got none on the stand-in.
    std::vector<AudioSource*> sounding;
    for (AudioSource* s : sources_)
        if (s->channel_ >= 0 || s->state() == SourceState::Playing) {
            sounding.push_back(s);
            s->release_voice();
        }
    mixer()->CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = stand_in_ = silent_ = false;
    tried_ = false;
    const int frequency = frequency_, channels = channels_;
    open_device_once();
    if (open_ && (frequency_ != frequency || channels_ != channels))
        log_error("the sound device opened in another format; sounds decoded before it may play wrongly");
    // A paused source starts its voice again when it goes on.
    for (AudioSource* s : sounding)
        if (s->state() == SourceState::Playing)
            s->start_voice();
}

void Audio::set_in_background(bool on)
{
    if (on == background_)
        return;
    background_ = on;
    time_away_ = 0;
    for (int i = 0; i < kVoices; ++i) {
        const Voice& v = voices_[static_cast<std::size_t>(i)];
        if (!v.busy || v.paused || !open_)
            continue;
        if (on)
            mixer()->Pause(i);
        else
            mixer()->Resume(i);
    }
}

int Audio::voices_in_use() const
{
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.busy; }));
}

std::shared_ptr<const std::vector<std::uint8_t>> Audio::pitched(const std::shared_ptr<AudioClip>& clip, float pitch)
{
    int step = static_cast<int>(std::lround(pitch * 100));
    if (step == 100)
        return {clip, &clip->data()};
    auto key = std::make_pair(clip->id(), step);
    if (auto it = pitch_cache_.find(key); it != pitch_cache_.end())
        return it->second;

    // Linear resampling: reading the clip `p` times as fast raises its tone and shortens it.
    const float p = static_cast<float>(step) / 100.0f;
    const auto* in = reinterpret_cast<const std::int16_t*>(clip->data().data());
    const std::size_t ch = static_cast<std::size_t>(channels_);
    const std::size_t frames_in = clip->data().size() / (2 * ch);
    const auto frames_out = static_cast<std::size_t>(std::max(1.0f, std::floor(static_cast<float>(frames_in) / p)));
    auto out = std::make_shared<std::vector<std::uint8_t>>(frames_out * 2 * ch);
    auto* o = reinterpret_cast<std::int16_t*>(out->data());
    for (std::size_t j = 0; j < frames_out && frames_in > 0; ++j) {
        double src = static_cast<double>(j) * p;
        auto i0 = std::min(static_cast<std::size_t>(src), frames_in - 1);
        std::size_t i1 = std::min(i0 + 1, frames_in - 1);
        double frac = src - static_cast<double>(i0);
        for (std::size_t c = 0; c < ch; ++c)
            o[j * ch + c] = static_cast<std::int16_t>(std::lround(in[i0 * ch + c] + (in[i1 * ch + c] - in[i0 * ch + c]) * frac));
    }
    if (pitch_cache_bytes_ + out->size() > kPitchCacheBudget) {
        pitch_cache_.clear();
        pitch_cache_bytes_ = 0;
    }
    pitch_cache_bytes_ += out->size();
    pitch_cache_[key] = out;
    return out;
}

int Audio::start(const std::shared_ptr<AudioClip>& clip, double offset, float pitch, float volume, Looping looping)
{
    // A sound asked for in the first frames does not hold the frame up while the mixer loads.
    if (!tried_ && !sound_library().ready()) {
        waiting_for_library_ = true;
        return -1;
    }
    open_device_once();
    if (stand_in_ && clip && !clip->decoded())
        return -1; // nothing is heard there; it starts when it moves to the device
    if (!open_ || !clip || clip->data().empty())
        return -1;
    auto free_voice = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.busy; });
    if (free_voice == voices_.end())
        return -1;
    auto bytes = pitched(clip, pitch);
    const std::size_t frame = 2 * static_cast<std::size_t>(channels_);
    const std::size_t frames = bytes->size() / frame;
    auto first = static_cast<std::size_t>(std::max(0.0, std::floor(offset * frequency_ / pitch)));
    if (first >= frames)
        return -1;
    // The chunk only points into the bytes (which the voice keeps alive); the mixer never
    // writes through it.
    Mix_Chunk* c = mixer()->QuickLoad_RAW(const_cast<Uint8*>(bytes->data() + first * frame), static_cast<Uint32>((frames - first) * frame));
    if (!c)
        return -1;
    int channel = static_cast<int>(free_voice - voices_.begin());
    Voice& v = *free_voice;
    v.chunk.reset(c);
    v.bytes = std::move(bytes);
    mixer()->Volume(channel, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    if (mixer()->PlayChannel(channel, c, looping == Looping::Repeat && first == 0 ? -1 : 0) < 0) {
        v.chunk.reset();
        v.bytes.reset();
        return -1;
    }
    v.busy = true;
    v.paused = false;
    // Started while in the background (a headless run goes on stepping): it waits for the return.
    if (background_)
        mixer()->Pause(channel);
    return channel;
}

void Audio::stop(int channel)
{
    if (channel < 0 || channel >= kVoices)
        return;
    Voice& v = voices_[static_cast<std::size_t>(channel)];
    if (v.busy && open_)
        mixer()->HaltChannel(channel);
    v.chunk.reset();
    v.bytes.reset();
    v.busy = false;
    v.paused = false;
}

void Audio::pause(int channel)
{
    if (channel < 0 || channel >= kVoices || !voices_[static_cast<std::size_t>(channel)].busy)
        return;
    voices_[static_cast<std::size_t>(channel)].paused = true;
    mixer()->Pause(channel);
}

void Audio::resume(int channel)
{
    if (channel < 0 || channel >= kVoices || !voices_[static_cast<std::size_t>(channel)].busy)
        return;
    voices_[static_cast<std::size_t>(channel)].paused = false;
    if (!background_)
        mixer()->Resume(channel);
}

void Audio::set_volume(int channel, float volume)
{
    if (channel >= 0 && channel < kVoices && voices_[static_cast<std::size_t>(channel)].busy)
        mixer()->Volume(channel, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

} // namespace engine
