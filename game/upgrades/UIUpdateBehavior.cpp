#include "game/upgrades/UIUpdateBehavior.h"

#include "game/core/GameManager.h"

void UIUpdateBehavior::CheckEnoughMoney() {
    const GameManager& gm = *GameManager::GM;
    bool unaffordable = gm.coins < currentCostUpdate || currentLvl->text == "最大";
    engine::Image* face = updateButton->gameObject()->GetComponent<engine::Image>();
    if (unaffordable) {
        face->sprite = gm.notCoinsSpriteHudUpgrade;
        st.pressedSprite = gm.pressedNotCoinsSpriteHudUpgrade;
    } else {
        face->sprite = gm.basicSpriteHudUpgrade;
        st.pressedSprite = gm.basicPressedSpriteHudUpgrade;
    }
    updateButton->spriteState = st;
}

void UIUpdateBehavior::UIChangeMultiplier(engine::Image* button) {
    currentUIImageMuliplier = button;
    CheckEnoughMoney();
}
