#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Routine.h"

namespace engine {

class Runtime;

// Owns every object of the one game scene and runs their lifecycle. Every object has a
// parent: the top-level ones hang under one hidden root, so moving, ordering and
// removing work the same everywhere. Destruction is deferred to the end of the frame so
// that references taken during a frame stay valid until then.
class Scene {
public:
    explicit Scene(Runtime& runtime);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Runtime& runtime() const { return runtime_; }

    // A new object, active, at the end of the parent's children (top-level without one).
    GameObject* Create(std::string name, GameObject* parent = nullptr);
    // A copy from a template under parent, keeping the template's local placement.
    // Its components wake at once when the scene is running and the copy is active.
    GameObject* Instantiate(const Prefab& prefab, GameObject* parent);
    // Marks the object (and its children) for destruction at the end of the frame.
    void Destroy(GameObject* obj);

    // Path from a root, "Canvas/Tower/Floor0"; null when absent.
    GameObject* Find(std::string_view path) const;
    // First object in scene order with that name (inactive ones too).
    GameObject* FindByName(std::string_view name) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    // The top-level objects, in order: the hidden root's children.
    const std::vector<std::shared_ptr<GameObject>>& roots() const;
    // The hidden root: never drawn, hit, found by path or destroyed.
    GameObject& root() const { return *root_; }
    // Every object in scene (drawing) order: parents before children, siblings by index.
    void ForEach(const std::function<void(GameObject&)>& visit, bool includeInactive = true) const;

    bool running() const { return running_; }

    // Lifecycle, driven by Runtime.
    void Start();  // scene start: Awake and OnEnable of every active object
    void RunStarts();
    void RunUpdates();
    void RunRoutines();
    void FlushDestroyed();
    // Active objects only; `only` picks the components asked, when given.
    void Broadcast(const std::function<void(Component&)>& call, bool (*only)(const Component&) = nullptr);
    void Teardown();

    // Routines and delayed calls (used through Component).
    RoutineId StartRoutine(Component* owner, Routine routine);
    void StopRoutinesOf(const Component* owner);
    void AddInvoke(Component* owner, std::function<void()> call, float seconds);
    void CancelInvokesOf(const Component* owner);
    std::size_t routineCount() const;

    // Lifecycle notices for one object, used by GameObject.
    void OnBecameActive(GameObject& obj);
    void OnBecameInactive(GameObject& obj);
    void OnComponentAttached(Component& c);
    void OnComponentEnabledChanged(Component& c);

private:
    struct RoutineSlot {
        RoutineId id;
        Component* owner;
        Routine::Handle handle;
        bool stopped = false;
        bool running = false;
        int startedFrame = 0;
    };
    struct InvokeSlot {
        Component* owner;
        double deadline;
        std::function<void()> call;
        bool cancelled = false;
    };

    friend class GameObject;
    // The per-frame list: rebuilt from the subtrees' lists only where the hierarchy
    // changed (objects made, destroyed, moved, reordered, switched on or off, or given
    // an updatable component), instead of walking every object each frame.
    const std::vector<Component*>& SubtreeUpdates(GameObject& obj);
    void Wake(GameObject& root);
    void WakeComponents(GameObject& obj);
    void QueueStart(Component& c);
    void Resume(RoutineSlot& slot);
    bool WaitOver(RoutineSlot& slot);
    void Arm(RoutineWait& wait);
    void DestroyNow(GameObject& obj);

    Runtime& runtime_;
    std::shared_ptr<GameObject> root_;
    std::vector<std::weak_ptr<Component>> startQueue_;
    std::vector<Component*> updateOrder_;  // the roots' lists, kept while nothing changed
    bool updatesStale_ = true;
    std::vector<std::shared_ptr<GameObject>> destroyQueue_;
    std::vector<std::unique_ptr<RoutineSlot>> routines_;
    std::vector<InvokeSlot> invokes_;
    RoutineId nextRoutineId_ = 1;
    int building_ = 0;  // > 0 while a template builds: its components wake afterwards
    bool running_ = false;
};

}  // namespace engine
