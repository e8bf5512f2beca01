/*
 * Checks the coin balance and the code that feeds it. ChangeCoins adds an amount to the
 * GameManager's coins, keeps the result finite and then refreshes the labels, upgrade markers and
 * button faces; the UIGetCoins grants land on the same balance. Some tests write coins directly,
 * which leaves the display stale until the next ChangeCoins. ProductDataProfit stands apart and
 * needs no scene: it turns a product's name into a percentage applied to a base amount.
 */
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

#include "game/GameFixture.h"
#include "game/core/UIGetCoins.h"

namespace {

using fixture::MiniGame;

TEST(Income, ChangeCoinsAppliesTheChangeAndRefreshesTheLabels) {
    MiniGame g;
    g.Boot();
    g.gm->offlineEarningsOneSecond = 12.5;
    Income::I->ChangeCoins(1234);
    EXPECT_EQ(g.gm->coins, 1234);
    EXPECT_EQ(g.income->textCoins->text, "1.2K");
    EXPECT_EQ(g.income->textCoinsOneSecond->text, "+12/秒");
    Income::I->ChangeCoins(-1300);  // no bound: spending code checks first
    EXPECT_EQ(g.gm->coins, -66);
    EXPECT_EQ(g.income->textCoins->text, "-66");
}

TEST(Income, ABalanceAtTheTopOfTheRangeHoldsThereInsteadOfBecomingInfinite) {
    MiniGame g;
    g.Boot();
    const double top = std::numeric_limits<double>::max();
    g.gm->coins = top;
    // The plain sum would overflow to infinity, and no finite cost could bring an infinite balance
    // down again, so it is held at the largest finite value of its sign.
    Income::I->ChangeCoins(1e308);
    EXPECT_EQ(g.gm->coins, top);
    g.gm->coins = -top;
    Income::I->ChangeCoins(-1e308);
    EXPECT_EQ(g.gm->coins, -top);
    Income::I->ChangeCoins(top);  // a finite sum stays as it is
    EXPECT_EQ(g.gm->coins, 0);
    Income::I->ChangeCoins(std::numeric_limits<double>::infinity());  // an overflowed payout
    EXPECT_EQ(g.gm->coins, top);
}

TEST(Income, ChangeByZeroStillRefreshesEverything) {
    MiniGame g;
    g.Boot();
    g.gm->coins = 300;  // changed behind the display's back
    g.income->textCoins->text = "stale";
    g.floorPanel->currentCostUpdate = 100;
    Income::I->ChangeCoins(0);
    EXPECT_EQ(g.income->textCoins->text, "300");
    EXPECT_TRUE(g.Marker("运货"));
    EXPECT_TRUE(g.Marker("FLOOR0"));
    EXPECT_EQ(g.floorPanel->updateButton->gameObject()->GetComponent<engine::Image>()->sprite, g.gm->basicSpriteHudUpgrade);
}

TEST(Income, UpgradeButtonFaceFollowsTheBalance) {
    MiniGame g;
    g.gm->basicSpriteHudUpgrade = std::make_shared<engine::Sprite>(engine::Sprite{"ok", 1, 1, {0, 0, 0, 0}});
    g.gm->basicPressedSpriteHudUpgrade = std::make_shared<engine::Sprite>(engine::Sprite{"ok_pressed", 1, 1, {0, 0, 0, 0}});
    g.gm->notCoinsSpriteHudUpgrade = std::make_shared<engine::Sprite>(engine::Sprite{"no", 1, 1, {0, 0, 0, 0}});
    g.gm->pressedNotCoinsSpriteHudUpgrade = std::make_shared<engine::Sprite>(engine::Sprite{"no_pressed", 1, 1, {0, 0, 0, 0}});
    g.Boot();
    UIUpdateBehavior& panel = *g.floorPanel;
    panel.currentCostUpdate = 500;
    panel.currentLvl->text = "3";
    // Joins the normal and pressed sprite names, so that switching one without the other fails the
    // comparison.
    auto face = [&] { return panel.updateButton->gameObject()->GetComponent<engine::Image>()->spriteName() + "/" +
                             panel.updateButton->spriteState.pressedSprite->name; };
    Income::I->ChangeCoins(499);
    EXPECT_EQ(face(), "no/no_pressed");
    // 499 + 1 = 500 meets the cost of 500: a balance equal to the cost is enough.
    Income::I->ChangeCoins(1);
    EXPECT_EQ(face(), "ok/ok_pressed");
    panel.currentLvl->text = "最大";  // at the top nothing can be bought
    Income::I->ChangeCoins(1e9);
    EXPECT_EQ(face(), "no/no_pressed");
}

TEST(ProductDataProfit, PercentTable) {
    ProductDataProfit pdp;
    struct Case {
        const char* product;
        double base, expected;
    };
    const Case cases[] = {{"0", 100, 99},   {"1", 100, 98},   {"34", 100, 65},  {"35", 100, 101}, {"39", 100, 105},
                          {"17", 0, 0},     {"39", 0, 0},     {"10", 50, 44.5}, {"36", 1000, 1020}};
    // Products 0 to 34 lose index + 1 percent and 35 to 39 gain index - 34 percent: "10" gives 50
    // * 0.89 = 44.5 and "36" gives 1000 * 1.02 = 1020.
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(pdp.GetDataFirstProfit(c.base, c.product), c.expected) << c.product;
    for (int i = 0; i < 40; ++i) EXPECT_EQ(pdp.percentIndexProduct[static_cast<std::size_t>(i)], i < 35 ? -(i + 1) : i - 34);
}

TEST(ProductDataProfit, NamesThatAreNotIndicesFail) {
    ProductDataProfit pdp;
    EXPECT_THROW(pdp.GetDataFirstProfit(100, "40"), std::out_of_range);
    EXPECT_THROW(pdp.GetDataFirstProfit(100, "-1"), std::out_of_range);
    EXPECT_THROW(pdp.GetDataFirstProfit(100, "box"), std::invalid_argument);
    // The whole name has to be a number, so the leading 3 must not pass for product 3. "40" and
    // "-1" do parse but fall outside the 40 entries, hence the other exception.
    EXPECT_THROW(pdp.GetDataFirstProfit(100, "3a"), std::invalid_argument);
}

TEST(UIGetCoins, GrantsItsNineAmounts) {
    MiniGame g;
    g.Boot();
    UIGetCoins grants;
    const double amounts[] = {5e4, 5e7, 5e10, 5e13, 5e16, 5e20, 5e23, 5e26, 5e29};
    double total = 0;
    for (int i = 0; i < 9; ++i) {
        grants.GetCoins(i);
        total += amounts[i];
        // Exact equality holds because total repeats the same additions in the same order, so both
        // sides round alike.
        EXPECT_EQ(g.gm->coins, total) << i;
    }
    EXPECT_THROW(grants.GetCoins(9), std::out_of_range);
    EXPECT_EQ(g.gm->coins, total);
}

}  // namespace
