#include "game/factory/BoxMover.h"

#include <algorithm>
#include <cmath>

#include "engine/Runtime.h"
#include "game/factory/BoxBehavior.h"

BoxMover* BoxMover::Of(engine::GameObject* root) {
    if (auto* mover = root->GetComponent<BoxMover>()) return mover;
    return root->AddComponent<BoxMover>();
}

void BoxMover::Add(BoxBehavior* box) { Insert(box, -1); }

void BoxMover::Join(BoxBehavior* box) { Insert(box, engine::Time::frameCount()); }

void BoxMover::Insert(BoxBehavior* box, int joinedFrame) {
    if (box->mover_ == this) return;
    if (box->mover_) box->mover_->Remove(box);
    Entry e;
    e.box = box;
    e.obj = box->gameObject();
    e.joinedFrame = joinedFrame;
    e.running = box->isActiveAndEnabled();
    // A box that enters on the lift's leg rides in bulk; its numbers are fixed for the leg.
    e.riding = box->down2 && !box->down && !box->left;
    e.target = box->posBoxStorage;
    e.speed = box->boxSpeedMove;
    e.tolerance = box->testDistantion;
    e.sign = static_cast<float>(box->rightDirSignY2);
    box->mover_ = this;
    box->moverSlot_ = entries_.size();
    entries_.push_back(e);
    // Almost always the newest child; otherwise the list goes back into the children's order.
    const auto& kids = gameObject()->children();
    if (!kids.empty() && kids.back().get() == e.obj) return;
    Compact();
    auto order = [&](const Entry& x) {
        const auto it = std::find_if(kids.begin(), kids.end(), [&](const auto& k) { return k.get() == x.obj; });
        return it - kids.begin();
    };
    std::stable_sort(entries_.begin(), entries_.end(), [&](const Entry& a, const Entry& b) { return order(a) < order(b); });
    for (std::size_t i = 0; i < entries_.size(); ++i) entries_[i].box->moverSlot_ = i;
}

void BoxMover::Remove(BoxBehavior* box) {
    if (box->mover_ != this) return;
    // Its object is written before the entry goes, so it never lags behind nothing.
    if (entries_[box->moverSlot_].lagging) box->gameObject()->CatchUp();
    entries_[box->moverSlot_] = Entry{};
    box->mover_ = nullptr;
    ++holes_;
}

void BoxMover::SetRunning(BoxBehavior* box, bool running) {
    if (box->mover_ == this) entries_[box->moverSlot_].running = running;
}

void BoxMover::CatchUpTransform(engine::GameObject& o, void* tag) {
    auto* box = static_cast<BoxBehavior*>(tag);
    if (!box || box->mover_ != this) return;
    Entry& e = entries_[box->moverSlot_];
    if (!e.lagging) return;
    e.lagging = false;
    o.SetLocalPosition(e.pos);
}

// BoxBehavior::Lift and GameObject::Translate, step for step, on the mover's copy of the
// place: the same operations in the same order give the same bits.
bool BoxMover::Ride(Entry& e, float speed, engine::Vec3 pp, engine::Vec3 ps, float dt) {
    const engine::Vec3 d = e.pos - e.target;
    const float length = d.Magnitude();
    if (!(length > e.tolerance)) return false;
    const float unitY = length > 1e-5f ? d.y / length : 0.f;
    const engine::Vec3 move = engine::Vec3::Down() * speed * dt;
    const engine::Vec3 world{pp.x + ps.x * e.pos.x, pp.y + ps.y * e.pos.y, pp.z + ps.z * e.pos.z};
    const engine::Vec3 to = world + move;
    auto div = [](float a, float b) { return b != 0 ? a / b : 0.f; };
    e.pos = {div(to.x - pp.x, ps.x), div(to.y - pp.y, ps.y), div(to.z - pp.z, ps.z)};
    return unitY == e.sign;
}

void BoxMover::Update() {
    const float dt = engine::Time::deltaTime();
    const int frame = engine::Time::frameCount();
    engine::GameObject* root = gameObject();
    const engine::Vec3 pp = root->position(), ps = root->lossyScale();
    // The boxes that were here when the step began; those joining meanwhile come after.
    const std::size_t n = entries_.size();
    if (speedsChanged_) {
        for (Entry& e : entries_)
            if (e.box) e.speed = e.box->boxSpeedMove;
        speedsChanged_ = false;
    }
    for (std::size_t i = 0; i < n; ++i) {
        Entry& e = entries_[i];
        if (!e.box || e.joinedFrame == frame || !e.running) continue;
        if (!e.riding || !bulk) {
            e.box->Step(dt);
            continue;
        }
        if (!e.lagging) {
            // Someone read or moved it since: its object says where it is.
            if (e.obj->parent() != root) {
                e.riding = false;  // moved elsewhere: it goes on by itself
                e.box->Step(dt);
                continue;
            }
            e.pos = e.obj->storedLocalPosition();
        }
        if (Ride(e, e.speed, pp, ps, dt)) {
            if (!e.lagging) {
                e.obj->LetTransformLag(this, e.box);
                e.lagging = true;
            }
            continue;
        }
        // On the storage: where the box's own step would have put it, and stored.
        e.riding = false;
        BoxBehavior* box = e.box;
        box->down2 = false;
        e.obj->SetLocalPosition(e.target);
        box->ArriveInStorage();
    }
    // A few gaps are left for later, so most frames move no entry (and touch no box).
    if (holes_ > 16 && holes_ * 4 > entries_.size()) Compact();
}

void BoxMover::Compact() {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (!entries_[i].box) continue;
        if (kept != i) {
            entries_[kept] = entries_[i];
            entries_[kept].box->moverSlot_ = kept;
        }
        ++kept;
    }
    entries_.resize(kept);
    holes_ = 0;
}

void BoxMover::OnDestroy() {
    for (Entry& e : entries_)
        if (e.box) {
            if (e.lagging) e.obj->CatchUp();
            e.box->mover_ = nullptr;
        }
    entries_.clear();
    holes_ = 0;
}
