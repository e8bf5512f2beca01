/*
 * Publishes the scene's shared components through static slots at start-up, then keeps the
 * stored-box label in step with amountBoxesStore. StartUp has to run before code that reads those
 * slots, and its own steps depend on their order too.
 */
#include "game/core/GameManager.h"

#include "engine/NumberText.h"
#include "engine/Runtime.h"
#include "game/core/Income.h"
#include "game/core/ProductDataProfit.h"
#include "game/persistence/DebugSavePanel.h"
#include "game/persistence/SaveManager.h"
#include "game/shell/SoundManager.h"
#include "game/tutorial/Tutorial.h"
#include "game/upgrades/UIUpdateBehavior.h"
#include "game/upgrades/UpdateData.h"

void GameManager::StartUp() {
    // Every later step may reach through the slots filled before it.
    GM = this;
    UpdateData::UD = gameObject()->GetComponent<UpdateData>();
    SaveManager::SM = gameObject()->GetComponent<SaveManager>();
    // Income is looked up on the first child, so the order of this object's children matters.
    Income::I = gameObject()->GetChild(0)->GetComponent<Income>();
    UIUpdateBehavior::UB = uiUpdateBehavior;
    DebugSavePanel::DS = debugSavePanel;
    SoundManager::Instance = soundManager;
    SoundManager::Instance->Inicialization();
    Tutorial::T = tutorial;
    ProductDataProfit::PDP = gameObject()->GetComponent<ProductDataProfit>();
    // Runs after all the slots above are filled, since the set-up may use any of them.
    UpdateData::UD->SetupInicialization();
    engine::Application::SetTargetFrameRate(60);
}

void GameManager::Update() {
    engine::Text* label = currentAmountBoxesStore.get();
    if (!label) return;
    // Formatted again only when the amount changed; the label is still set every frame.
    if (!shownBoxesStore_ || *shownBoxesStore_ != amountBoxesStore) {
        // The optional starts empty, which forces one formatting even when the first amount is 0.
        shownBoxesStore_ = amountBoxesStore;
        shownBoxesStoreText_ = engine::FormatGeneral(amountBoxesStore);
    }
    if (label->text != shownBoxesStoreText_) label->text = shownBoxesStoreText_;
}

void GameManager::ExitGame() { engine::Application::Quit(); }
