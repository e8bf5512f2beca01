/*
 * Feeds hand-made SDL window events to WindowPause, which pauses or resumes a running session, and
 * checks the result in the store, the runtime and the game's global managers. A fake clock sets
 * the time away, and the tests open no window themselves.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/Clock.h"
#include "engine/Store.h"
#include "game/core/GameManager.h"
#include "game/persistence/SaveManager.h"
#include "hosts/desktop/WindowPause.h"
#include "hosts/core/Session.h"

namespace {

SDL_WindowEvent Window(Uint8 event) {
    SDL_WindowEvent e{};
    e.type = SDL_WINDOWEVENT;
    e.event = event;
    return e;
}

// A saved game in a session on the fake clock, its window's events wired as the desktop wires them.
struct Windowed {
    host::Session session{{"memory", 1, "none", false}};
    // Asks the session for its runtime on every call, so it follows a replaced one. It captures
    // this, so a Windowed must stay where it was built.
    desktop::WindowPause window{[this](bool paused) { session.runtime().Pause(paused); }};
    Windowed() {
        // The store is filled before Start, so the session finds a saved game when it starts.
        engine::Store& s = session.store();
        s.SetString("Save", "100=2=40=1,运货=0,FLOOR0=0,");
        s.SetString("Products", "3,");
        s.SetString("Workers", "0,");
        s.SetString("Walls", "0,");
        s.SetInt("Lvl", 1);
        s.SetInt("TutorialStep", 5);
        s.SetString("OfflineEarningsOneSecond", "5");
        session.Start();
        session.Step(1.f / 60);
    }
    engine::DateTime QuitTime() { return SaveManager::QuitTimeMoment(session.store().GetString("QuitTime")); }
    engine::GameObject* Offer() { return GameManager::GM->panelOfflineEarnings.get(); }
};

TEST(WindowPause, LosingTheFocusSavesTheGameAndTheMoment) {
    Windowed w;
    // Moves the clock on, so the saved moment can be told from the start of the session.
    w.session.fakeClock()->Advance(30);
    w.window.Handle(Window(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_TRUE(w.session.runtime().paused);
    EXPECT_EQ(w.QuitTime(), w.session.fakeClock()->NowUtc());
    // The boxes waiting in the storage are in the save.
    EXPECT_EQ(w.session.store().GetString("Save").rfind("100=2=40=1,", 0), 0u);
}

TEST(WindowPause, FocusAndRestoreBothBackResumeAndOfferTheTimeAway) {
    Windowed w;
    // Hidden first, so that finding it active later can only come from the resume.
    w.Offer()->SetActive(false);
    // Two separate reasons to pause; both must be undone before the game resumes.
    w.window.Handle(Window(SDL_WINDOWEVENT_MINIMIZED));
    w.window.Handle(Window(SDL_WINDOWEVENT_FOCUS_LOST));
    const engine::DateTime left = w.QuitTime();
    w.session.fakeClock()->Advance(600);
    // Still minimised: no resume yet.
    w.window.Handle(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_TRUE(w.session.runtime().paused);
    EXPECT_FALSE(w.Offer()->activeSelf());
    w.window.Handle(Window(SDL_WINDOWEVENT_RESTORED));
    EXPECT_FALSE(w.session.runtime().paused);
    EXPECT_EQ(SaveManager::SM->timeDifference, 600 * engine::DateTime::TicksPerSecond);
    EXPECT_TRUE(w.Offer()->activeSelf());
    EXPECT_EQ(w.QuitTime(), left);  // a resume writes nothing
}

TEST(WindowPause, OtherWindowEventsChangeNothing) {
    Windowed w;
    w.window.Handle(Window(SDL_WINDOWEVENT_MOVED));
    w.window.Handle(Window(SDL_WINDOWEVENT_RESIZED));
    EXPECT_FALSE(w.session.runtime().paused);
    // The missing key shows that no pause saved the game in between, which the paused flag alone
    // would not tell.
    EXPECT_FALSE(w.session.store().HasKey("QuitTime"));
}

}  // namespace
