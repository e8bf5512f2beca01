/*
 * Implements the scene tree: components pass enable changes, routines and delayed calls on to the
 * scene, while objects keep the parent and child links, activation and transforms. A parent owns
 * its children through shared pointers, and they point back with raw ones. World position and
 * scale are derived lazily: a setter marks the subtree stale and the next read recomputes from the
 * parents. Changes that can affect which components update, or in what order, mark the cached
 * update lists stale too.
 */
#include "engine/GameObject.h"

#include <algorithm>

#include "engine/Scene.h"
#include "engine/Snapshot.h"

namespace engine {

// ---- Component ----

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // Before attachment only the flag changes, as there is no scene to tell yet.
    if (gameObject_) gameObject_->scene().OnComponentEnabledChanged(*this);
}


// Callable only once attached: gameObject_ is still null while the component's constructor runs.
RoutineId Component::StartCoroutine(Routine routine) {
    return gameObject_->scene().StartRoutine(this, std::move(routine));
}
void Component::Invoke(std::function<void()> call, float seconds) {
    gameObject_->scene().AddInvoke(this, std::move(call), seconds);
}
void Component::CancelInvoke() { gameObject_->scene().CancelInvokesOf(this); }

// ---- GameObject ----

GameObject::GameObject(Scene& scene, std::string n) : name(std::move(n)), scene_(&scene) {}
GameObject::~GameObject() = default;

void GameObject::Attach(std::shared_ptr<Component> c) {
    // The owner is set before the scene is told, so whatever the notice runs can already reach the
    // object.
    c->gameObject_ = this;
    if (components_.empty()) components_.reserve(4);  // one allocation for most objects
    components_.push_back(c);
    if (c->hasUpdate_) MarkUpdatesStale();
    scene_->OnComponentAttached(*c);
}

void GameObject::SetActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    MarkUpdatesStale();
    RefreshActive();
}

void GameObject::RefreshActive() {
    bool now = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
    // An unchanged result ends the walk, since nothing below can change either: switching on an
    // object under an inactive parent sends no notice.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    // Parents are told before their children on activation and after them on
    // deactivation, as the lifecycle expects.
    if (now) scene_->OnBecameActive(*this);
    // Iterate over a copy: a notice may reorder or add children.
    Snapshot<GameObject> kids(children_);
    for (auto& ch : kids) ch->RefreshActive();
    if (!now) scene_->OnBecameInactive(*this);
}

GameObject* GameObject::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<std::size_t>(index)].get();
}

int GameObject::GetSiblingIndex() const {
    if (!parent_) return 0;
    const auto& list = parent_->children_;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return 0;
}

void GameObject::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& list = parent_->children_;
    int from = GetSiblingIndex();
    // This copy holds a reference, so the erase can't free the object.
    auto self = list[static_cast<std::size_t>(from)];
    list.erase(list.begin() + from);
    // Clamped after the removal, so index is the final place: in A, B, C, moving A to 1 gives B,
    // A, C, and moving it to 99 puts it last.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, self);
    MarkUpdatesStale();
}

void GameObject::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(parent_->childCount() - 1);
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (!parent_) return;  // the hidden root stays where it is
    if (!newParent) newParent = &scene_->root();
    if (newParent == parent_) return;
    for (GameObject* p = newParent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    // World values are read while the old parent is still linked; afterwards they would be derived
    // from the new one.
    Vec3 worldPos = position();
    Vec3 worldScale = lossyScale();
    std::shared_ptr<GameObject> self = shared_from_this();
    std::erase(parent_->children_, self);
    // The old parent needs its own mark, because the one on this object below climbs through the
    // new parent.
    parent_->MarkUpdatesStale();
    parent_ = newParent;
    newParent->children_.push_back(self);
    MarkUpdatesStale();
    MarkWorldStale();
    if (worldPositionStays) {
        SetPosition(worldPos);
        Vec3 ps = newParent->lossyScale();
        // A world scale of 0.02 under a parent scale of 0.04 becomes 0.5 locally; on an axis where
        // the parent's scale is 0, the world value is kept undivided.
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        SetLocalScale({div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)});
    }
    RefreshActive();
}

// An empty path gives this object itself. Among children of the same name the first in sibling
// order wins, and inactive ones match too.
GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* cur = this;
    while (!path.empty() && cur) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (auto& ch : cur->children_)
            if (ch->name == part) {
                next = ch.get();
                break;
            }
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(cur);
}

std::string GameObject::Path() const {
    GameObject* p = parent();
    return p ? p->Path() + "/" + name : name;
}

namespace {
// The hidden root sits at canvas scale: a top-level object's local units are canvas units.
const WorldXf kCanvasXf{{}, Vec3{1, 1, 1} * (1.f / kCanvasUnitsPerWorldUnit)};

WorldXf Combine(const WorldXf& p, const Vec3& l, const Vec3& s) {
    return {{p.pos.x + p.scale.x * l.x, p.pos.y + p.scale.y * l.y, p.pos.z + p.scale.z * l.z},
            {p.scale.x * s.x, p.scale.y * s.y, p.scale.z * s.z}};
}

// Undoes the position part of Combine: (2.5 - 2) / 0.01 gives 50 again. An axis with zero parent
// scale yields 0 instead of dividing by it.
Vec3 LocalFor(const WorldXf& parent, Vec3 world) {
    auto div = [](float a, float b) { return b != 0 ? a / b : 0.f; };
    return {div(world.x - parent.pos.x, parent.scale.x), div(world.y - parent.pos.y, parent.scale.y),
            div(world.z - parent.pos.z, parent.scale.z)};
}
}  // namespace

// A top-level object takes the canvas transform, not the hidden root's: the root only
// matters to SetPosition and Translate of its children, which read it through parent_.
void GameObject::RefreshWorld() const {
    const GameObject* p = parent();
    // Reading the parent's World() first refreshes any stale ancestor, which is what lets
    // MarkWorldStale stop at an object that is already stale.
    world_ = Combine(p ? p->World() : kCanvasXf, localPosition_, localScale_);
    worldStale_ = false;
}

void GameObject::MarkSubtreeWorldStale() {
    worldStale_ = true;
    for (auto& ch : children_) ch->MarkWorldStale();
}

Vec3 GameObject::lossyScale() const { return World().scale; }

Vec3 GameObject::position() const { return World().pos; }

void GameObject::SetPosition(Vec3 world) {
    SetLocalPosition(LocalFor(parent_ ? parent_->World() : kCanvasXf, world));
}

// The same arithmetic as SetPosition(position() + d).
void GameObject::Translate(Vec3 d) {
    const WorldXf& p = parent_ ? parent_->World() : kCanvasXf;
    const Vec3& l = localPosition_;
    // Built from the parent's transform and localPosition_, so this object's own stale cache need
    // not be refreshed for each move.
    const Vec3 world{p.pos.x + p.scale.x * l.x, p.pos.y + p.scale.y * l.y, p.pos.z + p.scale.z * l.z};
    SetLocalPosition(LocalFor(p, world + d));
}

Vec2 GameObject::CanvasCentre() const {
    Vec3 p = position() * kCanvasUnitsPerWorldUnit;
    return {p.x, p.y};
}

Vec2 GameObject::CanvasSize() const {
    // A top-level object with local scale 1 has world scale 0.01, which becomes 1 here, so its
    // size equals sizeDelta.
    Vec3 s = lossyScale() * kCanvasUnitsPerWorldUnit;
    return {sizeDelta.x * s.x, sizeDelta.y * s.y};
}

}  // namespace engine
