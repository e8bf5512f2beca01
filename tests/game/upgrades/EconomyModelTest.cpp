// The economy model against the game itself: saved games are loaded, a purchase is made
// through the upgrade panels and the floor covers as a player makes it, and what the
// model predicts is compared with what the trucks then pay over 20 game-minutes.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>
#include <string>
#include <vector>

#include "engine/NumberText.h"
#include "engine/Runtime.h"
#include "engine/Store.h"
#include "engine/UI.h"
#include "game/core/GameManager.h"
#include "game/factory/BoxBehavior.h"
#include "game/factory/CarArrivalTime.h"
#include "game/persistence/SaveManager.h"
#include "game/stats/Statistics.h"
#include "game/upgrades/EconomyModel.h"
#include "game/upgrades/UpdateData.h"
#include "hosts/core/Session.h"

namespace {

const std::string kFloors = "Canvas/Game/Content/Tower/Floors/Floor";
const std::string kDeliverySign = "Canvas/Game/Content/Ground/运货";

// A saved game: the track levels of the open floors (bottom first) with their products,
// the delivery level and the coins.
struct SavedGame {
    std::vector<int> levels;
    std::vector<int> products;
    int delivery = 0;
    double coins = 0;
};

void Store(engine::Store& store, const SavedGame& g) {
    std::string record = engine::FormatGeneral(g.coins) + "=0=0=" + std::to_string(g.levels.size()) + ",运货=" +
                         std::to_string(g.delivery) + ",";
    std::string products, zeros;
    for (int i = 0; i < 20; ++i) {
        const bool open = static_cast<std::size_t>(i) < g.levels.size();
        record += "FLOOR" + std::to_string(i) + "=" + std::to_string(open ? g.levels[static_cast<std::size_t>(i)] : 0) + ",";
        if (open) {
            products += std::to_string(g.products[static_cast<std::size_t>(i)]) + ",";
            zeros += "0,";
        }
    }
    store.SetString("Save", record);
    store.SetString("Products", products);
    store.SetString("Workers", zeros);
    store.SetString("Walls", zeros);
    store.SetInt("Lvl", 200);
    store.SetString("Exp", "0");
    store.SetInt("TutorialStep", 5);
}

class Game {
public:
    explicit Game(const SavedGame& g, float dt) : session_({"memory", 1, "complete", false, false}), dt_(dt) {
        Store(session_.store(), g);
        session_.Start();
        Run(2);
    }
    void Run(double seconds) {
        for (long n = std::lround(seconds / dt_); n > 0; --n) session_.Step(dt_);
    }
    engine::GameObject* Active(const std::string& path) {
        engine::GameObject* obj = session_.runtime().scene().Find(path);
        return obj && obj->activeInHierarchy() ? obj : nullptr;
    }
    bool Press(const std::string& path) {
        engine::GameObject* obj = Active(path);
        return obj && session_.runtime().Press(*obj);
    }
    bool Pointer(const std::string& path) {
        engine::GameObject* obj = Active(path);
        return obj && session_.runtime().PointerDownOn(*obj);
    }
    // Levels through the panel, one multiplier press of `levels` (1 or 10) at a time.
    void Upgrade(int floor, int levels) {
        const bool delivery = floor < 0;
        const std::string sign = delivery ? kDeliverySign : kFloors + std::to_string(floor) + "/FLOOR" + std::to_string(floor);
        const std::string body = delivery ? "Canvas/PanelUpdateDelivery/Body/" : "Canvas/PanelUpdateFloor/Body/";
        ASSERT_TRUE(Pointer(sign)) << sign;
        const int step = levels % 10 == 0 ? 10 : 1;
        ASSERT_TRUE(Press(body + "Multipliers/" + std::to_string(step)));
        for (int n = 0; n < levels; n += step) ASSERT_TRUE(Press(body + "Buy"));
        ASSERT_TRUE(Press(body + "Close"));
    }
    // The next floor for coins, then the choice's first offers.
    void OpenFloor(int floor) {
        ASSERT_TRUE(Press(kFloors + std::to_string(floor) + "/Cover/Simple"));
        for (int n = 0; n < 40 && Active("Canvas/PanelChooseItem"); ++n) {
            if (!Press("Canvas/PanelChooseItem/Body/Next")) Press("Canvas/PanelChooseItem/Body/Done");
            Run(0.1);
        }
        ASSERT_FALSE(Active("Canvas/PanelChooseItem"));
        ASSERT_EQ(GameManager::GM->openFloors, floor + 1);
    }
    // A booster by its video (the simulated SDK completes it in a few frames).
    void Boost(const std::string& booster) {
        ASSERT_TRUE(Press("Canvas/BoosterBar/" + booster)) << booster;
        Run(0.5);
    }
    double coins() const { return GameManager::GM->coins; }

private:
    host::Session session_;
    float dt_;
};

struct Case {
    const char* name;
    SavedGame game;
    float dt;
    // The purchase: a floor's levels (floor -1: the delivery's), or the next floor.
    int floor;
    int levels;  // 0: open the floor
    const char* booster = nullptr;
};

const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        {"first floor, one level", {{0}, {3}, 0, 100}, 1.f / 20, 0, 1},
        {"three floors, delivery +50", {{40, 20, 5}, {35, 2, 9}, 12, 1e9}, 1.f / 20, -1, 50},
        {"three floors, delivery +50 at 60 fps", {{40, 20, 5}, {35, 2, 9}, 12, 1e9}, 1.f / 60, -1, 50},
        {"five floors, floor 2 +10", {{120, 90, 60, 30, 10}, {1, 2, 3, 4, 5}, 40, 1e14}, 1.f / 20, 2, 10},
        {"opens floor 6", {{150, 120, 90, 60, 30, 5}, {10, 11, 12, 13, 14, 15}, 100, 1e12}, 1.f / 20, 6, 0},
        {"opens floor 20", {{400, 380, 360, 340, 320, 300, 280, 260, 240, 220, 200, 180, 160, 140, 120, 100, 80, 60, 40},
                            {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}, 300, 1e30},
         1.f / 20, 19, 0},
        {"eight floors, profit booster running", {{200, 150, 100, 80, 60, 40, 20, 0}, {39, 38, 37, 36, 35, 0, 1, 2}, 0, 1e17},
         1.f / 20, 7, 1, "BoosterProfitValue"},
        {"eight floors, production booster running", {{200, 150, 100, 80, 60, 40, 20, 0}, {39, 38, 37, 36, 35, 0, 1, 2}, 0, 1e17},
         1.f / 20, 0, 10, "BoosterProductionSpeed"},
        {"delivery at the top", {{10, 10}, {20, 21}, 998, 1e8}, 1.f / 20, 1, 1},
    };
    return cases;
}

