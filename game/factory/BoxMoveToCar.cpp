/*
 * Runs one label from spawn to removal. Start fixes a target 100 local units above the label and
 * launches ToCarMove, which steps there, pauses, starts a separate Disappearance for each active
 * descendant and schedules the destruction. The fades therefore run side by side, and each looks
 * its component up again through a Ref before every write.
 */
#include "game/factory/BoxMoveToCar.h"

#include <cmath>
#include <vector>

#include "engine/Scene.h"
#include "engine/Animation.h"
#include "engine/Runtime.h"

namespace {
// Moves toward the target by at most maxDelta; lands on it when closer.
engine::Vec2 MoveTowards(engine::Vec2 from, engine::Vec2 to, float maxDelta) {
    engine::Vec2 d = to - from;
    float dist = std::sqrt(d.x * d.x + d.y * d.y);
    // Returns the target itself, so the caller's Same test can end its loop. Otherwise a step of 8
    // over a distance of 100 scales the difference by 0.08.
    if (dist <= maxDelta || dist == 0) return to;
    return from + d * (maxDelta / dist);
}

// Positions count as equal when they are less than 0.00001 apart.
bool Same(engine::Vec3 a, engine::Vec3 b) {
    engine::Vec3 d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z < 1e-10f;
}

void CollectActiveBelow(engine::GameObject& o, std::vector<engine::Ref<engine::GameObject>>& out) {
    for (auto& child : o.children()) {
        // A hidden child is skipped with its whole subtree, so a badge switched off gets no fade.
        if (!child->activeInHierarchy()) continue;
        out.emplace_back(child.get());
        CollectActiveBelow(*child, out);
    }
}
}  // namespace

void BoxMoveToCar::Start() {
    point = gameObject()->localPosition() + engine::Vec3{0, 100, 0};
    StartCoroutine(ToCarMove());
}

engine::Routine BoxMoveToCar::ToCarMove() {
    engine::GameObject* self = gameObject();
    while (!Same(self->localPosition(), point)) {
        engine::Vec2 at = MoveTowards({self->localPosition().x, self->localPosition().y}, {point.x, point.y},
                                      engine::Time::deltaTime() * boxSpeedMove);
        // z is written as 0 while Same compares z too: the loop ends only for a label that starts
        // at z 0.
        self->SetLocalPosition({at.x, at.y, 0});
        co_await engine::WaitForSeconds{0.001f};
    }
    co_await engine::WaitForSeconds{0.7f};

    std::vector<engine::Ref<engine::GameObject>> below;
    CollectActiveBelow(*self, below);
    for (auto& o : below) StartCoroutine(Disappearance(o));
    // Destroyed on time, whether or not the fades are done.
    Invoke([this] { Destroy(); }, 0.8f);
}

engine::Routine BoxMoveToCar::Disappearance(engine::Ref<engine::GameObject> transform2) {
    engine::GameObject* o = transform2.get();
    if (!o) co_return;
    if (auto* image = o->GetComponent<engine::Image>()) {
        engine::Ref<engine::Image> target(image);
        // 67 writes, from alpha 1 down to about 0.01; the image's tint becomes white, whereas a
        // text keeps its own colour.
        for (float a = 1; a > 0; a -= kFadeStep) {
            if (auto* i = target.get()) i->color = {1, 1, 1, a};
            co_await engine::WaitForSeconds{0.001f};
        }
    } else if (o->GetComponent<engine::ParticleSystem>()) {
        co_return;
    } else if (auto* text = o->GetComponent<engine::Text>()) {
        engine::Ref<engine::Text> target(text);
        const engine::Color c = text->color;
        for (float a = 1; a > 0; a -= kFadeStep) {
            if (auto* t = target.get()) t->color = {c.r, c.g, c.b, a};
            co_await engine::WaitForSeconds{0.001f};
        }
    }
}

void BoxMoveToCar::Destroy() { gameObject()->scene().Destroy(gameObject()); }
