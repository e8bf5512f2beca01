/*
 * Shows the rating prompt and keeps one stored flag that ends the asking. Rating and declining
 * both set it, while "later" only hides the panel. ShowRatePanel does not look at the flag itself,
 * so FinishChoice tests it first.
 */
#include "game/shell/RateMe.h"

#include "engine/Runtime.h"
#include "engine/Store.h"
#include "game/persistence/StoreKeys.h"
#include "game/shell/ShellConfig.h"
#include "game/shell/SoundManager.h"

void RateMe::Start() { _rateButtonPressed = engine::Runtime::Current().store().GetInt(storekeys::kRatePressed) != 0; }

void RateMe::ShowRatePanel() {
    if (engine::GameObject* panel = ratePanel.get()) panel->SetActive(true);
    if (SoundManager* sm = SoundManager::Instance.get()) sm->PlaySound(Sounds::RateMePanelAppear);
}

// Sets the cached copy too: Start reads the store only once, so the prompt would otherwise return
// in the same session.
void RateMe::Remember() {
    engine::Runtime::Current().store().SetInt(storekeys::kRatePressed, 1);
    _rateButtonPressed = true;
}

void RateMe::HidePanel() {
    if (engine::GameObject* panel = ratePanel.get()) panel->SetActive(false);
}

void RateMe::OnClick_Rate() {
    // Recorded before the link opens, so it counts the press and not whether a rating was really
    // given.
    Remember();
    HidePanel();
    engine::Application::OpenURL(std::string(ShellConfig::StoreAddress()) + "/store/apps/details?id=" +
                                 ShellConfig::PackageIdentifier());
}

void RateMe::OnClick_Never() {
    Remember();
    HidePanel();
}

// Asked again after the next product choice.
void RateMe::OnClick_Later() { HidePanel(); }

void RateMe::OnClick_TestRateLink1() { engine::Application::OpenURL(ShellConfig::TestRateLink(1)); }
void RateMe::OnClick_TestRateLink2() { engine::Application::OpenURL(ShellConfig::TestRateLink(2)); }
void RateMe::OnClick_TestRateLink3() { engine::Application::OpenURL(ShellConfig::TestRateLink(3)); }
void RateMe::OnClick_TestRateLink4() { engine::Application::OpenURL(ShellConfig::TestRateLink(4)); }
void RateMe::OnClick_TestRateLink5() { engine::Application::OpenURL(ShellConfig::TestRateLink(5)); }
