#include "game/persistence/UIGetBonusCoins.h"

#include <string>

#include "game/ads/AdsMgr.h"
#include "game/core/GameManager.h"
#include "game/core/Income.h"
#include "game/factory/MoveToCoinsTopPanel.h"
#include "game/progression/Lvl.h"

void UIGetBonusCoins::OnEnable() {
    if (auto* headline = upLvl.get()) headline->text = "等级 " + std::to_string(Lvl::LV->currentLvl) + "!";
}

void UIGetBonusCoins::GetBonusCoins(engine::Button* button) {
    if (button->gameObject()->CompareTag("Simple")) {
        GameManager::GM->rewardPanel->OpenRewardPanel(freeCoins);
    } else if (button->gameObject()->CompareTag("Ads")) {
        // Credits the doubled amount offered at the press: a later offer on the panel
        // (an absence during the video) is the player's too, not a replacement.
        const double amount = adsCoins;
        if (auto* ads = AdsMgr::ins.get()) ads->RequestRewardVideoAd([amount] { Income::I->ChangeCoins(amount); });
    }
    gameObject()->SetActive(false);
}
