#include "core/zomiq_pool_manager.h"

#include <set>

#include "core/core_fixture.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"

namespace {

class PoolsTest : public CoreTest {
protected:
    PoolsTest()
    {
        engine_.register_template("Pools/Icon", [](engine::Object&) {});
        engine::Object& host = engine::create_object("Host");
        host.set_active(false);
        auto& manager = host.add_component<ZomiqPoolManager>();
        for (const auto& [name, size] : std::vector<std::pair<std::string, int>>{{"coin", 20}, {"gem", 3}}) {
            PoolDataModel pool;
            pool.ObjName = name;
            pool.Object = engine_.load_template("Pools/Icon");
            pool.size = size;
            manager.PoolData.push_back(std::move(pool));
        }
        host.set_active(true);
    }
    engine::Engine engine_;
};

TEST_F(PoolsTest, CreationMakesInactiveCopiesUnderTheManager)
{
    const auto& pools = ZomiqPoolManager::pools();
    ASSERT_EQ(pools.size(), 2u);
    EXPECT_EQ(pools[0].items.size(), 20u);
    for (const auto& copy : pools[1].items) {
        EXPECT_FALSE(copy->active_self());
        EXPECT_EQ(copy->parent(), ZomiqCore::get().poolHost.get());
    }
    EXPECT_EQ(ZomiqPoolManager::poolNames(), (std::vector<std::string>{"coin", "gem"}));
}

TEST_F(PoolsTest, CopiesAreHandedOutInTurnAndActivated)
{
    const auto& items = ZomiqPoolManager::pools()[1].items;
    const std::vector<int> expected = {0, 1, 2, 0, 1};
    for (int index : expected) {
        engine::Object* next = ZomiqPoolManager::GetObject("gem");
        EXPECT_EQ(next, items[static_cast<std::size_t>(index)].get());
        EXPECT_TRUE(next->active_self());
    }
}

TEST_F(PoolsTest, ListRequestsByNameAndIndex)
{
    auto two = ZomiqPoolManager::GetObject("coin", 2);
    ASSERT_TRUE(two);
    ASSERT_EQ(two->size(), 2u);
    EXPECT_NE((*two)[0], (*two)[1]);
    EXPECT_FALSE(ZomiqPoolManager::GetObject("coin", 21));
    auto none = ZomiqPoolManager::GetObject(0, 0);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());
    auto unknown = ZomiqPoolManager::GetObject("ticket", 2);
    ASSERT_TRUE(unknown);
    EXPECT_TRUE(unknown->empty());
}

TEST_F(PoolsTest, NamesAreComparedExactly)
{
    struct Case {
        const char* name;
        int index;
    };
    for (const Case& c : {Case{"coin", 0}, Case{"gem", 1}, Case{"Coin", -1}, Case{"coin ", -1}, Case{"", -1}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ZomiqPoolManager::IndexOfPool(c.name), c.index);
        EXPECT_EQ(ZomiqPoolManager::GetObject(c.name) != nullptr, c.index >= 0);
    }
    EXPECT_EQ(ZomiqPoolManager::GetObject(-1), nullptr);
}

} // namespace