constexpr double kWindow = 20 * 60;

class EconomyModelPlay : public ::testing::TestWithParam<Case> {};

TEST_P(EconomyModelPlay, PredictsTwentyMinutesAfterAPurchaseWithinTwoPercent) {
    const Case& c = GetParam();
    {
        Game game(c.game, c.dt);
        if (c.booster) game.Boost(c.booster);
        const Economy::State before = Economy::Read();
        ASSERT_FLOAT_EQ(before.frame, c.dt);
        if (c.levels == 0) game.OpenFloor(c.floor);
        else game.Upgrade(c.floor, c.levels);
        if (::testing::Test::HasFatalFailure()) return;

        const Economy::State after = Economy::Read();
        const Economy::Purchase p = c.levels == 0 ? Economy::Purchase::Open(c.floor, after.lines[c.floor].productPercent)
                                                  : c.floor < 0 ? Economy::Purchase::Delivery(c.levels)
                                                                : Economy::Purchase::Level(c.floor, c.levels);
        // The model's purchase is the game's: the same price, the same levels after it.
        EXPECT_NEAR(Economy::Price(before, p) / (before.coins - after.coins), 1, 1e-9);
        const Economy::State modelled = Economy::After(before, p);
        EXPECT_EQ(modelled.OpenFloors(), after.OpenFloors());
        EXPECT_EQ(modelled.truck.level, after.truck.level);
        for (std::size_t i = 0; i < after.lines.size(); ++i) EXPECT_EQ(modelled.lines[i].level, after.lines[i].level) << i;
        EXPECT_DOUBLE_EQ(Economy::CoinsPerHour(modelled), Economy::CoinsPerHour(after));
        if (c.floor < 0) {
            EXPECT_EQ(Economy::CoinsPerHour(after), Economy::CoinsPerHour(before));
        }

        const double start = game.coins();
        const std::int64_t delivered = Statistics::S->deliveries;
        const Economy::Forecast f = Economy::Predict(after, kWindow);
        game.Run(kWindow);
        const double measured = game.coins() - start;
        ASSERT_GT(measured, 0);
        EXPECT_NEAR(f.coins / measured, 1, 0.02) << "predicted " << f.coins << ", measured " << measured;
        // Closer than that: the model steps the frames the game steps.
        EXPECT_EQ(f.deliveries, Statistics::S->deliveries - delivered);
        EXPECT_NEAR(f.coins / measured, 1, 1e-9) << "predicted " << f.coins << ", measured " << measured;

        // Once the boosts are over and the new floor's boxes come, the long-run rate is
        // what a further stretch of play pays (within a truck's load at either end).
        if (c.booster) return;
        const double rate = Economy::CoinsPerHour(after);
        const double later = game.coins();
        game.Run(kWindow);
        EXPECT_NEAR((game.coins() - later) / (rate * kWindow / 3600), 1, 0.02);
    }
}

