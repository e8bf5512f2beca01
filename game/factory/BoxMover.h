#pragma once
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"

class BoxBehavior;

// Moves the boxes under its object (a floor's conveyor, the lift): one step of each box a
// frame, in their order under it, from one place in the frame instead of an update of
// every box. The boxes keep their legs and numbers (BoxBehavior). On the lift, where
// most boxes of a full tower are, they ride in bulk: the mover keeps each box's place in
// its own list and steps it there with the same arithmetic as BoxBehavior::Step, and the
// box's object lags (GameObject::LetTransformLag) until someone reads or moves it.
class BoxMover : public engine::Component {
public:
    // False: every box takes its steps through BoxBehavior::Step (the reference of the
    // tests of the bulk ride).
    bool bulk = true;

    void Update() override;
    void OnDestroy() override;
    void CatchUpTransform(engine::GameObject& o, void* box) override;

    // The mover of `root`, made there if it has none.
    static BoxMover* Of(engine::GameObject* root);
    // A box that started under this object; it is moved from the next step of the mover.
    void Add(BoxBehavior* box);
    // A box that came here during this frame's steps: it took its step of this frame where
    // it was, so it is moved from the next frame.
    void Join(BoxBehavior* box);
    // A box that left (for another mover) or is destroyed.
    void Remove(BoxBehavior* box);
    // A box's component was enabled or disabled, or its object activated or deactivated.
    void SetRunning(BoxBehavior* box, bool running);
    // Boxes riding in bulk keep the speed they had when they came: after changing a
    // box's boxSpeedMove, tell its mover, which takes the new speeds before its next step.
    void ReadSpeeds() { speedsChanged_ = true; }

    std::size_t boxCount() const { return entries_.size() - holes_; }

private:
    struct Entry {
        engine::Vec3 pos;  // the box's place while its object lags
        engine::Vec3 target;
        float speed = 0, tolerance = 0, sign = 0;
        BoxBehavior* box = nullptr;  // null once gone
        engine::GameObject* obj = nullptr;
        int joinedFrame = -1;
        bool running = true;  // enabled and active: stepped
        bool riding = false;  // on the lift's leg, stepped in bulk
        bool lagging = false; // its object's place is `pos`, written when read
    };
    void Insert(BoxBehavior* box, int joinedFrame);
    // One frame of a box on the lift's leg; false when it ends on the storage.
    static bool Ride(Entry& e, float speed, engine::Vec3 parentPos, engine::Vec3 parentScale, float dt);
    void Compact();
    std::vector<Entry> entries_;
    std::size_t holes_ = 0;
    bool speedsChanged_ = false;
};
