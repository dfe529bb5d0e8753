#pragma once
// The engine: owns the scenes and their objects, the clocks, input, routines and the modules
// (renderer, tweens, HTTP, ...) that hook into the frame. One engine runs per process; the app
// and each test create it, and code reaches it through Engine::current().
//
// One frame, in order: scene activation, FrameStart modules, input, Input modules, start, update, routines,
// late update, Tweens, Layout, Draw modules, end-of-frame routines, FrameEnd modules, deferred
// destruction.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/input.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/scene.h"

namespace engine {

// Input runs right after this frame's input is applied, before start and update: the UI's event
// system hands taps to buttons there, as a player would expect them before game code reacts.
enum class Phase { FrameStart, Input, Tweens, Layout, Draw, FrameEnd };

// A service that runs in the frame. Modules are created on first use and live as long as the
// engine; they are destroyed after every object.
class Module {
public:
    virtual ~Module() = default;
    virtual void on_phase(Phase) {}
};

struct EngineConfig {
    std::filesystem::path data_dir;
    std::uint64_t seed = 0x5eed;
    Vec2 screen_size{540, 960};
    // How much a scene load decodes in one frame: files are decoded until the bytes they decoded
    // to (pixels, samples) reach this, so a big load keeps its frames short (two full-screen
    // pictures a frame). Counted in bytes, not time, so that runs repeat frame for frame.
    std::size_t load_bytes_per_frame = 3u << 20;
};

// Pictures are large (a page's background is 8 MB of pixels) and come and go with the pages:
// from this call on, every block of 1 MB or more is mapped on its own, so its memory goes back to
// the system when it is freed instead of staying in the heap. Each such block then costs a little
// more to make, so the app calls this after its first frame, not before it.
void map_large_blocks_alone();

// The store's thread frees, in one go, what the main thread allocated for a large write: a
// hundred thousand small blocks. glibc keeps such blocks in its fast bins until the main thread
// next asks for a large one, which then merges them all inside one frame (tens of milliseconds).
// From this call on small blocks are merged as they are freed, on the thread that frees them.
void merge_small_blocks_when_freed();

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current();
    static Engine* current_or_null();

    const EngineConfig& config() const { return config_; }
    Clock& clock() { return clock_; }
    Input& input() { return input_; }
    // The process's one random source, seeded from the config when the engine starts.
    Random& random() { return shared_random(); }
    Vec2 screen_size() const { return screen_size_; }
    void set_screen_size(Vec2 s) { screen_size_ = s; }

    // Scenes.
    void register_scene(std::string name, SceneBuilder builder, SceneAssets assets = {});
    bool has_scene(std::string_view name) const;
    std::shared_ptr<SceneLoad> load_scene_async(std::string_view name);
    // The load starts at once with activation allowed; the scene changes in the next frame.
    std::shared_ptr<SceneLoad> load_scene(std::string_view name) { return load_scene_async(name); }
    std::shared_ptr<SceneLoad> reload_scene() { return load_scene_async(active_scene_->name()); }
    Scene& active_scene() { return *active_scene_; }
    const std::string& active_scene_name() const { return active_scene_->name(); }
    // The scene that holds the objects that survive scene loads.
    Scene& persistent_scene() { return *persistent_scene_; }

    // Templates.
    void register_template(std::string path, TemplateBuilder builder);
    // nullptr (and a logged error) for an unknown path.
    Template* load_template(std::string_view path);
    Object* instantiate(const Template& t, Object* parent = nullptr);
    Object* instantiate(std::string_view path, Object* parent = nullptr);
    // Copies an existing object with its children and components under `parent` (null: a root),
    // named "<name>(Clone)". KeepWorld keeps the original's place on screen; KeepLocal takes its
    // local position, size and rotation relative to the new parent. Components whose class
    // cannot be copied are left out (logged). The copy wakes as a template instance does. A copied
    // component keeps the original's members as they are, except that one that refers into its
    // own tree retargets them in on_copied, and the engine's components keep only the callbacks
    // that capture nothing (engine/core/callback.h): the copy never acts on its original.
    Object* instantiate(const Object& original, Object* parent, Reparent placement = Reparent::KeepLocal);

    // Objects. A new root goes into the scene being built, else into the active scene.
    Object& create_object(std::string name, Object* parent = nullptr);
    // Destroys at the end of the frame (or after `delay` seconds of game time).
    void destroy(Object& object, double delay = 0);
    void destroy(Component& component);
    void dont_destroy_on_load(Object& object);
    // The first active object with this name in the loaded scenes, or nullptr.
    Object* find_object(std::string_view name);

    // Runs one frame that spans `real_dt` seconds of real time.
    void step(double real_dt);
    // Time the app spent unseen (no frames run); the next frame's real delta includes it.
    void skip_real_time(double seconds) { absent_time_ += seconds > 0 ? seconds : 0; }
    void request_quit() { quit_requested_ = true; }
    bool quit_requested() const { return quit_requested_; }
    // True while end-of-frame routines run.
    bool in_end_of_frame() const { return routines_.pass() == RoutineScheduler::Pass::EndOfFrame; }

