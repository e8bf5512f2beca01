#pragma once
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/UI.h"

namespace scene {

// Shows an object (a countdown's icon, a timer's plate) only while the label on this
// object says something.
class ShowWithText : public engine::Component {
public:
    engine::Ref<engine::GameObject> shown;

    void Update() override {
        const auto* text = gameObject()->GetComponent<engine::Text>();
        const bool on = text && text->enabled() && !text->text.empty();
        if (engine::GameObject* o = shown.get(); o && o->activeSelf() != on) o->SetActive(on);
    }
};

}  // namespace scene
