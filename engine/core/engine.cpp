/*
 * Runs the frame loop and the lifetimes of the scenes, objects and components it works on. step()
 * advances the clock, activates a due scene load, calls the modules by phase and runs start,
 * update, routines and late update between them. Builds nest through a depth counter, and the
 * outermost end_build() wakes what was queued, so awake sees finished trees. destroy() queues its
 * target until flush_destroyed() ends the frame, so an update pass can hold plain component
 * pointers. The registry components_ gives the order of start and update.
 */
#include "engine/core/engine.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <stdexcept>

#include "engine/core/asset_cache.h"
#include "engine/core/log.h"

namespace engine {

namespace {
Engine* g_current = nullptr;
}

// The exception is rethrown to learn its type. One derived from std::exception gives its what(); a
// null pointer or another thrown type leaves the text at "unknown exception".
void report_exception(std::string_view origin, std::exception_ptr e)
{
    std::string what = "unknown exception";
    try {
        if (e)
            std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        what = ex.what();
    } catch (...) {
    }
    log_error(std::string(origin) + ": " + what);
}

void map_large_blocks_alone()
{
#ifdef __GLIBC__
    // Once such a block is freed glibc raises its threshold and serves the next ones from the
    // heap, which then keeps their memory after they go; a fixed threshold keeps every block of
    // 1 MB or more mapped on its own and gives it back to the system when it is freed.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
}

void merge_small_blocks_when_freed()
{
#ifdef __GLIBC__
    // The limit is the largest request the fast bins serve, so 0 turns them off.
    mallopt(M_MXFAST, 0);
#endif
}

Engine::Engine(EngineConfig config)
    : config_(std::move(config))
    , screen_size_(config_.screen_size)
    , active_scene_(new Scene("", Scene::Kind::Loaded))
    , persistent_scene_(new Scene("DontDestroyOnLoad", Scene::Kind::Persistent))
{
    // When this throws, the destructor does not run for the half-made engine, so g_current still
    // points at the one already running.
    if (g_current)
        throw std::logic_error("only one engine may run at a time");
    g_current = this;

    shared_random().seed(config_.seed);
}

Engine::~Engine()
{
    // Objects go first, while the modules they may call in on_destroy still exist.
    for (Scene* s : {active_scene_.get(), persistent_scene_.get()})
        destroy_scene_objects(*s);
    // Modules go in reverse order of creation. One that a module asked for in its constructor was
    // stored before it and so outlives it. The id slot is cleared first, so find_module() gives
    // null for a module being destroyed.
    while (!modules_.empty()) {
        module_by_id_[modules_.back().id] = nullptr;
        modules_.pop_back();
    }
    // Cleared after objects and modules are gone, since their teardown may still call
    // Engine::current(), which throws without an engine.
    g_current = nullptr;
}

std::size_t Engine::next_module_id()
{
    // Asked once per module class in a run.
    static std::size_t next = 0;
    // Ids belong to the process, not to one engine: a second engine in the same run uses the same
    // ids, and its module_by_id_ holds null for those whose module it has not made.
    return next++;
}

Engine& Engine::current()
{
    if (!g_current)
        throw std::logic_error("no engine is running");
    return *g_current;
}

Engine* Engine::current_or_null() { return g_current; }

// ---- scenes and templates ----

void Engine::register_scene(std::string name, SceneBuilder builder, SceneAssets assets)
{
    // Registering a name again replaces its entry. A pending load looks its scene up by name in
    // activate_pending_scene(), so it gets the new builder.
    for (auto& entry : scene_builders_) {
        if (entry.name == name) {
            entry.builder = std::move(builder);
            entry.assets = std::move(assets);
            return;
        }
    }
    scene_builders_.push_back({std::move(name), std::move(builder), std::move(assets)});
}

bool Engine::has_scene(std::string_view name) const
{
    return std::any_of(scene_builders_.begin(), scene_builders_.end(), [&](auto& e) { return e.name == name; });
}

std::shared_ptr<SceneLoad> Engine::load_scene_async(std::string_view name)
{
    auto op = std::make_shared<SceneLoad>();
    op->name_ = std::string(name);
    op->requested_frame_ = clock_.frame_count();
    // An unknown name still returns a handle, marked done as well as failed so that code waiting
    // for the end gets one. It is not queued, so activate_pending_scene() can count on finding the
    // entry of a queued load.
    if (!has_scene(name)) {
        log_error("scene '" + op->name_ + "' is not registered");
        op->failed_ = true;
        op->done_ = true;
        return op;
    }
    pending_loads_.push_back(op);
    return op;
}

// Works through the load's files over several frames. The budget is tested before a file, not
// within it, so the last may overshoot: with a budget of 3 MB and files of 2 MB, the loop runs at
// 0 and at 2 and stops at 4. A frame that decoded bytes returns true, which puts the build off to
// a later frame.
bool Engine::decode_scene_assets(SceneLoad& load, const SceneEntry& entry)
{
    if (!load.assets_listed_) {
        // Set before the list is asked for, so a listing that throws is logged and not tried
        // again.
        load.assets_listed_ = true;
        if (entry.assets)
            run_guarded("listing the files of scene '" + load.name_ + "'", [&] { load.assets_ = entry.assets(); });
    }
    AssetCache& cache = module<AssetCache>();
    std::size_t bytes = 0;
    while (load.assets_done_ < load.assets_.size() && bytes < config_.load_bytes_per_frame) {
        // The index moves on before decoding, so a file that throws is logged, adds no bytes and
        // is not retried.
        const AssetRequest& next = load.assets_[load.assets_done_++];
        if (next.decode)
            run_guarded("decoding " + next.file.string(), [&] { bytes += next.decode(cache, next.file); });
    }
    const bool decoded_any = bytes > 0;
    // Decoding covers the first 0.9 of the progress and the build the rest: 2 of 4 files give
    // 0.45. An empty list would divide by zero here.
    if (!load.assets_.empty())
        load.progress_ = 0.9f * static_cast<float>(load.assets_done_) / static_cast<float>(load.assets_.size());
    return decoded_any;
}

// Serves loads in the order they were requested. The first one holds up those behind it while it
// is too new, still decoding or not allowed to activate; once it is built, the loop turns to the
// next in the same frame.
void Engine::activate_pending_scene()
{
    while (!pending_loads_.empty()) {
        auto op = pending_loads_.front();
        // A load requested in frame 10 is first worked on when the count reaches 11, so the scene
        // does not change in the frame of the request.
        if (clock_.frame_count() <= op->requested_frame_)
            return;
        auto it = std::find_if(scene_builders_.begin(), scene_builders_.end(), [&](auto& e) { return e.name == op->name_; });
        // Building waits for a frame with no decoding in it, so no frame does both.
        if (decode_scene_assets(*op, *it))
            return;
        op->progress_ = std::max(op->progress_, 0.9f);
        if (!op->allow_activation_)
            return;
        // The load leaves the queue and the builder is copied before any building: a builder may
        // register scenes, which can reallocate scene_builders_ and leave `it` dangling.
        pending_loads_.erase(pending_loads_.begin());
        SceneBuilder builder = it->builder;

        // Single mode: everything that was not marked to survive goes now.
        std::unique_ptr<Scene> old = std::move(active_scene_);
        // The new scene is in place before the old objects go, so a root created by an on_destroy
        // lands in the new scene, not in the one being emptied.
        active_scene_.reset(new Scene(op->name_, Scene::Kind::Loaded));
        destroy_scene_objects(*old);

        build_scene(*active_scene_, builder);
        op->progress_ = 1;
        op->done_ = true;
    }
}

// Parentless objects made by the builder go into `scene` through building_scene_. The previous
// value is restored before end_build(), so roots made in awake no longer land there by that route.
// If the builder throws, what it had built stays and still wakes.
void Engine::build_scene(Scene& scene, const SceneBuilder& builder)
{
    Scene* previous = building_scene_;
    building_scene_ = &scene;
    begin_build();
    run_guarded("building scene '" + scene.name_ + "'", [&] { builder(scene); });
    building_scene_ = previous;
    end_build();
}

void Engine::end_build()
{
    // A template instantiated inside a scene's builder takes the depth from 1 to 2 and back to 1,
    // so its components wait until the scene is finished.
    if (--build_depth_ > 0)
        return;
    // Everything built wakes together, so that each awake sees its siblings' components.
    auto queue = std::move(build_queue_);
    // The loop walks a local queue because awake may build more, which fills build_queue_ again
    // and runs a nested end_build().
    build_queue_.clear();
    for (auto& ref : queue) {
        Component* c = ref.get();
        if (c && !c->destroyed_ && c->object_->active_in_hierarchy())
            wake(*c);
    }
}

void Engine::register_template(std::string path, TemplateBuilder builder)
{
    for (auto& t : templates_) {
        if (t->path_ == path) {
            // The Template object itself is kept, so pointers from load_template() stay valid;
            // changes made to the old version are dropped.
            t->builder_ = std::move(builder);
            t->changes_.clear();
            return;
        }
    }
    auto t = std::make_unique<Template>();
    std::size_t slash = path.rfind('/');
    // The name is what follows the last slash: "ui/Panel" gives "Panel". It must be read before
    // the path is moved away below.
    t->name_ = slash == std::string::npos ? path : path.substr(slash + 1);
    t->path_ = std::move(path);
    t->builder_ = std::move(builder);
    templates_.push_back(std::move(t));
}

Template* Engine::load_template(std::string_view path)
{
    for (auto& t : templates_)
        if (t->path_ == path)
            return t.get();
    log_error("template '" + std::string(path) + "' is not registered");
    return nullptr;
}

Object* Engine::instantiate(const Template& t, Object* parent)
{
    begin_build();
    Object& root = create_object(t.name_ + "(Clone)", parent);
    // One guard covers both parts: if the builder throws, the changes are skipped, and the caller
    // still gets the root with what was built so far.
    run_guarded("building template '" + t.path_ + "'", [&] {
        if (t.builder_)
            t.builder_(root);
        for (auto& change : t.changes_)
            change(root);
    });
    end_build();
    return &root;
}

Object* Engine::instantiate(std::string_view path, Object* parent)
{
    Template* t = load_template(path);
    return t ? instantiate(*t, parent) : nullptr;
}

Object* Engine::instantiate(const Object& original, Object* parent, Reparent placement)
{
    begin_build();
    ObjectCopy map;
    // Built beside the original first, the copy has the same place on screen; moving it then
    // keeps either that place or its local values.
    Object* beside = placement == Reparent::KeepWorld ? original.parent() : parent;
    Object& copy = copy_tree(original, beside, original.name() + "(Clone)", map);
    if (beside != parent)
        copy.set_parent(parent, Reparent::KeepWorld);
    // on_copied waits until the map is complete, so a component can find the copy of one that
    // comes later in the tree. It runs before end_build(), ahead of the wake-up.
    for (auto& [from, to] : map.components_)
        run_guarded(to->type_name() + ".on_copied on '" + to->name() + "'", [&, to = to] { to->on_copied(map); });
    end_build();
    return &copy;
}

Object& Engine::copy_tree(const Object& from, Object* parent, std::string name, ObjectCopy& map)
{
    // Taken first: a copy made under its own original must not copy itself.
    std::vector<const Object*> children;
    for (auto& child : from.children_)
        children.push_back(child.get());
    Object& to = create_object(std::move(name), parent);
    map.objects_.emplace_back(&from, &to);
    to.transform().copy_local_from(from.transform());
    if (!from.active_self())
        to.set_active(false);
    for (auto& c : from.components_) {
        if (c->destroyed_)
            continue;
        if (!c->copier_) {
            log_warning("copy of '" + from.name() + "' leaves out its " + c->type_name() + ": it cannot be copied");
            continue;
        }
        std::unique_ptr<Component> made = c->copier_(*c);
        // Recorded before the move, which leaves `made` empty.
        map.components_.emplace_back(c.get(), made.get());
        to.attach(std::move(made));
    }
    for (const Object* child : children)
        copy_tree(*child, &to, child->name(), map);
    return to;
}

// An object outside the copied tree comes back unchanged, so a reference that leaves the tree
// keeps its target while one inside it moves to the copy. Null gives null.
Object* ObjectCopy::copy_of(Object* original) const
{
    for (auto& [from, to] : objects_)
        if (from == original)
            return to;
    return original;
}

// Follows the rule of copy_of(); a component that was left out because it has no copier also comes
// back as the original.
Component* ObjectCopy::component_copy(Component* original) const
{
    for (auto& [from, to] : components_)
        if (from == original)
            return to;
    return original;
}

// ---- objects ----

Object& Engine::create_object(std::string name, Object* parent)
{
    std::unique_ptr<Object> o(new Object(std::move(name)));
    Object& ref = *o;
    if (parent) {
        o->parent_ = parent;
        // A child takes over its parent's active state, and its scene_ is not set here; the branch
        // below sets it for roots.
        o->active_in_hierarchy_ = parent->active_in_hierarchy_;
        parent->children_.push_back(std::move(o));
    } else {
        Scene* scene = building_scene_ ? building_scene_ : active_scene_.get();
        o->scene_ = scene;
        scene->roots_.push_back(std::move(o));
    }
    ref.mark_layout();
    return ref;
}

// Queues the object for flush_destroyed(). With a delay nothing else changes yet: at time 10 a
// delay of 2 stores 12, and the pending flag stays clear until then. Without one the object leaves
// its siblings at once, and the flag makes a repeated call do nothing.
void Engine::destroy(Object& object, double delay)
{
    if (delay > 0) {
        timed_destroys_.emplace_back(&object, clock_.time() + delay);
        return;
    }
    if (object.destroy_pending_)
        return;
    object.destroy_pending_ = true;
    object.leave_siblings();
    destroy_queue_.emplace_back(&object);
}

void Engine::destroy(Component& component)
{
    if (component.destroy_pending_)
        return;
    component.destroy_pending_ = true;
    component_destroy_queue_.emplace_back(&component);
}

void Engine::dont_destroy_on_load(Object& object)
{
    // The whole tree moves, because a scene owns roots: asking for a child also keeps its root and
    // everything below that. A root already waiting for destruction is left where it is.
    Object& root = object.root();
    if (root.scene_ == persistent_scene_.get() || root.destroy_pending_)
        return;
    auto self = root.detach_self();
    if (!self)
        return;
    root.scene_ = persistent_scene_.get();
    persistent_scene_->roots_.push_back(std::move(self));
}

// Searches depth first, an object before its children. An inactive object hides its whole subtree.
static Object* find_in(Object& o, std::string_view name)
{
    if (!o.active_in_hierarchy())
        return nullptr;
    if (o.name() == name)
        return &o;
    for (std::size_t i = 0; i < o.child_count(); ++i)
        if (Object* hit = find_in(*o.child(i), name))
            return hit;
    return nullptr;
}

Object* Engine::find_object(std::string_view name)
{
    for (Scene* s : {active_scene_.get(), persistent_scene_.get()})
        for (auto& r : s->roots_)
            if (Object* hit = find_in(*r, name))
                return hit;
    return nullptr;
}

// The loops go by index because a handler may create a child: create_object() pushes into
// children_, which can reallocate it and would break an iterator.
void Engine::destroy_now(Object& o)
{
    // Disable the whole subtree first, then destroy it, so that no on_destroy sees a
    // half-running hierarchy.
    auto disable = [this](auto& self, Object& obj) -> void {
        for (std::size_t i = 0; i < obj.components_.size(); ++i) {
            Component& c = *obj.components_[i];
            if (c.running_)
                set_running(c, Running::No);
        }
        for (std::size_t i = 0; i < obj.children_.size(); ++i)
            self(self, *obj.children_[i]);
        for (std::size_t i = 0; i < obj.leaving_.size(); ++i)
            self(self, *obj.leaving_[i]);
    };
    auto finish = [this](auto& self, Object& obj) -> void {
        // Makes a destroy() of this object from an on_destroy further down do nothing instead of
        // queueing it again.
        obj.destroy_pending_ = true;
        for (std::size_t i = 0; i < obj.children_.size(); ++i)
            self(self, *obj.children_[i]);
        for (std::size_t i = 0; i < obj.leaving_.size(); ++i)
            self(self, *obj.leaving_[i]);
        // The subtree below is already retired, so a parent's on_destroy runs after those of its
        // descendants.
        for (std::size_t i = 0; i < obj.components_.size(); ++i)
            retire(*obj.components_[i]);
        obj.expire_refs();
    };
    disable(disable, o);
    finish(finish, o);
    std::unique_ptr<Object> owned = o.detach_self();
    // `owned` frees the subtree here.
}

void Engine::destroy_scene_objects(Scene& s)
{
    // The list is read afresh each time round, so a root that an on_destroy adds to this scene
    // goes too. The loop ends because destroy_now() detaches the root it is given.
    while (!s.roots_.empty())
        destroy_now(*s.roots_.back());
    while (!s.leaving_.empty())
        destroy_now(*s.leaving_.back());
}

void Engine::retire(Component& c)
{
    if (c.destroyed_)
        return;
    // on_destroy pairs with awake: a component that never woke gets neither. It runs while the
    // component is still registered and its refs have not expired.
    if (c.awoken_)
        call(c, "on_destroy", &Component::on_destroy);
    c.destroyed_ = true;
    // Dropping a set flag marks its stepper list dirty, so the list is rebuilt before a later pass
    // could read the freed component.
    set_step_flags(c, 0);
    // The slot is nulled, not erased, so the indices of the other components stay right until
    // flush_destroyed() compacts the list.
    components_[c.registry_index_] = nullptr;
    components_dirty_ = true;
    routines_.stop_all(c);
    c.expire_refs();
}

void Engine::destroy_component_now(Component& c)
{
    if (c.destroyed_)
        return;
    // Stopping first puts on_disable ahead of on_destroy. The erase at the end frees the
    // component, so `c` must not be used after it.
    if (c.running_)
        set_running(c, Running::No);
    retire(c);
    c.object_->mark_layout();
    auto& list = c.object_->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; });
    if (it != list.end())
        list.erase(it);
}

