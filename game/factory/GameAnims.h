#pragma once
#include <functional>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/UI.h"

// Animation helpers shared by the feedback pieces: a flying copy and a counting label.
class GameAnims {
public:
    // A copy of `prefab` under `parent` grows in, flies from startPos to endPos (local
    // positions) in `time` seconds, shrinks away, punches `gemBar`, is destroyed, and
    // then `callback` runs (when present).
    static void moveLabelAnimation(const engine::Prefab& prefab, engine::GameObject* parent, engine::GameObject* gemBar,
                                   engine::Vec3 startPos, engine::Vec3 endPos, float time,
                                   std::function<void()> callback);

    // Counts `textLabel` from oldValue to newValue, one step per frame of the frame time at
    // the call, for lerpValue seconds; ends on newValue and then runs `callback`.
    static void lerpTextLabel(engine::Text* textLabel, double oldValue, double newValue, float lerpValue,
                              std::function<void()> callback);
};
