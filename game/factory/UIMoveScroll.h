#pragma once
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/UI.h"

// Buttons that jump the tower's scroll view to its bottom (0) or top (1).
class UIMoveScroll : public engine::Component {
public:
    engine::Ref<engine::ScrollRect> scroll;

    void Start() override;
    void MoveScroll(int nextPosScroll);
};
