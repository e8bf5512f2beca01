// The HUD and the tower's view: nothing of the tower is ever drawn under the HUD, the
// factors of the boosts running show beside the income, and a delivery's coins fly to
// the counter, which holds the old balance until they arrive and then counts up.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Runtime.h"
#include "engine/UI.h"
#include "game/core/GameManager.h"
#include "game/core/Income.h"
#include "game/core/NumberSystem.h"
#include "render/DrawList.h"
#include "scene/GameScene.h"
#include "scene/Parts.h"
#include "support/SceneGame.h"

namespace {

struct Game : SceneGame {
    explicit Game(int floors = 1) : SceneGame(floors) {}
    std::string Text(const std::string& path) { return Label(path)->text; }
    engine::DrawList Draw() {
        engine::DrawListBuilder builder;
        engine::DrawList list;
        builder.Build(rt, engine::DrawTarget{}, list);
        return list;
    }
};

bool Under(const std::string& path, const std::string& top) { return path == top || path.rfind(top + "/", 0) == 0; }

// In pixels of the 540 x 960 target: the HUD ends this far down.
constexpr float kHudBottomPx = scene::kCanvasTop - scene::kViewTop;

TEST(TowerView, NothingOfTheTowerIsDrawnUnderTheHudAtAnyScrollPosition) {
    Game g(20);
    auto* scroll = g.At("Canvas/Game")->GetComponent<engine::ScrollRect>();
    ASSERT_GT(scroll->ScrollRange(), 0);
    int signsSeen = 0;
    for (int step = 0; step <= 20; ++step) {
        scroll->SetVerticalNormalizedPosition(step / 20.f);
        g.rt.Step(1.f / 60);
        const engine::DrawList list = g.Draw();
        float hudBottom = 0;
        for (const engine::DrawElement& e : list.elements) {
            const std::string path = engine::DrawList::PathOf(e);
            if (Under(path, "Canvas/Hud") || Under(path, "Canvas/BoosterBar"))
                hudBottom = std::max(hudBottom, e.rect.y + e.rect.h);
            if (!Under(path, "Canvas/Game/Content") || e.rect.Empty()) continue;
            EXPECT_GE(e.rect.y, kHudBottomPx - 1e-3f) << path << " at " << step;
            if (path.find("/FLOOR") != std::string::npos && e.object->GetComponent<engine::Button>()) ++signsSeen;
        }
        EXPECT_LE(hudBottom, kHudBottomPx) << "the HUD reaches into the view at " << step;
    }
    EXPECT_GT(signsSeen, 20) << "the floors' signs were drawn on the way up";
}

TEST(BoostFactors, EachBoostRunningShowsItsFactorBesideTheIncome) {
    struct Case {
        float timeScale, profit, speed;
        std::vector<std::string> shown;  // production, profit, truck; "" for hidden
    };
    const Case cases[] = {
        {1, 1, 1, {"", "", ""}},
        {2, 1, 1, {"x2", "", ""}},
        {1, 3, 1, {"", "x3", ""}},
        {1, 1, 2, {"", "", "x2"}},
        {2, 3, 2, {"x2", "x3", "x2"}},
        {0, 1, 1, {"", "", ""}},  // the welcome stops time: nothing runs faster
    };
    const char* const chips[] = {"boost_speed", "boost_profit", "boost_truck"};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.timeScale << " " << c.profit << " " << c.speed);
        Game g;
        GameManager::GM->profitBoost = c.profit;
        GameManager::GM->speedBoost = c.speed;
        engine::Time::SetTimeScale(c.timeScale);
        g.rt.Step(1.f / 60);
        engine::GameObject* income = g.At("Canvas/Hud/CoinsPanel/Income");
        float left = income->CanvasCentre().x + income->CanvasSize().x / 2;
        int shown = 0;
        for (int i = 0; i < 3; ++i) {
            engine::GameObject* chip = g.At(std::string("Canvas/Hud/CoinsPanel/Boosts/") + chips[i]);
            EXPECT_EQ(chip->activeSelf(), !c.shown[static_cast<std::size_t>(i)].empty()) << chips[i];
            if (!chip->activeSelf()) continue;
            ++shown;
            EXPECT_EQ(chip->Find("Factor")->GetComponent<engine::Text>()->text, c.shown[static_cast<std::size_t>(i)]);
            // Left to right after the income, none over another.
            const float chipLeft = chip->CanvasCentre().x - chip->CanvasSize().x / 2;
            EXPECT_GE(chipLeft, left - 1e-3f) << chips[i];
            left = chipLeft + chip->CanvasSize().x;
        }
        // The income gives way to the chips, and has its whole line without them.
        EXPECT_NEAR(income->CanvasSize().x, 214 - shown * 50, 1e-3);
    }
}

