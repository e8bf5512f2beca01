// The scene's per-frame list of components to update, kept per subtree.
#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace engine {

void GameObject::MarkUpdatesStale() {
    // Always up to the root: an inactive subtree stays stale when its parents are rebuilt.
    for (GameObject* o = this; o; o = o->parent_) o->updatesStale_ = true;
    scene_->updatesStale_ = true;
}

bool GameObject::HasUpdatesBelow() const {
    for (auto& c : components_)
        if (c->hasUpdate_) return true;
    for (auto& ch : children_)
        if (ch->HasUpdatesBelow()) return true;
    return false;
}

// Own components first, then the active children in order: the depth-first scene order.
const std::vector<Component*>& Scene::SubtreeUpdates(GameObject& obj) {
    if (!obj.updatesStale_) return obj.updates_;
    obj.updates_.clear();
    for (auto& c : obj.components_)
        if (c->hasUpdate_) obj.updates_.push_back(c.get());
    for (auto& ch : obj.children_)
        if (ch->activeInHierarchy_) {
            const std::vector<Component*>& sub = SubtreeUpdates(*ch);
            obj.updates_.insert(obj.updates_.end(), sub.begin(), sub.end());
        }
    obj.updatesStale_ = false;
    return obj.updates_;
}

}  // namespace engine
