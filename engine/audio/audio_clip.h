#pragma once
// A sound in memory (WAV or OGG, decoded once into the mixer's format) and its length. Clips are
// shared: any number of sources may play one at once. Decoding needs the audio module (audio.h),
// which it starts if needed; with no sound device that is the silent dummy driver.
//
// A clip of a file is decoded when it is first needed (played, its bytes or its length asked
// for) or over the frames after the first, one a frame, whichever comes first: start-up draws its
// first frame before it decodes sounds nobody hears yet. load_file fails only for a file that
// cannot be read; one that then does not decode is logged and stays silent (length 0).

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/expected.h"

namespace engine {

class AudioClip {
public:
    static Expected<std::shared_ptr<AudioClip>> load_file(const std::filesystem::path& file);
    static Expected<std::shared_ptr<AudioClip>> load_bytes(std::span<const std::uint8_t> bytes, std::string name = {});
    // 16-bit samples, interleaved when `channels` is 2, at `rate` samples per second.
    static Expected<std::shared_ptr<AudioClip>> from_samples(std::span<const std::int16_t> samples, int channels, int rate,
                                                             std::string name = {});

    const std::string& name() const { return name_; }
    void set_name(std::string n) { name_ = std::move(n); }
    // Seconds.
    double length() const;

    // The mixer's bytes (16-bit, the mixer's channel count and rate), and an id for caches.
    const std::vector<std::uint8_t>& data() const
    {
        decode_if_pending();
        return data_;
    }
    std::uint64_t id() const { return id_; }
    // False while the file is still to be decoded.
    bool decoded() const { return !pending_; }
    // Decodes a pending file now.
    void decode_if_pending() const;

    AudioClip(std::vector<std::uint8_t> data, int frequency, int channels, std::string name);
    // A clip of `file`, decoded when first needed.
    AudioClip(std::filesystem::path file, std::string name);

private:
    mutable bool pending_ = false;
    std::filesystem::path file_;
    mutable std::vector<std::uint8_t> data_;
    mutable int frequency_ = 44100;
    mutable int channels_ = 2;
    std::string name_;
    std::uint64_t id_ = 0;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

} // namespace engine
