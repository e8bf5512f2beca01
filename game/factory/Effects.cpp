#include "game/factory/Effects.h"

void Effects::Awake() { In = this; }

void Effects::PlayCoinEffect() {
    coinEffect->gameObject()->SetActive(true);
    coinEffect->Play();
    StartCoroutine(StopCoinEffect());
}

// Each call has its own: a second burst within 5 s is cut short by the first one's.
engine::Routine Effects::StopCoinEffect() {
    co_await engine::WaitForSeconds{kShowSeconds};
    if (auto* effect = coinEffect.get()) {
        effect->Stop();
        effect->gameObject()->SetActive(false);
    }
}