void Engine::flush_destroyed()
{
    double now = clock_.time();
    // Due objects are only queued here; the loop below destroys them in this same call. The margin
    // lets an object go now when rounding puts its due time a hair above the clock.
    for (auto& [ref, due] : timed_destroys_)
        if (ref && due <= now + 1e-6)
            destroy(*ref);
    std::erase_if(timed_destroys_, [now](auto& p) { return !p.first || p.second <= now + 1e-6; });

    // on_destroy may destroy more; keep going until nothing is queued.
    while (!destroy_queue_.empty() || !component_destroy_queue_.empty()) {
        // The queues are moved to locals because on_destroy may append to them. A Ref gives null
        // for an entry that an earlier one already took down.
        auto comps = std::move(component_destroy_queue_);
        component_destroy_queue_.clear();
        for (auto& ref : comps)
            if (Component* c = ref.get())
                destroy_component_now(*c);
        auto objs = std::move(destroy_queue_);
        destroy_queue_.clear();
        for (auto& ref : objs)
            if (Object* o = ref.get())
                destroy_now(*o);
    }

    if (components_dirty_) {
        // Compaction keeps the order and renumbers: with slot 1 of 0 to 3 null, the components at
        // 2 and 3 get the indices 1 and 2.
        std::erase(components_, nullptr);
        for (std::size_t i = 0; i < components_.size(); ++i)
            components_[i]->registry_index_ = i;
        components_dirty_ = false;
    }
}

