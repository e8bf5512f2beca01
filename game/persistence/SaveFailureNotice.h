#pragma once
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/RuntimeLocal.h"

// A short notice on screen while saves are refused (a full disk, a file gone read-only).
// The game plays on; the notice retries the save every few seconds of real time and
// goes away with the first one that lands.
class SaveFailureNotice : public engine::Component {
public:
    // Set by the scene: the notice starts hidden, so it never wakes before it is needed.
    static inline engine::RuntimeRef<SaveFailureNotice> In;
    static constexpr float kRetrySeconds = 5;

    // Told by every save whether it landed.
    static void Report(bool saved);

    void Update() override;

private:
    float sinceRetry_ = 0;
};
