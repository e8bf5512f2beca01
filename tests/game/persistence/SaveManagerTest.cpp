/*
 * Checks how a game's progress goes to the key-value store and comes back, by starting small games
 * on an in-memory store. Stored text goes in before the start, because the start is when the load
 * reads it; the test then looks at the live objects, or changes them, saves and looks at the
 * store. Restarts are played by giving a second game the same store after the first has gone. The
 * cases run from exact saves and round trips through damaged data and the reset to the pending
 * floor, the quit moment and the offer for time away.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <optional>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/Guard.h"
#include "engine/Log.h"
#include "engine/Store.h"
#include "game/GameFixture.h"
#include "tests/support/RefusingStore.h"
#include "game/core/NumberSystem.h"

namespace {

using fixture::MiniGame;

// Log lines written while it lives.
struct LogCapture {
    // Runs parallel to levels: entry i of both comes from the same log call, which LevelOf relies
    // on.
    std::vector<std::string> lines;
    std::vector<engine::LogLevel> levels;
    // Declared after the two vectors, so they are already built when the constructor registers the
    // sink that fills them.
    int id;
    // The sink captures this, so a capture has to stay where it was made; a copy would leave the
    // sink writing to the first object and remove the same id twice.
    LogCapture()
        : id(engine::Log::AddSink([this](engine::LogLevel level, const std::string& l) {
              lines.push_back(l);
              levels.push_back(level);
          })) {}
    // The level of the first line holding part.
    std::optional<engine::LogLevel> LevelOf(const std::string& part) const {
        // The first match wins, so a later line with the same text at another level does not
        // change the answer.
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i].find(part) != std::string::npos) return levels[i];
        // An empty optional equals no level, so comparing the result with Warning also fails when
        // the line was not logged at all.
        return std::nullopt;
    }
    // Without this the log would go on calling a sink whose object is gone.
    ~LogCapture() { engine::Log::RemoveSink(id); }
    bool Has(const std::string& part) const {
        for (auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    // Unlike Has, which finds the text anywhere in a line, this counts the lines that begin with
    // it: rfind from position 0 can match nowhere else.
    int Count(const std::string& prefix) const {
        int n = 0;
        for (auto& l : lines) n += l.rfind(prefix, 0) == 0;
        return n;
    }
};

using Entries = std::vector<std::pair<std::string, std::string>>;

// A game started on `store` (shared between runs, as across restarts).
struct Game : MiniGame {
    // The same moment for each game, so a quit time can be compared digit for digit and time away
    // passes only when a test advances the clock.
    std::shared_ptr<engine::FakeClock> clock = std::make_shared<engine::FakeClock>(engine::DateTime::FromCivil(2026, 12, 23, 10));
    // The order matters: store and clock are put in and the texts written before Boot, which loads
    // from them. The texts are strings only, so a test that needs an integer key such as Lvl sets
    // it on the store beforehand.
    Game(std::shared_ptr<engine::Store> store, const Entries& texts = {}, int floors = 3) : MiniGame(floors) {
        rt.SetStore(store);
        rt.SetClock(clock);
        for (auto& [k, v] : texts) store->SetString(k, v);
        Boot();
    }
    engine::Store& store() { return rt.store(); }
    WorkerMachineryBehavior* Machine(int i) { return Floor(i)->GetChild(1)->GetComponent<WorkerMachineryBehavior>(); }
};

// The shared pointer lets the store outlive a Game, which is what makes a restart on the same data
// possible.
std::shared_ptr<engine::MemoryStore> NewStore() { return std::make_shared<engine::MemoryStore>(); }

// The save format's worked example: two floors, 150 coins, three boxes worth 30, both open,
// delivery at level 4 and floor 0 at level 10.
TEST(SaveManagerSave, WritesTheRecordTheDateAndTheLevelAndNothingElse) {
    // With two floors the record names two floor tracks, and the third field is the sum of the
    // boxes: 10 + 5 + 15 = 30.
    auto store = NewStore();
    Game g(store, {}, 2);
    ASSERT_TRUE(store->Entries().empty());  // a new game writes nothing
    g.gm->coins = 150;
    g.gm->amountBoxesStore = 3;
    g.gm->storageBoxesProfits = {10, 5, 15};
    g.gm->openFloors = 2;
    g.gm->offlineEarningsOneSecond = 12.25;
    UpdateData::updates["运货"].currentUpdate = 4;
    UpdateData::updates["FLOOR0"].currentUpdate = 10;
    g.lvl->currentLvl = 3;
    g.lvl->currentExp = 1234.5;
    g.sm->Save();

    // Adding 2^63 to this number gives 639336168000000000 ticks of 100 ns since 0001-01-01, which
    // is the clock's 10:00.
    const std::string quitTime = "-8584035868854775808";  // 2026-12-23T10:00Z in ticks, bit 63 set
    const std::vector<engine::StoreEntry> expected = {
        {"Exp", engine::StoreType::String, std::string("1234.5")},
        {"Lvl", engine::StoreType::Int, 3},
        {"OfflineEarningsOneSecond", engine::StoreType::String, std::string("12.25")},
        {"QuitTime", engine::StoreType::String, quitTime},
        {"Save", engine::StoreType::String, std::string("150=3=30=2,运货=4,FLOOR0=10,FLOOR1=0,")},
        {"Version", engine::StoreType::Float, 1.11f},
    };
    // Comparing the whole store, types included, also catches a key that should not have been
    // written.
    EXPECT_EQ(store->Entries(), expected);

    // The panel cuts the record after its first comma: the four leading fields go to save1 and the
    // tracks to save2.
    DebugSavePanel& debug = *g.gm->debugSavePanel;
    EXPECT_EQ(debug.save1->text, "150=3=30=2,\nConvertCoins = 150");
    EXPECT_EQ(debug.save2->text, "运货=4,FLOOR0=10,FLOOR1=0,");
    EXPECT_EQ(debug.save3->text, "Lvl = 3 , Exp = 1234.5");
    EXPECT_EQ(debug.save4->text, "QuitTime = " + quitTime + " , OfflineEarningsOneSecond = 12.25\nConvertOfflineEarningsOneSecond = " +
                                     NumberSystem::Output(12.25));
}

// With no floor open, neither the save that a coin change makes nor a direct one may touch the
// store; the balance itself still changes.
TEST(SaveManagerSave, NothingIsWrittenBeforeTheFirstFloorIsOpen) {
    auto store = NewStore();
    Game g(store);
    Income::I->ChangeCoins(500);
    g.sm->Save();
    EXPECT_TRUE(store->Entries().empty());
    EXPECT_EQ(g.gm->coins, 500);
}


// A save is one transaction. If part of it could land, the next load would mix keys of two
// moments, for example new coins with old experience.
TEST(SaveManagerSave, ASaveLandsWholeOrNotAtAll) {
    auto store = std::make_shared<fixture::RefusingStore>();
    Game g(store, {{"Save", "0=0=0=1,"}, {"Products", "0,"}, {"Workers", "0,"}, {"Walls", "0,"}});
    store->SetInt("Lvl", 1);
    Income::I->ChangeCoins(100);
    const std::vector<engine::StoreEntry> saved = store->Entries();
    ASSERT_EQ(store->GetString("Save").substr(0, 10), "100=0=0=1,");

    // Cleared here because the setup above wrote keys directly, outside any transaction.
    store->writesOutside = 0;
    store->refuse = true;
    // The pending floor, the clock, the experience and the coins all change, so a leak of
    // PendingFloor, QuitTime, Exp or Save would each show up as a difference.
    g.sm->pendingFloor = 2;
    g.clock->Advance(60);
    g.lvl->currentExp = 77;
    LogCapture log;
    // The coin change starts the save that the store refuses.
    Income::I->ChangeCoins(50);
    EXPECT_EQ(store->Entries(), saved);  // not one key of the refused save
    EXPECT_TRUE(log.Has("refused"));
    EXPECT_EQ(store->writesOutside, 0);  // every write of a save is inside its transaction
}

// Loads a full save of two open floors in a tower of three, so the third floor shows what a closed
// one must look like.
TEST(SaveManagerLoad, RestoresFloorsTracksCoinsLevelRateAndOffer) {
    auto store = NewStore();
    store->SetInt("Lvl", 4);
    Game g(store, {{"Save", "500=0=0=2,运货=7,FLOOR1=3,"},
                   {"Products", "5,12,"},
                   {"Workers", "1,2,"},
                   {"Walls", "2,0,"},
                   {"Exp", "250.5"},
                   {"OfflineEarningsOneSecond", "7.5"},
                   {"QuitTime", std::to_string(SaveManager::QuitTimeValue(engine::DateTime::FromCivil(2026, 12, 23, 10)))}});
    EXPECT_EQ(g.gm->openFloors, 2);
    EXPECT_EQ(g.gm->coins, 500);
    EXPECT_EQ(g.gm->offlineEarningsOneSecond, 7.5);
    EXPECT_EQ(g.lvl->currentLvl, 4);
    EXPECT_EQ(g.lvl->currentExp, 250.5);
    EXPECT_EQ(UpdateData::updates["运货"].currentUpdate, 7);
    EXPECT_EQ(UpdateData::updates["FLOOR0"].currentUpdate, 0);  // not named: stays at 0
    EXPECT_EQ(UpdateData::updates["FLOOR1"].currentUpdate, 3);
    EXPECT_EQ(g.income->textCoins->text, "500");
    // A loaded game has a floor to work for, so truck arrivals run and the product choice stays
    // hidden; a new game is the other way round.
    EXPECT_TRUE(g.sm->carArrivalTime->enabled());
    EXPECT_FALSE(g.choice->activeSelf());

    // Entry i of each list belongs to floor i: floor 1 gets product 12, worker 2 and wall 0.
    const char* products[] = {"5", "12"};
    const char* workers[] = {"worker1", "worker2"};
    const char* walls[] = {"wall2", "wall0"};
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(g.Machine(i)->spriteBox->name, products[i]);
        EXPECT_EQ(g.Machine(i)->worker->spriteName(), workers[i]);
        EXPECT_EQ(g.Machine(i)->wall->spriteName(), walls[i]);
        EXPECT_TRUE(g.Machine(i)->enabled());
        EXPECT_FALSE(g.Cover(i)->activeSelf());
    }
    EXPECT_FALSE(g.Machine(2)->enabled());
    EXPECT_TRUE(g.Cover(2)->activeSelf());
    // The products in use are gone from the pool of the next choice.
    EXPECT_EQ(g.ud->localProducts.size(), 38u);
    // Looked up by the product itself, since the positions in the pool shift once the used ones
    // are taken out.
    EXPECT_EQ(std::count(g.ud->localProducts.begin(), g.ud->localProducts.end(), g.ud->products[12]), 0);
    EXPECT_EQ(g.ud->specialListForChoicesProducts, g.ud->localProducts);

    DebugSavePanel& loaded = *g.gm->debugSavePanel->loadedSave;
    // The loaded panel shows the whole stored record in save1, where the saving panel splits it.
    EXPECT_EQ(loaded.save1->text, "500=0=0=2,运货=7,FLOOR1=3,\nConvertCoins = 500");
    EXPECT_EQ(loaded.save3->text, "Lvl = 4 , Exp = 250.5");
    // The offer for the one second the load assumes: a tenth of the rate. The start-up's
    // resume measures no absence here (the save is from this very moment).
    EXPECT_EQ(g.offline->freeCoins, 0.75);
    EXPECT_EQ(g.offline->adsCoins, 1.5);
    EXPECT_EQ(g.offline->adsButton->text, NumberSystem::Output(1.5) + "\n(Ads)");

    // The floor's name and level label are checked after a frame has run. The label counts from 1,
    // so stored level 3 reads as 4.
    g.Frames(1);
    EXPECT_EQ(g.Machine(1)->gameObject()->name, "FLOOR1");
    EXPECT_EQ(g.Machine(1)->gameObject()->GetChild(1)->GetComponent<engine::Text>()->text, "等级 4");
}

// Numbers are written with 15 significant digits, so loaded differs from coins where the value has
// more: 123456789012345678 comes back as 1.23456789012346e17. The comparisons are exact, with no
// tolerance.
TEST(SaveManagerLoad, NumbersRoundTripThroughTheirTextForms) {
    struct Case {
        double coins;
        const char* text;
        double loaded;
    };
    const Case cases[] = {
        {0, "0", 0},
        {1234.5, "1234.5", 1234.5},
        {1e15, "1E+15", 1e15},
        {123456789012345678.0, "1.23456789012346E+17", 1.23456789012346e17},
        // The top of the range is written rounded beyond it and read back as the top.
        {DBL_MAX, "1.79769313486232E+308", DBL_MAX},
        {0.0001, "0.0001", 0.0001},
        {0.00001234, "1.234E-05", 1.234e-5},
    };
    for (const Case& c : cases) {
        auto store = NewStore();
        {
            Game first(store, {{"Save", "0=0=0=1,"}, {"Products", "0,"}, {"Workers", "0,"}, {"Walls", "0,"}});
            // Experience and rate are set first because ChangeCoins does the saving; set after it,
            // they would miss the store.
            first.lvl->currentExp = c.coins;
            first.gm->offlineEarningsOneSecond = c.coins;
            Income::I->ChangeCoins(c.coins);
        }
        const std::string record = store->GetString("Save");
        // The balance is the text before the first equals sign.
        EXPECT_EQ(record.substr(0, record.find('=')), c.text);
        EXPECT_EQ(store->GetString("Exp"), c.text);
        // No texts are passed, so this game sees just what the first one saved.
        Game second(store);
        EXPECT_EQ(second.gm->coins, c.loaded) << c.text;
        EXPECT_EQ(second.lvl->currentExp, c.loaded) << c.text;
        EXPECT_EQ(second.gm->offlineEarningsOneSecond, c.loaded) << c.text;
    }
}

// The record holds a count and a total, not the single boxes. 10 + 20 + 60 = 90 over 3 boxes comes
// back as three of 30: the total is kept, the split is not.
TEST(SaveManagerLoad, WaitingBoxesComeBackWithTheirCountAndAverageValue) {
    auto store = NewStore();
    {
        Game first(store, {{"Save", "0=0=0=1,"}, {"Products", "0,"}, {"Workers", "0,"}, {"Walls", "0,"}});
        first.gm->amountBoxesStore = 3;
        first.gm->storageBoxesProfits = {10, 20, 60};
        first.sm->Save();
    }
    EXPECT_EQ(store->GetString("Save").substr(0, 9), "0=3=90=1,");
    {
        Game second(store);
        EXPECT_EQ(second.gm->amountBoxesStore, 3);
        EXPECT_EQ(second.gm->storageBoxesProfits, (std::vector<double>{30, 30, 30}));
        // The list and the count describe the same boxes, so they are emptied together.
        second.gm->storageBoxesProfits.clear();
        second.gm->amountBoxesStore = 0;
        second.sm->Save();
    }
    EXPECT_EQ(store->GetString("Save").substr(0, 7), "0=0=0=1");
    // A count of zero has no average to work out; the load must leave the list empty.
    Game third(store);
    EXPECT_TRUE(third.gm->storageBoxesProfits.empty());
    EXPECT_EQ(third.gm->amountBoxesStore, 0);
}

// With no Workers at all, both decoration lists are started again at 0 for the open floors, so the
// stored wall 5 is lost as well. A product list that ends early stops the setup at that floor
// instead.
TEST(SaveManagerLoad, MissingWorkersAreRebuiltAndAShortProductListLeavesFloorsCovered) {
    {
        auto store = NewStore();
        Game g(store, {{"Save", "0=0=0=2,"}, {"Products", "3,4,"}, {"Walls", "5,"}});
        EXPECT_EQ(store->GetString("Workers"), "0,0,");
        EXPECT_EQ(store->GetString("Walls"), "0,0,");
        EXPECT_EQ(g.Machine(1)->wall->spriteName(), "wall0");
    }
    auto store = NewStore();
    // Made before the game, because the line it waits for is logged during the start.
    LogCapture log;
    Game g(store, {{"Save", "0=0=0=3,"}, {"Products", "3,4,"}, {"Workers", "0,0,0,"}, {"Walls", "0,0,0,"}});
    EXPECT_EQ(log.Count("break getsavedProducts.Length = 2 i = 2"), 1);
    EXPECT_TRUE(g.Machine(1)->enabled());
    EXPECT_FALSE(g.Machine(2)->enabled());
    EXPECT_TRUE(g.Cover(2)->activeSelf());
    // The open floor count stays at the saved 3 although only two floors had a product to start
    // with.
    EXPECT_EQ(g.gm->openFloors, 3);
}

// Stored data the game's own writes never produce: the load keeps what it can, logs one
// line, and the game runs on.
TEST(SaveManagerLoad, BadStoredDataIsLoggedAndPlayGoesOn) {
    // One damaged save: its texts, a part of the warning it must cause, and what the game must
    // hold after the start. storedLvl comes last so that rows with an ordinary level can leave it
    // out.
    struct Case {
        const char* name;
        Entries texts;
        const char* logLine;
        std::function<void(Game&)> check;
        int storedLvl = 1;
    };
    const Entries floors3 = {{"Products", "1,2,3,"}, {"Workers", "0,0,0,"}, {"Walls", "0,0,0,"}};
    // Takes the first list by value, so floors3 stays as it is for the other rows.
    auto with = [](Entries e, const Entries& more) {
        e.insert(e.end(), more.begin(), more.end());
        return e;
    };
    const Case cases[] = {
        {"too few pieces", with(floors3, {{"Save", "750=2"}}), "fewer than the 4", [](Game& g) {
             // The two fields that are present still count; the missing floor count is taken as 0.
             EXPECT_EQ(g.gm->coins, 750);
             EXPECT_EQ(g.gm->amountBoxesStore, 2);
             // No floor named: floor 0 is chosen again, with lists no floor owns.
             EXPECT_EQ(g.gm->openFloors, 0);
             EXPECT_TRUE(g.choice->activeSelf());
             // The three stored products must be cleared, or they would stand in the list beside
             // the product chosen next.
             EXPECT_EQ(g.store().GetString("Products"), "");
             g.Frames(1);
             g.choice->GetComponent<UIChooseProduct>()->FinishChoice();
             g.Frames(2);
             EXPECT_TRUE(g.Machine(0)->enabled());
             const std::string products = g.store().GetString("Products");
             // An entry ends in a comma, so one comma means one entry.
             EXPECT_EQ(std::count(products.begin(), products.end(), ','), 1) << products;  // floor 0's entry alone
         }},
        {"unknown track", with(floors3, {{"Save", "0=0=0=1,FLOOR25=4,运货=2,=9,"}}), "FLOOR25", [](Game&) {
             // The unknown name and the empty one are skipped, and the track written between them
             // is still read.
             EXPECT_EQ(UpdateData::updates["运货"].currentUpdate, 2);
             // The delivery track and three floors make four. Looking up an unknown name with
             // operator[] would add a fifth.
             EXPECT_EQ(UpdateData::updates.size(), 4u);
         }},
        {"level beyond the table", with(floors3, {{"Save", "0=0=0=1,FLOOR0=5000,运货=-3,"}}), "FLOOR0=5000", [](Game&) {
             // Levels are clamped to the table's ends: 5000 becomes 998 and -3 becomes 0.
             EXPECT_EQ(UpdateData::updates["FLOOR0"].currentUpdate, 998);
             EXPECT_EQ(UpdateData::updates["运货"].currentUpdate, 0);
         }},
        {"product beyond the list", {{"Save", "0=0=0=2,"}, {"Products", "7,99,"}, {"Workers", "0,0,"}, {"Walls", "0,0,"}},
         "product 99 of floor 1", [](Game& g) {
             EXPECT_EQ(g.Machine(0)->spriteBox->name, "7");
             // Floor 0 already holds product 7, so product 0 is the first that nobody uses.
             EXPECT_EQ(g.Machine(1)->spriteBox->name, "0");  // the first product still free
             EXPECT_TRUE(g.Machine(1)->enabled());
         }},
        {"worker and wall beyond their lists", {{"Save", "0=0=0=1,"}, {"Products", "4,"}, {"Workers", "-1,"}, {"Walls", "6,"}},
         "worker -1 of floor 0, wall 6 of floor 0", [](Game& g) {
             // An index outside its list, below or above, falls back to 0, and a single line
             // reports both.
             EXPECT_EQ(g.Machine(0)->worker->spriteName(), "worker0");
             EXPECT_EQ(g.Machine(0)->wall->spriteName(), "wall0");
         }},
        {"fewer workers and walls than floors", {{"Save", "0=0=0=3,"}, {"Products", "1,2,3,"}, {"Workers", "1,"}, {"Walls", "2,1,"}},
         "Workers holds 1 entries for 3 open floors", [](Game& g) {
             EXPECT_EQ(g.Machine(0)->worker->spriteName(), "worker1");
             EXPECT_EQ(g.Machine(2)->worker->spriteName(), "worker0");
             EXPECT_EQ(g.Machine(1)->wall->spriteName(), "wall1");
             EXPECT_EQ(g.Machine(2)->wall->spriteName(), "wall0");
             // Entries that exist are kept and the missing ones are filled with 0, and the
             // repaired lists are written back to the store.
             EXPECT_EQ(g.store().GetString("Workers"), "1,0,0,");
             EXPECT_EQ(g.store().GetString("Walls"), "2,1,0,");
         }},
        {"absurd box count", with(floors3, {{"Save", "0=1e18=5e18=1,"}}), "1e18 stored boxes", [](Game& g) {
             EXPECT_EQ(g.gm->amountBoxesStore, SaveManager::kMaxStoredBoxes);
             ASSERT_EQ(g.gm->storageBoxesProfits.size(), static_cast<std::size_t>(SaveManager::kMaxStoredBoxes));
             // The total of 5e18 is spread over the capped 10000 boxes, 5e14 for each. Without the
             // cap the load would try to build a list of 1e18 entries.
             EXPECT_EQ(g.gm->storageBoxesProfits[0], 5e14);  // the total is kept
         }},
        {"negative box count", with(floors3, {{"Save", "0=-3=30=1,"}}), "not a number of boxes", [](Game& g) {
             EXPECT_EQ(g.gm->amountBoxesStore, 0);
             EXPECT_TRUE(g.gm->storageBoxesProfits.empty());
         }},
        {"more open floors than the tower", with(floors3, {{"Save", "0=0=0=9,"}}), "9 open floors in a tower of 3", [](Game& g) {
             // 9 is cut to the tower's 3, so that no floor beyond the last is looked up.
             EXPECT_EQ(g.gm->openFloors, 3);
             EXPECT_TRUE(g.Machine(2)->enabled());
         }},
        {"no level", with(floors3, {{"Save", "0=0=0=1,"}}), "level 0 is outside", [](Game& g) {
             // An absent level reads as 0, and the lowest valid one takes its place.
             EXPECT_EQ(g.lvl->currentLvl, 1);
         }},
        // The level indexes the level tables, which the truck's payout reads.
        {"level above the top", with(floors3, {{"Save", "0=0=0=1,"}}), "is outside 1..", [](Game& g) {
             EXPECT_EQ(g.lvl->currentLvl, g.lvl->maxLvl);
         }, 5000},
        {"fewer products than floors", with({{"Products", "1,"}, {"Workers", "0,0,"}, {"Walls", "0,0,"}}, {{"Save", "0=0=0=2,"}}),
         "break getsavedProducts.Length = 1 i = 1", [](Game& g) {
             // The break comes at the first floor without a product; the floor before it still
             // runs.
             EXPECT_TRUE(g.Machine(0)->enabled());
             EXPECT_FALSE(g.Machine(1)->enabled());
         }},
        {"coins not a number", with(floors3, {{"Save", "NaN=0=0=1,"}}), "a coin balance of \"NaN\"", [](Game& g) {
             // A balance that is not finite, is below zero or does not parse to its end becomes 0.
             // NaN would otherwise spread through every later sum and into the next save.
             EXPECT_EQ(g.gm->coins, 0);
         }},
        {"infinite coins", with(floors3, {{"Save", "Infinity=0=0=1,"}}), "a coin balance of \"Infinity\"", [](Game& g) {
             EXPECT_EQ(g.gm->coins, 0);
         }},
        {"negative coins", with(floors3, {{"Save", "-2748588=0=0=1,"}}), "a coin balance of \"-2748588\"", [](Game& g) {
             EXPECT_EQ(g.gm->coins, 0);
         }},
        {"unreadable coins", with(floors3, {{"Save", "12abc=0=0=1,"}}), "a coin balance of \"12abc\"", [](Game& g) {
             EXPECT_EQ(g.gm->coins, 0);
         }},
        {"rate not a number", with(floors3, {{"Save", "5=0=0=1,"}, {"OfflineEarningsOneSecond", "NaN"}}), "an income rate of \"NaN\"",
         [](Game& g) {
             // Only the bad field is reset: the balance of 5 in the same save stays.
             EXPECT_EQ(g.gm->offlineEarningsOneSecond, 0);
             EXPECT_EQ(g.gm->coins, 5);
         }},
        {"negative experience", with(floors3, {{"Save", "5=0=0=1,"}, {"Exp", "-Infinity"}}), "an experience of \"-Infinity\"",
         [](Game& g) { EXPECT_EQ(g.lvl->currentExp, 0); }},
        {"stored value not a number", with(floors3, {{"Save", "0=3=NaN=1,"}}), "a stored value of \"NaN\"", [](Game& g) {
             // The three boxes are kept, but without a usable total they are worth 0.
             ASSERT_EQ(g.gm->storageBoxesProfits.size(), 3u);
             EXPECT_EQ(g.gm->storageBoxesProfits[0], 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto store = NewStore();
        // The one row that needs the key to be absent; the others store a level so that its own
        // warning does not appear.
        if (std::string(c.name) != "no level") store->SetInt("Lvl", c.storedLvl);
        LogCapture log;
        // The counter is global and earlier rows may have raised it, so the row compares with the
        // value before its start.
        const long faults = engine::guardedFaults;
        Game g(store, c.texts);
        // Every repair of stored data is a warning.
        EXPECT_EQ(log.LevelOf(c.logLine), engine::LogLevel::Warning) << c.logLine;
        // Checked before any frame is stepped, since play would soon change coins and boxes; a row
        // that needs frames steps them itself.
        c.check(g);
        g.Frames(600);  // ten seconds of play: boxes, a truck, a save
        EXPECT_GT(g.rt.time().frameCount, 0);
        EXPECT_TRUE(std::isfinite(g.gm->coins) && g.gm->coins >= 0) << g.gm->coins;
        // Repaired data plays without a fault: no step, routine or handler fails on it.
        EXPECT_EQ(engine::guardedFaults, faults) << log.lines.back();
    }
}

// The reset empties the progress keys rather than removing them, drops PendingFloor, and leaves
// MusicOn, the key 11 and Version alone. Saving then stays off for this game, or the next save
// would bring the old progress back.
TEST(SaveManagerReset, DeleteSaveClearsProgressAndStopsSaving) {
    auto store = NewStore();
    store->SetInt("Lvl", 3);
    store->SetInt("MusicOn", 1);
    store->SetInt("11", 1);
    store->SetInt("PendingFloor", 2);
    store->SetInt("RatePressed", 1);
    Game g(store, {{"Save", "90=0=0=1,"}, {"Products", "0,"}, {"Workers", "0,"}, {"Walls", "0,"}, {"Exp", "12"}});
    // Puts Version, QuitTime and the rate into the store, so the reset has them to deal with.
    g.sm->Save();
    ASSERT_TRUE(store->HasKey("Version"));
    g.sm->DeleteSave();
    const std::vector<engine::StoreEntry> expected = {
        {"11", engine::StoreType::Int, 1},
        {"Exp", engine::StoreType::String, std::string("0")},
        {"Lvl", engine::StoreType::Int, 0},
        {"MusicOn", engine::StoreType::Int, 1},
        {"OfflineEarningsOneSecond", engine::StoreType::String, std::string()},
        {"Products", engine::StoreType::String, std::string()},
        {"QuitTime", engine::StoreType::String, std::string()},
        {"RatePressed", engine::StoreType::Int, 0},
        {"Save", engine::StoreType::String, std::string()},
        {"TutorialStep", engine::StoreType::Int, 0},
        {"Version", engine::StoreType::Float, 1.11f},
        {"Walls", engine::StoreType::String, std::string()},
        {"Workers", engine::StoreType::String, std::string()},
    };
    EXPECT_EQ(store->Entries(), expected);
    EXPECT_EQ(g.gm->coins, 0);
    EXPECT_EQ(g.gm->openFloors, 0);
    // With no floor open a save writes nothing anyway; opening one makes sure it is the reset that
    // holds the saves back.
    g.gm->openFloors = 1;
    Income::I->ChangeCoins(40);
    g.Frames(600);  // a delivery saves too
    EXPECT_EQ(store->Entries(), expected);
}

// The reset leaves a Save key with empty text, and the next start must take that for no save at
// all.
TEST(SaveManagerReset, TheNextStartAfterAResetIsANewGame) {
    auto store = NewStore();
    {
        Game g(store, {{"Save", "90=0=0=1,"}, {"Products", "0,"}, {"Workers", "0,"}, {"Walls", "0,"}});
        g.sm->DeleteSave();
    }
    Game g(store);
    EXPECT_TRUE(g.choice->activeSelf());
    EXPECT_EQ(g.gm->coins, 0);
    EXPECT_FALSE(g.sm->carArrivalTime->enabled());
}

// -1 stands for no pending floor and is saved by removing the key. Floor 0 is a real value, so it
// has to be written and not mistaken for none.
TEST(SaveManagerPendingFloor, KeptWithTheSaveReadByTheLoadDroppedByTheReset) {
    auto store = NewStore();
    {
        Game g(store, {{"Save", "0=0=0=1,"}, {"Products", "0,"}, {"Workers", "0,"}, {"Walls", "0,"}});
        EXPECT_EQ(g.sm->pendingFloor, -1);  // absent
        g.sm->pendingFloor = 1;
        // Any coin change saves, and the pending floor goes along with it.
        Income::I->ChangeCoins(10);
        EXPECT_EQ(store->GetInt("PendingFloor", -1), 1);
    }
    {
        Game g(store);
        EXPECT_EQ(g.sm->pendingFloor, 1);
        g.sm->pendingFloor = -1;
        Income::I->ChangeCoins(10);
        EXPECT_FALSE(store->HasKey("PendingFloor"));
        g.sm->pendingFloor = 0;
        g.sm->Save();
        EXPECT_EQ(store->GetInt("PendingFloor", -1), 0);
    }
    {
        Game g(store);
        EXPECT_EQ(g.sm->pendingFloor, 0);
        g.sm->DeleteSave();
        EXPECT_FALSE(store->HasKey("PendingFloor"));
    }
}

TEST(SaveManagerQuitTime, StoresTheUtcMomentUnderTheLocalKind) {
    auto store = NewStore();
    Game g(store, {{"Save", "0=0=0=1,"}, {"Products", "0,"}, {"Workers", "0,"}, {"Walls", "0,"}});
    // Were local time stored, these eight hours would shift the text and the next absence would be
    // measured wrongly.
    g.clock->SetLocalOffsetMinutes(8 * 60);  // the zone does not change the moment
    g.clock->Set(engine::DateTime::FromCivil(2026, 12, 23, 10));
    g.sm->Save();
    const std::string text = store->GetString("QuitTime");
    EXPECT_EQ(text, "-8584035868854775808");
    EXPECT_EQ(SaveManager::QuitTimeMoment(text), engine::DateTime::FromCivil(2026, 12, 23, 10));
    // Empty text, words, trailing letters and a number too large for 64 bits all give tick 0
    // instead of an error.
    for (const char* bad : {"", "soon", "12x", "99999999999999999999"})
        EXPECT_EQ(SaveManager::QuitTimeMoment(bad).ticks, 0) << bad;  // 0001-01-01
}

// At a rate of 5 a second away is worth 0.5. Zero and negative times count as one second, 600 s
// give 300, and two days are cut to 86400 s, which give 43200.
TEST(SaveManagerOffline, TheOfferIsATenthOfTheRatePerSecondAwayWithinOneSecondAndADay) {
    struct Case {
        double seconds;
        double offer;
    };
    const Case cases[] = {{0, 0.5}, {-50, 0.5}, {600, 300}, {180, 90}, {2 * 86400.0, 43200}};
    Game g(NewStore(), {{"Save", "0=0=0=1,"}, {"Products", "0,"}, {"Workers", "0,"}, {"Walls", "0,"}});
    g.gm->offlineEarningsOneSecond = 5;
    for (const Case& c : cases) {
        // The difference is held in ticks and has to be set before the call that reads it.
        g.sm->timeDifference = static_cast<std::int64_t>(c.seconds * engine::DateTime::TicksPerSecond);
        // A call replaces the offer and does not add to it: after 300 for 600 s, the next row gets
        // 90 for its 180 s.
        g.sm->SetupOfflineEarnings();
        EXPECT_EQ(g.offline->freeCoins, c.offer) << c.seconds;
        EXPECT_EQ(g.offline->adsCoins, 2 * c.offer) << c.seconds;
    }
}

TEST(SaveManagerCheck, LogsTheThreeLists) {
    Game g(NewStore(), {{"Save", "0=0=0=1,"}, {"Products", "6,"}, {"Workers", "2,"}, {"Walls", "1,"}});
    // Made after the start, so the lines of the load are not in it and the comparison can demand
    // exactly these three, in this order.
    LogCapture log;
    g.sm->Check(false);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"Products = 6,", "Workers = 2,", "Walls = 1,"}));
}

}  // namespace
