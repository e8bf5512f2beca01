/*
 * Fills the info panel and starts its animation, and finds the panel by searching the scene.
 */
#include "game/boosters/UIBoosterInfoPanel.h"

#include "engine/Animation.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "game/boosters/BoosterBase.h"

namespace Boosters {

void UIBoosterInfoPanel::ShowInfo(BoosterBase* booster, const std::string& desc) {
    if (auto* label = description.get()) label->text = desc;
    // Without a booster the previous icon stays, though the text is replaced and the animation
    // still plays.
    if (auto* image = icon.get(); image && booster) image->sprite = booster->iconSprite;
    if (auto* anim = gameObject()->GetComponent<engine::Animator>()) anim->SetTrigger("Show");
}

UIBoosterInfoPanel* UIBoosterInfoPanel::Find() {
    UIBoosterInfoPanel* found = nullptr;
    engine::Runtime::Current().scene().ForEach([&](engine::GameObject& o) {
        // ForEach has no early exit here, so this test keeps the first match.
        if (!found) found = o.GetComponent<UIBoosterInfoPanel>();
    });
    return found;
}

}  // namespace Boosters
