#pragma once
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/UI.h"

// A two-button bonus panel: the plain amount ("Simple") or double after a video ("Ads").
class UIGetBonusCoins : public engine::Component {
public:
    engine::Ref<engine::Text> freeButton;
    engine::Ref<engine::Text> adsButton;
    engine::Ref<engine::Text> upLvl;  // the level-up panel's headline; absent elsewhere
    double freeCoins = 0;
    double adsCoins = 0;

    void OnEnable() override;
    void GetBonusCoins(engine::Button* button);
};
