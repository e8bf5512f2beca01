#include "game/factory/BoxMover.h"

#include <algorithm>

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
    box->mover_ = this;
    box->moverSlot_ = boxes_.size();
    boxes_.push_back({box, joinedFrame});
    // Almost always the newest child; otherwise the list goes back into the children's order.
    const auto& kids = gameObject()->children();
    if (!kids.empty() && kids.back().get() == box->gameObject()) return;
    auto order = [&](const Entry& e) {
        if (!e.box) return kids.size();
        const auto it = std::find_if(kids.begin(), kids.end(), [&](const auto& k) { return k.get() == e.box->gameObject(); });
        return static_cast<std::size_t>(it - kids.begin());
    };
    std::stable_sort(boxes_.begin(), boxes_.end(), [&](const Entry& a, const Entry& b) { return order(a) < order(b); });
    for (std::size_t i = 0; i < boxes_.size(); ++i)
        if (boxes_[i].box) boxes_[i].box->moverSlot_ = i;
}

void BoxMover::Remove(BoxBehavior* box) {
    if (box->mover_ != this) return;
    boxes_[box->moverSlot_].box = nullptr;
    box->mover_ = nullptr;
    ++holes_;
}

void BoxMover::Update() {
    const float dt = engine::Time::deltaTime();
    const int frame = engine::Time::frameCount();
    // The boxes that were here when the step began; those joining meanwhile come after.
    const std::size_t n = boxes_.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Entry& e = boxes_[i];
        if (e.box && e.joinedFrame != frame && e.box->isActiveAndEnabled()) e.box->Step(dt);
    }
    if (holes_ == 0) return;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
        if (!boxes_[i].box) continue;
        if (kept != i) {
            boxes_[kept] = boxes_[i];
            boxes_[kept].box->moverSlot_ = kept;
        }
        ++kept;
    }
    boxes_.resize(kept);
    holes_ = 0;
}

void BoxMover::OnDestroy() {
    for (Entry& e : boxes_)
        if (e.box) e.box->mover_ = nullptr;
    boxes_.clear();
    holes_ = 0;
}
