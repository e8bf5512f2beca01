#include "engine/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/Runtime.h"

namespace engine {

void Animator::Play(const std::string& state) {
    state_ = state;
    stateTime_ = 0;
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

bool Animator::GetBool(const std::string& name) const {
    auto it = bools.find(name);
    return it != bools.end() && it->second;
}

// A small bob and squash, gentler on big objects, so machines and workers look busy;
// flat things (belts) barely bob, upright ones (machines, workers) hop.
Animator::Pose Animator::PoseFor(Vec2 size) const {
    if (!isActiveAndEnabled() || state_.empty() || speed == 0) return {};
    constexpr float kPi = 3.14159265358979f;
    const float t = stateTime_;
    const float extent = std::max({std::abs(size.x), std::abs(size.y), 1.f});
    const float k = std::clamp(160.f / extent, 0.15f, 1.f);
    const float upright = std::clamp(std::abs(size.y) / std::max(1.f, std::abs(size.x)), 0.1f, 1.f);
    return {2.5f * k * upright * std::sin(2 * kPi * 1.6f * t), 0.03f * k * std::sin(2 * kPi * 3.2f * t)};
}

void Animator::Update() { stateTime_ += Time::deltaTime() * speed; }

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
