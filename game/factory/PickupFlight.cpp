#include "game/factory/PickupFlight.h"

#include <cmath>

#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/Tween.h"
#include "engine/UI.h"
#include "game/core/GameManager.h"

namespace {
engine::Random& Rng() { return engine::Runtime::Current().random(); }

// -1 or +1, each with probability one half.
float RandomSign() { return Rng().Range(-1, 1) < 0 ? -1.f : 1.f; }

float Distance(engine::Vec2 a, engine::Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// What takes a tap at the canvas's centre, or one of its parents, takes the pointer over
// the whole canvas: an open panel's backdrop, the welcome's. A pickup flying there
// counts as covered too, since it hides what lies under it.
bool CanvasCovered(engine::GameObject& canvas) {
    const engine::Vec2 size = canvas.CanvasSize();
    for (engine::GameObject* o = engine::Runtime::Current().HitTest(canvas.CanvasCentre()); o && o != &canvas; o = o->parent()) {
        if (o->GetComponent<PickupFlight>()) return true;
        const engine::Vec2 own = o->CanvasSize();
        auto* graphic = o->GetComponent<engine::Graphic>();
        if (graphic && graphic->enabled() && graphic->raycastTarget && own.x >= size.x - 1 && own.y >= size.y - 1) return true;
    }
    return false;
}
}  // namespace

bool PickupFlight::CanCome() {
    GameManager* gm = GameManager::GM.get();
    engine::GameObject* canvas = gm ? gm->canvas.get() : nullptr;
    return canvas && gm->offlineEarningsOneSecond > 0 && !CanvasCovered(*canvas);
}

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
