#pragma once
// The small test scene with what floor purchases and choices need besides: the ad bridge
// talking to the simulated SDK, the floors' covers, the floor video routing and the
// rating prompt.
#include <memory>
#include <string>
#include <vector>

#include "engine/Random.h"
#include "game/GameFixture.h"
#include "game/ads/AdsMgr.h"
#include "game/progression/FloorsManager.h"
#include "game/progression/InicCostEmptyFloor.h"
#include "game/shell/RateMe.h"
#include "sdk/SimulatedSdk.h"

namespace fixture {

struct FloorGame : MiniGame {
    std::shared_ptr<sdk::SimulatedBridge> bridge = std::make_shared<sdk::SimulatedBridge>();
    sdk::SimulatedActivity& sdk = bridge->activity();
    UIChooseProduct* panel = nullptr;
    ProductDataProfit* pdp = nullptr;

    explicit FloorGame(int floorCount = 3, const std::string& policy = "complete") : MiniGame(floorCount) {
        engine::Scene& s = rt.scene();
        rt.SetJava(bridge);
        sdk.policy = policy;
        s.Create("SDKManager")->AddComponent<AdsMgr>();
        for (int i = 0; i < floorCount; ++i) {
            auto* icef = Cover(i)->AddComponent<InicCostEmptyFloor>();
            icef->textCostFloor = Buy(i, "Simple")->gameObject()->GetChild(0)->GetComponent<engine::Text>();
            icef->textCostAdsFloor = Buy(i, "Ads")->gameObject()->GetChild(0)->GetComponent<engine::Text>();
            icef->workerMachineryBehavior = Machine(i);
        }
        s.Create("FloorsManager")->AddComponent<FloorsManager>();
        s.Create("RateMe")->AddComponent<RateMe>();
        gm->soundManager->RateMePanelAppear =
            std::make_shared<engine::AudioClip>(engine::AudioClip{"RateMePanelAppear", 44100, {}});
        panel = choice->GetComponent<UIChooseProduct>();
        pdp = gm->gameObject()->GetComponent<ProductDataProfit>();
    }

    WorkerMachineryBehavior* Machine(int i) const { return Floor(i)->GetChild(1)->GetComponent<WorkerMachineryBehavior>(); }
    InicCostEmptyFloor* CoverOf(int i) const { return Cover(i)->GetComponent<InicCostEmptyFloor>(); }

    // Frames with the SDK's reports delivered as on a device.
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) {
            sdk.Pump();
            rt.Step(1.f / 60);
        }
    }
    int Calls(const std::string& method) const {
        int n = 0;
        for (auto& c : sdk.calls) n += c.method == method;
        return n;
    }

    // The products the next opening of the choice offers, slot by slot, worked out from a
    // copy of the generator and of the pool.
    std::vector<int> NextOffers(std::vector<engine::SpritePtr> pool) const {
        engine::Random r = const_cast<engine::Runtime&>(rt).random();
        std::vector<int> offers;
        for (std::size_t i = 0; i < panel->productSelection.size(); ++i) {
            int k = r.Range(0, static_cast<int>(pool.size()));
            offers.push_back(std::stoi(pool[static_cast<std::size_t>(k)]->name));
            pool.erase(pool.begin() + k);
        }
        return offers;
    }
    // Makes the next offers worth 50 + percent / 2 on a floor whose base is 50 (floor 0 at
    // level 0), percent = 2 * value: the values keep their order.
    void ValueNextOffers(const std::vector<engine::SpritePtr>& pool, const std::vector<int>& percents) {
        std::vector<int> offers = NextOffers(pool);
        for (std::size_t i = 0; i < offers.size(); ++i)
            pdp->percentIndexProduct[static_cast<std::size_t>(offers[i])] = percents[i];
    }

    bool Locked(int slot) const {
        bool overlay = panel->unLockImg[static_cast<std::size_t>(slot)]->activeSelf();
        bool pickable = panel->product[static_cast<std::size_t>(slot)]->interactable;
        EXPECT_NE(overlay, pickable) << "slot " << slot << ": lock overlay and button disagree";
        return overlay;
    }
    std::vector<int> LockedSlots() const {
        std::vector<int> out;
        for (int i = 0; i < static_cast<int>(panel->unLockImg.size()); ++i)
            if (Locked(i)) out.push_back(i);
        return out;
    }
    std::string Picture(int slot) const { return panel->productSelection[static_cast<std::size_t>(slot)]->spriteName(); }
    void Pick(int slot) { panel->ChooseProduct(panel->productSelection[static_cast<std::size_t>(slot)].get()); }
    void Report(const std::string& handler, int placement) {
        rt.QueueMessage("SDKManager", handler, R"({"type":"","param":")" + std::to_string(placement) + R"(","msg":""})");
        Run(1.f / 60);
    }
};

}  // namespace fixture
