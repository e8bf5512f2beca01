/*
 * Carries components from their first Awake to OnDestroy and runs their coroutines and delayed
 * calls. Start wakes what is already in the tree; from then on attaching, activating or
 * instantiating wakes components on the spot and puts enabled ones in startQueue_, which RunStarts
 * must drain before RunUpdates will call them. The flag running_ and the counter building_ decide
 * whether a change sends its notices now or leaves them to a later walk. Stopping a routine,
 * cancelling a call or destroying an object only sets a mark, and RunRoutines or FlushDestroyed
 * frees what was marked.
 */
#include "engine/Scene.h"

#include <algorithm>
#include <exception>

#include "engine/Guard.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Snapshot.h"

namespace engine {

// The scheduler, which knows the routine's owner, reports it.
void Routine::promise_type::unhandled_exception() {
    failed = true;
    // Kept in the promise until Resume takes it out and reports it against the slot's owner.
    fault = std::current_exception();
}

Scene::Scene(Runtime& runtime) : runtime_(runtime), root_(std::make_shared<GameObject>(*this, "")) {}

const std::vector<std::shared_ptr<GameObject>>& Scene::roots() const { return root_->children_; }

Scene::~Scene() { Teardown(); }

// Drops everything without sending OnDisable or OnDestroy. The lists end up empty, so the
// destructor may run it again after an explicit call without destroying a routine handle twice.
void Scene::Teardown() {
    // Routine frames may hold pointers into components: they go first.
    for (auto& r : routines_)
        if (r->handle) r->handle.destroy();
    routines_.clear();
    invokes_.clear();
    startQueue_.clear();
    destroyQueue_.clear();
    root_->children_.clear();
    root_->MarkUpdatesStale();
    updateOrder_.clear();
    running_ = false;
}

GameObject* Scene::Create(std::string name, GameObject* parent) {
    auto obj = std::make_shared<GameObject>(*this, std::move(name));
    GameObject* raw = obj.get();
    if (!parent) parent = root_.get();
    raw->parent_ = parent;
    // A new object is itself active, so its state in the tree is simply its parent's.
    raw->activeInHierarchy_ = parent->activeInHierarchy_;
    if (parent->children_.empty()) parent->children_.reserve(4);  // one allocation for most parents
    parent->children_.push_back(std::move(obj));
    raw->MarkUpdatesStale();
    return raw;
}

GameObject* Scene::Instantiate(const Prefab& prefab, GameObject* parent) {
    if (!prefab.build) {
        Log::Error("Instantiate: template '" + prefab.name + "' has no builder");
        return nullptr;
    }
    // A counter, not a flag, because a builder may instantiate other templates. The outer call
    // takes it from 0 to 1, an inner one to 2 and back to 1, so the inner copy is not woken by
    // itself; only the outer call sees 0 again and wakes its whole subtree.
    ++building_;
    GameObject* obj = prefab.build(parent);
    --building_;
    if (obj && running_ && building_ == 0 && obj->activeInHierarchy()) Wake(*obj);
    return obj;
}

void Scene::Destroy(GameObject* obj) {
    if (!obj || obj->destroyPending_ || obj == root_.get()) return;
    obj->destroyPending_ = true;
    // The queue shares ownership, so the object outlives the frame's remaining work. The flag
    // above makes a second Destroy of the same object do nothing.
    destroyQueue_.push_back(obj->shared_from_this());
}

GameObject* Scene::Find(std::string_view path) const {
    if (path.empty()) return nullptr;
    return root_->Find(path);
}

GameObject* Scene::FindByName(std::string_view name) const {
    GameObject* found = nullptr;
    // ForEach cannot stop early, so the test on found keeps the first match while the walk runs
    // on.
    ForEach([&](GameObject& o) {
        if (!found && o.name == name && !o.destroyPending_) found = &o;
    });
    return found;
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    ForEach([&](GameObject& o) {
        if (o.tag == tag) out.push_back(&o);
    }, false);
    return out;
}

namespace {
void Visit(GameObject& o, const std::function<void(GameObject&)>& visit, bool includeInactive) {
    // An inactive object hides its whole subtree, so its children are not even looked at.
    if (!includeInactive && !o.activeInHierarchy()) return;
    visit(o);
    // Indexing with the size read again each turn lets visit append children to this object; an
    // iterator could be left dangling by the growth.
    for (std::size_t i = 0; i < o.children().size(); ++i) Visit(*o.children()[i], visit, includeInactive);
}
}  // namespace

void Scene::ForEach(const std::function<void(GameObject&)>& visit, bool includeInactive) const {
    const auto& top = roots();
    for (std::size_t i = 0; i < top.size(); ++i) Visit(*top[i], visit, includeInactive);
}

// ---- lifecycle ----

void Scene::Start() {
    if (running_) return;
    // Set before the walk: an object made inside an Awake gets its own notices only if the scene
    // already counts as running.
    running_ = true;
    // Snapshot: Awake may create objects, which wake on their own.
    std::vector<Ref<GameObject>> order;
    ForEach([&](GameObject& o) { order.emplace_back(&o); }, false);
    for (auto& r : order)
        if (GameObject* o = r.get(); o && o->activeInHierarchy()) WakeComponents(*o);
}

// A copy made from a template wakes as a whole once it is built.
void Scene::Wake(GameObject& root) {
    std::vector<Ref<GameObject>> order;
    std::function<void(GameObject&)> collect = [&](GameObject& o) {
        if (!o.activeInHierarchy()) return;
        order.emplace_back(&o);
        for (auto& ch : o.children_) collect(*ch);
    };
    collect(root);
    for (auto& r : order)
        if (GameObject* o = r.get(); o && o->activeInHierarchy()) WakeComponents(*o);
}

// Awake (once) then OnEnable for each component of one object.
void Scene::WakeComponents(GameObject& obj) {
    Snapshot<Component> comps(obj.components_);
    for (auto& c : comps) {
        if (c->destroyed_) continue;
        if (!c->awoken_) {
            // Marked before the call, so an Awake that switches its own object off and on again
            // does not run a second time.
            c->awoken_ = true;
            Guarded(c.get(), "Awake", [&] { c->Awake(); });
        }
        // Checked after Awake, which may have disabled the component or its object. A disabled
        // component thus gets Awake but no OnEnable and no place in the start queue.
        if (c->enabled_ && obj.activeInHierarchy()) {
            Guarded(c.get(), "OnEnable", [&] { c->OnEnable(); });
            QueueStart(*c);
        }
    }
}

void Scene::QueueStart(Component& c) {
    // Start happens once in a component's life, and switching it off and on before then must not
    // queue it twice.
    if (c.started_ || c.startQueued_) return;
    c.startQueued_ = true;
    startQueue_.push_back(c.weak_from_this());
}

void Scene::OnBecameActive(GameObject& obj) {
    // Before the scene starts, or while a template builds, nothing is sent: Start or Wake will
    // reach the object later.
    if (!running_ || building_ > 0) return;
    WakeComponents(obj);
}

void Scene::OnBecameInactive(GameObject& obj) {
    if (!running_) return;
    Snapshot<Component> comps(obj.components_);
    for (auto& c : comps) {
        // Routines stop for disabled components too, while OnDisable goes only to those that were
        // awake and enabled. Delayed calls are left pending.
        StopRoutinesOf(c.get());
        if (c->awoken_ && c->enabled_ && !c->destroyed_) Guarded(c.get(), "OnDisable", [&] { c->OnDisable(); });
    }
}

void Scene::OnComponentAttached(Component& c) {
    if (!running_ || building_ > 0 || !c.gameObject_->activeInHierarchy()) return;
    c.awoken_ = true;
    Guarded(&c, "Awake", [&] { c.Awake(); });
    if (c.enabled_ && c.gameObject_->activeInHierarchy()) {
        Guarded(&c, "OnEnable", [&] { c.OnEnable(); });
        QueueStart(c);
    }
}

void Scene::OnComponentEnabledChanged(Component& c) {
    // Unlike deactivating the object, disabling a component does not stop its routines here.
    if (!running_ || !c.awoken_ || !c.gameObject_->activeInHierarchy() || c.destroyed_) return;
    if (c.enabled_) {
        Guarded(&c, "OnEnable", [&] { c.OnEnable(); });
        QueueStart(c);
    } else {
        Guarded(&c, "OnDisable", [&] { c.OnDisable(); });
    }
}

void Scene::RunStarts() {
    // A Start may enable further components; they start in the same step.
    for (std::size_t i = 0; i < startQueue_.size(); ++i) {
        auto c = startQueue_[i].lock();
        if (!c) continue;
        // Cleared before the checks: a component skipped because it is disabled right now can then
        // be queued again when it is next enabled.
        c->startQueued_ = false;
        if (c->started_ || c->destroyed_ || !c->isActiveAndEnabled()) continue;
        c->started_ = true;
        Guarded(c.get(), "Start", [&] { c->Start(); });
    }
    startQueue_.clear();
}

void Scene::RunUpdates() {
    // Scene order, fixed at the start of the step; objects made during it wait a frame.
    if (updatesStale_) {
        updateOrder_ = SubtreeUpdates(*root_);
        updatesStale_ = false;
    }
    // Changes made during the step only mark the lists stale: this one stays as it is.
    for (std::size_t i = 0; i < updateOrder_.size(); ++i) {
        // Raw pointers hold for the whole loop because destroyed objects are only released in
        // FlushDestroyed, which also marks this list stale.
        Component* c = updateOrder_[i];
        if (c->started_ && c->isActiveAndEnabled()) Guarded(c, "Update", [&] { c->Update(); });
    }
}

void Scene::Broadcast(const std::function<void(Component&)>& call, bool (*only)(const Component&)) {
    // Weak references, since one receiver's reaction may remove another. Disabled components are
    // notified as well, unless the filter leaves them out.
    std::vector<std::weak_ptr<Component>> order;
    ForEach([&](GameObject& o) {
        for (auto& c : o.components_)
            if (!only || only(*c)) order.push_back(c);
    }, false);
    for (auto& w : order)
        if (auto c = w.lock(); c && c->awoken_ && !c->destroyed_ && c->gameObject_->activeInHierarchy()) Guarded(c.get(), "notice", [&] { call(*c); });
}

// ---- routines ----

RoutineId Scene::StartRoutine(Component* owner, Routine routine) {
    // Release hands the coroutine frame to the scene, so each refusal below has to destroy it. An
    // id of 0 means nothing was started; real ids begin at 1.
    Routine::Handle h = routine.Release();
    if (!h) return 0;
    if (!owner || !owner->gameObject_ || !owner->gameObject_->activeInHierarchy() || owner->destroyed_) {
        // A game engine refuses routines on inactive objects; so do we.
        Log::Warning("StartCoroutine on an inactive object is ignored");
        h.destroy();
        return 0;
    }
    auto slot = std::make_unique<RoutineSlot>();
    slot->id = nextRoutineId_++;
    slot->owner = owner;
    slot->handle = h;
    // RunRoutines skips slots started in the current frame; without this a wait for the next frame
    // would end in the same one.
    slot->startedFrame = runtime_.time().frameCount;
    // The slot lives on the heap, so this reference stays good even if the body starts more
    // routines and routines_ reallocates.
    RoutineSlot& ref = *slot;
    routines_.push_back(std::move(slot));
    RoutineId id = ref.id;
    // The body runs at once up to its first wait.
    Resume(ref);
    return id;
}

void Scene::Resume(RoutineSlot& slot) {
    if (slot.stopped || !slot.handle || slot.handle.done()) return;
    // While this is set the body is on the call stack, and the clean-up passes leave its frame
    // alone even if the routine stops itself.
    slot.running = true;
    slot.handle.resume();
    slot.running = false;
    if (std::exception_ptr fault = std::exchange(slot.handle.promise().fault, nullptr))
        ReportFault("routine", slot.owner, fault);
    if (!slot.handle.done()) Arm(slot.handle.promise().wait);
}

void Scene::Arm(RoutineWait& w) {
    // The deadline is fixed once: a 0.5 second wait armed at time 2.0 ends at 2.5, however often
    // it is checked.
    if (w.armed) return;
    w.armed = true;
    if (w.kind == RoutineWait::Kind::GameSeconds) w.deadline = runtime_.time().time + w.seconds;
    if (w.kind == RoutineWait::Kind::RealSeconds) w.deadline = runtime_.time().unscaledTime + w.seconds;
}

// A small tolerance keeps summed frame times (0.02 fifty times) from missing a
// deadline by one rounding error and so by a whole frame.
bool Scene::WaitOver(RoutineSlot& slot) {
    constexpr double kEps = 1e-6;
    const RoutineWait& w = slot.handle.promise().wait;
    switch (w.kind) {
        case RoutineWait::Kind::NextFrame: return true;
        case RoutineWait::Kind::GameSeconds: return runtime_.time().time + kEps >= w.deadline;
        case RoutineWait::Kind::RealSeconds: return runtime_.time().unscaledTime + kEps >= w.deadline;
        // Polled once per pass; a wait without a condition is over at once.
        case RoutineWait::Kind::Until: return !w.until || w.until();
    }
    return true;
}

void Scene::StopRoutinesOf(const Component* owner) {
    // Only marks the slots, because the caller may be one of these routines and its frame cannot
    // be destroyed while it runs.
    for (auto& r : routines_)
        if (r->owner == owner) r->stopped = true;
}

std::size_t Scene::routineCount() const {
    std::size_t n = 0;
    for (auto& r : routines_)
        if (!r->stopped && r->handle && !r->handle.done()) ++n;
    return n;
}

void Scene::AddInvoke(Component* owner, std::function<void()> call, float seconds) {
    invokes_.push_back({owner, runtime_.time().time + seconds, std::move(call)});
}

void Scene::CancelInvokesOf(const Component* owner) {
    for (auto& i : invokes_)
        if (i.owner == owner) i.cancelled = true;
}

void Scene::RunRoutines() {
    int frame = runtime_.time().frameCount;
    // Fixed before the loop, so routines started by a resumed body are appended past it and wait
    // for a later pass.
    std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineSlot& slot = *routines_[i];
        if (slot.stopped || slot.startedFrame == frame || !slot.handle || slot.handle.done()) continue;
        if (WaitOver(slot)) Resume(slot);
    }
    std::erase_if(routines_, [](const std::unique_ptr<RoutineSlot>& s) {
        bool dead = s->stopped || !s->handle || s->handle.done();
        if (dead && !s->running && s->handle) s->handle.destroy();
        return dead && !s->running;
    });

