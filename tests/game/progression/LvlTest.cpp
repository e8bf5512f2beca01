/*
 * Checks the player level: its experience and bonus tables, the bar that fills over frames, the
 * restore of saved values and the level-up with its payout. A typical test builds a Started game,
 * gives experience to IncreaseExpLvl, lets RunBar step frames until the bar's routines have ended,
 * then reads Lit and calls LvlUp. Table entries are offset from levels: level n needs expUpLvl[n -
 * 1], and reaching it pays bonusCoins[n - 2]. The tables outlive a single game, so some tests
 * build several games in a row.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "game/GameFixture.h"
#include "game/progression/UIGetLvl.h"

namespace {

using fixture::MiniGame;

// Running products worked out on their own: 500 * 1.5^i * i, and 10000 * q^i with q the
// float nearest 1.4.
TEST(LvlTables, ExperienceAndBonusRows) {
    MiniGame g;
    g.Boot();
    const Lvl& lvl = *g.lvl;
    ASSERT_EQ(lvl.expUpLvl.size(), 1000u);
    ASSERT_EQ(lvl.bonusCoins.size(), 1000u);
    struct Row {
        std::size_t index;
        double exp, bonus;
    };
    // Index 0 has a value of its own, 400, where the product would give 0; index 2 gives 500 *
    // 2.25 * 2 = 2250. The bonuses fall just short of round numbers, 13999.9998 and not 14000,
    // because the float factor lies slightly below 1.4. The last row would show an error that
    // builds up over 999 multiplications.
    const Row rows[] = {{0, 400, 10000},
                        {1, 750, 13999.99976158142},
                        {2, 2250, 19599.999332427986},
                        {4, 10125, 38415.99738311774},
                        {6, 34171.875, 0},
                        {10, 288325.1953125, 289254.6057162296},
                        {999, 4.108689187697561e+181, 9.591803076929359e+149}};
    for (const Row& r : rows) {
        EXPECT_DOUBLE_EQ(lvl.expUpLvl[r.index], r.exp) << r.index;
        // A bonus of 0 in a row means that this bonus is not compared.
        if (r.bonus != 0) {
            EXPECT_DOUBLE_EQ(lvl.bonusCoins[r.index], r.bonus) << r.index;
        }
    }
    // A double literal 1.4 is a different number and would fail here.
    EXPECT_EQ(Lvl::kBonusFactor, static_cast<double>(1.4f));
}

TEST(LvlTables, FollowTheTopLevel) {
    // The third argument is the top level: 50 gives tables of 50 entries, where the default game
    // has 1000.
    MiniGame g(3, 5, 50);
    g.Boot();
    EXPECT_EQ(g.lvl->expUpLvl.size(), 50u);
    EXPECT_EQ(g.lvl->bonusCoins.size(), 50u);
}

// The tables are kept per process: a later game gets its own top level's, and a game
// that changed its copy leaves the next one's alone.
TEST(LvlTables, EachGameGetsItsOwnCopy) {
    std::vector<double> exp, bonus;
    {
        MiniGame g;
        g.Boot();
        // Copied before the two entries are changed, so these stay the reference for both later
        // games.
        exp = g.lvl->expUpLvl;
        bonus = g.lvl->bonusCoins;
        // Both changed entries lie within the first 50, so the shorter game below would show them
        // too.
        g.lvl->expUpLvl[3] = -1;
        g.lvl->bonusCoins[5] = -1;
    }
    {
        MiniGame g(3, 5, 50);
        g.Boot();
        EXPECT_EQ(g.lvl->expUpLvl, std::vector<double>(exp.begin(), exp.begin() + 50));
        EXPECT_EQ(g.lvl->bonusCoins, std::vector<double>(bonus.begin(), bonus.begin() + 50));
    }
    MiniGame g;
    g.Boot();
    EXPECT_EQ(g.lvl->expUpLvl, exp);
    EXPECT_EQ(g.lvl->bonusCoins, bonus);
}

// Fill values the bar takes, frame by frame, until its routines end.
std::vector<float> RunBar(MiniGame& g, int maxFrames = 400) {
    // The first element is the fill at the start, so a run of 50 steps returns 51 values. Frames
    // that leave the fill as it was add nothing.
    std::vector<float> fills{g.lvl->barExp->fillAmount()};
    // The frame limit keeps a routine that does not end from hanging the test; the count check
    // after the loop then reports it.
    for (int i = 0; i < maxFrames && g.rt.scene().routineCount() > 0; ++i) {
        g.Frames(1);
        if (g.lvl->barExp->fillAmount() != fills.back()) fills.push_back(g.lvl->barExp->fillAmount());
    }
    EXPECT_EQ(g.rt.scene().routineCount(), 0u);
    return fills;
}

bool Lit(MiniGame& g) {
    // Button and animation have to agree, so each call also checks that the animator is on exactly
    // when the button can be pressed.
    bool animated = g.lvl->lvlUp->gameObject()->GetComponent<engine::Animator>()->enabled();
    EXPECT_EQ(g.lvl->lvlUp->interactable, animated);
    return g.lvl->lvlUp->interactable;
}

// A game with no routine left running. Tests count routines and RunBar waits for zero, which one
// left over from the load would upset.
struct Started : MiniGame {
    Started() {
        Boot();
        // The load's wait for the first choice is not part of these tests.
        choice->SetActive(false);
        Frames(1);
    }
};

TEST(LvlBar, HalfALevelTakesFiftyOneStepsOfAHundredth) {
    Started g;
    // Level 1 needs 400, so 200 gives the bar a target of 0.5.
    g.lvl->IncreaseExpLvl(200);
    std::vector<float> fills = RunBar(g);
    EXPECT_EQ(fills.size(), 51u);  // 0, 0.01, ..., 0.5
    EXPECT_NEAR(fills.back(), 0.5f, 1e-5f);
    for (std::size_t i = 1; i < fills.size(); ++i) EXPECT_NEAR(fills[i] - fills[i - 1], 0.01f, 1e-5f);
    EXPECT_FALSE(Lit(g));
    EXPECT_EQ(g.lvl->currentExp, 200);
}

TEST(LvlBar, FullBarLightsTheButtonOnlyAtTheRequirement) {
    struct Case {
        double exp;
        float lastFill;
        bool lit;
    };
    // 100 steps of 0.01 in floats sum to 0.9999993: above 399.999 / 400.
    const Case cases[] = {{399.999, 0.99f, false}, {400, 0.9999993f, true}, {1000, 0.9999993f, true}};
    // 399.999 / 400 is 0.9999975, which the hundredth step would pass, so the bar stops at 0.99
    // and the button stays dark. With 1000, two and a half times the requirement, the bar still
    // ends after one full length.
    for (const Case& c : cases) {
        Started g;
        g.lvl->IncreaseExpLvl(c.exp);
        RunBar(g);
        EXPECT_NEAR(g.lvl->barExp->fillAmount(), c.lastFill, 2e-6f) << c.exp;
        EXPECT_EQ(Lit(g), c.lit) << c.exp;
    }
}

TEST(LvlBar, OverlappingDeliveriesEachRunTheirOwnBar) {
    Started g;
    g.lvl->IncreaseExpLvl(100);
    g.Frames(5);
    g.lvl->IncreaseExpLvl(100);
    // Both routines work on the same bar, and each adds its own quarter, 100 / 400, so the fill
    // ends at 0.5.
    EXPECT_EQ(g.rt.scene().routineCount(), 2u);
    RunBar(g);
    EXPECT_NEAR(g.lvl->barExp->fillAmount(), 0.5f, 1e-5f);
    EXPECT_EQ(g.lvl->currentExp, 200);
    EXPECT_FALSE(Lit(g));
}

TEST(LvlBar, BarWaitsInGameTime) {
    Started g;
    engine::Time::SetTimeScale(0);
    g.lvl->IncreaseExpLvl(400);
    g.Frames(30);
    EXPECT_EQ(g.lvl->barExp->fillAmount(), 0.f);
    // RunBar needs the scale back at 1: at 0 the bar does not advance, and its routine would still
    // be there after 400 frames.
    engine::Time::SetTimeScale(1);
    RunBar(g);
    EXPECT_TRUE(Lit(g));
}

TEST(LvlBar, ExperienceAtTheTopOfTheRangeHoldsThere) {
    const double top = std::numeric_limits<double>::max();
    struct Case {
        double stored, gained, expected;
    };
    // The largest double is about 1.8e308, so 1e308 + 1e308 would become infinite and is held at
    // the top instead. A NaN, once added, would stay in the total for good, so such a gain is left
    // out.
    const Case cases[] = {
        {top, 1e308, top},                                        // would overflow
        {top, std::numeric_limits<double>::infinity(), top},      // an overflowed payout
        {1e308, 1e308, top},
        {1e307, 1e307, 2e307},                                    // a finite sum as it is
        {100, std::numeric_limits<double>::quiet_NaN(), 100},    // nothing readable: no change
    };
    for (const Case& c : cases) {
        Started g;
        g.lvl->currentExp = c.stored;
        g.lvl->IncreaseExpLvl(c.gained);
        EXPECT_EQ(g.lvl->currentExp, c.expected) << c.stored << " + " << c.gained;
        // The bar also has to come to an end with these totals, and its run must leave them
        // finite.
        RunBar(g);
        EXPECT_TRUE(std::isfinite(g.lvl->currentExp)) << c.stored << " + " << c.gained;
    }
}

TEST(LvlBar, TopLevelIgnoresExperience) {
    Started g;
    g.lvl->currentLvl = g.lvl->maxLvl;
    g.lvl->IncreaseExpLvl(1e9);
    EXPECT_EQ(g.lvl->currentExp, 0);
    EXPECT_EQ(g.rt.scene().routineCount(), 0u);
}

TEST(LvlRestore, SetsTheBarDirectly) {
    struct Case {
        int lvl;
        double exp;
        float fill;
        bool lit;
        const char* text;
    };
    // The fill is the experience divided by the level's requirement: 1125 / 2250 = 0.5 at level 3.
    // A restore lights the button slightly below full, at 0.99975 but not at 0.9975, while a bar
    // run with 399.999 leaves it dark. The top level shows a full bar and no lit button.
    const Case cases[] = {
        {1, 399.9, 0.99975f, true, "等级 1"},  // lit although 0.1 is still missing
        {1, 399.0, 0.9975f, false, "等级 1"},
        {3, 1125, 0.5f, false, "等级 3"},
        {1000, 5, 1.f, false, "最大等级 1000"},
    };
    for (const Case& c : cases) {
        Started g;
        g.lvl->LoadDataLvl(c.lvl, c.exp);
        EXPECT_EQ(g.lvl->currentLvl, c.lvl);
        EXPECT_EQ(g.lvl->currentExp, c.exp);
        EXPECT_FLOAT_EQ(g.lvl->barExp->fillAmount(), c.fill) << c.exp;
        EXPECT_EQ(Lit(g), c.lit) << c.exp;
        EXPECT_EQ(g.lvl->textLvl->text, c.text);
    }
}

TEST(LvlRestore, LiftsTheLevelLocksTheLevelAllows) {
    Started g;
    // Child 3 of a cover is its level lock. Floor 2 needs exactly level 10, so equality is enough
    // to lift it.
    g.lvl->LoadDataLvl(10, 0);  // floors 0, 1 and 2 need 0, 5 and 10
    EXPECT_FALSE(g.Cover(0)->GetChild(3)->activeSelf());
    EXPECT_FALSE(g.Cover(1)->GetChild(3)->activeSelf());
    EXPECT_FALSE(g.Cover(2)->GetChild(3)->activeSelf());

    Started top;
    top.lvl->LoadDataLvl(1000, 0);  // at the top the locks stay as the scene shows them
    EXPECT_TRUE(top.Cover(1)->GetChild(3)->activeSelf());
}

TEST(LvlRestore, OpenFloorsStopsAtTheFirstUnmetFloor) {
    Started g;
    g.lvl->currentLvl = 7;
    g.lvl->OpenFloors();
    EXPECT_FALSE(g.Cover(0)->GetChild(3)->activeSelf());
    EXPECT_FALSE(g.Cover(1)->GetChild(3)->activeSelf());
    EXPECT_TRUE(g.Cover(2)->GetChild(3)->activeSelf());
}

TEST(LvlUp, PaysTheBonusOfTheNewLevelAndResetsTheBar) {
    Started g;
    g.lvl->IncreaseExpLvl(600);  // 200 above the requirement
    RunBar(g);
    ASSERT_TRUE(Lit(g));
    // Cleared so that the last clip checked below comes from the press and not from the bar.
    g.rt.audio().played.clear();
    g.lvl->LvlUp();
    EXPECT_EQ(g.lvl->currentLvl, 2);
    EXPECT_EQ(g.lvl->textLvl->text, "等级 2");
    EXPECT_EQ(g.lvl->currentExp, 0);  // the surplus is dropped
    EXPECT_EQ(g.lvl->barExp->fillAmount(), 0.f);
    EXPECT_FALSE(Lit(g));
    EXPECT_TRUE(g.bonus->gameObject()->activeSelf());
    // Reaching level 2 pays bonusCoins[0], and the ad amount is twice the free one.
    EXPECT_EQ(g.bonus->freeCoins, 10000);
    EXPECT_EQ(g.bonus->adsCoins, 20000);
    EXPECT_EQ(g.bonus->freeButton->text, "10K");
    EXPECT_EQ(g.bonus->adsButton->text, "20K");
    EXPECT_EQ(g.bonus->upLvl->text, "等级 2!");
    EXPECT_FALSE(g.Cover(0)->GetChild(3)->activeSelf());
    EXPECT_TRUE(g.Cover(1)->GetChild(3)->activeSelf());  // needs level 5
    ASSERT_FALSE(g.rt.audio().played.empty());
    EXPECT_EQ(g.rt.audio().played.back().clip, "OnLevelUp");

    g.bonus->gameObject()->SetActive(false);
    // LvlUp does not ask for experience itself: with an empty bar it still moves on to level 3 and
    // pays bonusCoins[1]. The button text is rounded, the amount is not.
    g.lvl->LvlUp();
    EXPECT_DOUBLE_EQ(g.bonus->freeCoins, 13999.99976158142);
    EXPECT_EQ(g.bonus->freeButton->text, "14K");
}

TEST(LvlUp, CompletesTheLevelUpStepOfTheTutorial) {
    Started g;
    // The hint depends on the current step, so the step is set before the experience that lights
    // the button.
    g.tutorial->currentStep = Tutorial::Step::LvlUp;
    g.lvl->IncreaseExpLvl(400);
    RunBar(g);
    // Lighting the button showed the hint; pressing it completes the step.
    ASSERT_TRUE(g.tutorial->ObjectStep[4]->activeSelf());
    g.lvl->LvlUp();
    EXPECT_EQ(g.tutorial->currentStep, Tutorial::Step::FinishTutorial);
    EXPECT_TRUE(g.tutorial->finished);
    EXPECT_EQ(g.rt.store().GetInt("TutorialStep"), 5);
}

TEST(LvlUp, NoLevelUpHintWhileAnUpgradePanelIsOpen) {
    Started g;
    g.tutorial->currentStep = Tutorial::Step::LvlUp;
    g.floorPanel->gameObject()->SetActive(true);
    g.lvl->IncreaseExpLvl(400);
    RunBar(g);
    EXPECT_TRUE(Lit(g));
    EXPECT_FALSE(g.tutorial->ObjectStep[4]->activeSelf());
}

TEST(UIGetLvl, JumpsAndPaysOnlyTheLevelReached) {
    struct Case {
        int from, jump, to;
        const char* text;
    };
    // A jump past the top is cut short: 998 + 5 ends at 1000 and pays bonusCoins[998].
    const Case cases[] = {{1, 5, 6, "等级 6"}, {998, 5, 1000, "最大等级 1000"}, {1, 1, 2, "等级 2"}, {999, 1, 1000, "最大等级 1000"}};
    for (const Case& c : cases) {
        Started g;
        g.lvl->currentLvl = c.from;
        g.lvl->currentExp = 123;
        UIGetLvl jump;
        jump.GetLvl(c.jump);
        EXPECT_EQ(g.lvl->currentLvl, c.to);
        EXPECT_EQ(g.lvl->textLvl->text, c.text);
        EXPECT_DOUBLE_EQ(g.bonus->freeCoins, g.lvl->bonusCoins[static_cast<std::size_t>(c.to - 2)]);
    }
    Started g;
    // The loop takes its expected bonus from the table itself, so this pins one down as a number:
    // 1 + 5 = 6 pays bonusCoins[4], about 10000 * 1.4^4.
    UIGetLvl().GetLvl(5);
    EXPECT_DOUBLE_EQ(g.bonus->freeCoins, 38415.99738311774);
}

// A guard of our own: a bar run that ends after the top level was
// reached must not light the button again, or a press would run past the tables.
TEST(LvlTop, NoLevelUpBeyondTheTop) {
    Started g;
    g.lvl->currentLvl = 999;
    // Far above what level 999 needs, which is below 4.2e181, so this run heads for a full bar.
    g.lvl->IncreaseExpLvl(1e200);  // a bar run still going when the level-up happens
    g.Frames(3);
    g.lvl->LvlUp();
    ASSERT_EQ(g.lvl->currentLvl, 1000);
    RunBar(g);
    EXPECT_FALSE(Lit(g));
    // Called although the button is dark: the level has to hold at 1000 by itself.
    g.lvl->LvlUp();
    EXPECT_EQ(g.lvl->currentLvl, 1000);
    EXPECT_EQ(g.lvl->textLvl->text, "最大等级 1000");
}

}  // namespace
