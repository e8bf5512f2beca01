#include "engine/Animation.h"

#include <algorithm>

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