// ---- components ----

void Engine::register_component(Component& c)
{
    // The index lets retire() reach the slot without a search.
    c.registry_index_ = components_.size();
    components_.push_back(&c);
}

void Engine::call(Component& c, const char* what, void (Component::*fn)())
{
    try {
        (c.*fn)();
    } catch (...) {
        report_exception(c.type_name() + "." + what + " on '" + c.name() + "'", std::current_exception());
    }
}

void Engine::wake(Component& c)
{
    if (c.destroyed_)
        return;
    // The flag is set before the call, so awake is not repeated if it throws. A component that is
    // not enabled is awoken too, but not set running.
    if (!c.awoken_) {
        c.awoken_ = true;
        call(c, "awake", &Component::awake);
    }
    // Tested after awake, which may itself disable the component or deactivate its object.
    if (c.enabled_ && !c.running_ && !c.destroyed_ && c.object_->active_in_hierarchy())
        set_running(c, Running::Yes);
}

// Steps need both running_ and started_, so update cannot come before start.
void Engine::refresh_step_flags(Component& c)
{
    std::uint8_t f = 0;
    if (c.running_ && c.started_ && !c.destroyed_)
        f = (c.has_update_ ? kUpdateFlag : 0) | (c.has_late_update_ ? kLateUpdateFlag : 0);
    set_step_flags(c, f);
}

