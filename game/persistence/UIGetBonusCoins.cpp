/*
 * Shows the new level when the panel opens and pays by the tag of the pressed button. The opener
 * fills in both amounts, as Lvl::LvlUp does.
 */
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
        // Credits the doubled amount held when the video completes.
        engine::Ref<UIGetBonusCoins> self(this);
        if (auto* ads = AdsMgr::ins.get()) ads->RequestRewardVideoAd([self] {
                if (auto* panel = self.get()) Income::I->ChangeCoins(panel->adsCoins);
            });
    }
    // Closes at once for either button; a video's reward is paid later, while the panel is hidden.
    gameObject()->SetActive(false);
}
