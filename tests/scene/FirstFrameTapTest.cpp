#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Store.h"
#include "game/factory/MachineryAcceleration.h"
#include "scene/GameScene.h"

namespace {

constexpr float kDt = 1.f / 60;
const char* kLine = "Canvas/Game/Content/Tower/Floors/Floor0/Line";

// A saved game with floor 0 open, made by playing the first choice.
std::shared_ptr<engine::MemoryStore> SavedFloor0() {
    auto store = std::make_shared<engine::MemoryStore>();
    engine::Runtime rt;
    rt.SetStore(store);
    scene::BuildGameScene(rt);
    rt.Boot();
    rt.Step(kDt);
    for (const char* b : {"Next", "Next", "Done"}) rt.Press(*rt.scene().Find(std::string("Canvas/PanelChooseItem/Body/") + b));
    rt.Step(kDt);
    return store;
}

}  // namespace

// A tap on the belt or the packer in the first frame after a load reaches a line whose
// Start has run, so it charges the conveyor's bar instead of failing.
TEST(FirstFrameTap, TheBeltAndThePackerAnswerInTheFirstFrameAfterALoad) {
    auto store = SavedFloor0();
    ASSERT_TRUE(store->HasKey("Save"));
    for (const char* part : {"Belt", "Packer"}) {
        SCOPED_TRACE(part);
        engine::Runtime rt;
        rt.SetStore(store);
        scene::BuildGameScene(rt);
        rt.Boot();
        engine::GameObject* target = rt.scene().Find(std::string(kLine) + "/" + part);
        ASSERT_NE(target, nullptr);
        std::vector<std::string> errors;
        int sink = engine::Log::AddSink([&](engine::LogLevel level, const std::string& line) {
            if (level == engine::LogLevel::Error) errors.push_back(line);
        });
        ASSERT_EQ(rt.HitTest(target->CanvasCentre()), target);
        // Two taps: the bar's own first frame drains one tap's worth.
        for (int i = 0; i < 2; ++i) {
            rt.QueuePointerDown(target->CanvasCentre());
            rt.QueuePointerUp(target->CanvasCentre());
        }
        rt.Step(kDt);
        engine::Log::RemoveSink(sink);
        EXPECT_TRUE(errors.empty()) << errors.front();
        // The conveyor's bar sits on the packer.
        auto* bar = rt.scene().Find(std::string(kLine) + "/Packer")->GetComponent<MachineryAcceleration>();
        ASSERT_NE(bar, nullptr);
        EXPECT_FLOAT_EQ(bar->currentVolumeAcceleration, 0.1f);
    }
}
