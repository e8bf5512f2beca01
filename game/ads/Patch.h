#pragma once
#include "engine/GameObject.h"

// An in-panel advertisement shown while its panel is open, after an interstitial when
// isShowInsert is set.
class Patch : public engine::Component {
public:
    bool isShowInsert = true;

    void OnEnable() override;
    void OnDisable() override;
};
