#include "game/persistence/SaveFailureNotice.h"

#include "engine/Runtime.h"
#include "game/persistence/SaveManager.h"

void SaveFailureNotice::Report(bool saved) {
    SaveFailureNotice* notice = In.get();
    if (!notice) return;
    notice->sinceRetry_ = 0;
    if (notice->gameObject()->activeSelf() == !saved) return;
    notice->gameObject()->SetActive(!saved);
}

// Runs only while the notice is shown, that is while the last save was refused.
void SaveFailureNotice::Update() {
    sinceRetry_ += engine::Time::unscaledDeltaTime();
    if (sinceRetry_ < kRetrySeconds) return;
    sinceRetry_ = 0;
    if (SaveManager* sm = SaveManager::SM.get()) sm->Save();
}