INSTANTIATE_TEST_SUITE_P(SavedGames, EconomyModelPlay, ::testing::ValuesIn(Cases()), [](const auto& info) {
    std::string name;
    for (const char* c = info.param.name; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
});

TEST(EconomyModel, ReadsANewGameBeforeItsFirstFloorAndTheBoxTemplate) {
    host::Session session({"memory", 1, "complete", false, false});
    session.Start();
    session.Step(0.05f);
    const Economy::State s = Economy::Read();
    EXPECT_EQ(s.lines.size(), 20u);
    EXPECT_EQ(s.OpenFloors(), 0);
    EXPECT_EQ(s.truck.phase, Economy::Truck::Phase::Idle);
    EXPECT_EQ(Economy::CoinsPerHour(s), 0);
    EXPECT_EQ(Economy::Predict(s, 600).coins, 0);
    // The first floor comes free and starts the truck's countdown.
    EXPECT_EQ(Economy::Price(s, Economy::Purchase::Open(0)), 0);
    Economy::State first = Economy::After(s, Economy::Purchase::Open(0));
    EXPECT_EQ(first.truck.phase, Economy::Truck::Phase::Countdown);
    EXPECT_EQ(first.truck.countdown, 5);
    // The welcome holds the game's time: nothing is made until it is closed.
    EXPECT_EQ(s.timeScale.factor, 0);
    EXPECT_EQ(Economy::Predict(first, 600).coins, 0);
    first.timeScale = {};
    EXPECT_GT(Economy::Predict(first, 600).coins, 0);
    // Every floor's boxes take longer down the lift than the floor's below.
    for (std::size_t i = 1; i < s.lines.size(); ++i) EXPECT_GT(s.lines[i].lift.length, s.lines[i - 1].lift.length) << i;
    // The model's box speed and tolerance are the scene's template's.
    engine::GameObject* box = session.runtime().scene().Instantiate(GameManager::GM->prefabBox, GameManager::GM->liftForAllBoxes.get());
    EXPECT_EQ(box->GetComponent<BoxBehavior>()->boxSpeedMove, Economy::kBoxSpeed);
    EXPECT_EQ(box->GetComponent<BoxBehavior>()->testDistantion, Economy::kBoxTolerance);
}

// A state built by hand: one floor at level 0 (50 a box every 1.5 s) whose boxes reach
// the storage in the frame after they are made, and a truck with a 5 s countdown, a
// 4.6-unit drive in and a 3.8-unit drive on at 4 units a second, at 20 frames a second.
Economy::State HandMade() {
    Economy::State s;
    s.frame = 0.05f;
    Economy::Line line;
    line.open = true;
    line.track = UpdateData::BuildFloorTrack(50, 50, UpdateData::BuildFloorTimeRow());
    line.timer = 1.5;
    line.drop = line.conveyor = line.lift = {0, 0, Economy::kBoxSpeed};
    s.lines.push_back(line);
    Economy::Line closed = line;
    closed.open = false;
    closed.floor = 1;
    closed.track = UpdateData::BuildFloorTrack(UpdateData::kCostsFloors[0], UpdateData::kProfitsFloors[1],
                                               UpdateData::BuildFloorTimeRow());
    s.lines.push_back(closed);
    s.floorPrices = UpdateData::kCostsFloors;
    s.truck.track = UpdateData::BuildDeliveryTrack();
    s.truck.phase = Economy::Truck::Phase::Countdown;
    s.truck.countdown = 5;
    s.truck.in = {4.6, 0.01, 4};
    s.truck.out = {3.8, 0.01, 4};
    return s;
}

TEST(EconomyModel, FramesOfATimerAndOfALeg) {
    struct Period {
        double seconds;
        float step;
        int frames;
    };
    // 0.05f and 1/60.f lie above their decimals, 0.7f below.
    for (const Period& p : std::vector<Period>{{1.5, 0.05f, 30}, {1.5, 1.f / 60, 90}, {1.0, 0.05f, 20}, {1.001, 0.05f, 21},
                                               {1.4, 0.7f, 3}, {1.5, 0.25f, 6}, {0, 0.05f, 1}, {0.01, 0.05f, 1}})
        EXPECT_EQ(Economy::PeriodFrames(p.seconds, p.step), p.frames) << p.seconds << " at " << p.step;
    struct Way {
        Economy::Leg leg;
        float step;
        int frames;
    };
    for (const Way& w : std::vector<Way>{{{4.6, 0.01, 4}, 0.05f, 23},
                                         {{0.1, 0.0002, 1.5f}, 0.05f, 2},
                                         {{2.854, 0.0002, 1.5f}, 0.05f, 39},
                                         {{0.075, 0.02, 1.5f}, 0.05f, 1},
                                         {{0.02, 0.02, 1.5f}, 0.05f, 0},
                                         {{1, 0, 1.5f}, 0.1f, 7}})
        EXPECT_EQ(Economy::LegFrames(w.leg, w.step), w.frames) << w.leg.length;
}

// A frame lasts 0.05f seconds of the player's time, a hair over 0.05.
const double kFrame = 0.05f;

TEST(EconomyModel, TheLongRunRateIsEachLinesBoxValueOverItsWholeFrames) {
    Economy::State s = HandMade();
    EXPECT_DOUBLE_EQ(Economy::CoinsPerHour(s), 50 * 3600 / (30 * kFrame));
    // Level 1: 56 a box, 1.4995 s, still 30 frames at 20 a second; at 60 a second 90.
    s.lines[0].level = 1;
    EXPECT_DOUBLE_EQ(Economy::CoinsPerHour(s), 56 * 3600 / (30 * kFrame));
    // Level 998's 1.001 s takes 21 frames at 20 a second.
    s.lines[0].level = 998;
    EXPECT_DOUBLE_EQ(Economy::CoinsPerHour(s), s.lines[0].track->data[1][998] * 3600 / (21 * kFrame));
    // Closed floors pay nothing; a line not started gives level 0 its product's percent.
    s.lines[0].level = 0;
    s.lines[0].started = false;
    s.lines[0].productPercent = -12;
    EXPECT_DOUBLE_EQ(Economy::CoinsPerHour(s), 44 * 3600 / (30 * kFrame));
    // Boosts end; the long run knows none.
    s.profit = {3, 10};
    s.timeScale = {2, 10};
    EXPECT_DOUBLE_EQ(Economy::CoinsPerHour(s), 44 * 3600 / (30 * kFrame));
}

TEST(EconomyModel, PricesAndWhatAPurchaseChanges) {
    const Economy::State s = HandMade();
    const double inf = std::numeric_limits<double>::infinity();
    struct Row {
        Economy::Purchase p;
        double price;
    };
    for (const Row& r : std::vector<Row>{{Economy::Purchase::Delivery(), 300},
                                         {Economy::Purchase::Delivery(2), 900},
                                         {Economy::Purchase::Level(0), 50},
                                         {Economy::Purchase::Level(0, 2), 110},
                                         {Economy::Purchase::Level(1), inf},  // not open
                                         {Economy::Purchase::Level(0, 999), inf},
                                         {Economy::Purchase::Level(0, 0), inf},
                                         {Economy::Purchase::Open(1), 45000},
                                         {Economy::Purchase::Open(1, 0, true), 15000},
                                         {Economy::Purchase::Open(0), inf},  // open already
                                         {Economy::Purchase::Open(2), inf}})
        EXPECT_EQ(Economy::Price(s, r.p), r.price) << static_cast<int>(r.p.kind) << " " << r.p.floor << " " << r.p.levels;

    Economy::State rich = s;
    rich.coins = 1e6;
    // A delivery level: paid for, and nothing more a hour.
    const Economy::Evaluation d = Economy::Evaluate(rich, Economy::Purchase::Delivery(10));
    EXPECT_EQ(d.gainPerHour, 0);
    EXPECT_EQ(d.paybackSeconds, inf);
    EXPECT_EQ(Economy::After(rich, Economy::Purchase::Delivery(10)).truck.level, 10);
    EXPECT_EQ(Economy::After(rich, Economy::Purchase::Delivery(10)).coins, 1e6 - d.price);
    // A floor level: 6 more a box; pays back in 50 / (6 per 30 frames), about 12.5 s.
    const Economy::Evaluation l = Economy::Evaluate(rich, Economy::Purchase::Level(0));
    // (A difference of two rates: near, to a rounding.)
    EXPECT_NEAR(l.gainPerHour, 6 * 3600 / (30 * kFrame), 1e-9);
    EXPECT_NEAR(l.paybackSeconds, 50 / 6.0 * 30 * kFrame, 1e-12);
    EXPECT_EQ(l.affordSeconds, 0);
    // A new floor with its product's percent: 1000 + 5% a box every 1.5 s.
    const Economy::Evaluation f = Economy::Evaluate(rich, Economy::Purchase::Open(1, 5));
    EXPECT_NEAR(f.gainPerHour, 1050 * 3600 / (30 * kFrame), 1e-6);
    EXPECT_DOUBLE_EQ(f.coinsPerHour, (50 + 1050) * 3600 / (30 * kFrame));
    // Afforded at the present rate: 44000 missing at 50 every 30 frames.
    Economy::State poor = s;
    poor.coins = 1000;
    EXPECT_DOUBLE_EQ(Economy::Evaluate(poor, Economy::Purchase::Open(1)).affordSeconds, 44000 / 50.0 * 30 * kFrame);
    // What if: the purchase is made whatever the coins.
    EXPECT_EQ(Economy::After(poor, Economy::Purchase::Open(1)).coins, 1000 - 45000);
    const Economy::State bought = Economy::After(rich, Economy::Purchase::Open(1, 5));
    EXPECT_TRUE(bought.lines[1].open);
    EXPECT_FALSE(bought.lines[1].started);
    EXPECT_EQ(bought.lines[1].timer, 1.5);
    EXPECT_EQ(bought.OpenFloors(), 2);
}

TEST(EconomyModel, PredictWorkedOutByHand) {
    // Boxes are made at frames 30, 60, ... and stored a frame later. The countdown ends at
    // frame 100, the truck docks 23 drives later at 123 with 4 boxes, stands 10 frames,
    // drives on 19 frames, counts down from 153 to 252 and docks at 275 with 5 more.
    const Economy::State s = HandMade();
    struct Row {
        const char* what;
        Economy::State state;
        double seconds;
        double coins;
        int deliveries;
        double first;
    };
    Economy::State profit = s;
    profit.profit = {3, 10};  // over by the second truck
    Economy::State fast = s;
    fast.timeScale = {2, Economy::kLasting};  // every frame twice the time: docks at 62 with 4 boxes
    Economy::State stored = s;
    stored.stored = 1000;
    stored.boxes.push_back({7, {}, {}, {0.75, 0.02, 1.5f}});  // 10 frames of lift left
    Economy::State trip = s;
    trip.truck.phase = Economy::Truck::Phase::DrivingOut;
    // 10 drives to go, the return at frame 11, the countdown from 12 to 111, docked at 134.
    trip.truck.travelled = 1.8;
    Economy::State upgraded = Economy::After(s, Economy::Purchase::Delivery(500));  // a 3 s countdown
    for (const Row& r : std::vector<Row>{{"by hand", s, 13.76, 450, 2, 6.15},
                                         {"a frame short", s, 13.7, 200, 1, 6.15},
                                         {"profit booster", profit, 13.76, 3 * 200 + 250, 2, 6.15},
                                         {"twice the time", fast, 3.11, 200, 1, 3.1},
                                         {"storage and a box on the lift", stored, 6.2, 1000 + 7 + 4 * 50, 1, 6.15},
                                         {"in a trip", trip, 6.72, 4 * 50, 1, 6.7},
                                         // Not the countdown under way: the next, from 153 to 212, docked at 235.
                                         {"delivery 500", upgraded, 13.76, 200 + 3 * 50, 2, 6.15}})
    {
        const Economy::Forecast f = Economy::Predict(r.state, r.seconds);
        EXPECT_DOUBLE_EQ(f.coins, r.coins) << r.what;
        EXPECT_EQ(f.deliveries, r.deliveries) << r.what;
        EXPECT_NEAR(f.firstDelivery, r.first, 1e-6) << r.what;
    }
}

}  // namespace