    constexpr double kEps = 1e-6;
    std::size_t n = invokes_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (invokes_[i].cancelled || runtime_.time().time + kEps < invokes_[i].deadline) continue;
        // Marked as spent and moved out before it runs: the call may add another delayed call, and
        // a reallocation of invokes_ would otherwise move the function while it executes.
        invokes_[i].cancelled = true;
        auto call = std::move(invokes_[i].call);
        if (call) Guarded(invokes_[i].owner, "delayed call", call);
    }
    std::erase_if(invokes_, [](const InvokeSlot& s) { return s.cancelled; });
}

// ---- destruction ----

void Scene::DestroyNow(GameObject& obj) {
    // Children go first, the last one first, from a copy of the list because their notices may
    // change the original.
    auto kids = obj.children_;
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) DestroyNow(**it);
    for (auto& c : obj.components_) {
        StopRoutinesOf(c.get());
        CancelInvokesOf(c.get());
        // An object can come by twice, as when a parent and its child are both queued: the
        // parent's turn destroys the child, and the child's own entry then sends nothing more.
        if (c->destroyed_) continue;
        if (c->awoken_ && c->enabled_ && obj.activeInHierarchy()) Guarded(c.get(), "OnDisable", [&] { c->OnDisable(); });
        c->destroyed_ = true;
        if (c->awoken_) Guarded(c.get(), "OnDestroy", [&] { c->OnDestroy(); });
    }
}

void Scene::FlushDestroyed() {
    // OnDestroy may destroy more; loop until the queue stays empty.
    while (!destroyQueue_.empty()) {
        // Taking the queue away lets an OnDestroy add to a fresh one without disturbing this loop.
        // The batch also keeps its objects alive after they leave their parents, until the routine
        // frames below are gone.
        auto batch = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& obj : batch) {
            DestroyNow(*obj);
            if (GameObject* p = obj->parent_) {
                p->MarkUpdatesStale();
                std::erase(p->children_, obj);
            }
            updatesStale_ = true;
            obj->parent_ = nullptr;
        }
        // Routine frames of the destroyed components go before the components do.
        std::erase_if(routines_, [](const std::unique_ptr<RoutineSlot>& s) {
            if (s->stopped && !s->running) {
                if (s->handle) s->handle.destroy();
                return true;
            }
            return false;
        });
        std::erase_if(invokes_, [](const InvokeSlot& s) { return s.cancelled; });
    }
}

}  // namespace engine
