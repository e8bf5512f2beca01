/*
 * Follows a reward from the open panel to the balance: closing starts a fade and a coin flight,
 * the amount is paid when the coin lands, and the panel hides once the balance label has counted
 * up. The fixture begins at 500 coins and records every balance change, so a double or early
 * payment shows in the list.
 */
#include <gtest/gtest.h>

#include "game/factory/FactoryFixture.h"

namespace {

using fixture::MiniGame;

struct Panel : MiniGame {
    std::vector<double> balances;  // the balance after every change
    Panel() {
        Boot();
        Frames(1);
        gm->coins = 500;
    }
    engine::GameObject* Root() { return reward->panelReward->gameObject()->parent(); }
    engine::Button* Close() { return reward->buttonClosePanelReward.get(); }
    // Steps frame by frame because a single comparison over the whole run would merge two payments
    // into one change.
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            double before = gm->coins;
            Frames(1);
            if (gm->coins != before) balances.push_back(gm->coins);
        }
    }
};

TEST(MoveToCoinsTopPanel, ClosingPaysTheAmountOnceWhenTheCoinArrivesAndCountsUp) {
    Panel p;
    p.reward->OpenRewardPanel(1000);
    EXPECT_TRUE(p.Root()->activeSelf());
    EXPECT_EQ(p.reward->bottomText->text, "1.0K");
    p.Run(120);
    EXPECT_TRUE(p.balances.empty());  // an open panel pays nothing

    EXPECT_TRUE(p.Close()->Click());
    EXPECT_FALSE(p.Close()->Click());  // inert while closing
    p.Run(86);
    EXPECT_TRUE(p.balances.empty());  // still flying
    EXPECT_LT(p.reward->panelReward->color.a, 0.01f);  // faded out over 1 s
    // The payment has to fall within these three frames, 87 to 89 after the click.
    p.Run(3);
    EXPECT_EQ(p.balances, std::vector<double>{1500});
    EXPECT_TRUE(p.Root()->activeSelf());  // counting up
    EXPECT_FALSE(p.Close()->interactable);
    // Read in the middle of the count, so it must still differ from the final 1.5K.
    std::string during = p.income->textCoins->text;
    p.Run(70);
    EXPECT_NE(during, "1.5K");
    EXPECT_EQ(p.income->textCoins->text, "1.5K");
    EXPECT_EQ(p.balances, std::vector<double>{1500});

    // Hidden and complete again for the next opening.
    EXPECT_FALSE(p.Root()->activeSelf());
    // The panel's own resting alpha is 0.713, while its images and texts return to 1; a leftover
    // from the fade would make the next opening partly invisible.
    EXPECT_EQ(p.reward->panelReward->color, (engine::Color{0, 0, 0, 0.713f}));
    for (auto& child : p.reward->panelReward->gameObject()->children()) {
        if (auto* image = child->GetComponent<engine::Image>()) {
            EXPECT_EQ(image->color.a, 1.f) << child->name;
        } else if (auto* text = child->GetComponent<engine::Text>()) {
            EXPECT_EQ(text->color.a, 1.f) << child->name;
        }
    }
    EXPECT_TRUE(p.Close()->interactable);
}

TEST(MoveToCoinsTopPanel, ASecondOpeningReplacesTheAmount) {
    Panel p;
    p.reward->OpenRewardPanel(1000);
    p.reward->OpenRewardPanel(250);
    EXPECT_EQ(p.reward->bottomText->text, "250");
    p.Close()->Click();
    p.Run(200);
    // 500 + 250: the first amount of 1000 is dropped, neither added nor paid separately.
    EXPECT_EQ(p.balances, std::vector<double>{750});
}

}  // namespace
