#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"

namespace engine {

// A small animation player: it remembers what it was told, keeps a clock for the state
// that plays, and moves its object (position and scale) as that state's motion says.
class Animator : public Component {
public:
    std::string controller;  // name of the controller given to it
    float speed = 1;

    void Play(const std::string& state);
    void SetTrigger(const std::string& trigger);
    void ResetTrigger(const std::string& trigger);

    const std::string& currentState() const { return state_; }
    // How often a state was played and a trigger set. Counters, not a log: an animator
    // lives as long as the game and hears about every box.
    int plays(const std::string& state) const;
    int triggers(const std::string& trigger) const;
    // Distinct names counted plus triggers waiting: what the diagnostics hold.
    std::size_t diagnosticEntries() const { return counts_.size() + pendingTriggers.size(); }
    // A trigger is a flag: set once it waits until reset, however often it is set.
    std::vector<std::string> pendingTriggers;

    // How a state moves its object: a scale it eases to, a pulse of the scale, a bob up
    // and down (canvas units) and a squash, each at its own rate (per second).
    struct Motion {
        float scale = 1, ease = 0;  // ease: seconds to reach `scale` from where it was
        float pulse = 0, pulseHz = 0;
        float bob = 0, bobHz = 0;
        float squash = 0, squashHz = 0;
    };
    // The states that move; a state played that is not here moves as `busy` says.
    std::map<std::string, Motion> motions;
    // Played whenever the animator is enabled (and at the start) if it names a state.
    std::string entryState;
    // States without a motion of their own (a worker's, a machine's) bob and squash a
    // little, gentler on big objects, so the factory looks busy.
    bool busy = true;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // The offset the animator gives its object now: a bob, a scale and a squash.
    struct Pose {
        float bob = 0, scale = 1, squash = 0;
        bool operator==(const Pose&) const = default;
    };
    Pose pose() const { return applied_; }

private:
    Pose PoseNow() const;
    void Apply(const Pose& p);

    std::string state_;
    float stateTime_ = 0;
    float fromScale_ = 1;
    Pose applied_;
    // The object's own position and scale under the applied pose.
    float baseY_ = 0;
    Vec3 baseScale_{1, 1, 1};
    // Keys "play:STATE" and "trigger:NAME".
    std::map<std::string, int, std::less<>> counts_;
};

class ParticleSystem : public Component {
public:
    ParticleSystem() { drawRole_ = DrawRole::Particles; }
    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }
    int playCount() const { return playCount_; }
    float time() const { return time_; }
    float duration = 1;
    bool loop = false;
    // The drawing style, by the name the scene registered it under; none draws sparkles.
    std::string look;
    void Update() override;

private:
    bool playing_ = false;
    int playCount_ = 0;
    float time_ = 0;
};

}  // namespace engine
