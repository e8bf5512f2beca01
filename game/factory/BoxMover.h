#pragma once
#include <vector>

#include "engine/GameObject.h"

class BoxBehavior;

// Moves the boxes under its object (a floor's conveyor, the lift): one step of each box a
// frame, in their order under it, from one place in the frame instead of one step per box.
// The boxes keep their own legs and numbers (BoxBehavior); this only holds them in a flat
// list and runs them, so a box made, stored or handed to the lift changes no update list.
class BoxMover : public engine::Component {
public:
    void Update() override;
    void OnDestroy() override;

    // The mover of `root`, made there if it has none.
    static BoxMover* Of(engine::GameObject* root);
    // A box that started under this object; it is moved from the next step of the mover.
    void Add(BoxBehavior* box);
    // A box that came here during this frame's steps: it took its step of this frame where
    // it was, so it is moved from the next frame.
    void Join(BoxBehavior* box);
    // A box that left (for another mover) or is destroyed.
    void Remove(BoxBehavior* box);

    std::size_t boxCount() const { return boxes_.size() - holes_; }

private:
    struct Entry {
        BoxBehavior* box;  // null once removed
        int joinedFrame;
    };
    void Insert(BoxBehavior* box, int joinedFrame);
    std::vector<Entry> boxes_;
    std::size_t holes_ = 0;
};
