/*
 * Assembles the whole game scene in code and reports its live state as JSON. The build passes one
 * Built record through a chain of builders; they leave pointers in it, and the wiring steps near
 * the end read them, so the record is needed only while the build runs. The dump works later and
 * separately: it reaches the running objects through singletons such as GameManager::GM and
 * SaveManager::SM, and leaves out the section of a singleton that does not exist. Neither half
 * keeps state of its own between calls.
 */
#include "scene/GameScene.h"

#include "engine/Runtime.h"
#include "engine/UI.h"
#include "game/core/GameManager.h"
#include "game/core/GameStartUp.h"
#include "game/factory/CarArrivalTime.h"
#include "game/factory/MachineryAcceleration.h"
#include "game/factory/MoveToCoinsTopPanel.h"
#include "game/persistence/DebugSavePanel.h"
#include "game/persistence/SaveManager.h"
#include "game/persistence/UIGetBonusCoins.h"
#include "game/factory/WorkerMachineryBehavior.h"
#include "game/progression/Lvl.h"
#include "game/progression/UIChooseProduct.h"
#include "game/shell/SoundManager.h"
#include "game/tutorial/Tutorial.h"
#include "game/upgrades/UIUpdateBehavior.h"
#include "game/upgrades/UpdateData.h"
#include "game/persistence/SaveTransfer.h"
#include "game/stats/Statistics.h"
#include "scene/BoosterScene.h"
#include "scene/Build.h"
#include "scene/Looks.h"
#include "scene/Recovery.h"
#include "scene/Parts.h"

