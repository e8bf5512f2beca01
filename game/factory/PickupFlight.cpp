#include "game/factory/PickupFlight.h"

#include <cmath>

#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/Tween.h"
#include "engine/UI.h"

namespace {
engine::Random& Rng() { return engine::Runtime::Current().random(); }

// -1 or +1, each with probability one half.
float RandomSign() { return Rng().Range(-1, 1) < 0 ? -1.f : 1.f; }

float Distance(engine::Vec2 a, engine::Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }
}  // namespace

void PickupFlight::OnEnable() {
    randomSign = RandomSign();
    const float s = RandomSign();
    const float x = Rng().Range(200 * s, 400 * s);
    const float y = randomSign * flightArea.y - randomSign * kEdgeInset;
    OnSpawnPoint(y);
    gameObject()->SetLocalPosition({x, y, 0});
    oldPos = endPos = {x, y};
    StartCoroutine(PickDestination());
}

engine::Routine PickupFlight::PickDestination() {
    // One try a frame; an area too small for such a flight never lets it start.
    while (Distance(endPos, oldPos) < static_cast<float>(segmentDistance)) {
        endPos = {Rng().Range(-flightArea.x, flightArea.x), Rng().Range(-flightArea.y, flightArea.y)};
        co_await engine::NextFrame{};
    }
    engine::Ref<PickupFlight> self(this);
    // Real time: the production boost must not shorten the window for a tap.
    engine::Tweens::LocalMove(gameObject(), {endPos.x, endPos.y, 0}, duration)
        ->SetEase(engine::Ease::Linear)
        .SetUpdate(true)
        .OnComplete([self] {
            if (auto* f = self.get()) f->FinishPoint();
        });
    SetShown(true);
    oldPos = endPos;
}

void PickupFlight::OnDisable() {
    SetShown(false);
    // A flight cut short by a tap must not end the next one.
    engine::Tweens::Kill(gameObject());
}

void PickupFlight::FinishPoint() { gameObject()->SetActive(false); }

void PickupFlight::SetShown(bool on) {
    if (auto* image = gameObject()->GetComponent<engine::Image>()) image->SetEnabled(on);
    if (auto* button = gameObject()->GetComponent<engine::Button>()) button->SetEnabled(on);
}
