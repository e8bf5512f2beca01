/*
 * Creates kSize boxes once under the worker's spawn root and reuses them: an inactive box counts
 * as free, and GetObject activates the first such one.
 */
#include "game/factory/Pul.h"

#include "engine/Scene.h"
#include "game/core/GameManager.h"
#include "game/factory/WorkerMachineryBehavior.h"

void Pul::Start() {
    rootSpawn = gameObject()->GetComponent<WorkerMachineryBehavior>()->rootBoxesSapwn;
    engine::GameObject* root = rootSpawn.get();
    for (int i = 0; i < kSize; ++i) {
        engine::GameObject* copy = root->scene().Instantiate(GameManager::GM->prefabBox, root);
        objects.emplace_back(copy);
        copy->SetActive(false);
    }
}

engine::GameObject* Pul::GetObject() {
    for (auto& ref : objects) {
        engine::GameObject* o = ref.get();
        if (o && !o->activeSelf()) {
            o->SetActive(true);
            return o;
        }
    }
    // With every box in use, the last one is returned although already active.
    return objects.empty() ? nullptr : objects.back().get();
}
