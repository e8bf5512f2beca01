/*
 * Turns named states into motion computed from sine waves and eases, and keeps a play clock for
 * particles. Animator::Play picks the state and rewinds its clock; each Update advances the clock,
 * has PoseNow work out the offset for that moment and lets Apply write it to the object. Apply
 * remembers the pose it last wrote, which the next Apply compares with and the next Play takes its
 * starting scale from.
 */
#include "engine/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/Runtime.h"

namespace engine {

void Animator::Play(const std::string& state) {
    state_ = state;
    stateTime_ = 0;
    // A state with an ease starts from the scale now on show, so a change midway does not jump in
    // scale.
    fromScale_ = applied_.scale;
    ++counts_["play:" + state];
}

void Animator::SetTrigger(const std::string& trigger) {
    if (std::find(pendingTriggers.begin(), pendingTriggers.end(), trigger) == pendingTriggers.end())
        pendingTriggers.push_back(trigger);
    ++counts_["trigger:" + trigger];
}

int Animator::plays(const std::string& state) const {
    auto it = counts_.find("play:" + state);
    return it == counts_.end() ? 0 : it->second;
}

int Animator::triggers(const std::string& trigger) const {
    auto it = counts_.find("trigger:" + trigger);
    return it == counts_.end() ? 0 : it->second;
}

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
void Animator::OnDisable() { Apply({}); }

Animator::Pose Animator::PoseNow() const {
    // Speed 0 gives the resting pose, not one frozen at the current time.
    if (state_.empty() || speed == 0) return {};
    constexpr float kPi = 3.14159265358979f;
    const float t = stateTime_;
    const auto it = motions.find(state_);
    if (it != motions.end()) {
        const Motion& m = it->second;
        Pose p;
        // Fraction of the ease done, 1 at once when there is no ease. From scale 1 to 1.2 over 0.5
        // s, t = 0.25 gives 0.5 and a scale of 1.1.
        const float reached = m.ease > 0 ? std::min(1.f, t / m.ease) : 1.f;
        p.scale = fromScale_ + (m.scale - fromScale_) * reached;
        if (m.pulse != 0) p.scale *= 1 + m.pulse * std::sin(2 * kPi * m.pulseHz * t);
        if (m.bob != 0) p.bob = m.bob * std::sin(2 * kPi * m.bobHz * t);
        if (m.squash != 0) p.squash = m.squash * std::sin(2 * kPi * m.squashHz * t);
        return p;
    }
    if (!busy) return {};
    const GameObject& o = *gameObject();
    const Vec2 size{o.sizeDelta.x * baseScale_.x, o.sizeDelta.y * baseScale_.y};
    const float extent = std::max({std::abs(size.x), std::abs(size.y), 1.f});
    const float k = std::clamp(160.f / extent, 0.15f, 1.f);
    // Wide objects bob less: at 400 by 100, k is 160 / 400 = 0.4 and upright 0.25, so the bob
    // peaks at 2.5 * 0.4 * 0.25 = 0.25 units.
    const float upright = std::clamp(std::abs(size.y) / std::max(1.f, std::abs(size.x)), 0.1f, 1.f);
    return {2.5f * k * upright * std::sin(2 * kPi * 1.6f * t), 1, 0.03f * k * std::sin(2 * kPi * 3.2f * t)};
}

void Animator::Apply(const Pose& p) {
    GameObject& o = *gameObject();
    const bool resting = applied_ == Pose{};
    // Whoever moved or resized the object since, set its own place: take that as the base.
    if (resting || o.localPosition().y != baseY_ + applied_.bob) baseY_ = o.localPosition().y;
    const float ax = applied_.scale * (1 + applied_.squash), ay = applied_.scale * (1 - applied_.squash);
    if (resting || o.localScale().x != baseScale_.x * ax || o.localScale().y != baseScale_.y * ay) baseScale_ = o.localScale();
    if (p == applied_) return;
    Vec3 pos = o.localPosition();
    pos.y = baseY_ + p.bob;
    o.SetLocalPosition(pos);
    Vec3 scale = o.localScale();
    scale.x = baseScale_.x * p.scale * (1 + p.squash);
    scale.y = baseScale_.y * p.scale * (1 - p.squash);
    o.SetLocalScale(scale);
    applied_ = p;
}

void Animator::Update() {
    stateTime_ += Time::deltaTime() * speed;
    Apply(PoseNow());
}

void ParticleSystem::Play() {
    playing_ = true;
    time_ = 0;
    ++playCount_;
}

void ParticleSystem::Stop() { playing_ = false; }

void ParticleSystem::Update() {
    if (!playing_) return;
    time_ += Time::deltaTime();
    // time_ keeps any overshoot, and a looping system's clock runs on past duration without
    // wrapping.
    if (!loop && time_ >= duration) playing_ = false;
}

}  // namespace engine
