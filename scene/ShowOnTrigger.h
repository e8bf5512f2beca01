#pragma once
#include <string>

#include "engine/Animation.h"
#include "engine/GameObject.h"
#include "engine/Tween.h"

namespace scene {

// The look of a note's "Show" animation: the note pops up, stays a moment and shrinks
// away, each time its animator is given the trigger. Real time, so the production boost
// does not hurry the reading.
class ShowOnTrigger : public engine::Component {
public:
    std::string trigger = "Show";
    float popSeconds = 0.25f;
    float holdSeconds = 2.5f;
    float hideSeconds = 0.2f;

    void Update() override {
        auto* anim = gameObject()->GetComponent<engine::Animator>();
        if (!anim) return;
        bool fired = false;
        for (const std::string& t : anim->pendingTriggers) fired = fired || t == trigger;
        if (!fired) return;
        anim->ResetTrigger(trigger);
        engine::GameObject* o = gameObject();
        engine::Tweens::Kill(o);
        o->SetLocalScale({0.2f, 0.2f, 1});
        auto seq = engine::Tweens::Sequence();
        engine::TweenPtr pop = engine::Tweens::Scale(o, engine::Vec3::One(), popSeconds);
        pop->SetEase(engine::Ease::OutBack);
        seq->Append(pop);
        seq->AppendInterval(holdSeconds);
        seq->Append(engine::Tweens::Scale(o, {0, 0, 1}, hideSeconds));
        seq->SetUpdate(true);
    }
};

}  // namespace scene
