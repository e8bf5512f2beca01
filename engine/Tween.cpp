#include "engine/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/Guard.h"
#include "engine/Runtime.h"
#include "engine/UI.h"

namespace engine {

// Maps progress to an eased fraction, clamping the input to 0..1 first. The result may leave that
// range: OutBack at t = 0.5 gives about 1.088 before settling at 1. InOutQuad joins two parabolas
// at the middle, so 0.25 gives 0.125 and 0.75 gives 0.875.
float Evaluate(Ease ease, float t) {
    t = std::clamp(t, 0.f, 1.f);
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return t * (2 - t);
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
        case Ease::OutCubic: {
            float u = t - 1;
            return u * u * u + 1;
        }
        case Ease::OutBack: {
            constexpr float s = 1.70158f;
            float u = t - 1;
            return u * u * ((s + 1) * u + s) + 1;
        }
    }
    return t;
}

// A sequence lives only while every part's target does, so its callbacks never run
// for an object that is gone.
bool Tween::TargetAlive() const {
    // hasTarget_ tells a tween that lost its object from one that never had one, such as a
    // sequence.
    if (hasTarget_ && !target_) return false;
    for (auto& c : children_)
        if (c.tween && !c.tween->TargetAlive()) return false;
    return true;
}

Tween& Tween::Insert(float at, TweenPtr t) {
    if (!t) return *this;
    t->nested_ = true;
    lastStart_ = at;
    lastEnd_ = std::max(lastEnd_, at + t->duration_);
    duration_ = std::max(duration_, at + t->duration_);
    children_.push_back({at, std::move(t), {}});
    return *this;
}

Tween& Tween::Append(TweenPtr t) {
    float at = lastEnd_;
    Insert(at, std::move(t));
    lastStart_ = at;
    return *this;
}

Tween& Tween::Join(TweenPtr t) {
    float at = lastStart_;
    Insert(at, std::move(t));
    lastStart_ = at;
    return *this;
}

Tween& Tween::AppendInterval(float seconds) {
    // The gap counts as the latest item: after a 1 s part and a 0.5 s interval, Join starts at 1
    // and Append at 1.5.
    lastStart_ = lastEnd_;
    lastEnd_ += std::max(0.f, seconds);
    duration_ = std::max(duration_, lastEnd_);
    return *this;
}

Tween& Tween::AppendCallback(std::function<void()> f) {
    // Takes no time and moves neither marker, so a part appended next starts at the same moment.
    children_.push_back({lastEnd_, nullptr, std::move(f)});
    return *this;
}

void Tween::SetLocalTime(float t) {
    if (!begun_) {
        begun_ = true;
        Begin();
    }
    if (TargetAlive() && hasTarget_) Apply(duration_ > 0 ? Evaluate(ease_, t / duration_) : 1.f);
    // Children are indexed, not iterated: a callback may append to this sequence.
    for (std::size_t i = 0; i < children_.size(); ++i) {
        if (killed_) return;
        Child& c = children_[i];
        if (t + 1e-6f < c.at || c.fired) continue;
        if (!c.tween) {
            c.fired = true;
            auto cb = c.callback;
            if (cb) Guarded(target_.get(), "tween callback", cb);
            continue;
        }
        TweenPtr tw = c.tween;
        if (tw->killed_) {
            c.fired = true;
            continue;
        }
        float local = std::min(t - c.at, tw->duration_);
        if (tw->TargetAlive()) tw->SetLocalTime(local);
        if (t + 1e-6f >= c.at + tw->duration_) {
            children_[i].fired = true;
            tw->finished_ = true;
            if (tw->onComplete_ && tw->TargetAlive()) Guarded(tw->target_.get(), "tween completion", tw->onComplete_);
        }
    }
}

void Tween::Finish() {
    if (finished_ || killed_) return;
    SetLocalTime(duration_);
    if (killed_) return;
    finished_ = true;
    if (onComplete_) {
        auto f = onComplete_;
        Guarded(target_.get(), "tween completion", f);
    }
}