namespace scene {

namespace {
// The references an editor would set on the shared objects.
void Wire(Built& b) {
    // The GameStartUp has to sit on the same object as the GameManager already; this only looks it
    // up and fills in its references.
    auto* startUp = b.gameManager->gameObject()->GetComponent<GameStartUp>();
    startUp->lvl = b.lvl;
    startUp->gameManager = b.gameManager;

    GameManager& gm = *b.gameManager;
    // These are plain copies out of Built, taken once. A builder that sets one of these fields
    // after Wire has run would leave the manager with the old value.
    gm.liftForAllBoxes = b.lift;
    gm.panelOfflineEarnings = b.offlineEarnings->gameObject();
    gm.uiUpdateBehavior = b.floorPanel;
    gm.soundManager = b.soundManager;
    gm.rootFloors = b.rootFloors;
    gm.panelChooseItem = b.panelChooseItem;
    gm.rewardPanel = b.rewardPanel;
    gm.debugSavePanel = b.debugSavePanel;
    gm.canvas = b.canvas;
    gm.tutorial = b.tutorial;

    // DumpGameState reaches the truck's countdown through this reference, so without it the dump
    // has no "Car" entry.
    b.saveManager->carArrivalTime = b.carArrivalTime;
    b.lvl->panelBonusLvlUp = b.bonusLvlUp->gameObject();

    // The tutorial tells the choice's pages apart by their tabs.
    auto* choice = b.panelChooseItem->GetComponent<UIChooseProduct>();
    // The index is the meaning here: tab 0 is the products, 1 the workers, 2 the walls. Reordering
    // topSelectedUI would make the tutorial take one page for another.
    b.tutorial->selectItemImg = choice->topSelectedUI[0];
    b.tutorial->selectWorkerImg = choice->topSelectedUI[1];
    b.tutorial->selectWallsImg = choice->topSelectedUI[2];
}
}  // namespace

// The order of the calls carries two rules. A builder must come after those whose Built fields it
// reads, and what is added to the canvas later is drawn over what was added earlier.
void BuildGameScene(engine::Runtime& rt) {
    RegisterLooks(rt);
    Built b;
    BuildGameManager(rt, b);
    BuildSoundManager(rt, b);
    BuildShell(rt, b);
    BuildSdkManager(rt);
    // Created before the tower, HUD and panel builders because they hang their nodes on b.canvas;
    // BuildHud, for one, uses it as its parent.
    b.canvas = rt.scene().Create("Canvas");
    b.canvas->sizeDelta = {kCanvasWidth, kCanvasHeight};
    // The sky is only a backdrop, so it is taken out of hit testing and does not catch taps.
    AddImage(b.canvas, "sky")->raycastTarget = false;
    BuildTower(b);
    BuildHud(b);
    BuildBoosterBar(b);
    BuildPanels(b);
    BuildShellPanels(b);
    AddStatisticsEntry(b);
    BuildBoosterPanels(b);
    // Above every panel: a panel opened during a flight must not hide it.
    BuildPickups(b);
    BuildSaveFailureNotice(b);
    BuildTemplates(b);
    // Wiring starts here, once the objects exist. WireFloors walks the children of b.rootFloors,
    // and Wire needs b.lvl, which BuildHud fills in.
    WireUpgrades(b);
    WireFloors(b);
    Wire(b);
    AddMotions(b);
}

namespace {
// The marker is the button's first child, and it counts as shown when its Image is enabled. A
// missing button, marker or image gives false, so a track without a glow can still be dumped.
bool MarkerShown(const engine::Ref<engine::Button>& glow) {
    engine::GameObject* marker = glow ? glow->gameObject()->GetChild(0) : nullptr;
    engine::Image* image = marker ? marker->GetComponent<engine::Image>() : nullptr;
    return image && image->enabled();
}

// Gives one entry per button in the vector's order, so a position in the JSON is the position in
// the vector. An empty reference still takes its place, with both flags false. The lit state is
// read from the Image on the button's second child.
nlohmann::json Offers(const std::vector<engine::Ref<engine::Button>>& buttons) {
    nlohmann::json out = nlohmann::json::array();
    for (const auto& b : buttons) {
        engine::GameObject* lit = b ? b->gameObject()->GetChild(1) : nullptr;
        engine::Image* image = lit ? lit->GetComponent<engine::Image>() : nullptr;
        out.push_back({{"interactable", b && b->interactable}, {"lit", image && image->enabled()}});
    }
    return out;
}
}  // namespace

// Collects the state section by section, starting from an empty object. Readers must expect keys
// to be absent: "tracks", "updates", "clipboard" and "Boosters" are always written, while the
// singletons' sections depend on the singleton being there.
nlohmann::json DumpGameState() {
    using nlohmann::json;
    json state = json::object();
    if (GameManager* gm = GameManager::GM.get()) {
        state["GameManager"] = {
            {"coins", gm->coins},
            {"amountBoxesStore", gm->amountBoxesStore},
            {"storageBoxesProfits", gm->storageBoxesProfits},
            {"offlineEarningsOneSecond", gm->offlineEarningsOneSecond},
            {"currentAmountFloors", gm->currentAmountFloors},
            {"openFloors", gm->openFloors},
            {"speedBoost", gm->speedBoost},
            {"profitBoost", gm->profitBoost},
        };
    }
    if (Lvl* lvl = Lvl::LV.get()) {
        // The level-up counts as available when its button can be pressed, so this reports what
        // the player could do and not a separate calculation. The fill falls back to 0 without a
        // bar.
        state["Lvl"] = {{"currentLvl", lvl->currentLvl},
                        {"currentExp", lvl->currentExp},
                        {"maxLvl", lvl->maxLvl},
                        {"fill", lvl->barExp ? lvl->barExp->fillAmount() : 0.f},
                        {"lvlUpAvailable", lvl->lvlUp && lvl->lvlUp->interactable}};
    }
    // In registry order, and by key for dotted lookups (updates.FLOOR3).
    json tracks = json::array();
    json levels = json::object();
    // The registry is static, but it is read only while a GameManager exists. Otherwise both
    // containers stay empty and are still written below.
    if (GameManager::GM) {
        for (const auto& [key, track] : UpdateData::updates) {
            tracks.push_back({{"key", key},
                              {"currentUpdate", track->currentUpdate},
                              {"maxUpdate", track->maxUpdate},
                              {"marker", MarkerShown(track->glow)}});
            levels[key] = track->currentUpdate;
        }
    }
    state["tracks"] = tracks;
    if (UpdateData* ud = UpdateData::UD.get()) {
        state["UpdateData"] = {{"openFloorEachAmountLvl", ud->openFloorEachAmountLvl},
                               {"adsFloorDivider", ud->adsFloorDivider},
                               {"byFloors", Offers(ud->byFloors)},
                               {"byAdsFloors", Offers(ud->byAdsFloors)}};
    }
    state["updates"] = levels;
    if (SaveManager* sm = SaveManager::SM.get()) {
        json floors = json::array();
        // Closed and missing machines keep their slot here, unlike in "lines" below, which skips
        // them. With floors open, closed, open, "floors" has three entries and "lines" two, so
        // lines[1] belongs to floors[2]. Match lines by name, not by index.
        for (const auto& machine : sm->workersMachinery) {
            auto* wmb = machine ? machine->GetComponent<WorkerMachineryBehavior>() : nullptr;
            floors.push_back({{"open", wmb && wmb->enabled()}, {"product", wmb && wmb->spriteBox ? wmb->spriteBox->name : ""}});
        }
        state["floors"] = floors;
        state["SaveManager"] = {{"pendingFloor", sm->pendingFloor}, {"testDeletSave", sm->testDeletSave}};
        if (CarArrivalTime* countdown = sm->carArrivalTime.get())
            state["Car"] = {{"time", countdown->time}, {"counting", countdown->enabled()}};
        // The open lines: timer, both energies and the boxes on each conveyor.
        json lines = json::array();
        for (const auto& obj : sm->workersMachinery) {
            auto* line = obj ? obj->GetComponent<WorkerMachineryBehavior>() : nullptr;
            if (!line || !line->enabled()) continue;
            // A line without the bar in question reports 0 energy.
            auto energy = [](const engine::Ref<MachineryAcceleration>& bar) { return bar ? bar->currentVolumeAcceleration : 0.f; };
            lines.push_back({{"name", obj->name},
                             {"time", line->time},
                             {"machineEnergy", energy(line->machineryAcceleration)},
                             {"conveyorEnergy", energy(line->machineryHorizontalAcceleration)},
                             {"boxes", line->rootBoxesSapwn ? line->rootBoxesSapwn->childCount() : 0}});
        }
        state["lines"] = lines;
        // The boxes on the lift are counted as the children of its object. This sits in the
        // SaveManager block, so it also needs a SaveManager.
        if (GameManager* gm = GameManager::GM.get(); gm && gm->liftForAllBoxes) state["liftBoxes"] = gm->liftForAllBoxes->childCount();
    }
    if (GameManager* gm = GameManager::GM.get(); gm && gm->panelChooseItem) {
        const auto* c = gm->panelChooseItem->GetComponent<UIChooseProduct>();
        json offers = json::array();
        // An empty slot goes out as an empty name, which keeps each offer at its own index.
        for (const auto& sprite : c->selectedProductsUI) offers.push_back(sprite ? sprite->name : "");
        // The choice goes out as the enum's number, so reordering the enum's values changes what
        // readers of the dump see.
        state["UIChooseProduct"] = {{"choice", static_cast<int>(c->choice)}, {"typeNum", c->typeNum}, {"sNum", c->sNum},
                                    {"offers", offers}, {"nameUpdate", c->nameUpdate}};
    }
    if (UIUpdateBehavior* ub = UIUpdateBehavior::UB.get()) {
        state["UIUpdateBehavior"] = {{"nameUpdate", ub->nameUpdate}, {"multiplier", ub->multiplier},
                                     {"currentCostUpdate", ub->currentCostUpdate}, {"tag", ub->panelUpdate ? ub->panelUpdate->tag : ""}};
    }
    if (Statistics* s = Statistics::S.get()) state["Statistics"] = s->ToJson();
    state["clipboard"] = SaveTransfer::Clipboard();
    if (Tutorial* t = Tutorial::T.get())
        state["Tutorial"] = {{"currentStep", static_cast<int>(t->currentStep)}, {"finished", t->finished},
                             {"openScroll", t->scrollOpen()}, {"scrollEnabled", t->scrollGame && t->scrollGame->enabled()}};
    // The time away comes from the SaveManager and the offer from the GameManager's panel, so both
    // must exist.
    if (SaveManager* sm = SaveManager::SM.get(); sm && GameManager::GM && GameManager::GM->panelOfflineEarnings) {
        const auto* offer = GameManager::GM->panelOfflineEarnings->GetComponent<UIGetBonusCoins>();
        // The cast comes before the division to keep fractions of a second: one and a half times
        // TicksPerSecond gives 1.5, where whole numbers would give 1.
        state["OfflineEarnings"] = {{"timeDifference", static_cast<double>(sm->timeDifference) / engine::DateTime::TicksPerSecond},
                                    {"freeCoins", offer->freeCoins}, {"adsCoins", offer->adsCoins}};
    }
    // This one adds its own keys to the object it is handed, while DumpBoosters returns a value
    // that is stored under a single key.
    DumpShellState(state);
    state["Boosters"] = DumpBoosters();
    return state;
}

}  // namespace scene
