// What the panels and notes show beyond their texts: gains in the upgrade panel stand
// apart from values that stay, the choice titles each page and marks the picked card,
// a booster's note keeps clear of the tutorial's bubbles, and a booster's start is a
// short sparkle below the HUD that never covers it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Animation.h"
#include "engine/Runtime.h"
#include "engine/UI.h"
#include "game/boosters/Timer.h"
#include "game/tutorial/Tutorial.h"
#include "game/upgrades/UpdateData.h"
#include "render/DrawList.h"
#include "scene/GameScene.h"
#include "support/SceneGame.h"

namespace {

// A saved game of one floor, or a new game.
struct Game : SceneGame {
    explicit Game(bool saved) : SceneGame(saved ? 1 : 0) {}
    void Press(const std::string& path) { ASSERT_TRUE(SceneGame::Press(path)) << path; }
};

bool Grey(engine::Color c) { return std::abs(c.r - c.g) < 0.05f && std::abs(c.g - c.b) < 0.08f; }
bool Green(engine::Color c) { return c.g > c.r + 0.2f && c.g > c.b + 0.2f; }

TEST(UpgradePanelLooks, AGainIsGreenAndAValueThatStaysIsGreyWithItsArrow) {
    struct Case {
        int level;
        bool speedGains, priceGains;
    };
    // At the first level one more level leaves the speed as it is and raises the price;
    // at the top nothing changes any more.
    const Case cases[] = {{0, false, true}, {998, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        Game g(true);
        UpdateData::updates["FLOOR0"].currentUpdate = c.level;
        g.Press("Canvas/Game/Content/Tower/Floors/Floor0/FLOOR0");
        g.Run(3);
        const std::string rows = "Canvas/PanelUpdateFloor/Body/Row";
        for (int r = 0; r < 2; ++r) {
            const bool gains = r == 0 ? c.speedGains : c.priceGains;
            engine::Text* current = g.Label(rows + std::to_string(r) + "/Current");
            engine::Text* next = g.Label(rows + std::to_string(r) + "/Next");
            engine::Text* arrow = g.Label(rows + std::to_string(r) + "/Arrow");
            EXPECT_EQ(next->text != current->text && next->text != "最大", gains) << r << ": " << current->text << " " << next->text;
            EXPECT_EQ(gains ? Green(next->color) : Grey(next->color), true) << r;
            EXPECT_EQ(arrow->color.r, next->color.r) << r;
            EXPECT_EQ(arrow->color.g, next->color.g) << r;
        }
    }
}

TEST(ChoiceLooks, EachPageHasItsTitleAndIconAndThePickedCardGrowsWithAnOutline) {
    Game g(false);
    g.Press("Canvas/Tutorial/Step0/Card/Start");
    g.Run(1);
    const std::string body = "Canvas/PanelChooseItem/Body/";
    auto scale = [&](int slot) { return g.At(body + "Slots/Slot" + std::to_string(slot))->localScale().x; };
    auto outlined = [&](int slot) { return g.At(body + "Slots/Slot" + std::to_string(slot) + "/Outline")->activeSelf(); };
    EXPECT_EQ(g.Label(body + "Title")->text, "选择产品");
    for (int i = 0; i < 5; ++i) EXPECT_EQ(scale(i), 1) << i;

    auto icon = [&](int slot) { return g.At(body + "Slots/Slot" + std::to_string(slot) + "/Icon")->GetComponent<engine::Image>()->spriteName(); };
    EXPECT_EQ(icon(0), "coin");
    g.Press(body + "Next");
    g.Run(1);
    EXPECT_EQ(g.Label(body + "Title")->text, "选择工人");
    EXPECT_EQ(icon(0), "boost_speed") << "speed, not coins";
    g.Press(body + "Slots/Slot0");
    g.Run(1);
    EXPECT_GT(scale(0), 1);
    EXPECT_TRUE(outlined(0));
    g.Press(body + "Slots/Slot2");
    g.Run(1);
    EXPECT_EQ(scale(0), 1);
    EXPECT_FALSE(outlined(0));
    EXPECT_GT(scale(2), 1);
    EXPECT_TRUE(outlined(2));

    // Nothing picked on the wall page yet; back on the worker page the pick shows again.
    g.Press(body + "Next");
    g.Run(1);
    EXPECT_EQ(g.Label(body + "Title")->text, "选择风格");
    EXPECT_EQ(icon(3), "star");
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(outlined(i)) << i;
    g.Press(body + "Previous");
    g.Run(1);
    EXPECT_TRUE(outlined(2));
    // The grown card stays clear of its neighbours.
    engine::GameObject* picked = g.At(body + "Slots/Slot2");
    engine::GameObject* beside = g.At(body + "Slots/Slot1");
    EXPECT_LT(beside->CanvasCentre().x + beside->CanvasSize().x / 2, picked->CanvasCentre().x - picked->CanvasSize().x / 2);
}

TEST(BoosterNote, MovesOutOfTheWayOfATutorialBubbleAndBack) {
    Game g(false);
    engine::GameObject* note = g.At("Canvas/UIBoosterInfoPanel");
    const float home = note->localPosition().y;
    Tutorial& t = *Tutorial::T;
    engine::GameObject* hint = t.ObjectStep[static_cast<std::size_t>(Tutorial::Step::LvlUp)].get();
    engine::GameObject* bubble = hint->Find("Bubble");
    for (auto& h : t.ObjectStep) h->SetActive(false);
    t.currentStep = Tutorial::Step::LvlUp;
    t.LaunchStep();
    g.Run(2);
    ASSERT_TRUE(bubble->activeInHierarchy());
    const float away = note->localPosition().y;
    EXPECT_NE(away, home);
    const float gap = std::abs(note->CanvasCentre().y - bubble->CanvasCentre().y);
    EXPECT_GT(gap, (note->sizeDelta.y + bubble->CanvasSize().y) / 2) << "the note still meets the bubble";
    hint->SetActive(false);
    g.Run(1);
    EXPECT_EQ(note->localPosition().y, home);
}

TEST(BoosterSparkle, AStartSparklesBrieflyBelowTheHudNeverOverTheBalanceOrTheDock) {
    Game g(true);
    g.Run(2);
    auto* timer = g.At("Canvas/BoosterBar/BoosterProfitValue")->GetComponent<Boosters::Timer>();
    timer->OnClick_Activate();
    g.Run(10);
    auto* sparkle = g.At("Canvas/BoosterSparkles/SparkleProfitValue")->GetComponent<engine::ParticleSystem>();
    ASSERT_TRUE(sparkle->isPlaying());
    EXPECT_FALSE(sparkle->loop);

    engine::DrawListBuilder builder;
    engine::DrawList list;
    builder.Build(g.rt, engine::DrawTarget{}, list);
    // Every glint it draws this frame, in pixels.
    std::vector<engine::DrawRect> glints;
    for (const engine::DrawElement& e : list.elements) {
        if (engine::DrawList::PathOf(e) != "Canvas/BoosterSparkles/SparkleProfitValue") continue;
        for (int i = 0; i < e.cmdCount; ++i) glints.push_back(list.cmds[static_cast<std::size_t>(e.firstCmd + i)].rect);
    }
    EXPECT_GE(glints.size(), 6u) << "the glints are drawn";
    // Nothing of the HUD's bar or the dock under it: not the balance, not a booster.
    for (const engine::DrawElement& e : list.elements) {
        const std::string path = engine::DrawList::PathOf(e);
        if (path.rfind("Canvas/Hud", 0) == 0 || path.rfind("Canvas/BoosterBar", 0) == 0) {
            for (const engine::DrawRect& r : glints) {
                EXPECT_TRUE(r.Intersect(e.rect).Empty()) << path;
            }
        }
    }

    g.Run(60);  // a second later it is over, while the boost runs on
    EXPECT_FALSE(sparkle->isPlaying());
    EXPECT_EQ(timer->state, Boosters::Timer::State::Activated);
}

}  // namespace
