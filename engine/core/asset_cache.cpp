/*
 * Evicts values that only the cache still holds; failed entries stay.
 */
#include "engine/core/asset_cache.h"

namespace engine {

void AssetCache::release_unused()
{
    std::erase_if(entries_, [](const auto& e) { return e.second.value && e.second.value.use_count() == 1; });
}

} // namespace engine