void Engine::set_step_flags(Component& c, std::uint8_t f)
{
    // The bits that differ pick the list to rebuild: going from 3 to 1 leaves 2, so only the
    // late-update list becomes dirty.
    std::uint8_t changed = c.step_flags_ ^ f;
    if (!changed)
        return;
    c.step_flags_ = f;
    if (changed & kUpdateFlag)
        steppers_dirty_[0] = true;
    if (changed & kLateUpdateFlag)
        steppers_dirty_[1] = true;
}

template <bool Late>
void Engine::each_running()
{
    // Each pass walks a dense list of the components that have that step, rebuilt (in the order
    // they were added) only when one starts or stops having it. The flag on the component is
    // checked again before each call, since an earlier call in the pass may disable it. One try
    // covers the whole pass: an exception ends that component's step, and the pass goes on.
    constexpr std::uint8_t bit = Late ? kLateUpdateFlag : kUpdateFlag;
    std::vector<Component*>& list = steppers_[Late];
    if (steppers_dirty_[Late]) {
        steppers_dirty_[Late] = false;
        list.clear();
        for (Component* c : components_)
            if (c && (c->step_flags_ & bit))
                list.push_back(c);
    }
    // Components that start during the pass join in the next frame; the list may be rebuilt then.
    const std::size_t n = list.size();
    // The pointer and count hold for the pass, because the list is refilled only at the start of a
    // pass and destroy() leaves the freeing to flush_destroyed().
    Component* const* items = list.data();
    std::size_t i = 0;
    while (i < n) {
        try {
            for (; i < n; ++i) {
                Component* c = items[i];
                if (!(c->step_flags_ & bit))
                    continue;
                if constexpr (Late) {
                    c->late_update();
                    // A component whose has_late_update_ is false after the call gives up its bit,
                    // so the next pass is built without it; the update branch does the same.
                    if (!c->has_late_update_)
                        set_step_flags(*c, c->step_flags_ & static_cast<std::uint8_t>(~bit));
                } else {
                    c->update();
                    if (!c->has_update_)
                        set_step_flags(*c, c->step_flags_ & static_cast<std::uint8_t>(~bit));
                }
            }
        } catch (...) {
            Component* c = items[i];
            report_exception(c->type_name() + (Late ? ".late_update" : ".update") + " on '" + c->name() + "'",
                std::current_exception());
            // `i` still names the component that threw; without this step the loop would call it
            // again without end.
            ++i;
        }
    }
}

