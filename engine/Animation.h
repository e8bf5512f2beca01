#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"

namespace engine {

// Stand-in for a sprite animation player: it remembers what it was told, and keeps a
// clock for the state that plays so a host can draw simple motion for it.
class Animator : public Component {
public:
    std::string controller;  // name of the controller given to it
    float speed = 1;

    void Play(const std::string& state);
    void SetTrigger(const std::string& trigger);
    void ResetTrigger(const std::string& trigger);
    void SetBool(const std::string& name, bool value) { bools[name] = value; }
    bool GetBool(const std::string& name) const;

    const std::string& currentState() const { return state_; }
    float stateTime() const { return stateTime_; }
    // How often a state was played and a trigger set. Counters, not a log: an animator
    // lives as long as the game and hears about every box.
    int plays(const std::string& state) const;
    int triggers(const std::string& trigger) const;
    // Distinct names counted plus triggers waiting: what the diagnostics hold.
    std::size_t diagnosticEntries() const { return counts_.size() + pendingTriggers.size(); }
    // A trigger is a flag: set once it waits until reset, however often it is set.
    std::vector<std::string> pendingTriggers;
    std::map<std::string, bool> bools;

    void Update() override;

    // The simple motion drawn for a playing state on a rect of that size (canvas units):
    // a vertical bob and a squash factor; zero when nothing plays.
    struct Pose {
        float bob = 0, squash = 0;
    };
    Pose PoseFor(Vec2 size) const;

private:
    std::string state_;
    float stateTime_ = 0;
    // Keys "play:STATE" and "trigger:NAME".
    std::map<std::string, int, std::less<>> counts_;
};

class ParticleSystem : public Component {
public:
    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }
    int playCount() const { return playCount_; }
    float time() const { return time_; }
    float duration = 1;
    bool loop = false;
    void Update() override;

private:
    bool playing_ = false;
    int playCount_ = 0;
    float time_ = 0;
};

}  // namespace engine
