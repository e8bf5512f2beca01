#include <gtest/gtest.h>

#include "engine/Runtime.h"
#include "engine/UI.h"
#include "hosts/core/PointerRouter.h"

using host::PointerRouter;
using engine::Vec2;

namespace {

// A 200x200 scroll view at the centre; its 200x600 content holds a button.
struct ScrollScene {
    engine::Runtime rt;
    engine::ScrollRect* scroll = nullptr;
    engine::GameObject* button = nullptr;
    int clicks = 0;

    ScrollScene() {
        auto& s = rt.scene();
        engine::GameObject* canvas = s.Create("Canvas");
        canvas->sizeDelta = {540, 960};
        engine::GameObject* view = s.Create("View", canvas);
        view->sizeDelta = {200, 200};
        view->AddComponent<engine::Image>();
        view->AddComponent<engine::RectMask>();
        engine::GameObject* content = s.Create("Content", view);
        content->sizeDelta = {200, 600};
        scroll = view->AddComponent<engine::ScrollRect>();
        scroll->content = content;
        button = s.Create("Button", content);
        button->sizeDelta = {100, 60};
        button->AddComponent<engine::Image>();
        button->AddComponent<engine::Button>()->AddListener([this] { ++clicks; });
        scroll->SetVerticalNormalizedPosition(0.5f);  // the button sits at the view's centre
        rt.Step(1.f / 60);
    }
    void Frame() { rt.Step(1.f / 60); }
};

}  // namespace

TEST(DesktopPointer, ReleaseOverTheSameButtonClicks) {
    ScrollScene s;
    PointerRouter r(s.rt);
    r.Down({0, 0});
    s.Frame();
    EXPECT_TRUE(s.button->GetComponent<engine::Button>()->pressed);
    r.Move({3, -4});  // a tremble is not a drag
    r.Up({3, -4});
    s.Frame();
    EXPECT_EQ(s.clicks, 1);
    // Released off the button: no click.
    r.Down({0, 0});
    s.Frame();
    r.Up({0, 90});
    s.Frame();
    EXPECT_EQ(s.clicks, 1);
}

TEST(DesktopPointer, ADragScrollsTheViewAndCancelsTheClick) {
    ScrollScene s;
    PointerRouter r(s.rt);
    float before = s.scroll->verticalNormalizedPosition();
    r.Down({0, 0});
    s.Frame();
    r.Move({0, -20});
    r.Move({0, -50});
    EXPECT_TRUE(r.dragging());
    EXPECT_FALSE(s.button->GetComponent<engine::Button>()->pressed);
    r.Up({0, -50});
    s.Frame();
    EXPECT_EQ(s.clicks, 0);
    // Dragged down by 50 units: the content followed and shows more of its top.
    EXPECT_NEAR(s.scroll->verticalNormalizedPosition() - before, 50.f / s.scroll->ScrollRange(), 1e-4);
}

TEST(DesktopPointer, AFlickWithinOneFrameStillDoesNotClick) {
    ScrollScene s;
    PointerRouter r(s.rt);
    r.Down({0, 0});
    r.Move({0, 40});
    r.Up({0, 0});  // back over the button before the runtime saw the press
    s.Frame();
    EXPECT_EQ(s.clicks, 0);
    EXPECT_FALSE(s.button->GetComponent<engine::Button>()->pressed);
}

TEST(DesktopPointer, TheWheelScrollsTheViewUnderThePointerOnly) {
    ScrollScene s;
    PointerRouter r(s.rt);
    float before = s.scroll->verticalNormalizedPosition();
    r.Wheel({200, 300}, 1);  // outside the view
    EXPECT_FLOAT_EQ(s.scroll->verticalNormalizedPosition(), before);
    r.Wheel({50, 50}, 1);
    EXPECT_NEAR(s.scroll->verticalNormalizedPosition() - before, PointerRouter::kWheelStep / s.scroll->ScrollRange(), 1e-4);
    r.Wheel({50, 50}, -1);
    EXPECT_NEAR(s.scroll->verticalNormalizedPosition(), before, 1e-4);
}