void Engine::set_running(Component& c, Running state)
{
    const bool running = state == Running::Yes;
    if (c.running_ == running)
        return;
    // State and flags change before the handler runs, so on_enable can start routines while
    // add_routine() refuses them in on_disable, and a handler that switches the state back works
    // as a nested change.
    c.running_ = running;
    refresh_step_flags(c);
    if (running) {
        // A component stopped and set running again before its start is counted twice; step() only
        // asks whether the count is above zero.
        if (!c.started_)
            ++unstarted_;
        call(c, "on_enable", &Component::on_enable);
    } else {
        routines_.stop_all(c);
        c.invokes_.clear();
        call(c, "on_disable", &Component::on_disable);
    }
}

std::size_t Engine::component_count() const
{
    return static_cast<std::size_t>(std::count_if(components_.begin(), components_.end(), [](auto* c) { return c; }));
}

// ---- routines ----

RoutineHandle Engine::add_routine(Component& owner, Routine routine)
{
    if (!owner.running_) {
        log_warning("cannot start a routine on " + owner.type_name() + " of '" + owner.name() + "': it is not running");
        return {};
    }
    return routines_.start(owner, std::move(routine));
}

std::size_t Engine::routine_count() const { return routines_.count(); }

// ---- the frame ----

void Engine::run_modules(Phase phase)
{
    // The size is read again each time round, since a module may create another through module()
    // while it runs; the new one then joins this same phase.
    for (std::size_t i = 0; i < modules_.size(); ++i) {
        Module& m = *modules_[i].module;
        run_guarded("module", [&] { m.on_phase(phase); });
    }
}

