// The upgrade panels' forecast against play: ten saved games, each played for 20
// game-minutes before a purchase made through its panel and 20 after; the coins per hour
// the panel showed for the chosen purchase, and the change it said the purchase brings,
// are compared with what the trucks paid.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/Store.h"
#include "engine/UI.h"
#include "game/core/GameManager.h"
#include "game/upgrades/UIUpdateBehavior.h"
#include "game/upgrades/UpdateData.h"
#include "game/upgrades/UpgradeForecast.h"
#include "hosts/core/Session.h"

namespace {

constexpr double kWindow = 20 * 60;

struct Row {
    const char* name;
    // The save: "coins=0=0=floors," then the tracks, and the products of the open floors.
    const char* record;
    const char* products;
    float dt;
    const char* track;       // the panel opened: "运货" or "FLOOR<n>"
    const char* multiplier;  // the multiplier button: "1", "10", "100" or "0" (MAX)
};

const std::vector<Row>& Rows() {
    static const std::vector<Row> rows = {
        {"first floor x1", "100=0=0=1,运货=0,FLOOR0=0,", "3,", 1.f / 20, "FLOOR0", "1"},
        {"first floor x10", "5000=0=0=1,运货=4,FLOOR0=10,", "7,", 1.f / 20, "FLOOR0", "10"},
        {"three floors, floor 2 x10", "1e9=0=0=3,运货=12,FLOOR0=40,FLOOR1=20,FLOOR2=5,", "35,2,9,", 1.f / 20, "FLOOR1", "10"},
        {"three floors, delivery x1", "1e9=0=0=3,运货=12,FLOOR0=40,FLOOR1=20,FLOOR2=5,", "35,2,9,", 1.f / 20, "运货", "1"},
        {"three floors, delivery x100 at 60 fps", "1e12=0=0=3,运货=12,FLOOR0=40,FLOOR1=20,FLOOR2=5,", "35,2,9,", 1.f / 60,
         "运货", "100"},
        {"five floors, floor 5 x100", "1e16=0=0=5,运货=40,FLOOR0=120,FLOOR1=90,FLOOR2=60,FLOOR3=30,FLOOR4=10,", "1,2,3,4,5,",
         1.f / 20, "FLOOR4", "100"},
        {"five floors, floor 1 MAX", "1e14=0=0=5,运货=40,FLOOR0=120,FLOOR1=90,FLOOR2=60,FLOOR3=30,FLOOR4=10,", "1,2,3,4,5,",
         1.f / 20, "FLOOR0", "0"},
        {"eight floors, floor 8 x1 at 60 fps",
         "1e17=0=0=8,运货=0,FLOOR0=200,FLOOR1=150,FLOOR2=100,FLOOR3=80,FLOOR4=60,FLOOR5=40,FLOOR6=20,FLOOR7=0,",
         "39,38,37,36,35,0,1,2,", 1.f / 60, "FLOOR7", "1"},
        {"twelve floors, delivery MAX",
         "1e20=0=0=12,运货=300,FLOOR0=300,FLOOR1=280,FLOOR2=260,FLOOR3=240,FLOOR4=220,FLOOR5=200,FLOOR6=180,FLOOR7=160,"
         "FLOOR8=140,FLOOR9=120,FLOOR10=100,FLOOR11=80,",
         "0,1,2,3,4,5,6,7,8,9,10,11,", 1.f / 20, "运货", "0"},
        {"twenty floors, floor 20 x10",
         "1e34=0=0=20,运货=300,FLOOR0=400,FLOOR1=380,FLOOR2=360,FLOOR3=340,FLOOR4=320,FLOOR5=300,FLOOR6=280,FLOOR7=260,"
         "FLOOR8=240,FLOOR9=220,FLOOR10=200,FLOOR11=180,FLOOR12=160,FLOOR13=140,FLOOR14=120,FLOOR15=100,FLOOR16=80,"
         "FLOOR17=60,FLOOR18=40,FLOOR19=40,",
         "0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,", 1.f / 20, "FLOOR19", "10"},
    };
    return rows;
}

std::string Zeros(const std::string& products) {
    std::string out;
    for (char c : products)
        if (c == ',') out += "0,";
    return out;
}

class Game {
public:
    Game(const Row& r) : session_({"memory", 1, "complete", false, false}), dt_(r.dt) {
        engine::Store& store = session_.store();
        store.SetString("Save", r.record);
        store.SetString("Products", r.products);
        store.SetString("Workers", Zeros(r.products));
        store.SetString("Walls", Zeros(r.products));
        store.SetInt("Lvl", 200);
        store.SetString("Exp", "0");
        store.SetInt("TutorialStep", 5);
        session_.Start();
    }
    void Run(double seconds) {
        for (long n = std::lround(seconds / dt_); n > 0; --n) session_.Step(dt_);
    }
    // A press, or a pointer-down, on an object that is shown, as a finger would.
    bool Touch(const std::string& path, bool press = true) {
        engine::Runtime& rt = session_.runtime();
        engine::GameObject* obj = rt.scene().Find(path);
        if (!obj || !obj->activeInHierarchy()) return false;
        return press ? rt.Press(*obj) : rt.PointerDownOn(*obj);
    }
    // Coins per hour the trucks pay over the next 20 minutes (nothing else pays: no
    // pickup is tapped, no bonus taken).
    double Measure() {
        const double start = GameManager::GM->coins;
        Run(kWindow);
        return (GameManager::GM->coins - start) * 3600 / kWindow;
    }

private:
    host::Session session_;
    float dt_;
};

std::string Body(const std::string& track) {
    return track == "运货" ? "Canvas/PanelUpdateDelivery/Body/" : "Canvas/PanelUpdateFloor/Body/";
}
std::string Sign(const std::string& track) {
    if (track == "运货") return "Canvas/Game/Content/Ground/运货";
    return "Canvas/Game/Content/Tower/Floors/Floor" + track.substr(5) + "/" + track;
}

class ForecastPlay : public ::testing::TestWithParam<Row> {};

TEST_P(ForecastPlay, CoinsPerHourOfThePurchaseWithinTwoPercentOfTwentyMinutesOfPlay) {
    const Row& r = GetParam();
    Game game(r);
    // The boxes of every floor on their way, the storage in its cycle.
    game.Run(60);
    const double before = game.Measure();

    ASSERT_TRUE(game.Touch(Sign(r.track), false));
    ASSERT_TRUE(game.Touch(Body(r.track) + "Multipliers/" + r.multiplier));
    game.Run(r.dt);  // the panel's next frame refreshes the figures for the choice
    const UIUpdateBehavior& panel = *UIUpdateBehavior::UB;
    const UpgradeForecast& forecast = *panel.gameObject()->GetComponent<UpgradeForecast>();
    ASSERT_EQ(panel.nameUpdate, r.track);
    const UpgradeForecast::Figures shown = forecast.shown;
    ASSERT_TRUE(shown.purchase);
    // The figures are the chosen purchase's: its price is the panel's.
    EXPECT_DOUBLE_EQ(shown.evaluation.price, panel.currentCostUpdate);
    const int from = panel.updateData->currentUpdate, levels = panel.multiplier;
    ASSERT_TRUE(game.Touch(Body(r.track) + "Buy"));
    ASSERT_EQ(panel.updateData->currentUpdate, from + levels);
    ASSERT_TRUE(game.Touch(Body(r.track) + "Close"));
    const double after = game.Measure();

    const double predicted = shown.evaluation.coinsPerHour, gain = shown.evaluation.gainPerHour;
    std::printf("%-40s levels %3d price %.4g  rate %.6g -> %.6g (played %.6g -> %.6g)  gain %.6g (played %.6g)\n", r.name,
                levels, shown.evaluation.price, shown.ratePerHour, predicted, before, after, gain, after - before);
    ASSERT_GT(after, 0);
    EXPECT_NEAR(predicted / after, 1, 0.02) << "predicted " << predicted << ", played " << after;
    EXPECT_NEAR(shown.ratePerHour / before, 1, 0.02) << "before: predicted " << shown.ratePerHour << ", played " << before;
    // The change it said the purchase brings is what play shows, within 2 % of the rate;
    // the delivery's none among them.
    EXPECT_NEAR((after - before - gain) / after, 0, 0.02) << "gain " << gain << ", played " << after - before;
    if (std::string(r.track) == "运货") {
        EXPECT_EQ(gain, 0);
        EXPECT_TRUE(shown.bringsNothing);
    } else {
        EXPECT_GT(gain, 0);
        EXPECT_FALSE(shown.bringsNothing);
        EXPECT_GT(after - before, gain / 2) << "a gain play does not show";
    }
}

INSTANTIATE_TEST_SUITE_P(SavedGames, ForecastPlay, ::testing::ValuesIn(Rows()), [](const auto& info) {
    std::string name;
    for (const char* c = info.param.name; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
});

}  // namespace
