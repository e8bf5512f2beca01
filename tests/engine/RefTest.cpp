#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/UI.h"

using namespace engine;

namespace {

constexpr float kDt = 1.f / 60;

struct Counter : Component {
    int updates = 0;
};

// Reads a counter through a Ref every frame, the way game code does.
struct Reader : Component {
    Ref<Counter> target;
    int reads = 0;
    void Update() override {
        target->updates += 0;
        ++reads;
    }
};

struct Ticker : Component {
    int ticks = 0;
    void Update() override { ++ticks; }
};

struct Errors {
    std::vector<std::string> lines;
    int sink = Log::AddSink([this](LogLevel level, const std::string& line) {
        if (level == LogLevel::Error) lines.push_back(line);
    });
    ~Errors() { Log::RemoveSink(sink); }
};

// Its Start sets the reference its tap handler needs, as the factory lines do.
struct TapAfterStart : Component, IPointerDownHandler {
    Ref<Counter> bar;
    int taps = 0;
    void Start() override { bar = gameObject()->GetComponent<Counter>(); }
    void OnPointerDown(const PointerEvent&) override {
        ++bar->updates;
        ++taps;
    }
};

}  // namespace

TEST(Ref, ADereferenceOfAGoneTargetFailsThatUpdateOnlyAndLogsOnce) {
    Runtime rt;
    GameObject* victim = rt.scene().Create("Victim");
    auto* counter = victim->AddComponent<Counter>();
    GameObject* a = rt.scene().Create("A");
    auto* reader = a->AddComponent<Reader>();
    reader->target = counter;
    auto* ticker = rt.scene().Create("B")->AddComponent<Ticker>();
    rt.Boot();
    Errors errors;
    rt.Step(kDt);
    EXPECT_EQ(reader->reads, 1);
    EXPECT_TRUE(errors.lines.empty());

    rt.scene().Destroy(victim);
    rt.Step(kDt);  // destroyed at the end of this frame
    EXPECT_TRUE(reader->target.get() == nullptr);
    rt.Step(kDt);
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_NE(errors.lines[0].find("Update of Reader on A failed: ExpiredRef"), std::string::npos) << errors.lines[0];
    EXPECT_EQ(reader->reads, 2);  // the failed Update stopped at the dereference
    EXPECT_EQ(ticker->ticks, 3);  // the rest of the frame ran
    rt.Step(kDt);
    EXPECT_EQ(errors.lines.size(), 2u);  // the next frame runs, and fails the same way
    EXPECT_EQ(ticker->ticks, 4);
}

TEST(Ref, GetStaysNullableAndANeverSetRefThrowsTheNamedError) {
    Ref<Counter> none;
    EXPECT_EQ(none.get(), nullptr);
    EXPECT_FALSE(none);
    EXPECT_THROW((void)none->updates, ExpiredRef);
    EXPECT_THROW((void)*none, ExpiredRef);
}

TEST(FrameOrder, PendingStartsRunBeforeTheFramesInput) {
    Runtime rt;
    GameObject* canvas = rt.scene().Create("Canvas");
    canvas->sizeDelta = {540, 960};
    GameObject* line = rt.scene().Create("Line", canvas);
    line->AddComponent<Image>();
    auto* counter = line->AddComponent<Counter>();
    rt.Boot();
    rt.Step(kDt);
    // Enabled now, as a floor is when its cover hides: its Start is pending.
    auto* tap = line->AddComponent<TapAfterStart>();
    Errors errors;
    rt.QueuePointerDown(line->CanvasCentre());
    rt.Step(kDt);
    EXPECT_TRUE(errors.lines.empty()) << errors.lines[0];
    EXPECT_EQ(tap->taps, 1);
    EXPECT_EQ(counter->updates, 1);
}

TEST(FrameOrder, ScriptedInputBetweenFramesAlsoRunsPendingStartsFirst) {
    Runtime rt;
    GameObject* line = rt.scene().Create("Line");
    auto* counter = line->AddComponent<Counter>();
    auto* tap = line->AddComponent<TapAfterStart>();
    rt.Boot();  // no frame yet
    Errors errors;
    EXPECT_TRUE(rt.PointerDownOn(*line));
    EXPECT_TRUE(errors.lines.empty());
    EXPECT_EQ(tap->taps, 1);
    EXPECT_EQ(counter->updates, 1);
}
