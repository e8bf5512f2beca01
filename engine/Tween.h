#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"

namespace engine {

class Graphic;
class Tween;
using TweenPtr = std::shared_ptr<Tween>;

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, OutCubic, OutBack };
float Evaluate(Ease ease, float t);

// A tween animates one value of a target object over a duration; a sequence runs
// tweens, intervals and callbacks one after another. Tweens run in game time unless
// SetUpdate(true), end exactly on their end values, and die silently with their target.
class Tween : public std::enable_shared_from_this<Tween> {
public:
    virtual ~Tween() = default;

    Tween& SetEase(Ease e) { ease_ = e; return *this; }
    Tween& SetUpdate(bool unscaled) { unscaled_ = unscaled; return *this; }
    Tween& OnComplete(std::function<void()> f) { onComplete_ = std::move(f); return *this; }
    // Ends now; with complete, jumps to the end values and runs the completion first.
    void Kill(bool complete = false);
    bool IsActive() const { return !killed_ && !finished_; }
    float duration() const { return duration_; }

    // Sequence building (any tween may act as a sequence).
    Tween& Append(TweenPtr t);
    Tween& Join(TweenPtr t);
    Tween& Insert(float at, TweenPtr t);
    Tween& AppendInterval(float seconds);
    Tween& AppendCallback(std::function<void()> f);

    // Advances by dt; returns false once finished or killed. Used by the manager.
    bool Advance(float dt);
    bool unscaled() const { return unscaled_; }
    bool TargetAlive() const;
    bool AimsAt(const GameObject* target) const;

protected:
    Tween(Ref<GameObject> target, float duration) : target_(std::move(target)), duration_(duration) {}
    virtual void Begin() {}          // captures start values on the first step
    virtual void Apply(float /*eased*/) {}
    Ref<GameObject> target_;
    bool hasTarget_ = true;

private:
    friend class TweenManager;
    struct Child {
        float at;
        TweenPtr tween;
        std::function<void()> callback;
        bool fired = false;
        bool begun = false;
    };
    void SetLocalTime(float t);
    void Finish();

    std::vector<Child> children_;
    float lastEnd_ = 0;    // where Append places the next item
    float lastStart_ = 0;  // where Join places it
    float duration_;
    double elapsed_ = 0;  // double: summed frame times must not drift past an end
    Ease ease_ = Ease::OutQuad;
    bool unscaled_ = false;
    bool begun_ = false;
    bool killed_ = false;
    bool finished_ = false;
    bool nested_ = false;
    std::function<void()> onComplete_;
};

// Owned by the runtime; steps every live top-level tween once per frame.
class TweenManager {
public:
    TweenPtr Add(TweenPtr t);
    void Step(float scaledDt, float unscaledDt);
    // Kills every tween on that object (and its sequences' parts aimed at it).
    int KillTarget(const GameObject* target, bool complete = false);
    std::size_t activeCount() const;
    void Clear() { tweens_.clear(); }

private:
    std::vector<TweenPtr> tweens_;
};

// Factories; each returns a started tween (nested into a sequence by Append).
namespace Tweens {
TweenPtr Scale(GameObject* target, Vec3 to, float duration);
TweenPtr LocalMove(GameObject* target, Vec3 to, float duration);
TweenPtr Move(GameObject* target, Vec3 worldTo, float duration);
// Shakes the scale around its value and returns to it exactly.
TweenPtr PunchScale(GameObject* target, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
TweenPtr Fade(Graphic* target, float alpha, float duration);
TweenPtr Float(GameObject* target, float from, float to, float duration, std::function<void(float)> set);
TweenPtr Sequence();
int Kill(GameObject* target, bool complete = false);
}  // namespace Tweens

}  // namespace engine
