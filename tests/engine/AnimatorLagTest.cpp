// An animator puts its pose on its object only when the object's transform (or the world
// transform of something below it) is read or written. Whatever else reads, moves,
// resizes, reparents or re-times things in between, every read must see, to the bit, what
// an animator that writes its pose in every step would have left.
#include <gtest/gtest.h>

#include <cstdint>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/Animation.h"
#include "engine/Random.h"
#include "engine/Runtime.h"

using namespace engine;

namespace {

std::uint32_t BitsOf(float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

struct Seen {
    std::vector<std::uint32_t> bits;
    void Add(Vec3 v) {
        for (float f : {v.x, v.y, v.z}) bits.push_back(BitsOf(f));
    }
    void Add(const Animator::Pose& p) {
        for (float f : {p.bob, p.scale, p.squash}) bits.push_back(BitsOf(f));
    }
};

// The animator as it was before its pose could lag: it writes the pose in its own step.
// Written out here, so the engine's is checked against something it does not share.
struct ReferenceAnimator : Component {
    using Motion = Animator::Motion;
    using Pose = Animator::Pose;
    float speed = 1;
    std::map<std::string, Motion> motions;
    std::string entryState;
    bool busy = true;

    void Play(const std::string& state) {
        state_ = state;
        stateTime_ = 0;
        fromScale_ = applied_.scale;
    }
    Pose pose() const { return applied_; }
    void Awake() override {
        if (!entryState.empty() && state_.empty()) Play(entryState);
    }
    void OnEnable() override {
        if (!entryState.empty()) Play(entryState);
    }
    void OnDisable() override { Apply({}); }
    void Update() override {
        stateTime_ += Time::deltaTime() * speed;
        Apply(PoseNow());
    }

private:
    Pose PoseNow() const {
        if (state_.empty() || speed == 0) return {};
        constexpr float kPi = 3.14159265358979f;
        const float t = stateTime_;
        const auto it = motions.find(state_);
        if (it != motions.end()) {
            const Motion& m = it->second;
            Pose p;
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
        const float upright = std::clamp(std::abs(size.y) / std::max(1.f, std::abs(size.x)), 0.1f, 1.f);
        return {2.5f * k * upright * std::sin(2 * kPi * 1.6f * t), 1, 0.03f * k * std::sin(2 * kPi * 3.2f * t)};
    }
    void Apply(const Pose& p) {
        GameObject& o = *gameObject();
        const bool resting = applied_ == Pose{};
        if (resting || o.localPosition().y != baseY_ + applied_.bob) baseY_ = o.localPosition().y;
        const float ax = applied_.scale * (1 + applied_.squash), ay = applied_.scale * (1 - applied_.squash);
        if (resting || o.localScale().x != baseScale_.x * ax || o.localScale().y != baseScale_.y * ay) baseScale_ = o.localScale();
        if (p == applied_) return;
        Vec3 pos = o.localPosition();
        pos.y = baseY_ + p.bob;
        o.SetLocalPosition(pos);
        Vec3 scale = o.localScale();
        // As the engine's animator multiplies (AStateThatScalesAndSquashes... below).
        scale.x = baseScale_.x * (p.scale * (1 + p.squash));
        scale.y = baseScale_.y * (p.scale * (1 - p.squash));
        o.SetLocalScale(scale);
        applied_ = p;
    }

    std::string state_;
    float stateTime_ = 0, fromScale_ = 1, baseY_ = 0;
    Pose applied_;
    Vec3 baseScale_{1, 1, 1};
};


// Reads and meddles with the scene from its place in the update order.
struct Meddler : Component {
    std::function<void()> step;
    void Update() override { step(); }
};

// A small scene of animated objects played with one seed; A is the animator's type.
template <class A>
struct World {
    Runtime rt;
    Random rng;
    Seen seen;
    std::vector<GameObject*> objects;
    std::vector<A*> animators;
    int lagsAtFrameEnd = 0;

    explicit World(std::uint64_t seed) : rng(seed) {
        // Three trees, three levels deep; an animator on about half of the objects, and
        // meddlers spread through the update order.
        for (int root = 0; root < 3; ++root) {
            GameObject* r = Make(nullptr);
            for (int c = 0; c < 3; ++c) {
                GameObject* child = Make(r);
                for (int g = 0; g < 2; ++g) Make(child);
            }
        }
        rt.Boot();
    }

    GameObject* Make(GameObject* parent) {
        GameObject* o = rt.scene().Create("o" + std::to_string(objects.size()), parent);
        o->SetLocalPosition({rng.Range(-50.f, 50.f), rng.Range(-50.f, 50.f), 0});
        o->SetLocalScale({rng.Range(0.5f, 2.f), rng.Range(0.5f, 2.f), 1});
        o->sizeDelta = {rng.Range(10.f, 300.f), rng.Range(10.f, 300.f)};
        objects.push_back(o);
        if (rng.Range(0, 3) == 0) AddMeddler(o);
        if (rng.Range(0, 2) == 0) {
            auto* a = o->AddComponent<A>();
            a->busy = rng.Range(0, 4) != 0;
            a->motions = {
                {"Pulse", {.pulse = rng.Range(0.f, 0.2f), .pulseHz = rng.Range(0.5f, 3.f)}},
                {"Bob", {.bob = rng.Range(1.f, 6.f), .bobHz = rng.Range(0.5f, 3.f), .squash = rng.Range(0.f, 0.1f),
                         .squashHz = rng.Range(0.5f, 4.f)}},
                {"Ease", {.scale = rng.Range(0.8f, 1.2f), .ease = rng.Range(0.f, 0.3f)}},
            };
            a->entryState = rng.Range(0, 2) == 0 ? "Bob" : "";
            a->speed = rng.Range(0.5f, 2.f);
            animators.push_back(a);
        }
        if (rng.Range(0, 4) == 0) AddMeddler(o);
        return o;
    }

    void AddMeddler(GameObject* o) {
        // Most steps leave the scene alone, so poses lag for several frames.
        o->AddComponent<Meddler>()->step = [this] {
            const int n = rng.Range(0, 8);
            for (int i = 0; i < n - 5; ++i) Act();
        };
    }

    GameObject* Any() { return objects[static_cast<std::size_t>(rng.Range(0, static_cast<int>(objects.size())))]; }
    A* AnyAnimator() {
        return animators[static_cast<std::size_t>(rng.Range(0, static_cast<int>(animators.size())))];
    }

    void Act() {
        GameObject* o = Any();
        switch (rng.Range(0, 15)) {
            case 0: seen.Add(o->localPosition()); break;
            case 1: seen.Add(o->localScale()); break;
            case 2: seen.Add(o->position()); break;
            case 3: seen.Add(o->lossyScale()); break;
            case 4: o->SetLocalPosition({o->localPosition().x, rng.Range(-80.f, 80.f), 0}); break;
            case 5: o->Translate({0, rng.Range(-0.1f, 0.1f), 0}); break;
            case 6: o->SetLocalScale({rng.Range(0.5f, 2.f), rng.Range(0.5f, 2.f), 1}); break;
            case 7: o->sizeDelta = {rng.Range(10.f, 300.f), rng.Range(10.f, 300.f)}; break;
            case 8: AnyAnimator()->speed = rng.Range(0, 4) == 0 ? 0.f : rng.Range(0.2f, 3.f); break;
            case 9: {
                static const char* const kStates[] = {"Pulse", "Bob", "Ease", "Busy", ""};
                AnyAnimator()->Play(kStates[rng.Range(0, 5)]);
                break;
            }
            case 10: {
                A* a = AnyAnimator();
                a->SetEnabled(!a->enabled());
                break;
            }
            case 11: seen.Add(AnyAnimator()->pose()); break;
            case 12: {
                // Reparented, keeping its place: a world read and a local write at once.
                GameObject* p = Any();
                if (p != o) o->SetParent(rng.Range(0, 3) == 0 ? nullptr : p);
                break;
            }
            case 13: o->SetLocalPosition({rng.Range(-80.f, 80.f), rng.Range(-80.f, 80.f), 0}); break;  // no read before
            default: {
                const Vec2 c = o->CanvasCentre();
                seen.Add(Vec3{c.x, c.y, 0});
                break;
            }
        }
    }

    void Frame() {
        static const float kSteps[] = {1.f / 60, 1.f / 30, 0.1f, 1.f / 144};
        rt.Step(kSteps[rng.Range(0, 4)]);
        for (GameObject* o : objects) lagsAtFrameEnd += o->transformLags();
        // Now and then everything is looked at, as a drawn frame would.
        if (rng.Range(0, 7) == 0)
            for (GameObject* o : objects) {
                seen.Add(o->localPosition());
                seen.Add(o->localScale());
                seen.Add(o->position());
            }
    }
};

TEST(AnimatorLag, EveryReadSeesWhatAPoseWrittenInEveryStepWouldLeave) {
    for (std::uint64_t seed = 1; seed <= 10; ++seed) {
        SCOPED_TRACE(seed);
        World<Animator> lazy(seed);
        World<ReferenceAnimator> eager(seed);
        ASSERT_FALSE(lazy.animators.empty());
        for (int f = 0; f < 900; ++f) {
            lazy.Frame();
            eager.Frame();
        }
        ASSERT_EQ(lazy.seen.bits.size(), eager.seen.bits.size());
        EXPECT_GT(lazy.seen.bits.size(), 1000u);
        std::size_t first = 0;
        while (first < lazy.seen.bits.size() && lazy.seen.bits[first] == eager.seen.bits[first]) ++first;
        EXPECT_EQ(first, lazy.seen.bits.size()) << "first difference at read " << first;
        // The lazy world did let poses lag; the eager one never did.
        EXPECT_GT(lazy.lagsAtFrameEnd, 1000);
        EXPECT_EQ(eager.lagsAtFrameEnd, 0);
    }
}

// Its own scale is never taken for a size someone else gave the object, also for a
// state that both scales and squashes (multiplied in one order it would not read back).
TEST(AnimatorLag, AStateThatScalesAndSquashesKeepsItsObjectsOwnSize) {
    Runtime rt;
    GameObject* o = rt.scene().Create("o");
    o->SetLocalScale({1.3f, 0.7f, 1});
    auto* a = o->AddComponent<Animator>();
    a->busy = false;
    a->motions = {{"S", {.scale = 0.9f, .ease = 0.2f, .squash = 0.1f, .squashHz = 1.7f}}};
    rt.Boot();
    a->Play("S");
    for (int i = 0; i < 600; ++i) {
        rt.Step(1.f / 60);
        ASSERT_GE(o->localScale().x, 1.3f * 0.9f * 0.9f - 1e-5f) << i;
        ASSERT_LE(o->localScale().x, 1.3f * 1.1f + 1e-5f) << i;
    }
    a->SetEnabled(false);
    EXPECT_EQ(o->localScale().x, 1.3f);
    EXPECT_EQ(o->localScale().y, 0.7f);
}

TEST(AnimatorLag, ADisabledAnimatorLeavesNothingLaggingAndItsObjectInPlace) {
    Runtime rt;
    GameObject* o = rt.scene().Create("o");
    o->SetLocalPosition({1, 2, 0});
    o->sizeDelta = {50, 80};
    auto* a = o->AddComponent<Animator>();
    a->Play("Busy");
    rt.Boot();
    for (int i = 0; i < 10; ++i) rt.Step(1.f / 60);
    EXPECT_TRUE(o->transformLags());
    a->SetEnabled(false);
    EXPECT_FALSE(o->transformLags());
    EXPECT_EQ(o->localPosition().y, 2);
    for (int i = 0; i < 10; ++i) rt.Step(1.f / 60);
    EXPECT_FALSE(o->transformLags());
    EXPECT_EQ(o->localPosition().y, 2);
}

}  // namespace
