/*
 * Turns files, encoded bytes or raw 16-bit samples into clips holding bytes in the mixer's format.
 * A file clip starts with only its path: load_file checks that it opens and hands it to the audio
 * module, and decode_if_pending fills it in on first need. Files and encoded bytes share decode,
 * which needs an open device; from_samples converts with SDL alone.
 */
#include "engine/audio/audio_clip.h"


#include <atomic>
#include <cstring>

#include "engine/audio/audio.h"
#include "engine/audio/mixer_api.h"
#include "engine/core/log.h"

namespace engine {

namespace {

std::atomic<std::uint64_t> g_next_clip_id{1};

Expected<std::shared_ptr<AudioClip>> decode(SDL_RWops* rw, std::string name)
{
    Audio& audio = Engine::current().module<Audio>();
    if (!rw)
        return make_error("cannot read sound " + name + ": " + SDL_GetError());
    if (!audio.is_open()) {
        // The mixer's loader closes rw itself, even on failure, but this path returns before
        // reaching it.
        SDL_RWclose(rw);
        return make_error("cannot read sound " + name + ": no sound driver");
    }
    // An open device means the mixer is loaded.
    const MixerApi& mix = *mixer();
    Mix_Chunk* chunk = mix.LoadWAV_RW(rw, 1);
    if (!chunk)
        return make_error("cannot read sound " + name + ": " + SDL_GetError());
    // Copied before FreeChunk releases the memory abuf points to.
    std::vector<std::uint8_t> bytes(chunk->abuf, chunk->abuf + chunk->alen);
    mix.FreeChunk(chunk);
    return std::make_shared<AudioClip>(std::move(bytes), audio.frequency(), audio.channels(), std::move(name));
}

} // namespace

AudioClip::AudioClip(std::vector<std::uint8_t> data, int frequency, int channels, std::string name)
    : data_(std::move(data)), frequency_(frequency), channels_(channels), name_(std::move(name)), id_(g_next_clip_id++)
{
}

AudioClip::AudioClip(std::filesystem::path file, std::string name)
    : pending_(true), file_(std::move(file)), name_(std::move(name)), id_(g_next_clip_id++)
{
}

void AudioClip::decode_if_pending() const
{
    if (!pending_)
        return;
    // Cleared before decoding, so a file that fails is logged once and not tried again; its data
    // stays empty.
    pending_ = false;
    auto decoded = decode(SDL_RWFromFile(file_.string().c_str(), "rb"), name_);
    if (!decoded) {
        log_error(decoded.error().message + "; it stays silent");
        return;
    }
    // Only the sound moves over from the temporary clip; this one keeps its own id and name.
    data_ = std::move((*decoded)->data_);
    frequency_ = (*decoded)->frequency_;
    channels_ = (*decoded)->channels_;
}

double AudioClip::length() const
{
    decode_if_pending();
    // Two bytes per sample: 176400 bytes of stereo at 44100 Hz last 176400 / (2 * 2 * 44100) = 1
    // second.
    double bytes_per_second = 2.0 * channels_ * frequency_;
    return bytes_per_second > 0 ? static_cast<double>(data_.size()) / bytes_per_second : 0;
}

Expected<std::shared_ptr<AudioClip>> AudioClip::load_file(const std::filesystem::path& file)
{
    SDL_RWops* rw = SDL_RWFromFile(file.string().c_str(), "rb");
    if (!rw)
        return make_error("cannot read sound " + file.stem().string() + ": " + SDL_GetError());
    SDL_RWclose(rw);
    auto clip = std::make_shared<AudioClip>(file, file.stem().string());
    Engine::current().module<Audio>().decode_later(clip);
    return clip;
}

Expected<std::shared_ptr<AudioClip>> AudioClip::load_bytes(std::span<const std::uint8_t> bytes, std::string name)
{
    if (bytes.empty())
        return make_error("cannot read sound " + name + ": no bytes");
    // The stream reads the caller's memory in place; decode finishes with it before returning, so
    // the span need only last for this call.
    return decode(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), std::move(name));
}

Expected<std::shared_ptr<AudioClip>> AudioClip::from_samples(std::span<const std::int16_t> samples, int channels, int rate,
                                                             std::string name)
{
    Audio& audio = Engine::current().module<Audio>();
    if (channels < 1 || channels > 2 || rate <= 0)
        return make_error("cannot make sound " + name + ": bad format");
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(channels), rate, AUDIO_S16SYS,
                          static_cast<Uint8>(audio.channels()), audio.frequency()) < 0)
        return make_error("cannot make sound " + name + ": " + SDL_GetError());
    std::size_t in_bytes = samples.size() * sizeof(std::int16_t);
    // SDL converts in place, so the buffer must hold the largest stage: 100 mono samples turned to
    // stereo at the same rate are 200 bytes in, times a len_mult of 2, 400 in all.
    std::vector<std::uint8_t> buf(in_bytes * static_cast<std::size_t>(std::max(1, cvt.len_mult)));
    if (in_bytes)
        std::memcpy(buf.data(), samples.data(), in_bytes);
    cvt.buf = buf.data();
    cvt.len = static_cast<int>(in_bytes);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0)
        return make_error("cannot make sound " + name + ": " + SDL_GetError());
    // Without a conversion len_cvt holds no result, so the input length stands.
    buf.resize(cvt.needed ? static_cast<std::size_t>(cvt.len_cvt) : in_bytes);
    return std::make_shared<AudioClip>(std::move(buf), audio.frequency(), audio.channels(), std::move(name));
}

} // namespace engine