void Engine::step(double real_dt)
{
    clock_.advance(real_dt + absent_time_);
    absent_time_ = 0;

    // Comes before start and update, so a scene built here does both in its first frame.
    activate_pending_scene();
    run_modules(Phase::FrameStart);
    input_.begin_frame();
    run_modules(Phase::Input);

    if (unstarted_ > 0) {
        // Reset before the loop, so a component set running by a start raises it again for the
        // next frame. The fixed `n` leaves newly registered components until then, while one
        // enabled further along the list still starts now.
        unstarted_ = 0;
        std::size_t n = components_.size();
        for (std::size_t i = 0; i < n; ++i) {
            Component* c = components_[i];
            if (c && c->running_ && !c->started_) {
                // Set before the call, so a start that throws is not repeated. The refresh after
                // it lets the component update in this same frame.
                c->started_ = true;
                call(*c, "start", &Component::start);
                if (!c->destroyed_)
                    refresh_step_flags(*c);
            }
        }
    }
    each_running<false>();
    routines_.run(RoutineScheduler::Pass::Update);
    each_running<true>();
    run_modules(Phase::Tweens);
    run_modules(Phase::Layout);
    run_modules(Phase::Draw);
    routines_.run(RoutineScheduler::Pass::EndOfFrame);
    run_modules(Phase::FrameEnd);
    flush_destroyed();
}

} // namespace engine
