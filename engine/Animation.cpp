#include "engine/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/Runtime.h"

namespace engine {

namespace {
constexpr float kPi = 3.14159265358979f;
// A busy state's bob and squash, as angles per second.
constexpr float kBusyBobW = 2 * kPi * 1.6f;
constexpr float kBusySquashW = 2 * kPi * 3.2f;

void Count(std::map<std::string, int, std::less<>>& counts, const std::string& name) {
    if (auto it = counts.find(name); it != counts.end()) ++it->second;
    else counts.emplace(name, 1);
}

int CountOf(const std::map<std::string, int, std::less<>>& counts, const std::string& name) {
    auto it = counts.find(name);
    return it == counts.end() ? 0 : it->second;
}
}  // namespace

void Animator::Play(const std::string& state) {
    // The old state's pose is the one the new state eases from.
    if (GameObject* o = gameObject()) o->CatchUp();
    state_ = state;
    hasState_ = !state_.empty();
    stateTime_ = 0;
    fromScale_ = applied_.scale;
    const auto it = motions.find(state_);
    moving_ = it != motions.end();
    motion_ = moving_ ? it->second : Motion{};
    pulseW_ = 2 * kPi * motion_.pulseHz;
    bobW_ = 2 * kPi * motion_.bobHz;
    squashW_ = 2 * kPi * motion_.squashHz;
    Count(plays_, state);
}

void Animator::SetTrigger(const std::string& trigger) {
    if (std::find(pendingTriggers.begin(), pendingTriggers.end(), trigger) == pendingTriggers.end())
        pendingTriggers.push_back(trigger);
    Count(triggers_, trigger);
}

int Animator::plays(const std::string& state) const { return CountOf(plays_, state); }

int Animator::triggers(const std::string& trigger) const { return CountOf(triggers_, trigger); }

void Animator::ResetTrigger(const std::string& trigger) {
    std::erase(pendingTriggers, trigger);
}

void Animator::Awake() {
    if (!entryState.empty() && state_.empty()) Play(entryState);
}

void Animator::OnEnable() {
    if (!entryState.empty()) Play(entryState);
}

// Back to the object's own place and size; no motion shows while disabled.
void Animator::OnDisable() {
    gameObject()->CatchUp();
    Apply({});
}

Animator::Pose Animator::pose() const {
    if (GameObject* o = gameObject()) o->CatchUp();
    return applied_;
}

Animator::Pose Animator::PoseNow() const {
    if (still_) return {};
    const float t = stateTime_;
    if (moving_) {
        const Motion& m = motion_;
        Pose p;
        const float reached = m.ease > 0 ? std::min(1.f, t / m.ease) : 1.f;
        p.scale = fromScale_ + (m.scale - fromScale_) * reached;
        if (m.pulse != 0) p.scale *= 1 + m.pulse * std::sin(pulseW_ * t);
        if (m.bob != 0) p.bob = m.bob * std::sin(bobW_ * t);
        if (m.squash != 0) p.squash = m.squash * std::sin(squashW_ * t);
        return p;
    }
    if (!busy) return {};
    const Vec2 size = size_;
    const float extent = std::max({std::abs(size.x), std::abs(size.y), 1.f});
    const float k = std::clamp(160.f / extent, 0.15f, 1.f);
    const float upright = std::clamp(std::abs(size.y) / std::max(1.f, std::abs(size.x)), 0.1f, 1.f);
    return {2.5f * k * upright * std::sin(kBusyBobW * t), 1, 0.03f * k * std::sin(kBusySquashW * t)};
}

bool Animator::Rebase(const Vec3& position, const Vec3& scale) {
    const bool resting = applied_ == Pose{};
    // Whoever moved or resized the object since, set its own place: take that as the base.
    const bool moved = position.y != baseY_ + applied_.bob;
    const float ax = applied_.scale * (1 + applied_.squash), ay = applied_.scale * (1 - applied_.squash);
    const bool resized = scale.x != baseScale_.x * ax || scale.y != baseScale_.y * ay;
    if (resting || moved) baseY_ = position.y;
    if (resting || resized) baseScale_ = scale;
    return moved || resized;
}

void Animator::Apply(const Pose& p) {
    GameObject& o = *gameObject();
    Rebase(o.localPosition(), o.localScale());
    if (p == applied_) return;
    Vec3 pos = o.localPosition();
    pos.y = baseY_ + p.bob;
    o.SetLocalPosition(pos);
    // Multiplied as the check above multiplies, so the animator's own scale is never
    // taken for someone else's.
    Vec3 scale = o.localScale();
    scale.x = baseScale_.x * (p.scale * (1 + p.squash));
    scale.y = baseScale_.y * (p.scale * (1 - p.squash));
    o.SetLocalScale(scale);
    applied_ = p;
}

// What a pose written in this step would be computed from: the size on the base of the
// last step, and then the base as this step finds it (a base taken at the write instead
// would be a step late for a pose that comes later). A pose only goes on when it changes,
// so an object someone else moved shows that place as it is until then; to keep that, a
// step that finds one poses at once, and only a step that finds the object as the last
// pose left it lets the pose lag.
void Animator::Update() {
    stateTime_ += Time::deltaTime() * speed;
    GameObject& o = *gameObject();
    still_ = !hasState_ || speed == 0;
    size_ = {o.sizeDelta.x * baseScale_.x, o.sizeDelta.y * baseScale_.y};
    if (Rebase(o.storedLocalPosition(), o.storedLocalScale())) Apply(PoseNow());
    else o.LetTransformLag(this);
}

void Animator::CatchUpTransform(GameObject&, void*) { Apply(PoseNow()); }

void ParticleSystem::Play() {
    playing_ = true;
    time_ = 0;
    ++playCount_;
}

void ParticleSystem::Stop() { playing_ = false; }

void ParticleSystem::Update() {
    if (!playing_) return;
    time_ += Time::deltaTime();
    if (!loop && time_ >= duration) playing_ = false;
}

}  // namespace engine
