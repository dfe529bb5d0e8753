#include "core/platform_reset.h"

#include <string>
#include <vector>

#include "core/core_fixture.h"
#include "core/platform_state.h"
#include "core/process_wide.h"
#include "core/zomiq_core.h"
#include "engine/core/ref.h"

namespace {

// Process-wide values as a component above core declares them, with its one live instance.
struct Shared : engine::Trackable {
    inline static ProcessWide<bool> isOut{false};
    inline static ProcessWide<std::string> address{"http://www.example.com/"};
    inline static ProcessWideRef<Shared> instance;
};

using PlatformResetTest = CoreTest;

TEST_F(PlatformResetTest, PutsEveryPieceOfProcessStateBackToItsStart)
{
    Shared::isOut = true;
    Shared::address = "http://127.0.0.1:1/";
    static ProcessWide<std::vector<int>> touchedLate; // enrols at its first use
    touchedLate->push_back(7);
    Shared live; // outlives the reset, so only the reset can empty the reference
    Shared::instance = &live;
    ASSERT_EQ(Shared::instance.get(), &live);
    PlatformState::get().sessionGeneration = 3;
    PlatformState::get().toastsRunning = 1;
    ZomiqCore::get().currentLevel = "4";

    ResetPlatformState();

    EXPECT_FALSE(Shared::isOut);
    EXPECT_EQ(Shared::address, "http://www.example.com/");
    EXPECT_TRUE(touchedLate->empty());
    EXPECT_FALSE(Shared::instance);
    EXPECT_EQ(PlatformState::get().sessionGeneration, 0);
    EXPECT_EQ(PlatformState::get().toastsRunning, 0);
    EXPECT_EQ(ZomiqCore::get().currentLevel, "");
}

} // namespace
