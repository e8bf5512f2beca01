#include "game/upgrades/AnimationHud.h"

#include <functional>

#include "engine/Scene.h"
#include "engine/Tween.h"

namespace {
// A copy of the template grows, flies from start to end, shrinks, punches the bar it
// arrived at, and is destroyed; then the callback runs.
void MoveLabelAnimation(const engine::Prefab& prefab, engine::GameObject* parent, engine::GameObject* gemBar,
                        engine::Vec3 startPos, engine::Vec3 endPos, float time, std::function<void()> callback) {
    engine::GameObject* copy = parent->scene().Instantiate(prefab, parent);
    copy->localScale = {0, 0, 0};
    copy->localPosition = startPos;
    copy->SetActive(true);
    engine::Ref<engine::GameObject> flying(copy);
    engine::TweenPtr sequence = engine::Tweens::Sequence();
    sequence->Append(engine::Tweens::Scale(copy, engine::Vec3::One(), 0.1f));
    sequence->Append(engine::Tweens::LocalMove(copy, endPos, time));
    sequence->Append(engine::Tweens::Scale(copy, {0, 0, 0}, 0.1f));
    sequence->Append(engine::Tweens::PunchScale(gemBar, {0.2f, 0.2f, 0.2f}, 0.25f, 15, 1));
    sequence->AppendCallback([flying, callback] {
        if (engine::GameObject* o = flying.get()) o->scene().Destroy(o);
        if (callback) callback();
    });
}
}  // namespace

void AnimationHud::MoveUpgrade() {
    engine::Ref<AnimationHud> self(this);
    for (const AnimationData& data : animationsData)
        MoveLabelAnimation(data.prefab, data.parent.get(), data.gemBar.get(), data.startPos->localPosition,
                           data.endPos->localPosition, 0.5f, [self] {
                               if (AnimationHud* hud = self.get()) hud->FixSizeGemBar();
                           });
}

void AnimationHud::FixSizeGemBar() {
    for (const AnimationData& data : animationsData)
        if (engine::GameObject* bar = data.gemBar.get()) bar->localScale = engine::Vec3::One();
}
