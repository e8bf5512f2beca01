#pragma once
#include <deque>
#include <string>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/UI.h"

struct Achievement;

// The note that an achievement was just earned: shown for a few seconds of real time,
// one after the other when several come at once. It only shows; it takes no taps.
class AchievementToast : public engine::Component {
public:
    engine::Ref<engine::GameObject> body;  // shown while a note is up
    engine::Ref<engine::Text> heading;
    engine::Ref<engine::Text> title;
    float showSeconds = 3;
    static constexpr float kRise = 16;  // how far it rises into place
    // While this is open (the list of them all) no note shows: they wait.
    engine::Ref<engine::GameObject> quietWhile;

    // The heading over every achievement's title.
    static const char* Heading();

    void Show(const Achievement& a);
    // Hides the note and forgets those waiting (the player opened the list).
    void Dismiss();
    void Update() override;
    // Titles still to come after the one shown.
    const std::deque<std::string>& waiting() const { return waiting_; }
    bool showing() const { return shownFor_ >= 0; }
    // Notes shown since the start.
    int notesShown() const { return notes_; }

private:
    int notes_ = 0;
    std::deque<std::string> waiting_;
    float shownFor_ = -1;
    void Next();
};
