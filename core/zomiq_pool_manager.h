#pragma once
// Named pools of scene objects made once, when the platform's host object is created, and handed
// out in turn instead of being created and destroyed: the wallet's flying icons come from the
// pools "coin", "gem", "umoney" and "ticket". Nothing returns a copy; a user deactivates it when
// done and the cycle hands it out again later.

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Object;
class Template;
} // namespace engine

// One pool: `size` copies of the template `Object`, handed out cyclically.
struct PoolDataModel {
    std::string ObjName;
    const engine::Template* Object = nullptr;
    int size = 0;
    std::vector<engine::Ref<engine::Object>> items;
    int count = 0;

    // The next copy in turn, made active; null for a pool without copies.
    engine::Object* NextPooledObject();
    void AddPooledObject(engine::Object& copy);
    int GetPoolSize() const { return size; }
    // The next copy, moved under `parent`; returns the parent.
    engine::Object* NextPooledObjectUnder(engine::Object& parent);
};

class ZomiqPoolManager : public engine::Component {
public:
    // The pools, in the order of their indexes; set by whoever builds the host object.
    std::vector<PoolDataModel> PoolData;

    // The names of the pools in index order, and the pools of the manager made last.
    static const std::vector<std::string>& poolNames();
    static std::span<PoolDataModel> pools();

    // The index of the first pool with exactly this name, -1 when none has it.
    static int IndexOfPool(const std::string& name);
    // The next object of a pool; null for an unknown pool.
    static engine::Object* GetObject(const std::string& name);
    static engine::Object* GetObject(int index);
    // `count` objects of a pool: empty for an unknown pool, none when the pool holds fewer.
    static std::optional<std::vector<engine::Object*>> GetObject(const std::string& name, int count);
    static std::optional<std::vector<engine::Object*>> GetObject(int index, int count);

protected:
    // Makes every pool's copies under this object, inactive.
    void awake() override;
};
