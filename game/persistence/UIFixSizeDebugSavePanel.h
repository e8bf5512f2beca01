#pragma once
#include "engine/GameObject.h"

// On the debug save panel's root: makes the panel cover the whole canvas.
class UIFixSizeDebugSavePanel : public engine::Component {
public:
    void Awake() override;
};
