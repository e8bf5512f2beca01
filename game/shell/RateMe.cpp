#include "game/shell/RateMe.h"

#include "engine/Runtime.h"
#include "engine/Store.h"
#include "game/shell/SoundManager.h"

void RateMe::Start() { _rateButtonPressed = engine::Runtime::Current().store().GetInt("RatePressed") != 0; }

void RateMe::ShowRatePanel() { SoundManager::Instance->PlaySound(Sounds::RateMePanelAppear); }
