/*
 * Checks the panel on which a new floor's product, worker and wall are chosen: which slots are
 * locked, what paging keeps, what a completed video unlocks and what finishing stores. Offered
 * sets the values of the first five offers before start-up, so the locks can be worked out by
 * hand. A test pages with SwitchChoice, marks slots with Pick and ends with FinishChoice; opening
 * the cover of floor 1 then starts the next choice. The pages share five item slots and the panel
 * lives on between openings, so several tests look for state left by an earlier page or opening.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/Log.h"
#include "game/core/NumberSystem.h"
#include "game/progression/FloorGame.h"

namespace {

using fixture::FloorGame;
using Slots = std::vector<int>;

// A new game whose first offers (floor 0, base 50) are worth 50 + values[i] in slot i.
struct Offered : FloorGame {
    // The policy names how a requested video ends; of those used below, "complete" is the one that
    // unlocks.
    explicit Offered(const std::vector<int>& values, const std::string& policy = "complete") : FloorGame(3, policy) {
        std::vector<int> percents;
        // At a base of 50 one percent is worth 0.5, so 2 * v percent adds v: a value of 9 becomes
        // 18 percent and shows as 59.
        for (int v : values) percents.push_back(2 * v);
        ValueNextOffers(ud->products, percents);  // the pool is a copy of the products at start-up
        Boot();
        Run(1.f / 60);
    }
};

TEST(ChoiceOffers, TheBestAndARunnerUpByTheRunningComparisonAreLocked) {
    struct Case {
        std::vector<int> values;
        int typeNum, sNum;
        Slots locked;
    };
    // The slots are compared once, from left to right. In the first row 5 leads, then 9 takes the
    // lead in slot 1 and the 5 is forgotten; 3 beats the empty second place, while 2 and 1 do not,
    // so slots 1 and 2 are locked. In the last row an equal value counts as a new best, so the
    // lead moves on to slot 4 and second place stays at slot 0.
    const Case cases[] = {
        // 5 was the best when it came and is not handed down to second place.
        {{5, 9, 3, 2, 1}, 1, 2, {1, 2}},
        // Every offer is a new best: the runner-up keeps its old value, 0 at first.
        {{1, 2, 3, 4, 5}, 4, 0, {0, 4}},
        {{9, 1, 8, 7, 2}, 0, 2, {0, 2}},
        {{3, 3, 3, 3, 3}, 4, 0, {0, 4}},
    };
    for (const Case& c : cases) {
        Offered g(c.values);
        SCOPED_TRACE(::testing::PrintToString(c.values));
        EXPECT_TRUE(g.choice->activeSelf());
        EXPECT_EQ(g.panel->typeNum, c.typeNum);
        EXPECT_EQ(g.panel->sNum, c.sNum);
        EXPECT_EQ(g.LockedSlots(), c.locked);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(g.panel->textValueBottom[static_cast<std::size_t>(i)]->text, std::to_string(50 + c.values[static_cast<std::size_t>(i)]));
            EXPECT_EQ(g.panel->nameChoiceText[static_cast<std::size_t>(i)]->text, "利润:");
            EXPECT_EQ(g.panel->imageBottom[static_cast<std::size_t>(i)]->spriteName(), "icon0");
        }
    }
}

TEST(ChoiceOffers, OffersAreDrawnFromThePoolWithoutRepeats) {
    FloorGame g;
    // The draw is worked out before Boot makes it; the numbers it returns are the names of the
    // products' pictures.
    std::vector<int> expected = g.NextOffers(g.ud->products);
    g.Boot();
    ASSERT_EQ(g.panel->selectedProductsUI.size(), 5u);
    std::set<std::string> shown;
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(g.Picture(i), std::to_string(expected[static_cast<std::size_t>(i)]));
        EXPECT_EQ(g.panel->selectedProductsUI[static_cast<std::size_t>(i)]->name, g.Picture(i));
        shown.insert(g.Picture(i));
    }
    EXPECT_EQ(shown.size(), 5u);
    // The five offers leave the pool, 40 - 5 = 35, but stay in localProducts until one of them is
    // chosen.
    EXPECT_EQ(g.ud->specialListForChoicesProducts.size(), 35u);
    EXPECT_EQ(g.ud->localProducts.size(), 40u);
}

TEST(ChoiceOffers, TheRunnerUpOfTheLastOpeningStaysWhenEveryOfferIsANewBest) {
    Offered g({5, 9, 3, 2, 1});
    g.panel->FinishChoice();
    g.Run(0.1f);
    ASSERT_EQ(g.gm->openFloors, 1);
    // Floor 1's base is 1000: 1000 + 10 * percent, rising from slot to slot.
    g.ValueNextOffers(g.ud->specialListForChoicesProducts, {1, 2, 3, 4, 5});
    g.CoverOf(1)->OpenChoice();
    EXPECT_EQ(g.panel->nameUpdate, "FLOOR1");
    EXPECT_EQ(g.panel->textValueBottom[0]->text, NumberSystem::Output(1010));
    EXPECT_EQ(g.panel->typeNum, 4);
    // Five rising offers set no runner-up, so sNum still holds the 2 of the first opening. Slot 2
    // is locked although its offer is only the third best.
    EXPECT_EQ(g.panel->sNum, 2);
    EXPECT_EQ(g.LockedSlots(), (Slots{2, 4}));
}

TEST(ChoicePages, EachPageShowsItsItemsLocksAndButtons) {
    Offered g({5, 9, 3, 2, 1});
    // Noted before paging, because the same slots show workers and walls in between.
    const std::vector<std::string> offers = {g.Picture(0), g.Picture(1), g.Picture(2), g.Picture(3), g.Picture(4)};
    // Three digits, for previous, next and done: 010 belongs to the first page, 110 to the middle
    // one and 101 to the last.
    auto buttons = [&] {
        return std::to_string(g.panel->buttonPrevious->activeSelf()) + std::to_string(g.panel->buttonNext->activeSelf()) +
               std::to_string(g.panel->buttonDone->activeSelf());
    };
    auto tabs = [&] {
        std::string out;
        for (auto& t : g.panel->topSelectedUI) out += t->spriteName() + " ";
        return out;
    };
    EXPECT_EQ(buttons(), "010");

    g.panel->SwitchChoice(1);
    EXPECT_EQ(g.panel->choice, UIChooseProduct::CHOICE::Workers);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(g.Picture(i), "worker" + std::to_string(i));
        EXPECT_EQ(g.panel->nameChoiceText[static_cast<std::size_t>(i)]->text, "速度:");
    }
    EXPECT_EQ(g.panel->textValueBottom[0]->text, "+10");
    EXPECT_EQ(g.panel->textValueBottom[4]->text, "+11%");
    // The worker and wall pages lock slots 1 and 4; the locks worked out from the offers, 1 and 2
    // here, do not carry over.
    EXPECT_EQ(g.LockedSlots(), (Slots{1, 4}));
    EXPECT_EQ(buttons(), "110");
    EXPECT_EQ(tabs(), "tab tab_pressed tab ");

    g.panel->SwitchChoice(1);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(g.Picture(i), "wall" + std::to_string(i));
        EXPECT_EQ(g.panel->textValueBottom[static_cast<std::size_t>(i)]->text, "+10%");
        EXPECT_EQ(g.panel->nameChoiceText[static_cast<std::size_t>(i)]->text, "心情:");
    }
    EXPECT_EQ(g.LockedSlots(), (Slots{1, 4}));
    EXPECT_EQ(buttons(), "101");
    EXPECT_EQ(tabs(), "tab tab tab_pressed ");

    // Back on the product page the locks are the best offer's and slot 4, not the runner-up's.
    g.panel->SwitchChoice(-1);
    g.panel->SwitchChoice(-1);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(g.Picture(i), offers[static_cast<std::size_t>(i)]);
    EXPECT_EQ(g.panel->textValueBottom[1]->text, "59");
    EXPECT_EQ(g.panel->nameChoiceText[0]->text, "利润:");
    EXPECT_EQ(g.LockedSlots(), (Slots{1, 4}));
    EXPECT_EQ(buttons(), "010");
    EXPECT_EQ(tabs(), "tab_pressed tab tab ");
}

int Ticks(engine::GameObject* o) {
    int n = 0;
    // A mark that is already destroyed does not count, even if it is still in the list of
    // children.
    for (auto& c : o->children()) n += c->name == "Daw" && !c->IsDestroyed();
    return n;
}

TEST(ChoicePages, TheTickMarkFollowsThePickOfEachPage) {
    Offered g({5, 9, 3, 2, 1});
    // The three pages use the same item objects, so a mark has to be taken off and put back at
    // each switch or it would show up on a page where nothing was picked.
    auto item = [&](int i) { return g.panel->productSelection[static_cast<std::size_t>(i)]->gameObject(); };
    g.Pick(0);
    g.Pick(3);
    EXPECT_EQ(Ticks(item(0)), 0);
    EXPECT_EQ(Ticks(item(3)), 1);
    EXPECT_EQ(g.panel->spriteProduct->name, g.Picture(3));
    g.panel->SwitchChoice(1);
    // No worker is picked yet, so the product's mark in slot 3 must be gone.
    EXPECT_EQ(Ticks(item(3)), 0);
    g.Pick(2);
    EXPECT_EQ(g.panel->spriteWorker->name, "worker2");
    g.panel->SwitchChoice(-1);
    // Each page keeps its own pick: the worker's mark leaves slot 2 and the product's returns to
    // slot 3.
    EXPECT_EQ(Ticks(item(2)), 0);
    EXPECT_EQ(Ticks(item(3)), 1);
    g.panel->gameObject()->SetActive(false);
    // The mark is looked for one frame after closing, not at once.
    g.Run(1.f / 60);
    EXPECT_EQ(Ticks(item(3)), 0);
}

TEST(ChoiceUnlock, OnlyACompletedVideoUnlocksAndThePageStaysUnlocked) {
    struct Case {
        std::string policy;
        bool unlocked;
    };
    // The video is requested once in all four cases, but only the completed one changes the locks.
    for (const Case& c : {Case{"complete", true}, Case{"close", false}, Case{"fail", false}, Case{"none", false}}) {
        SCOPED_TRACE(c.policy);
        Offered g({5, 9, 3, 2, 1}, c.policy);
        g.panel->SwitchChoice(1);
        ASSERT_EQ(g.LockedSlots(), (Slots{1, 4}));
        g.panel->UnlockProduct(1);
        g.Run(0.5f);
        EXPECT_EQ(g.Calls("showWaterFallRewardAd"), 1);
        // At first just the slot that was asked for opens. Slot 4 stays locked until the page has
        // been left and shown again.
        EXPECT_EQ(g.LockedSlots(), (c.unlocked ? Slots{4} : Slots{1, 4}));
        // Paging away and back applies none of the page's locks once one was unlocked.
        g.panel->SwitchChoice(1);
        g.panel->SwitchChoice(-1);
        EXPECT_EQ(g.LockedSlots(), (c.unlocked ? Slots{} : Slots{1, 4}));
        // The wall page keeps its own locks.
        g.panel->SwitchChoice(1);
        EXPECT_EQ(g.LockedSlots(), (Slots{1, 4}));
    }
}

TEST(ChoiceUnlock, AProductUnlockLiftsTheProductPageLocksForThisOpeningOnly) {
    Offered g({5, 9, 3, 2, 1});
    g.panel->UnlockProduct(1);
    g.Run(0.5f);
    // Slots 1 and 2 were locked. The best offer is free now, the runner-up only after the page is
    // shown again.
    EXPECT_EQ(g.LockedSlots(), (Slots{2}));
    g.panel->SwitchChoice(1);
    g.panel->SwitchChoice(-1);
    EXPECT_EQ(g.LockedSlots(), (Slots{}));
    const std::string best = g.Picture(1);
    g.Pick(1);
    g.panel->FinishChoice();
    // An unlocked offer is a normal pick from here on: it ends up on the floor's machine.
    EXPECT_EQ(g.Machine(0)->spriteBox->name, best);
    g.Run(0.5f);
    // The next floor's opening locks again.
    g.CoverOf(1)->OpenChoice();
    EXPECT_EQ(g.LockedSlots().size(), 2u);
}

TEST(ChoiceFinish, StoresThePicksOpensTheFloorAndRenewsThePool) {
    FloorGame g;
    engine::Store& store = g.rt.store();
    std::vector<std::string> log;
    // The sink writes into a local vector, so it has to be removed before that vector goes out of
    // scope.
    int sink = engine::Log::AddSink([&](engine::LogLevel, const std::string& line) { log.push_back(line); });
    g.Boot();
    g.Run(1.f / 60);
    // Finds a slot that is not locked. The offers lock two at most, so when 0 and 2 are both
    // taken, 3 is free.
    int slot = g.Locked(0) ? (g.Locked(2) ? 3 : 2) : 0;
    const std::string product = g.Picture(slot);
    g.Pick(slot);
    g.panel->SwitchChoice(1);
    // Slot 3 here and slot 2 on the wall page are free, since these pages lock 1 and 4.
    g.Pick(3);
    g.panel->SwitchChoice(1);
    g.Pick(2);
    g.panel->FinishChoice();
    engine::Log::RemoveSink(sink);

    // A comma follows the entry even when it is the only one. Products are stored by name, workers
    // and walls by index.
    EXPECT_EQ(store.GetString("Products"), product + ",");
    EXPECT_EQ(store.GetString("Workers"), "3,");
    EXPECT_EQ(store.GetString("Walls"), "2,");
    EXPECT_NE(std::find(log.begin(), log.end(), " ChoiceTYPE = Products = " + product + ","), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), " ChoiceTYPE = Walls = 2,"), log.end());
    EXPECT_EQ(g.Machine(0)->spriteBox->name, product);
    EXPECT_EQ(g.Machine(0)->worker->spriteName(), "worker3");
    EXPECT_EQ(g.Machine(0)->wall->spriteName(), "wall2");
    EXPECT_EQ(g.gm->openFloors, 1);
    EXPECT_FALSE(g.choice->activeSelf());
    // The chosen product leaves both lists; the offers not taken come back into the pool.
    ASSERT_EQ(g.ud->localProducts.size(), 39u);
    // Of 40 products one is used up; the other four offers return, so both lists hold the same 39.
    EXPECT_EQ(g.ud->specialListForChoicesProducts, g.ud->localProducts);
    for (auto& p : g.ud->localProducts) EXPECT_NE(p->name, product);
    EXPECT_TRUE(g.panel->selectedProductsUI.empty());
    EXPECT_EQ(g.panel->choice, UIChooseProduct::CHOICE::Products);
    EXPECT_EQ(g.panel->spriteProduct, nullptr);
    EXPECT_EQ(g.panel->selectedSpriteWall, nullptr);

    // The floor itself is looked at a tenth of a second later, when the machine runs and the cover
    // is gone.
    g.Run(0.1f);
    EXPECT_TRUE(g.Machine(0)->enabled());
    EXPECT_FALSE(g.Cover(0)->activeSelf());
    EXPECT_TRUE(g.sm->carArrivalTime->enabled());
    // The tower now shows floor 0 and the cover of floor 1.
    EXPECT_TRUE(g.Floor(1)->activeSelf());
    EXPECT_FALSE(g.Floor(2)->activeSelf());
}

TEST(ChoiceFinish, WhatIsNotPickedIsDrawnFromTheOffersAndFromTheWholeLists) {
    std::set<std::string> workers, walls;
    // With six equally likely items, one of them stays undrawn in 60 games with a chance of
    // (5/6)^60, about 0.00002. The seeds are fixed, so the outcome is the same on each run.
    for (std::uint64_t seed = 1; seed <= 60; ++seed) {
        FloorGame g;
        // Seeded before Boot, because the offers are drawn during start-up.
        g.rt.random().Seed(seed);
        g.Boot();
        g.Run(1.f / 60);
        std::set<std::string> offers;
        for (auto& p : g.panel->selectedProductsUI) offers.insert(p->name);
        g.panel->FinishChoice();
        EXPECT_TRUE(offers.count(g.Machine(0)->spriteBox->name)) << seed;
        workers.insert(g.Machine(0)->worker->spriteName());
        walls.insert(g.Machine(0)->wall->spriteName());
        // Cutting off the six letters of "worker" leaves the index, so "worker3" has to be stored
        // as "3,".
        EXPECT_EQ(g.rt.store().GetString("Workers"), g.Machine(0)->worker->spriteName().substr(6) + ",");
    }
    // Locked slots (1, 4) and the sixth item, never shown, are drawn too.
    const std::set<std::string> allWorkers = {"worker0", "worker1", "worker2", "worker3", "worker4", "worker5"};
    const std::set<std::string> allWalls = {"wall0", "wall1", "wall2", "wall3", "wall4", "wall5"};
    EXPECT_EQ(workers, allWorkers);
    EXPECT_EQ(walls, allWalls);
}

TEST(ChoiceFinish, TheRatingPromptFromTheThirdOpenFloorUntilThePlayerAnswered) {
    struct Case {
        int openBefore;
        int ratePressed;
        bool prompt;
    };
    // FinishChoice opens one more floor: 2 becomes 3 and prompts, 1 becomes 2 and does not. A
    // stored answer keeps the prompt away at the same count of 3.
    const Case cases[] = {{1, 0, false}, {2, 0, true}, {4, 0, true}, {2, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.openBefore);
        FloorGame g;
        g.rt.store().SetInt("RatePressed", c.ratePressed);
        g.Boot();
        g.Run(1.f / 60);
        g.gm->openFloors = c.openBefore;
        // The prompt is recognised by its sound, which is searched for only among the clips played
        // from here on.
        std::size_t before = g.rt.audio().played.size();
        g.panel->FinishChoice();
        bool prompted = false;
        for (std::size_t i = before; i < g.rt.audio().played.size(); ++i)
            prompted |= g.rt.audio().played[i].clip == "RateMePanelAppear";
        EXPECT_EQ(prompted, c.prompt);
    }
}

TEST(ChoiceFinish, TheNextOpeningStartsOnTheProductPageWithOnlyItsLocks) {
    Offered g({5, 9, 3, 2, 1});
    g.panel->SwitchChoice(1);
    g.panel->SwitchChoice(1);
    ASSERT_EQ(g.LockedSlots(), (Slots{1, 4}));
    // Finished from the wall page, so that page and its locks are what could leak into the next
    // opening.
    g.panel->FinishChoice();
    g.Run(0.1f);
    // By the running comparison 9 leads in slot 0 and 8 ends up second in slot 2.
    g.ValueNextOffers(g.ud->specialListForChoicesProducts, {9, 1, 8, 7, 2});
    g.CoverOf(1)->OpenChoice();
    // Slot 4, locked on the wall page before, can be picked: only the two best are locked.
    EXPECT_EQ(g.LockedSlots(), (Slots{0, 2}));
    EXPECT_EQ(g.panel->topSelectedUI[0]->spriteName(), "tab_pressed");
    EXPECT_EQ(g.panel->topSelectedUI[2]->spriteName(), "tab");
    EXPECT_FALSE(g.panel->buttonDone->activeSelf());
    EXPECT_TRUE(g.panel->buttonNext->activeSelf());
}

}  // namespace