bool Tween::Advance(float dt) {
    if (killed_ || finished_) return false;
    if (!TargetAlive()) {
        killed_ = true;
        return false;
    }
    elapsed_ += dt;
    double t = elapsed_;
    if (t < 0) return true;
    // The tolerance keeps thirty frames of 1/60 s from missing 0.5 s by a rounding.
    if (t + 1e-6 >= duration_) {
        Finish();
        return false;
    }
    SetLocalTime(static_cast<float>(t));
    return !killed_;
}

// With complete set and the target alive, the end values are applied and the completion runs
// first; otherwise the tween stops where it is.
void Tween::Kill(bool complete) {
    if (killed_ || finished_) return;
    if (complete && TargetAlive()) Finish();
    killed_ = true;
}

// ---- manager ----

TweenPtr TweenManager::Add(TweenPtr t) {
    tweens_.push_back(t);
    return t;
}

void TweenManager::Step(float scaledDt, float unscaledDt) {
    // Index loop: completions may start new tweens, which first step next frame.
    std::size_t n = tweens_.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Holds its own reference, since a completion that adds a tween may reallocate the list.
        TweenPtr t = tweens_[i];
        if (t->nested_) continue;
        t->Advance(t->unscaled() ? unscaledDt : scaledDt);
    }
    // Removal waits until the loop is over so that the indexes stay valid. It also drops tweens
    // that became parts of a sequence after being registered.
    std::erase_if(tweens_, [](const TweenPtr& t) { return t->nested_ || t->killed_ || t->finished_; });
}

// Kills whole sequences even if only one part aims at the target. The size is read again on each
// pass, so tweens started by a completion are checked too. Entries stay listed until the next
// Step.
int TweenManager::KillTarget(const GameObject* target, bool complete) {
    int n = 0;
    for (std::size_t i = 0; i < tweens_.size(); ++i) {
        TweenPtr t = tweens_[i];
        if (!t->nested_ && t->IsActive() && t->AimsAt(target)) {
            t->Kill(complete);
            ++n;
        }
    }
    return n;
}

std::size_t TweenManager::activeCount() const {
    return static_cast<std::size_t>(std::count_if(tweens_.begin(), tweens_.end(),
                                                  [](const TweenPtr& t) { return !t->nested_ && t->IsActive(); }));
}

// ---- value tweens ----

