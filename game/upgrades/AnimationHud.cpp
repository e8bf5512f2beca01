/*
 * Sends one label per configured entry flying from its start to its end position, and sets the gem
 * bars back to normal scale when a flight ends.
 */
#include "game/upgrades/AnimationHud.h"

#include "game/factory/GameAnims.h"

void AnimationHud::MoveUpgrade() {
    // The callback may come after this component is gone, so it holds a Ref and checks it.
    engine::Ref<AnimationHud> self(this);
    for (const AnimationData& data : animationsData)
        GameAnims::moveLabelAnimation(data.prefab, data.parent.get(), data.gemBar.get(), data.startPos->localPosition(),
                                      data.endPos->localPosition(), 0.5f, [self] {
                                          if (AnimationHud* hud = self.get()) hud->FixSizeGemBar();
                                      });
}

void AnimationHud::FixSizeGemBar() {
    for (const AnimationData& data : animationsData)
        if (engine::GameObject* bar = data.gemBar.get()) bar->SetLocalScale(engine::Vec3::One());
}
