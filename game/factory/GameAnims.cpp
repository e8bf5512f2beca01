/*
 * Both helpers queue their whole animation as one tween sequence and return at once; the caller's
 * callback runs as the last step. The queued callbacks hold Refs and test them, so a copy or label
 * that is gone by then is skipped while the caller's callback still runs.
 */
#include "game/factory/GameAnims.h"

#include "engine/Scene.h"
#include "engine/Runtime.h"
#include "engine/Tween.h"
#include "game/core/NumberSystem.h"

void GameAnims::moveLabelAnimation(const engine::Prefab& prefab, engine::GameObject* parent, engine::GameObject* gemBar,
                                   engine::Vec3 startPos, engine::Vec3 endPos, float time,
                                   std::function<void()> callback) {
    engine::GameObject* copy = parent->scene().Instantiate(prefab, parent);
    // Scale 0 is set before activation so the copy does not flash at full size before growing in.
    copy->SetLocalScale({0, 0, 0});
    copy->SetLocalPosition(startPos);
    copy->SetActive(true);

    engine::Ref<engine::GameObject> flying(copy);
    auto sequence = engine::Tweens::Sequence();
    sequence->Append(engine::Tweens::Scale(copy, engine::Vec3::One(), 0.1f));
    sequence->Append(engine::Tweens::LocalMove(copy, endPos, time));
    sequence->Append(engine::Tweens::Scale(copy, {0, 0, 0}, 0.1f));
    // The callback waits for this punch too: with time 1 it runs after 0.1 + 1 + 0.1 + 0.25 = 1.45
    // seconds.
    sequence->Append(engine::Tweens::PunchScale(gemBar, {0.2f, 0.2f, 0.2f}, 0.25f, 15, 1));
    sequence->AppendCallback([flying, callback] {
        if (auto* o = flying.get()) o->scene().Destroy(o);
        if (callback) callback();
    });
}

void GameAnims::lerpTextLabel(engine::Text* textLabel, double oldValue, double newValue, float lerpValue,
                              std::function<void()> callback) {
    engine::Ref<engine::Text> label(textLabel);
    const float f = engine::Time::deltaTime();
    auto sequence = engine::Tweens::Sequence();
    float elapsed = 0;
    while (elapsed < lerpValue) {
        // A frame time that cannot move the count on (0 while time stands still) would
        // never end the loop: the label then shows the new value at once.
        if (elapsed + f == elapsed) break;
        elapsed += f;
        // The fraction is the elapsed time itself, not divided by lerpValue.
        double v = (newValue - oldValue) * elapsed + oldValue;
        // Each step captures its own value. With f = 0.25, lerpValue = 1 and a count from 0 to
        // 100, the steps show 25, 50, 75 and 100, then the closing step follows 0.25 later.
        sequence->AppendInterval(f);
        sequence->AppendCallback([label, v] {
            if (auto* t = label.get()) t->text = NumberSystem::Output(v);
        });
    }
    sequence->AppendInterval(f);
    sequence->AppendCallback([label, newValue, callback] {
        if (auto* t = label.get()) t->text = NumberSystem::Output(newValue);
        if (callback) callback();
    });
}
