#pragma once
#include <vector>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/RuntimeLocal.h"
#include "engine/UI.h"

namespace Boosters {

// How far an upgrade level has come toward the next booster threshold (15, 30, 45).
class UpgradeBoosts : public engine::Component {
public:
    static inline engine::RuntimeRef<UpgradeBoosts> UB;

    int maxLvl = 45;
    int currentLvlUpdate = 0;
    std::vector<int> upLvlUpdateBoosts{15, 30, 45};
    double currentExp = 0;
    engine::Ref<engine::Text> textLvlUpdateBoost;
    engine::Ref<engine::Image> barExp;

    void Awake() override { UB = this; }
    // For levels 0 to 45; others are refused with a log line.
    void SetExpBoost(int currentLvlUpdate);
};

}  // namespace Boosters
