#pragma once
// Scenes and templates, both built by registered builder functions. A scene is loaded by name,
// asynchronously and in single mode: it replaces the current scene, and only objects marked to
// survive scene loads stay. A template is a builder for an object tree, instantiated as
// "<name>(Clone)"; changes made to a loaded template apply to every later instance.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Object;
class Engine;
class AssetCache;

// One file a scene needs decoded before it is built (AssetCache::request makes them).
struct AssetRequest {
    std::filesystem::path file;
    // Decodes the file into the cache; gives the bytes the decoding made (0 when the file was
    // cached already), which is what a load's per-frame budget counts.
    std::function<std::size_t(AssetCache&, const std::filesystem::path&)> decode;
};

class Scene {
public:
    const std::string& name() const { return name_; }
    std::size_t root_count() const { return roots_.size(); }
    Object* root(std::size_t i) const { return i < roots_.size() ? roots_[i].get() : nullptr; }
    bool persistent() const { return persistent_; }

private:
    friend class Engine;
    friend class Object;
    enum class Kind { Loaded, Persistent };
    Scene(std::string name, Kind kind) : name_(std::move(name)), persistent_(kind == Kind::Persistent) {}

    std::string name_;
    bool persistent_ = false;
    std::vector<std::unique_ptr<Object>> roots_;
    // Destroyed roots waiting for the end of the frame.
    std::vector<std::unique_ptr<Object>> leaving_;
};

using SceneBuilder = std::function<void(Scene&)>;
// The files a scene needs decoded before its builder runs; asked once per load.
using SceneAssets = std::function<std::vector<AssetRequest>()>;

// An asynchronous scene load. While the scene's files decode, a few per frame, progress moves
// towards 0.9; at 0.9 the scene is ready. It then waits for activation to be allowed, replaces the
// current scene (in a frame of its own, after the last decoding) and is done (progress 1).
class SceneLoad {
public:
    const std::string& scene_name() const { return name_; }
    float progress() const { return progress_; }
    bool is_done() const { return done_; }
    // A load of an unregistered scene is done at once and failed; nothing changes.
    bool failed() const { return failed_; }
    bool allow_scene_activation() const { return allow_activation_; }
    void set_allow_scene_activation(bool on) { allow_activation_ = on; }

private:
    friend class Engine;
    std::string name_;
    float progress_ = 0;
    bool done_ = false;
    bool failed_ = false;
    bool allow_activation_ = true;
    std::int64_t requested_frame_ = 0;
    bool assets_listed_ = false;
    std::vector<AssetRequest> assets_;
    std::size_t assets_done_ = 0;
};

using TemplateBuilder = std::function<void(Object& root)>;

class Template {
public:
    // The resource path it was registered under ("Prefabs/MainCanvas") and its last part.
    const std::string& path() const { return path_; }
    const std::string& name() const { return name_; }
    // The change applied to each later instance after the builder, before its components wake.
    // A new change replaces the last one, so a screen that sets its template up each time it
    // opens does not pile up edits.
    void change(std::function<void(Object&)> edit)
    {
        changes_.clear();
        changes_.push_back(std::move(edit));
    }

private:
    friend class Engine;
    std::string path_;
    std::string name_;
    TemplateBuilder builder_;
    std::vector<std::function<void(Object&)>> changes_;
};

} // namespace engine