// Runs frames until the truck pays; returns the balance just before.
double RunToPayout(Game& g, int maxFrames) {
    GameManager& gm = *GameManager::GM;
    for (int i = 0; i < maxFrames; ++i) {
        const double before = gm.coins;
        g.rt.Step(1.f / 60);
        if (gm.coins != before) return before;
    }
    ADD_FAILURE() << "no delivery";
    return gm.coins;
}

int FlyingCoins(Game& g) { return g.At("Canvas/DeliveryFly")->childCount(); }

TEST(DeliveryCoins, TheCounterHoldsTheOldBalanceUntilTheCoinsArriveThenCountsUpToTheNewOne) {
    Game g;
    GameManager& gm = *GameManager::GM;
    Income::I->ChangeCoins(100);
    g.rt.Step(1.f / 60);
    const double before = RunToPayout(g, 60 * 12);
    const double after = gm.coins;
    ASSERT_GT(after, before);
    const std::string coins = "Canvas/Hud/CoinsPanel/Coins";
    // The frame it paid shows the old balance; the coins are on their way.
    EXPECT_EQ(g.Text(coins), NumberSystem::Output(before));
    g.rt.Step(1.f / 60);
    EXPECT_GT(FlyingCoins(g), 0);
    std::vector<double> shown;
    int framesHeld = 0;
    for (int i = 0; i < 120; ++i) {
        if (g.Text(coins) == NumberSystem::Output(before)) ++framesHeld;
        shown.push_back(std::stod(g.Text(coins)));
        g.rt.Step(1.f / 60);
    }
    // Held while the first coin flies (about half a second), then a count that only rises.
    EXPECT_GE(framesHeld, 25);
    EXPECT_LE(framesHeld, 45);
    for (std::size_t i = 1; i < shown.size(); ++i) EXPECT_GE(shown[i], shown[i - 1]) << i;
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [&](double v) { return v > before && v < after; }))
        << "no value between the old and the new balance";
    EXPECT_EQ(g.Text(coins), NumberSystem::Output(gm.coins));
    EXPECT_EQ(FlyingCoins(g), 0) << "every coin arrived and went";
    EXPECT_EQ(g.At("Canvas/Hud/CoinsPanel/Icon")->localScale().x, 1) << "the punched icon is back at its size";
}

TEST(DeliveryCoins, ASpendingWhileTheCoinsFlyShowsAtOnce) {
    Game g;
    GameManager& gm = *GameManager::GM;
    Income::I->ChangeCoins(100);
    g.rt.Step(1.f / 60);
    RunToPayout(g, 60 * 12);
    g.rt.Step(1.f / 60);
    Income::I->ChangeCoins(-gm.coins + 7);  // below what the counter holds
    g.rt.Step(1.f / 60);
    EXPECT_EQ(g.Text("Canvas/Hud/CoinsPanel/Coins"), "7");
    for (int i = 0; i < 90; ++i) g.rt.Step(1.f / 60);
    EXPECT_EQ(g.Text("Canvas/Hud/CoinsPanel/Coins"), "7");
}

TEST(DeliveryCoins, AnEmptyDeliveryFliesNoCoins) {
    Game g;
    GameManager& gm = *GameManager::GM;
    // No machine makes boxes: the truck comes for an empty storage.
    for (engine::GameObject* line : {g.At("Canvas/Game/Content/Tower/Floors/Floor0/FLOOR0")})
        for (auto& c : line->components()) c->SetEnabled(false);
    Income::I->ChangeCoins(500);
    g.rt.Step(1.f / 60);
    int flying = 0;
    bool delivered = false;
    for (int i = 0; i < 60 * 10; ++i) {
        g.rt.Step(1.f / 60);
        flying = std::max(flying, FlyingCoins(g));
        delivered = delivered || g.rt.scene().Find("Canvas/Game/Content/Ground/BoxToCar");
        ASSERT_EQ(g.Text("Canvas/Hud/CoinsPanel/Coins"), "500") << i;
    }
    EXPECT_TRUE(delivered) << "the truck came";
    EXPECT_EQ(gm.coins, 500);
    EXPECT_EQ(flying, 0);
}

}  // namespace
