#include <gtest/gtest.h>

#include "engine/Runtime.h"
#include "game/GameFixture.h"
#include "game/core/GameManager.h"
#include "game/progression/Lvl.h"
#include "game/upgrades/UpdateData.h"

using fixture::MiniGame;

// The shared slots and the track registry belong to the runtime that runs the scene:
// a second runtime in the same process starts empty, and the first keeps its own.
TEST(GameContext, EachRuntimeHasItsOwnSlotsAndRegistry) {
    auto first = std::make_unique<MiniGame>(3);
    first->Boot();
    ASSERT_EQ(GameManager::GM.get(), first->gm);
    ASSERT_EQ(UpdateData::updates.size(), 4u);

    engine::Runtime second;  // current from now on
    EXPECT_FALSE(GameManager::GM);
    EXPECT_EQ(Lvl::LV.get(), nullptr);
    EXPECT_EQ(UpdateData::updates.size(), 0u);
    GameManager::GM = first->gm;  // a slot written here stays here
    EXPECT_EQ(GameManager::GM.get(), first->gm);

    first->rt.MakeCurrent();
    EXPECT_EQ(GameManager::GM.get(), first->gm);
    EXPECT_EQ(Lvl::LV.get(), first->lvl);
    EXPECT_EQ(UpdateData::updates.Keys(), (std::vector<std::string>{"运货", "FLOOR0", "FLOOR1", "FLOOR2"}));

    second.MakeCurrent();
    first.reset();  // its objects are gone: the slot reads null, and -> is a contained fault
    EXPECT_FALSE(GameManager::GM);
    EXPECT_THROW((void)GameManager::GM->coins, engine::ExpiredRef);
}

TEST(GameContext, WithoutARuntimeSlotsReadNullAndCurrentThrows) {
    ASSERT_FALSE(engine::Runtime::HasCurrent());
    EXPECT_FALSE(GameManager::GM);
    EXPECT_EQ(GameManager::GM.get(), nullptr);
    EXPECT_THROW((void)GameManager::GM->coins, engine::ExpiredRef);
    EXPECT_THROW(engine::Runtime::Current(), engine::NoRuntime);
    EXPECT_THROW(UpdateData::updates.size(), engine::NoRuntime);
}
