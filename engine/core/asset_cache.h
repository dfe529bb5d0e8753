#pragma once
// The engine's cache of decoded files: a picture or a sound file is decoded once and then shared
// by everything that shows or plays it, across scenes, for as long as the engine runs (or until
// release_unused). Also the unit in which scene loads spread their decoding over frames: a scene
// lists the files it needs as AssetRequests, and the engine decodes them a few per frame before
// it builds the scene.
//
// Works for any type with `static Expected<std::shared_ptr<T>> load_file(const path&)`, such as
// Picture and AudioClip, without this header knowing them.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/expected.h"
#include "engine/core/log.h"

namespace engine {

class AssetCache : public Module {
public:
    explicit AssetCache(Engine&) {}

    // The decoded file, decoded now on first use. A file that fails is logged once and its error
    // kept, so later asks neither decode it again nor log again.
    template <class T>
    Expected<std::shared_ptr<T>> get(const std::filesystem::path& file)
    {
        bool decoded = false;
        return get<T>(file, decoded);
    }
    template <class T>
    bool contains(const std::filesystem::path& file) const
    {
        return entries_.contains(Key{std::type_index(typeid(T)), file.lexically_normal().string()});
    }
    // The same, saying whether this call decoded the file.
    template <class T>
    Expected<std::shared_ptr<T>> get(const std::filesystem::path& file, bool& decoded)
    {
        decoded = false;
        Key key{std::type_index(typeid(T)), file.lexically_normal().string()};
        auto it = entries_.find(key);
        if (it == entries_.end()) {
            Expected<std::shared_ptr<T>> loaded = T::load_file(file);
            Entry entry;
            if (loaded) {
                entry.value = *loaded;
            } else {
                entry.error = loaded.error().message;
                log_error("cannot decode " + file.string() + ": " + entry.error);
            }
            ++decodes_;
            decoded = true;
            it = entries_.emplace(std::move(key), std::move(entry)).first;
        }
        if (!it->second.value)
            return make_error(it->second.error);
        return std::static_pointer_cast<T>(it->second.value);
    }

    // A request that decodes `file` as a T into the cache.
    template <class T>
    static AssetRequest request(std::filesystem::path file)
    {
        return {std::move(file), [](AssetCache& cache, const std::filesystem::path& f) -> std::size_t {
                    bool decoded = false;
                    auto value = cache.get<T>(f, decoded);
                    if (!decoded)
                        return 0;
                    // A scene load decodes in its own frames, not in the built scene's first one.
                    if constexpr (requires(const T& t) { t.decode_if_pending(); })
                        if (value)
                            (*value)->decode_if_pending();
                    return value ? std::max<std::size_t>(decoded_bytes(**value), 1) : 1;
                }};
    }

    // Forgets the files nothing else holds any more.
    void release_unused();
    std::size_t size() const { return entries_.size(); }
    // Files decoded so far (failures included), for tests and benchmarks.
    std::size_t decodes() const { return decodes_; }

    // What a decoded thing weighs in memory: pixels for pictures, samples for sounds.
    template <class T>
    static std::size_t decoded_bytes(const T& value)
    {
        if constexpr (requires { value.width() * value.height(); })
            return static_cast<std::size_t>(value.width()) * static_cast<std::size_t>(value.height()) * 4;
        else if constexpr (requires { value.data().size(); })
            return value.data().size();
        else
            return sizeof(T);
    }

private:
    using Key = std::pair<std::type_index, std::string>;
    struct Entry {
        std::shared_ptr<void> value;
        std::string error;
    };
    std::map<Key, Entry> entries_;
    std::size_t decodes_ = 0;
};

// The engine's asset cache.
inline AssetCache& asset_cache() { return Engine::current().module<AssetCache>(); }

} // namespace engine
