/*
 * Turns a press on an upgradeable object into an open upgrade panel: it hands the panel this
 * object, its name and a picture, has it build its contents, then shows it.
 */
#include "game/upgrades/CallUpdate.h"

#include "engine/Animation.h"
#include "game/core/GameManager.h"
#include "game/factory/WorkerMachineryBehavior.h"
#include "game/shell/SoundManager.h"
#include "game/upgrades/UIUpdateBehavior.h"

void CallUpdate::OnPointerDown(const engine::PointerEvent& /*eventData*/) {
    GameManager& gm = *GameManager::GM;
    gm.pressedUpgradeButton = gameObject()->GetComponent<engine::Image>();
    // The marker stops animating while its panel is open.
    if (auto* animator = gameObject()->GetChild(0)->GetComponent<engine::Animator>()) animator->SetEnabled(false);

    UIUpdateBehavior::UB = panelUpdate;
    UIUpdateBehavior& panel = *panelUpdate;
    // OpenUpdate looks up the track under this name, so the object must be named like a registered
    // track.
    panel.nameUpdate = gameObject()->name;
    auto* machinery = gameObject()->GetComponent<WorkerMachineryBehavior>();
    panel.productImage->sprite = machinery ? machinery->spriteBox : gm.carForInicUpdatePanel;

    panel.objectUpdate = gameObject();
    panel.OpenUpdate();
    panel.panelUpdate->SetActive(true);
    SoundManager::Instance->PlaySound(Sounds::OpenPanel);
}
