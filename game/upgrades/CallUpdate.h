#pragma once
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/UI.h"

class UIUpdateBehavior;

// On every upgradeable object (each floor's machinery and the delivery service): a press
// opens the upgrade panel for the track named like the object.
class CallUpdate : public engine::Component, public engine::IPointerDownHandler {
public:
    engine::Ref<UIUpdateBehavior> panelUpdate;

    void OnPointerDown(const engine::PointerEvent& eventData) override;
};
