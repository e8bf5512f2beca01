/*
 * Opens and closes one panel and compares the exact ad calls that reach the simulated bridge.
 * Panel builds the scene with the panel already hidden, boots it, runs one frame and then empties
 * the call log, so the test sees just what its own SetActive calls cause. The log is read right
 * after SetActive with no frame in between, so Patch has to make its calls during the activation
 * change itself.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Runtime.h"
#include "game/ads/AdsMgr.h"
#include "game/ads/Patch.h"
#include "sdk/SimulatedSdk.h"

namespace {

// A panel with a patch over the ad bridge, hidden until the test opens it.
struct Panel {
    engine::Runtime rt;
    std::shared_ptr<sdk::SimulatedBridge> bridge = std::make_shared<sdk::SimulatedBridge>();
    engine::GameObject* panel = nullptr;

    explicit Panel(bool isShowInsert) {
        AdsMgr::ins = nullptr;
        rt.SetJava(bridge);
        rt.scene().Create("Ads")->AddComponent<AdsMgr>();
        panel = rt.scene().Create("Panel");
        panel->AddComponent<Patch>()->isShowInsert = isShowInsert;
        panel->SetActive(false);
        rt.Boot();
        Frame();
        bridge->activity().calls.clear();
    }
    void Frame() {
        bridge->activity().Pump();
        rt.Step(1.f / 60);
    }
    // The ad calls since start-up, as "method(first int argument)".
    std::vector<std::string> Calls() const {
        std::vector<std::string> out;
        for (const auto& c : bridge->activity().calls) {
            // std::get<int> throws if a first argument is not an int; a call without arguments
            // becomes "name()".
            std::string arg = c.args.empty() ? "" : std::to_string(std::get<int>(c.args[0]));
            out.push_back(c.method + "(" + arg + ")");
        }
        return out;
    }
};

}  // namespace

TEST(Patch, OpeningShowsTheInPanelAdAndClosingClosesIt) {
    struct Case {
        bool isShowInsert;
        std::vector<std::string> onOpen;
    };
    // The lists are compared in order, so the interstitial has to come before the patch ad.
    const Case cases[] = {
        {false, {"showWaterFallPatchAd(10001)"}},
        {true, {"showWaterFallInterstitialAd(16)", "showWaterFallPatchAd(10001)"}},
    };
    for (const Case& c : cases) {
        Panel p(c.isShowInsert);
        EXPECT_TRUE(p.Calls().empty()) << "a hidden panel asks for nothing";
        p.panel->SetActive(true);
        EXPECT_EQ(p.Calls(), c.onOpen) << c.isShowInsert;
        p.bridge->activity().calls.clear();
        p.panel->SetActive(false);
        EXPECT_EQ(p.Calls(), std::vector<std::string>{"closeWaterFallPatchAd(10001)"}) << c.isShowInsert;
    }
}
