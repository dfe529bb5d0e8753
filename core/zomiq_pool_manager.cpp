/*
 * Builds the pools of scene objects and gives copies out by pool name or index. awake makes the
 * copies, records the pool names in ZomiqCore and finally publishes the manager in PlatformState.
 * The static GetObject overloads then find an index in the names and use it on the published
 * manager's pools, so names and pools must stay in the same order.
 */
#include "core/zomiq_pool_manager.h"

#include "core/zomiq_core.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"

engine::Object* PoolDataModel::NextPooledObject()
{
    if (items.empty())
        return nullptr;
    // The position wraps just before use: with three copies the calls give 0, 1, 2, and the fourth
    // finds count at 3 and starts again at 0. That copy is handed out even if its last user is
    // still showing it.
    if (count >= static_cast<int>(items.size()) || count == size)
        count = 0;
    engine::Object* copy = items[static_cast<std::size_t>(count)].get();
    ++count;
    if (copy)
        copy->set_active(true);
    return copy;
}

void PoolDataModel::AddPooledObject(engine::Object& copy) { items.emplace_back(&copy); }

engine::Object* PoolDataModel::NextPooledObjectUnder(engine::Object& parent)
{
    if (engine::Object* copy = NextPooledObject())
        copy->set_parent(&parent);
    return &parent;
}

const std::vector<std::string>& ZomiqPoolManager::poolNames() { return ZomiqCore::get().poolNames; }

// The span only views the manager's PoolData, so it must not be kept while that vector changes
// size. Before a manager is published it is empty, and lookups find nothing.
std::span<PoolDataModel> ZomiqPoolManager::pools()
{
    auto& manager = PlatformState::get().poolManager;
    return manager ? std::span<PoolDataModel>(manager->PoolData) : std::span<PoolDataModel>();
}

int ZomiqPoolManager::IndexOfPool(const std::string& name)
{
    const auto& names = poolNames();
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name)
            return static_cast<int>(i);
    return -1;
}

// An unknown name becomes index -1, which the index overload answers with null.
engine::Object* ZomiqPoolManager::GetObject(const std::string& name) { return GetObject(IndexOfPool(name)); }

engine::Object* ZomiqPoolManager::GetObject(int index)
{
    const auto all = pools();
    if (index < 0 || static_cast<std::size_t>(index) >= all.size())
        return nullptr;
    return all[static_cast<std::size_t>(index)].NextPooledObject();
}

std::optional<std::vector<engine::Object*>> ZomiqPoolManager::GetObject(const std::string& name, int count)
{
    return GetObject(IndexOfPool(name), count);
}

std::optional<std::vector<engine::Object*>> ZomiqPoolManager::GetObject(int index, int count)
{
    std::vector<engine::Object*> out;
    const auto all = pools();
    if (index < 0 || static_cast<std::size_t>(index) >= all.size())
        return out;
    PoolDataModel& pool = all[static_cast<std::size_t>(index)];
    // A larger request would meet the same copy twice: six from a pool of five would repeat one. A
    // count of zero or less passes this test and gives an empty vector.
    if (count > pool.GetPoolSize())
        return std::nullopt;
    for (int i = 0; i < count; ++i)
        out.push_back(pool.NextPooledObject());
    return out;
}

void ZomiqPoolManager::awake()
{
    ZomiqCore& core = ZomiqCore::get();
    core.poolHost = &object();
    engine::Engine& e = engine::Engine::current();
    for (PoolDataModel& pool : PoolData) {
        for (int i = 0; i < pool.size; ++i) {
            engine::Object* copy = pool.Object ? e.instantiate(*pool.Object, &object()) : nullptr;
            if (!copy) {
                engine::log_error("pool '" + pool.ObjName + "' has no template to copy");
                break;
            }
            pool.AddPooledObject(*copy);
            copy->set_active(false);
        }
        // The name is added even when the template is missing, so that the pools after it keep
        // matching indices.
        core.poolNames.push_back(pool.ObjName);
    }
    // Published last, so that GetObject does not reach pools that are still being filled.
    PlatformState::get().poolManager = this;
}
