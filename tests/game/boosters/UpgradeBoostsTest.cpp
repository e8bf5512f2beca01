/*
 * Feeds levels to UpgradeBoosts and reads back its label and bar. The next threshold is 15, 30 or
 * 45, and the bar shows the level divided by that threshold, counted from 0 and not from the
 * threshold before.
 */
#include <gtest/gtest.h>

#include "engine/Runtime.h"
#include "engine/UI.h"
#include "game/boosters/UpgradeBoosts.h"

namespace {

struct View {
    engine::Runtime rt;
    Boosters::UpgradeBoosts* boosts = nullptr;
    View() {
        engine::GameObject* obj = rt.scene().Create("UpgradeBoosts");
        boosts = obj->AddComponent<Boosters::UpgradeBoosts>();
        boosts->textLvlUpdateBoost = rt.scene().Create("Text", obj)->AddComponent<engine::Text>();
        boosts->barExp = rt.scene().Create("Bar", obj)->AddComponent<engine::Image>();
        rt.Boot();
    }
};

}  // namespace

TEST(UpgradeBoosts, ShowsTheNextThresholdAndTheWayToIt) {
    struct Case {
        int level;
        const char* text;
        float fill;
    };
    // Reaching a threshold switches to the next: 14 still aims at 15, while 15 aims at 30 and
    // fills 15/30 = 0.5. At 45, the last one, the label is the bare number and the bar is full.
    const Case cases[] = {
        {0, "LVL 15", 0.f},  {14, "LVL 15", 14.f / 15}, {15, "LVL 30", 0.5f},
        {20, "LVL 30", 20.f / 30}, {44, "LVL 45", 44.f / 45}, {45, "45", 1.f},
    };
    View v;
    EXPECT_EQ(Boosters::UpgradeBoosts::UB.get(), v.boosts);
    for (const Case& c : cases) {
        v.boosts->SetExpBoost(c.level);
        EXPECT_EQ(v.boosts->textLvlUpdateBoost->text, c.text) << c.level;
        EXPECT_FLOAT_EQ(v.boosts->barExp->fillAmount(), c.fill) << c.level;
    }
}

TEST(UpgradeBoosts, LevelsOutsideTheTableChangeNothing) {
    View v;
    // Sets a known state first, so that an ignored level can be told from one that clears the
    // view.
    v.boosts->SetExpBoost(20);
    for (int level : {-1, 46, 998}) {
        v.boosts->SetExpBoost(level);
        EXPECT_EQ(v.boosts->textLvlUpdateBoost->text, "LVL 30") << level;
        EXPECT_FLOAT_EQ(v.boosts->barExp->fillAmount(), 20.f / 30) << level;
    }
}
