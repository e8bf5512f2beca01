#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace engine {

class GameObject;
class Scene;

// One world unit is 100 canvas units: positions and sizes are kept in canvas units,
// translations are given in world units, as the game's movement code expects.
inline constexpr float kCanvasUnitsPerWorldUnit = 100.f;

// Base of every behaviour attached to a scene object. The hooks are called by the
// scene in the documented frame order; none of them is called on a component whose
// object has been destroyed.
class Component : public std::enable_shared_from_this<Component> {
public:
    virtual ~Component() = default;

    GameObject* gameObject() const { return gameObject_; }
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    // Enabled and its object active in the hierarchy.
    inline bool isActiveAndEnabled() const;
    bool hasUpdate() const { return hasUpdate_; }
    bool hasGui() const { return hasGui_; }
    // What the draw list makes of it, known without a cast: the list visits every
    // component of every active object each frame.
    enum class DrawRole : std::uint8_t { None, Image, Text, Mask, Particles };
    DrawRole drawRole() const { return drawRole_; }

    // Routines run until they end, are stopped, or the object is deactivated or destroyed.
    RoutineId StartCoroutine(Routine routine);
    // A call after `seconds` of game time; cancelled only by CancelInvoke or destruction.
    void Invoke(std::function<void()> call, float seconds);
    void CancelInvoke();

    // Scene start (or first activation): once, before OnEnable.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    // Before the first Update, once, in the frame after the component was first enabled.
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    // Immediate drawing over the scene; see Gui.h.
    virtual void OnGUI() {}
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class Scene;
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyed_ = false;
    // False for classes that never override Update: the per-frame walk skips them.
    bool hasUpdate_ = true;
    // Likewise for OnGUI, which is asked of every component every drawn frame.
    bool hasGui_ = true;

protected:
    DrawRole drawRole_ = DrawRole::None;
};

// A template for copies: a builder that creates the object (with its children and
// components) under the given parent at its own local placement.
struct Prefab {
    std::string name;
    std::function<GameObject*(GameObject* parent)> build;
    explicit operator bool() const { return static_cast<bool>(build); }
};

// An object's world position and scale, as kept in its cache.
struct WorldXf {
    Vec3 pos, scale;
};

class GameObject : public std::enable_shared_from_this<GameObject> {
public:
    GameObject(Scene& scene, std::string name);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    std::string name;
    std::string tag;

    // Rect transform. The local position is the rect's centre in the parent's space; it
    // and the scale are set through the setters so the cached world transforms below
    // this object know they are stale. sizeDelta does not enter the world transform.
    const Vec3& localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 v) {
        localPosition_ = v;
        MarkWorldStale();
    }
    const Vec3& localScale() const { return localScale_; }
    void SetLocalScale(Vec3 v) {
        localScale_ = v;
        MarkWorldStale();
    }
    Vec2 sizeDelta{100, 100};

    Scene& scene() const { return *scene_; }

    // Activation
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool on);
    bool CompareTag(std::string_view t) const { return tag == t; }

    // Hierarchy. Top-level objects have no parent to game code (the scene's root is
    // hidden), though they hang under it.
    GameObject* parent() const { return parent_ && parent_->parent_ ? parent_ : nullptr; }
    int childCount() const { return static_cast<int>(children_.size()); }
    GameObject* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // Keeps the world position and scale unless worldPositionStays is false. Null makes
    // it top-level (it is not freed: only Destroy does that, at the end of the frame).
    void SetParent(GameObject* newParent, bool worldPositionStays = true);
    // Path of child names below this object, "A/B/C"; null when absent.
    GameObject* Find(std::string_view path) const;
    // Path from the root, "Canvas/Tower/Floor0".
    std::string Path() const;
    bool IsDestroyed() const { return destroyPending_; }

    // World space (world units) derived from the parents, cached until this object's or
    // an ancestor's local transform or parent changes.
    Vec3 position() const;
    void SetPosition(Vec3 world);
    Vec3 lossyScale() const;
    // Moves along the object's own axes (objects are never rotated) in world units.
    void Translate(Vec3 worldDelta);
    // Canvas-space rectangle: centre and full size after all scales.
    Vec2 CanvasCentre() const;
    Vec2 CanvasSize() const;

    // Components
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_shared<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        static_cast<Component*>(raw)->hasUpdate_ = OverridesUpdate<T>();
        static_cast<Component*>(raw)->hasGui_ = OverridesGui<T>();
        Attach(std::move(c));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Self first, then the children depth first.
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }
    const std::vector<std::shared_ptr<GameObject>>& children() const { return children_; }

private:
    friend class Scene;
    friend class Component;
    // Where Update was last declared tells whether T has a per-frame step at all; a
    // class that reuses the name for something else stays in the walk.
    template <class T>
    static constexpr bool OverridesUpdate() {
        if constexpr (requires { &T::Update; })
            return !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
        else
            return true;
    }
    template <class T>
    static constexpr bool OverridesGui() {
        if constexpr (requires { &T::OnGUI; })
            return !std::is_same_v<decltype(&T::OnGUI), void (Component::*)()>;
        else
            return true;
    }
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (auto& ch : children_) ch->CollectInChildren<T>(out, includeInactive);
    }
    void Attach(std::shared_ptr<Component> c);
    // Re-derives activeInHierarchy below this object and sends the notices.
    void RefreshActive();
    // Tells this object, its parents and the scene that the components to update below
    // them changed (see Scene::SubtreeUpdates).
    void MarkUpdatesStale();

    const WorldXf& World() const {
        if (worldStale_) RefreshWorld();
        return world_;
    }
    void RefreshWorld() const;
    // A stale object's subtree is stale too, so the push down stops there.
    void MarkWorldStale() {
        if (!worldStale_) MarkSubtreeWorldStale();
    }
    void MarkSubtreeWorldStale();

    Vec3 localPosition_;
    Vec3 localScale_ = Vec3::One();
    mutable bool worldStale_ = true;
    mutable WorldXf world_;

    Scene* scene_;
    GameObject* parent_ = nullptr;  // null for the scene's hidden root only
    std::vector<std::shared_ptr<GameObject>> children_;
    std::vector<std::shared_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyPending_ = false;
    // The components with an Update in this subtree, in scene order, kept by the scene
    // between changes of the hierarchy; stale marks them for rebuilding.
    bool updatesStale_ = true;
    std::vector<Component*> updates_;
};

inline bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && gameObject_ && gameObject_->activeInHierarchy();
}

}  // namespace engine