    // Modules are found by a small id per module class: a table read, not a search by type.
    template <class M>
    M& module()
    {
        if (M* found = find_module<M>())
            return *found;
        auto m = std::make_unique<M>(*this);
        M& ref = *m;
        const std::size_t id = module_id<M>();
        if (module_by_id_.size() <= id)
            module_by_id_.resize(id + 1, nullptr);
        module_by_id_[id] = &ref;
        modules_.push_back({id, std::move(m)});
        return ref;
    }
    template <class M>
    M* find_module()
    {
        const std::size_t id = module_id<M>();
        return id < module_by_id_.size() ? static_cast<M*>(module_by_id_[id]) : nullptr;
    }

    // Layout marks (Object::mark_layout) carry the epoch they were made in. A layout pass takes
    // in every mark since the previous pass began: marks made during a pass (its own writes)
    // count for that pass and for the next one.
    std::uint64_t layout_epoch() const { return layout_epoch_; }
    // Starts a layout pass; the marks it takes in are those of the returned epoch or later.
    std::uint64_t begin_layout_pass() { return layout_epoch_++; }

    // Counts, for tests and benchmarks.
    std::size_t component_count() const;
    std::size_t routine_count() const;

private:
    friend class Object;
    friend class Component;
    struct SceneEntry {
        std::string name;
        SceneBuilder builder;
        SceneAssets assets;
    };

    void run_modules(Phase phase);
    void activate_pending_scene();
    // Decodes the next files of the load within this frame's budget; true when any was decoded.
    bool decode_scene_assets(SceneLoad& load, const SceneEntry& entry);
    void build_scene(Scene& scene, const SceneBuilder& builder);
    void begin_build() { ++build_depth_; }
    void end_build();
    void register_component(Component& c);
    // Runs the calls a component's new running state asks for.
    void wake(Component& c);
    enum class Running { No, Yes };
    void set_running(Component& c, Running state);
    void destroy_now(Object& o);
    void destroy_scene_objects(Scene& s);
    Object& copy_tree(const Object& from, Object* parent, std::string name, ObjectCopy& map);
    void destroy_component_now(Component& c);
    // on_destroy, then the component is gone for the engine: no calls, no routines, no refs.
    void retire(Component& c);
    void flush_destroyed();
    void call(Component& c, const char* what, void (Component::*fn)());
    template <bool Late>
    void each_running();
    void refresh_step_flags(Component& c);
    void set_step_flags(Component& c, std::uint8_t flags);
    static constexpr std::uint8_t kUpdateFlag = 1;
    static constexpr std::uint8_t kLateUpdateFlag = 2;
    RoutineHandle add_routine(Component& owner, Routine routine);

    EngineConfig config_;
    Clock clock_;
    Input input_;
    Vec2 screen_size_;
    double absent_time_ = 0;
    bool quit_requested_ = false;
    std::uint64_t layout_epoch_ = 1;

    std::vector<SceneEntry> scene_builders_;
    std::vector<std::unique_ptr<Template>> templates_;
    std::unique_ptr<Scene> active_scene_;
    std::unique_ptr<Scene> persistent_scene_;
    Scene* building_scene_ = nullptr;
    std::vector<std::shared_ptr<SceneLoad>> pending_loads_;

    int build_depth_ = 0;
    std::vector<Ref<Component>> build_queue_;
    std::vector<Component*> components_; // every attached component; nulls are compacted
    std::vector<Component*> steppers_[2]; // the components with an update, a late update
    bool steppers_dirty_[2] = {false, false};
    bool components_dirty_ = false;
    std::vector<Ref<Object>> destroy_queue_;
    std::vector<Ref<Component>> component_destroy_queue_;
    std::vector<std::pair<Ref<Object>, double>> timed_destroys_;

    RoutineScheduler routines_{clock_};
    std::size_t unstarted_ = 0; // running components whose start has not run

    template <class M>
    static std::size_t module_id()
    {
        static const std::size_t id = next_module_id();
        return id;
    }
    static std::size_t next_module_id();
    struct ModuleSlot {
        std::size_t id = 0;
        std::unique_ptr<Module> module;
    };
    std::vector<ModuleSlot> modules_;     // in the order they were made, which is the order they run
    std::vector<Module*> module_by_id_; // by module id; null for a module not made
};

// Shorthands for game code, all on Engine::current().
inline Clock& frame_clock() { return Engine::current().clock(); }
inline Input& input() { return Engine::current().input(); }
inline Object& create_object(std::string name, Object* parent = nullptr)
{
    return Engine::current().create_object(std::move(name), parent);
}
inline void destroy(Object& o, double delay = 0) { Engine::current().destroy(o, delay); }
inline Object* instantiate(std::string_view path, Object* parent = nullptr)
{
    return Engine::current().instantiate(path, parent);
}
inline Object* find_object(std::string_view name) { return Engine::current().find_object(name); }

// Runs `fn`, logging an exception with its origin instead of letting it end the frame. For
// button actions, callbacks and anything else called from the frame on behalf of game code.
template <class F>
void run_guarded(std::string_view origin, F&& fn);
void report_exception(std::string_view origin, std::exception_ptr e);

template <class F>
void run_guarded(std::string_view origin, F&& fn)
{
    try {
        fn();
    } catch (...) {
        report_exception(origin, std::current_exception());
    }
}

} // namespace engine
