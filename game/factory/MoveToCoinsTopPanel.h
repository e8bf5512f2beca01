#pragma once
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/UI.h"

// The reward panel. It shows an amount; its close button sends a coin flying to the coin
// counter, and only when the coin arrives is the amount paid and counted up. The
// component sits on the coin the flights copy; `coinTemplate` builds those copies (the
// scene's templates are builders).
class MoveToCoinsTopPanel : public engine::Component {
public:
    engine::Ref<engine::GameObject> pointFly;
    engine::Ref<engine::GameObject> startFlyPoint;
    engine::Ref<engine::GameObject> imageCoinIncrease;
    engine::Ref<engine::Image> panelReward;
    engine::Ref<engine::Button> buttonClosePanelReward;
    engine::Ref<engine::Text> bottomText;
    engine::Ref<engine::GameObject> parentForFly;
    double rewardCoins = 0;
    engine::Prefab coinTemplate;

    // Shows the panel with this amount. A reward not yet claimed is never replaced: while
    // the panel is open, or its coin is still flying, the new amount is added to it; once
    // it is paid (the counter counting up), the new one opens the panel again after it.
    void OpenRewardPanel(double rewardCoins);
    // The close button's handler.
    void CallAnimationClose();

    // Alpha of the panel's dark background when it is shown.
    static constexpr float kBackgroundAlpha = 0.713f;

private:
    void ArrivalEndPoint();
    void StartInicState();

    bool paid_ = false;      // between the coin's arrival and the panel's reset
    bool waiting_ = false;   // a reward came meanwhile: waitingCoins
    double waitingCoins_ = 0;
};
