/*
 * Exercises the points where the host and the engine meet: named messages, key presses and links,
 * along with the mapping of a scroll position onto its content. Messages and keys are queued on
 * the runtime and take effect in the next Step, so those tests boot, queue, step and only then
 * look at the result.
 */
#include <gtest/gtest.h>

#include "engine/Bridge.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/UI.h"

using namespace engine;

namespace {
class Receiver : public Component, public MessageTarget {
public:
    std::vector<std::string> got;
    Receiver() {
        RegisterHandler("onAdShow", [this](const std::string& t) { got.push_back("show:" + t); });
    }
    // Deliberately absent from the handler table, so a message naming it must not reach it; the
    // frame count would reveal an extra call.
    void Update() override { ++frames; }
    int frames = 0;
};
}  // namespace

TEST(MessageChannel, DeliversBetweenFramesOnlyToTabledHandlers) {
    Runtime rt;
    GameObject* o = rt.scene().Create("SDKManager", rt.scene().Create("Canvas"));
    auto* r = o->AddComponent<Receiver>();
    std::vector<std::string> warnings;
    // The sink takes lines of every level and is in place before Boot, so the final count of two
    // also requires that booting logs nothing. One line is for the method without a handler, the
    // other for the object that does not exist. It holds a reference to the local vector and so
    // must be removed before the test ends.
    int sink = Log::AddSink([&](LogLevel, const std::string& line) { warnings.push_back(line); });
    rt.Boot();
    rt.QueueMessage("SDKManager", "onAdShow", "{\"param\":\"101\"}");
    rt.QueueMessage("SDKManager", "Update", "x");   // a real method, but not in the table
    rt.QueueMessage("Nobody", "onAdShow", "y");
    EXPECT_TRUE(r->got.empty());  // nothing before the next frame
    rt.Step(1.f / 60);
    Log::RemoveSink(sink);
    EXPECT_EQ(r->got, (std::vector<std::string>{"show:{\"param\":\"101\"}"}));
    EXPECT_EQ(r->frames, 1);  // the stray "Update" did not run an extra step
    EXPECT_EQ(warnings.size(), 2u);
}

TEST(ScrollRect, NormalisedPositionMapsOntoTheContent) {
    Runtime rt;
    GameObject* view = rt.scene().Create("View");
    view->sizeDelta = {480, 600};
    auto* scroll = view->AddComponent<ScrollRect>();
    GameObject* content = rt.scene().Create("Content", view);
    content->sizeDelta = {480, 1600};
    scroll->content = content;
    scroll->SetVerticalNormalizedPosition(1);  // top of the content at the top of the view
    // Both rectangles are centred on their positions, so the content's top edge lies at y + 800
    // and the view's at 300, which puts y at -500. At the bottom y is 500.
    EXPECT_FLOAT_EQ(content->localPosition().y + 800, 300);
    scroll->SetVerticalNormalizedPosition(0);  // bottom at the bottom
    EXPECT_FLOAT_EQ(content->localPosition().y - 800, -300);
    scroll->ScrollBy(250);  // looking 250 units higher
    // The content can travel 1600 - 600 = 1000 units, so 250 of them are 0.25. A far larger scroll
    // stops at 1.
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.25f);
    scroll->ScrollBy(1e6f);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
}

TEST(Application, BackKeyLastsOneFrameAndLinksAreHandedOver) {
    Runtime rt;
    rt.Boot();
    std::string opened;
    rt.onOpenUrl = [&](const std::string& u) { opened = u; };
    rt.QueueKeyDown(KeyCode::Escape);
    rt.Step(1.f / 60);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    rt.Step(1.f / 60);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    // The static call is not given a runtime, yet it must reach the callback installed on this
    // one.
    Application::OpenURL("mailto:x@y");
    EXPECT_EQ(opened, "mailto:x@y");
    Application::SetTargetFrameRate(60);
    EXPECT_EQ(rt.targetFrameRate, 60);
}
