/*
 * Checks the upgrade tables and what a booted game does with them. The first tests call the static
 * builders of UpdateData directly and compare prices, times and growth with figures worked out by
 * hand. The later ones boot a small MiniGame, whose set-up fills the static registry
 * UpdateData::updates, then change coins, level or track state and read markers, buttons and
 * hints. That registry is shared by the whole process, so a test has to boot its own game before
 * reading it. State set by hand after Boot takes effect at the next SetCoins, which is why a
 * SetCoins call comes before the markers and buttons are read.
 */
#include <gtest/gtest.h>

#include "engine/Log.h"

#include <stdexcept>

#include "game/GameFixture.h"

namespace {

using fixture::MiniGame;

// Expected values below come from the formulas worked out on their own (float steps
// rounded through 32-bit floats), not from this code.
void ExpectNear(double actual, double expected) { EXPECT_NEAR(actual, expected, std::abs(expected) * 1e-12) << expected; }

// The step between two levels is 300 * 3^k with k = level / 50 rounded down. Level 49 costs 50 *
// 300 = 15000, level 50 adds 900 for 15900, level 99 reaches 15000 + 50 * 900 = 60000, and level
// 100 adds 2700. The rows sit on both sides of these borders, so a step that changes one level
// early or late fails.
TEST(UpdateDataTables, DeliveryPricesStepUpEveryFiftyLevelsInSinglePrecision) {
    auto track = UpdateData::BuildDeliveryTrack();
    ASSERT_EQ(track->allCostUpdates.size(), 999u);
    const auto& p = track->allCostUpdates;
    struct Row {
        int level;
        double price;
    };
    // 3^k * 300 stops being exact in a float from k = 10 on; the sums show it.
    const Row rows[] = {{0, 300},           {1, 600},          {49, 15000},         {50, 15900},
                        {99, 60000},        {100, 62700},      {149, 195000},       {150, 203100},
                        {500, 460574700},   {750, 111921469856}, {950, 9065639380896}, {998, 25802205235104}};
    // Exact comparison is possible because the expected prices are whole numbers far below 2^53,
    // which a double holds without rounding.
    for (const Row& r : rows) EXPECT_EQ(p[static_cast<std::size_t>(r.level)], r.price) << r.level;
}

// The time falls by 0.004 a level, from 5 at level 0 to 5 - 998 * 0.004 = 1.008 at the top. The
// odd digits are the nearest 32-bit floats widened to double, so computing the row in double
// precision would fail these exact checks.
TEST(UpdateDataTables, DeliveryTimesAreFloatSteps) {
    auto track = UpdateData::BuildDeliveryTrack();
    ASSERT_EQ(track->data.size(), 1u);
    const auto& t = track->data[0];
    EXPECT_EQ(t[0], 5.0);
    EXPECT_EQ(t[1], 4.995999813079834);
    EXPECT_EQ(t[2], 4.992000102996826);
    EXPECT_EQ(t[250], 4.0);
    EXPECT_EQ(t[500], 3.0);
    EXPECT_EQ(t[750], 1.999999761581421);
    EXPECT_EQ(t[998], 1.0079998970031738);
    EXPECT_EQ(track->updateDescription, std::vector<std::string>{"当前速度 "});
    EXPECT_EQ(track->currentUpdate, 0);
    // The highest level is the last index of the 999 entries, not their count.
    EXPECT_EQ(track->maxUpdate, 998);
}

// Same scheme as the delivery times with a step of 0.0005: level 100 gives 1.5 - 0.05 = 1.45 and
// level 998 gives 1.001, each rounded to a float.
TEST(UpdateDataTables, FloorTimeRow) {
    auto s = UpdateData::BuildFloorTimeRow();
    ASSERT_EQ(s.size(), 999u);
    EXPECT_EQ(s[0], 1.5);
    EXPECT_EQ(s[1], 1.499500036239624);
    EXPECT_EQ(s[3], 1.4984999895095825);
    EXPECT_EQ(s[100], 1.4500000476837158);
    EXPECT_EQ(s[998], 1.000999927520752);
}

// Two curves change pace after level 19. The upgrade cost grows by 20 % a level up to there and by
// 12 % beyond: 50, 60, ... 1597.4, then 1597.4 * 1.12 = 1789.09. The product price grows by 12 %
// and then by 8 %: 50, 56, ... 430.64, then 430.64 * 1.08 = 465.09.
TEST(UpdateDataTables, FloorPricesGrowBy12PercentAfterLevel19) {
    struct Row {
        int floor, level;
        double cost, price;
    };
    const Row rows[] = {
        {0, 0, 50, 50},
        {0, 1, 60, 56.00000000000001},
        {0, 19, 1597.3999968531136, 430.63808452120315},
        {0, 20, 1789.0879964754874, 465.0891312828994},
        {0, 998, 2.442631049596213e+51, 2.269703131212227e+35},
        {3, 25, 638479331.0980593, 1476076.0006263289},
        {7, 500, 1.8032229772845667e+37, 1.526494604555457e+26},
        {19, 998, 3.234510356332047e+79, 2.317897174817237e+57},
    };
    const auto timeRow = UpdateData::BuildFloorTimeRow();
    for (const Row& r : rows) {
        // The cost list starts at floor 1, hence the shift by one; floor 0 has no entry and takes
        // 50 as its base. The profit list does include floor 0 and is indexed directly.
        double base = r.floor == 0 ? 50 : UpdateData::kCostsFloors[static_cast<std::size_t>(r.floor - 1)];
        auto track = UpdateData::BuildFloorTrack(base, UpdateData::kProfitsFloors[static_cast<std::size_t>(r.floor)], timeRow);
        // The tolerance is relative, since the values run from 50 to about 1e79 and no fixed
        // margin would suit both ends.
        ExpectNear(track->allCostUpdates[static_cast<std::size_t>(r.level)], r.cost);
        ExpectNear(track->data[1][static_cast<std::size_t>(r.level)], r.price);
        EXPECT_EQ(track->data[0], timeRow);
    }
}

TEST(UpdateDataTables, BasePriceListsAsStored) {
    ASSERT_EQ(UpdateData::kCostsFloors.size(), 19u);
    ASSERT_EQ(UpdateData::kProfitsFloors.size(), 20u);
    EXPECT_EQ(UpdateData::kCostsFloors[0], 45000);
    EXPECT_EQ(UpdateData::kCostsFloors[8], 2152828125000000);  // ratio 120 to the one before
    EXPECT_EQ(UpdateData::kCostsFloors[18], 6.62095562255859e29);
    EXPECT_EQ(UpdateData::kProfitsFloors[0], 50);
    EXPECT_EQ(UpdateData::kProfitsFloors[13], 1.091586375e16);
    EXPECT_EQ(UpdateData::kProfitsFloors[19], 5.10616816565625e23);
}

// Every game copies tables built once per process: each copy must equal a fresh build
// bit for bit, on the tallest tower, and upgrades in one game must not reach the next.
TEST(UpdateDataSetup, EveryGameGetsFreshTablesEqualToANewBuild) {
    const auto timeRow = UpdateData::BuildFloorTimeRow();
    // The first round spoils its tables at the end, so a copy that still shared storage with the
    // process-wide originals would show up in the second.
    for (int round = 0; round < 2; ++round) {
        MiniGame g(20);
        g.Boot();
        // One delivery track and twenty floors. The registry refuses duplicate keys, so reaching
        // 21 again in the second round also shows that the first game's entries are gone.
        ASSERT_EQ(UpdateData::updates.size(), 21u);
        const auto delivery = UpdateData::BuildDeliveryTrack();
        const UpdateData::Update& d = UpdateData::updates["运货"];
        EXPECT_EQ(d.allCostUpdates, delivery->allCostUpdates);
        EXPECT_EQ(d.data, delivery->data);
        EXPECT_EQ(d.updateDescription, delivery->updateDescription);
        EXPECT_EQ(d.currentUpdate, 0);
        // The glow is compared by address: the numbers are copied from common tables, but the
        // marker must belong to the game just booted.
        EXPECT_EQ(d.glow.get(), g.ud->GlowClock.get());
        for (int j = 0; j < 20; ++j) {
            const double base = j == 0 ? 50 : UpdateData::kCostsFloors[static_cast<std::size_t>(j - 1)];
            const auto fresh = UpdateData::BuildFloorTrack(base, UpdateData::kProfitsFloors[static_cast<std::size_t>(j)], timeRow);
            // A reference, so that the writes at the end of the loop reach the registered track
            // itself and not a copy.
            UpdateData::Update& t = UpdateData::updates["FLOOR" + std::to_string(j)];
            EXPECT_EQ(t.allCostUpdates, fresh->allCostUpdates) << j;
            EXPECT_EQ(t.data, fresh->data) << j;
            EXPECT_EQ(t.updateDescription, fresh->updateDescription) << j;
            EXPECT_EQ(t.currentUpdate, 0) << j;
            EXPECT_EQ(t.maxUpdate, 998) << j;
            EXPECT_EQ(t.glow.get(), g.ud->GlowWorkers[static_cast<std::size_t>(j)].get()) << j;
            // What a played game does to its tracks; the next round must not see it.
            t.currentUpdate = 500;
            t.allCostUpdates[0] = -1;
            t.data[1][0] = -1;
        }
    }
}

// The first argument picks the row (0 time, 1 product price), the second how many levels to look
// ahead of the current one.
TEST(UpdateDataTrack, GetDataReadsAheadOfTheCurrentLevel) {
    auto track = UpdateData::BuildFloorTrack(50, 50, UpdateData::BuildFloorTimeRow());
    track->currentUpdate = 20;
    ExpectNear(track->GetData(1, 0), 465.0891312828994);
    EXPECT_EQ(track->GetData(0, 0), track->data[0][20]);
    EXPECT_EQ(track->GetData(1, 5), track->data[1][25]);
    // 20 + 979 = 999 is one past the last index, 998, and must throw instead of reading beyond the
    // row.
    EXPECT_THROW(track->GetData(1, 979), std::out_of_range);
    EXPECT_THROW(track->GetData(2, 0), std::out_of_range);
}

// The keys are added in an order that sorting would change: by bytes, 运货 would come after the
// FLOOR keys.
TEST(UpdateDataRegistry, KeepsInsertionOrderAndRefusesDuplicates) {
    UpdateData::Registry r;
    for (const char* key : {"运货", "FLOOR0", "FLOOR1", "FLOOR10", "FLOOR2"}) r.Add(key, std::make_shared<UpdateData::Update>());
    EXPECT_EQ(r.Keys(), (std::vector<std::string>{"运货", "FLOOR0", "FLOOR1", "FLOOR10", "FLOOR2"}));
    EXPECT_THROW(r.Add("FLOOR1", std::make_shared<UpdateData::Update>()), std::invalid_argument);
    // Unlike std::map, indexing with an unknown key throws and adds nothing; Find is the way to
    // ask without an exception.
    EXPECT_THROW(r["FLOOR3"], std::out_of_range);
    EXPECT_EQ(r.Find("FLOOR3"), nullptr);
    r["FLOOR10"].currentUpdate = 7;
    EXPECT_EQ(r.Find("FLOOR10")->currentUpdate, 7);
}

TEST(UpdateDataSetup, BindsTheFloorsAndBuildsEveryTrackInOrder) {
    MiniGame g(4, 5);
    g.Boot();
    EXPECT_EQ(g.gm->currentAmountFloors, 4);
    EXPECT_EQ(UpdateData::updates.Keys(), (std::vector<std::string>{"运货", "FLOOR0", "FLOOR1", "FLOOR2", "FLOOR3"}));
    ASSERT_EQ(g.sm->workersMachinery.size(), 4u);
    ASSERT_EQ(g.sm->emptyFloors.size(), 4u);
    ASSERT_EQ(g.ud->GlowWorkers.size(), 4u);
    ASSERT_EQ(g.ud->byFloors.size(), 3u);  // floor 0 has no purchase
    ASSERT_EQ(g.ud->byAdsFloors.size(), 3u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(g.sm->workersMachinery[static_cast<std::size_t>(i)].get(), g.Floor(i)->GetChild(1));
        EXPECT_EQ(g.sm->emptyFloors[static_cast<std::size_t>(i)].get(), g.Cover(i));
        EXPECT_EQ(UpdateData::updates["FLOOR" + std::to_string(i)].glow.get(), g.ud->GlowWorkers[static_cast<std::size_t>(i)].get());
        // The second argument of MiniGame is the level step between floors, so with 5 the covers
        // read 0, 5, 10 and 15.
        EXPECT_EQ(g.Cover(i)->GetChild(3)->GetChild(2)->GetComponent<engine::Text>()->text, "等级 " + std::to_string(5 * i));
    }
    for (int i = 0; i < 3; ++i) {
        // Purchase entry i belongs to floor i + 1, because the ground floor is not for sale.
        EXPECT_EQ(g.ud->byFloors[static_cast<std::size_t>(i)].get(), g.Buy(i + 1, "Simple"));
        EXPECT_EQ(g.ud->byAdsFloors[static_cast<std::size_t>(i)].get(), g.Buy(i + 1, "Ads"));
    }
    EXPECT_EQ(UpdateData::updates["运货"].glow.get(), g.ud->GlowClock.get());
    EXPECT_EQ(UpdateData::updates["FLOOR1"].allCostUpdates[0], 45000);
    EXPECT_EQ(UpdateData::updates["FLOOR3"].data[1][0], 108000);
    // The price lists keep their full length even when the tower has only four floors.
    EXPECT_EQ(g.ud->costsFloors.size(), 19u);
    EXPECT_EQ(g.ud->profitsFloors.size(), 20u);
}

TEST(UpdateDataSetup, ATowerTallerThanThePriceListsCannotBeSetUp) {
    MiniGame g(21, 5);
    std::vector<std::string> errors;
    int sink = engine::Log::AddSink([&](engine::LogLevel level, const std::string& line) {
        if (level == engine::LogLevel::Error) errors.push_back(line);
    });
    g.Boot();  // the failed set-up is logged; the host keeps running
    // The sink captures the local vector by reference, so it is removed before an assertion can
    // leave the test.
    engine::Log::RemoveSink(sink);
    ASSERT_EQ(errors.size(), 1u);
    // rfind with position 0 is a starts-with check; whatever follows the prefix is left free.
    EXPECT_EQ(errors[0].rfind("Awake of GameStartUp on GameManager failed", 0), 0u) << errors[0];
    EXPECT_FALSE(UpdateData::updates.ContainsKey("FLOOR20"));
}

// Being able to pay exactly is enough: 49.99 leaves the marker of floor 0 off, 50 lights it.
TEST(CheckAvailableUpdate, MarkersFollowTheBalance) {
    MiniGame g(3, 5);
    g.Boot();
    struct Case {
        double coins;
        bool delivery, floor0, floor1;
    };
    const Case cases[] = {{0, false, false, false},   {49.99, false, false, false}, {50, false, true, false},
                          {299.99, false, true, false}, {300, true, true, false},    {45000, true, true, true}};
    for (const Case& c : cases) {
        g.SetCoins(c.coins);
        EXPECT_EQ(g.Marker("运货"), c.delivery) << c.coins;
        EXPECT_EQ(g.Marker("FLOOR0"), c.floor0) << c.coins;
        EXPECT_EQ(g.Marker("FLOOR1"), c.floor1) << c.coins;
    }
    // The marker reads the price of the current level.
    UpdateData::updates["FLOOR0"].currentUpdate = 1;
    g.SetCoins(59);
    EXPECT_FALSE(g.Marker("FLOOR0"));
    g.SetCoins(60);
    EXPECT_TRUE(g.Marker("FLOOR0"));
}

// At level 998 there is nothing left to buy, so even 1e300 coins light no marker. One level lower
// the marker still shows, which pins the limit to the exact level.
TEST(CheckAvailableUpdate, ATrackAtItsTopShowsNoMarker) {
    MiniGame g(2, 5);
    g.Boot();
    UpdateData::updates["运货"].currentUpdate = 998;
    UpdateData::updates["FLOOR0"].currentUpdate = 997;
    g.SetCoins(1e300);
    EXPECT_FALSE(g.Marker("运货"));
    EXPECT_TRUE(g.Marker("FLOOR0"));
}

// With a step of 5, floor 1 is judged from level 5, floor 2 from 10 and floor 3 from 15. The
// buttons are preset to true while the balance is 0, so a button turned false was judged and one
// still true was left alone.
TEST(CheckAvailableUpdate, PurchaseButtonsWaitForTheLevel) {
    MiniGame g(4, 5);
    g.Boot();
    // Floors above the level gate keep whatever they showed.
    for (int floor = 1; floor < 4; ++floor)
        for (const char* tag : {"Simple", "Ads"}) g.Buy(floor, tag)->interactable = true;

    g.lvl->currentLvl = 9;
    g.SetCoins(0);
    EXPECT_FALSE(g.Buy(1, "Simple")->interactable);
    EXPECT_FALSE(g.Buy(1, "Ads")->interactable);
    EXPECT_TRUE(g.Buy(2, "Simple")->interactable);
    EXPECT_TRUE(g.Buy(2, "Ads")->interactable);

    g.lvl->currentLvl = 10;
    g.SetCoins(0);
    EXPECT_FALSE(g.Buy(2, "Simple")->interactable);
    EXPECT_FALSE(g.Buy(2, "Ads")->interactable);
    EXPECT_TRUE(g.Buy(3, "Simple")->interactable);
}

TEST(CheckAvailableUpdate, VideoOfferCostsAThird) {
    MiniGame g(2, 5);
    g.Boot();
    g.lvl->currentLvl = 5;
    struct Case {
        double coins;
        bool simple, ads;
    };
    // Floor 1 costs 45000, a third of which is 15000; between the two only the video offer is
    // open.
    const Case cases[] = {{14999.99, false, false}, {15000, false, true}, {44999.99, false, true}, {45000, true, true}};
    for (const Case& c : cases) {
        g.SetCoins(c.coins);
        EXPECT_EQ(g.Buy(1, "Simple")->interactable, c.simple) << c.coins;
        EXPECT_EQ(g.Lit(1, "Simple"), c.simple) << c.coins;
        EXPECT_EQ(g.Buy(1, "Ads")->interactable, c.ads) << c.coins;
        EXPECT_EQ(g.Lit(1, "Ads"), c.ads) << c.coins;
    }
}

TEST(CheckAvailableUpdate, ShowsTheUpgradeHintOfTheTutorial) {
    struct Case {
        const char* openPanel;  // nullptr: none open
        bool finished;
        Tutorial::Step expectedStep;
        int hintShown;  // -1: none
    };
    const Case cases[] = {
        {nullptr, false, Tutorial::Step::AvailableUpgradeFloor, 2},
        {"UpdateDelivery", false, Tutorial::Step::AvailableUpgradeFloor, -1},
        // The floor panel is already open: the step completes and the next hint shows.
        {"UpdateFloor", false, Tutorial::Step::ButtonUpgradeFloor, 3},
        {nullptr, true, Tutorial::Step::AvailableUpgradeFloor, -1},
    };
    for (const Case& c : cases) {
        // A new game for each case, so that hints start hidden and no step carries over.
        MiniGame g(2, 5);
        g.Boot();
        g.tutorial->currentStep = Tutorial::Step::AvailableUpgradeFloor;
        g.tutorial->finished = c.finished;
        if (c.openPanel) {
            UIUpdateBehavior* panel = std::string(c.openPanel) == "UpdateFloor" ? g.floorPanel : g.deliveryPanel;
            // The open panel is known through this static pointer, so it is set along with making
            // the panel active.
            UIUpdateBehavior::UB = panel;
            panel->gameObject()->SetActive(true);
        }
        g.SetCoins(10);  // nothing affordable: no hint yet
        for (int i = 0; i < 5; ++i) EXPECT_FALSE(g.tutorial->ObjectStep[static_cast<std::size_t>(i)]->activeSelf());
        // 50 is the first upgrade price of floor 0, the cheapest thing to buy, so this is the
        // moment the hint becomes due.
        g.SetCoins(50);
        EXPECT_EQ(g.tutorial->currentStep, c.expectedStep) << (c.openPanel ? c.openPanel : "none");
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(g.tutorial->ObjectStep[static_cast<std::size_t>(i)]->activeSelf(), i == c.hintShown) << i;
    }
}

TEST(UpdateUIDataGame, RefreshesAFloorsPriceLabelOnly) {
    MiniGame g(2, 5);
    g.Boot();
    engine::GameObject* machine = g.Floor(1)->GetChild(1);
    // The name is the key under which the object's track is looked up.
    machine->name = "FLOOR1";  // as the floor names itself when it starts
    UpdateData::updates["FLOOR1"].currentUpdate = 1;
    g.ud->UpdateUIDataGame(machine);
    EXPECT_EQ(machine->GetComponent<WorkerMachineryBehavior>()->costProductUI->text, "1.1K");  // 1000 * 1.12
    g.ud->UpdateUIDataGame(g.ud->GlowClock->gameObject());  // delivery: nothing to do, no failure
}

}  // namespace