namespace {

// Moves one vector of the target from its value at the first step to `to`; the three
// kinds differ only in which vector they read and write.
class VectorTween : public Tween {
public:
    using Get = Vec3 (*)(const GameObject&);
    using Set = void (*)(GameObject&, Vec3);
    VectorTween(GameObject* o, Vec3 to, float d, Get get, Set set) : Tween(o, d), to_(to), get_(get), set_(set) {}
    // In a sequence of two moves, the second thus starts from wherever the first left the object.
    void Begin() override { from_ = get_(*target_); }
    void Apply(float e) override { set_(*target_, e >= 1 ? to_ : from_ + (to_ - from_) * e); }
    Vec3 from_, to_;
    Get get_;
    Set set_;
};

// Swings the scale around its starting value and restores that value exactly at the end. vibrato
// counts half waves. With vibrato 2 and elasticity 0.5, t = 0.25 adds 0.75 of the punch, and t =
// 0.75 takes away 0.125 of it.
class PunchTween : public Tween {
public:
    PunchTween(GameObject* o, Vec3 punch, float d, int vibrato, float elasticity)
        : Tween(o, d), punch_(punch), vibrato_(std::max(1, vibrato)), elasticity_(std::clamp(elasticity, 0.f, 1.f)) {
        SetEase(Ease::Linear);
    }
    void Begin() override { base_ = target_->localScale(); }
    void Apply(float t) override {
        if (t >= 1) {
            target_->SetLocalScale(base_);
            return;
        }
        // A decaying oscillation; elasticity 0 only overshoots forward.
        float wave = std::sin(t * static_cast<float>(vibrato_) * 3.14159265f);
        if (wave < 0) wave *= elasticity_;
        target_->SetLocalScale(base_ + punch_ * (wave * (1 - t)));
    }
    Vec3 punch_, base_;
    int vibrato_;
    float elasticity_;
};

// Lives as long as the graphic's object, but looks the graphic up at each use and does nothing
// when the reference yields null.
class FadeTween : public Tween {
public:
    FadeTween(Graphic* g, float to, float d) : Tween(g ? g->gameObject() : nullptr, d), graphic_(g), to_(to) {}
    void Begin() override {
        if (auto* g = graphic_.get()) from_ = g->color.a;
    }
    void Apply(float e) override {
        if (auto* g = graphic_.get()) g->color.a = e >= 1 ? to_ : from_ + (to_ - from_) * e;
    }
    Ref<Graphic> graphic_;
    float from_ = 1, to_;
};

class FloatTween : public Tween {
public:
    FloatTween(GameObject* o, float from, float to, float d, std::function<void(float)> set)
        : Tween(o, d), from_(from), to_(to), set_(std::move(set)) {
        if (!o) hasTarget_ = false;
    }
    void Apply(float e) override {
        if (set_) set_(e >= 1 ? to_ : from_ + (to_ - from_) * e);
    }
    float from_, to_;
    std::function<void(float)> set_;
};

class SequenceTween : public Tween {
public:
    // Starts with no length; Insert and AppendInterval extend it.
    SequenceTween() : Tween(nullptr, 0) {
        hasTarget_ = false;
        SetEase(Ease::Linear);
    }
};

// Registers at once, so a tween runs without a separate start call and can still be configured
// before the next Step.
TweenPtr Start(TweenPtr t) { return Runtime::Current().tweens().Add(std::move(t)); }

}  // namespace

// A sequence aims at a target when any part of it does.
bool Tween::AimsAt(const GameObject* target) const {
    if (hasTarget_ && target_.get() == target) return true;
    for (auto& c : children_)
        if (c.tween && c.tween->AimsAt(target)) return true;
    return false;
}

namespace Tweens {
TweenPtr Scale(GameObject* o, Vec3 to, float d) {
    return Start(std::make_shared<VectorTween>(
        o, to, d, [](const GameObject& g) { return g.localScale(); }, [](GameObject& g, Vec3 v) { g.SetLocalScale(v); }));
}
TweenPtr LocalMove(GameObject* o, Vec3 to, float d) {
    return Start(std::make_shared<VectorTween>(
        o, to, d, [](const GameObject& g) { return g.localPosition(); }, [](GameObject& g, Vec3 v) { g.SetLocalPosition(v); }));
}
TweenPtr Move(GameObject* o, Vec3 to, float d) {
    return Start(std::make_shared<VectorTween>(
        o, to, d, [](const GameObject& g) { return g.position(); }, [](GameObject& g, Vec3 v) { g.SetPosition(v); }));
}
TweenPtr PunchScale(GameObject* o, Vec3 punch, float d, int vibrato, float elasticity) {
    return Start(std::make_shared<PunchTween>(o, punch, d, vibrato, elasticity));
}
TweenPtr Fade(Graphic* g, float alpha, float d) { return Start(std::make_shared<FadeTween>(g, alpha, d)); }
TweenPtr Float(GameObject* o, float from, float to, float d, std::function<void(float)> set) {
    return Start(std::make_shared<FloatTween>(o, from, to, d, std::move(set)));
}
// Fill the sequence before the next Step: an empty one has zero duration and finishes there.
TweenPtr Sequence() { return Start(std::make_shared<SequenceTween>()); }
int Kill(GameObject* target, bool complete) { return Runtime::Current().tweens().KillTarget(target, complete); }
}  // namespace Tweens

}  // namespace engine
