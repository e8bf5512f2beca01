// The booster dock: a dark bar under the HUD's top bar with the three round booster
// buttons, the reload button and the time boost's clock (its banked credit beside it);
// the tower's jump buttons sit at its right end (scene/TutorialHints.cpp). Each booster
// button carries its Timer and effect; its children are the countdown ring (the bar),
// the countdown's plate and text over the button's foot and the ready badge (a video
// mark: a watched video starts it). The info note pops up at the top of the tower's
// view, clear of the tutorial's bubbles, and a booster's start glints round its icon
// ("BoosterSparkles", one effect per booster). The time-boost panel sits under
// "TimeBoost", which stays active so the credit runs and ends while the window is closed.
#include <algorithm>
#include <string>

#include "engine/Animation.h"
#include "engine/Audio.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "game/ads/AdsManager.h"
#include "game/ads/AdsMgr.h"
#include "game/ads/AnalyticsManager.h"
#include "game/ads/Patch.h"
#include "game/boosters/BoosterBase.h"
#include "game/boosters/ReloadBoosters.h"
#include "game/boosters/Timer.h"
#include "game/boosters/UIBoosterInfoPanel.h"
#include "game/boosters/UITimeBehaviorBoost.h"
#include "game/boosters/UpgradeBoosts.h"
#include "game/factory/BoxWings.h"
#include "game/factory/DroneBox.h"
#include "game/persistence/UIGetBonusCoins.h"
#include "game/upgrades/UIUpdateBehavior.h"
#include "game/upgrades/UpdateData.h"
#include "scene/BoosterScene.h"
#include "scene/Build.h"
#include "scene/ClearOfHints.h"
#include "scene/GameScene.h"
#include "scene/Looks.h"
#include "scene/Parts.h"
#include "scene/ShowOnTrigger.h"
#include "scene/ShowWithText.h"

namespace scene {

namespace {
const engine::Color kDark{0.16f, 0.12f, 0.25f, 1};
const engine::Color kWhite{1, 1, 1, 1};
const engine::Color kGold{1, 0.86f, 0.3f, 1};
// The dock's and the notes' dark plates: the cream panel tinted almost black.
const engine::Color kPlate{0.2f, 0.16f, 0.3f, 0.92f};
// The info note: at the top of the tower's view, or lower while a tutorial bubble is there.
constexpr float kNoteY = kViewTop - 56;
constexpr float kNoteLowY = -40;
constexpr float kNoteIconX = -150;

constexpr float kButton = 52;
constexpr float kEffectSeconds = 60;
// Booster buttons sit a little above the dock's middle; their countdowns on their feet.
constexpr float kButtonY = 7;
constexpr float kTimeY = -kButton / 2 + 2;

// Shows the open floor's level against the next booster threshold in the floor panel.
class FloorBoostThreshold : public engine::Component {
public:
    engine::Ref<Boosters::UpgradeBoosts> view;
    void OnEnable() override { shown_ = -1; }
    void Update() override {
        auto* panel = gameObject()->GetComponentInParent<UIUpdateBehavior>();
        auto* boosts = view.get();
        if (!panel || !boosts) return;
        const UpdateData::Update* track = UpdateData::updates.Find(panel->nameUpdate);
        if (!track) return;
        const int level = std::clamp(track->currentUpdate, 0, boosts->maxLvl);
        if (level == shown_) return;
        shown_ = level;
        boosts->SetExpBoost(level);
    }

private:
    int shown_ = -1;
};

// Under the bar's clock button: the banked credit while some remains, so a player sees
// the boost run with its window closed.
class CreditLabel : public engine::Component {
public:
    engine::Ref<engine::Text> label;
    void Update() override {
        const int left = Boosters::UITimeBehaviorBoost::totalSecons;
        if (auto* l = label.get()) l->text = left > 0 ? Boosters::UITimeBehaviorBoost::FormatCredit(left) : "";
    }
};

// The press that asks for a video and runs `reward` when it completes.
template <class T, class F>
std::function<void()> AfterVideo(T* target, F reward) {
    engine::Ref<T> ref(target);
    return [ref, reward] {
        AdsMgr* ads = AdsMgr::ins.get();
        if (!ads || !ref) return;
        ads->RequestRewardVideoAd([ref, reward] {
            if (T* t = ref.get()) reward(*t);
        });
    };
}

engine::Image* Bar(engine::GameObject* parent, const std::string& name, engine::Vec2 pos, engine::Vec2 size) {
    engine::Image* back = ImageNode(parent, name, pos, size, "bar_back");
    back->raycastTarget = false;
    engine::Image* fill = ImageNode(back->gameObject(), "Fill", {0, 0}, size, "bar_fill");
    fill->type = engine::Image::Type::Filled;
    fill->fillMethod = engine::Image::FillMethod::Horizontal;
    fill->raycastTarget = false;
    return fill;
}

struct BoosterDef {
    const char* name;
    const char* icon;
    float x;
    const char* info;
    const char* used;
};

template <class B>
Boosters::Timer* BoosterButton(engine::GameObject* bar, engine::GameObject* sparkles, const BoosterDef& d) {
    engine::Button* button = ButtonNode(bar, d.name, {d.x, kButtonY}, {kButton, kButton}, d.icon);
    engine::GameObject* obj = button->gameObject();
    auto* timer = obj->AddComponent<Boosters::Timer>();
    auto* booster = obj->AddComponent<B>();
    booster->iconSprite = Sprite(d.icon);
    booster->infoDescription = d.info;
    booster->usedDescription = d.used;
    timer->effectDuration = kEffectSeconds;
    timer->buttonImage = obj->GetComponent<engine::Image>();

    // The effect's time left runs round the button.
    engine::Image* ring = ImageNode(obj, "Bar", {0, 0}, {kButton + 10, kButton + 10}, "ring_back");
    ring->raycastTarget = false;
    engine::Image* fill = ImageNode(ring->gameObject(), "Fill", {0, 0}, {kButton + 10, kButton + 10}, "ring_fill");
    fill->type = engine::Image::Type::Filled;
    fill->fillMethod = engine::Image::FillMethod::Radial360;
    fill->fillOrigin = 2;  // from the top
    fill->raycastTarget = false;
    ring->gameObject()->SetActive(false);
    timer->progressbar = fill;
    engine::Image* plate = ImageNode(obj, "Plate", {0, kTimeY}, {62, 24}, "panel", kPlate);
    plate->raycastTarget = false;
    engine::Text* text = TextNode(obj, "Time", {0, kTimeY}, {60, 24}, "", 20, kWhite);
    text->bold = true;
    text->outline = kDark;
    timer->timerText = text;
    text->gameObject()->AddComponent<ShowWithText>()->shown = plate->gameObject();
    engine::Image* ready = ImageNode(obj, "Ready", {kButton / 2 - 4, kButton / 2 - 4}, {26, 26}, "video");
    ready->raycastTarget = false;
    ready->gameObject()->SetActive(false);
    timer->ready = ready->gameObject();

    // Glints round the note's icon: the effect spreads over a square, as far up and
    // down as sideways, so it stays below the dock.
    engine::GameObject* spark = Node(sparkles, "Sparkle" + std::string(d.name).substr(7), {0, 0}, {160, 160});
    auto* fireworks = spark->AddComponent<engine::ParticleSystem>();
    fireworks->duration = 0.9f;
    fireworks->look = kGlintsLook;
    spark->SetActive(false);
    booster->fireworks = fireworks;

    button->AddListener(Call(timer, [](Boosters::Timer& t) { t.SetSelectedBooster(); }));
    return timer;
}

// The note a booster shows when it starts: a dark plate with a gold line, unlike the
// tutorial's cream bubbles, and moved out of their way when one is shown.
void BuildInfoPanel(engine::GameObject* canvas) {
    engine::GameObject* obj = Node(canvas, "UIBoosterInfoPanel", {0, kNoteY}, {400, 84});
    AddImage(obj, "panel", kPlate)->raycastTarget = false;
    auto* panel = obj->AddComponent<Boosters::UIBoosterInfoPanel>();
    engine::Image* icon = ImageNode(obj, "Icon", {kNoteIconX, 0}, {60, 60}, "");
    icon->raycastTarget = false;
    panel->icon = icon;
    engine::Text* description = TextNode(obj, "Description", {34, 0}, {290, 60}, "", 28, kGold);
    description->bold = true;
    description->outline = kDark;
    panel->description = description;
    obj->AddComponent<engine::Animator>()->controller = "BoosterInfo";
    obj->AddComponent<ShowOnTrigger>();
    obj->AddComponent<ClearOfHints>()->places = {kNoteY, kNoteLowY};
    obj->SetLocalScale({0, 0, 1});  // hidden until a booster starts
}

void BuildMusicIfMissing(engine::Runtime& rt) {
    // The background music's object, whose pitch the production booster raises; built
    // here, silent, only while no other part of the scene has one.
    if (rt.scene().FindByName("Music")) return;
    auto* source = rt.scene().Create("Music")->AddComponent<engine::AudioSource>();
    source->clip = Clip("Music");
    source->loop = true;
}
}  // namespace

void BuildBoosterBar(Built& b) {
    engine::GameObject* bar = Node(b.canvas, "BoosterBar", {0, kDockY}, {kCanvasWidth - 8, kDockHeight - 6});
    AddImage(bar, "panel", kPlate)->raycastTarget = false;
    auto* reload = bar->AddComponent<Boosters::ReloadBoosters>();

    // The start sparkles glint round the note's icon, under the dock, clear of the HUD.
    engine::GameObject* sparkles = Node(b.canvas, "BoosterSparkles", {kNoteIconX, kNoteY - 24}, {160, 160});

    const BoosterDef production{"BoosterProductionSpeed", "boost_speed", -226, "观看视频：生产速度翻倍，持续 60 秒", "生产速度 x2！"};
    const BoosterDef profit{"BoosterProfitValue", "boost_profit", -156, "观看视频：利润翻三倍，持续 60 秒", "利润 x3！"};
    const BoosterDef truck{"BoosterTruckSpeed", "boost_truck", -86, "观看视频：卡车速度翻倍，持续 60 秒", "卡车速度 x2！"};
    reload->AddTimer(BoosterButton<Boosters::BoosterProductionSpeed>(bar, sparkles, production));
    reload->AddTimer(BoosterButton<Boosters::BoosterProfitValue>(bar, sparkles, profit));
    reload->AddTimer(BoosterButton<Boosters::BoosterTruckSpeed>(bar, sparkles, truck));

    engine::Button* again = ButtonNode(bar, "ReloadBoosters", {-26, 0}, {46, 46}, "reload");
    again->interactable = false;
    engine::Image* againImage = again->gameObject()->GetComponent<engine::Image>();
    againImage->SetAlpha(Boosters::Timer::kDisabledAlpha);
    reload->buttonImage = againImage;
    again->AddListener(AfterVideo(reload, [](Boosters::ReloadBoosters& r) { r.OnVideoWatched(); }));

    // Opens the time-boost window, built with the panels; the credit left beside it.
    engine::GameObject* clock = ButtonNode(bar, "TimeBoostButton", {28, 0}, {50, 50}, "boost_time")->gameObject();
    engine::Text* credit = TextNode(clock, "Time", {88, 0}, {116, 26}, "", 20, kWhite);
    credit->bold = true;
    credit->outline = kDark;  // filled by the time boost's CreditLabel
    credit->alignment = engine::TextAnchor::MiddleLeft;

    BuildInfoPanel(b.canvas);
    sparkles->SetAsLastSibling();  // over the note
    // A delivery's coins fly over the tower, the dock and the HUD to the coin counter.
    Node(b.canvas, "DeliveryFly", {0, 0}, {kCanvasWidth, kCanvasHeight});
}

void BuildBoosterPanels(Built& b) {
    engine::Scene& scene = b.canvas->scene();
    // Late in the build, so a music object made by any earlier part of the scene is found.
    BuildMusicIfMissing(scene.runtime());

    // The time boost: the credit runs on "TimeBoost"; its window opens from the bar.
    engine::GameObject* holder = Node(b.canvas, "TimeBoost", {0, 0}, {kCanvasWidth, kCanvasHeight});
    auto* credit = holder->AddComponent<Boosters::UITimeBehaviorBoost>();
    // After the credit in the frame, so the label never lags it.
    if (engine::GameObject* label = b.canvas->Find("BoosterBar/TimeBoostButton/Time"))
        holder->AddComponent<CreditLabel>()->label = label->GetComponent<engine::Text>();
    engine::GameObject* body = PanelNode(holder, "Window", {440, 440});
    engine::GameObject* window = body->parent();
    window->AddComponent<Patch>()->isShowInsert = false;
    TextNode(body, "Title", {0, 170}, {360, 44}, "卡车加速", 32, kDark);
    ImageNode(body, "Icon", {0, 90}, {96, 96}, "boost_time")->raycastTarget = false;
    TextNode(body, "Info", {0, 20}, {380, 36}, "每次观看视频 +4 小时，最多 24 小时", 20, kDark);
    credit->barTime = Bar(body, "Bar", {0, -28}, {320, 28});
    credit->barTime->SetFillAmount(0);
    credit->timeText = TextNode(body, "Time", {0, -28}, {300, 26}, "0h:0m:0s", 20, kWhite);
    credit->timeText->outline = kDark;
    engine::Button* boost = ButtonNode(body, "Boost", {0, -120}, {240, 86}, "button_orange", "+4 小时", 28);
    ImageNode(boost->gameObject(), "Video", {-92, 0}, {40, 40}, "video")->raycastTarget = false;
    credit->buttonBoost = boost;
    boost->AddListener(AfterVideo(credit, [](Boosters::UITimeBehaviorBoost& c) { c.UpSpeedBoost(); }));
    engine::Ref<engine::GameObject> win(window);
    ButtonNode(body, "Close", {body->sizeDelta.x / 2 - 26, body->sizeDelta.y / 2 - 26}, {44, 44}, "close")->AddListener([win] {
        if (auto* w = win.get()) w->SetActive(false);
    });
    window->SetActive(false);
    if (engine::GameObject* open = b.canvas->Find("BoosterBar/TimeBoostButton"))
        open->GetComponent<engine::Button>()->AddListener([win] {
            if (auto* w = win.get()) w->SetActive(true);
        });

    // The bonus panels carry an in-panel advertisement while they are open.
    for (UIGetBonusCoins* panel : {b.offlineEarnings, b.bonusLvlUp})
        if (panel) panel->gameObject()->AddComponent<Patch>()->isShowInsert = false;

    // The floor upgrade panel shows the way to the next booster threshold.
    if (engine::GameObject* floorBody = b.canvas->Find("PanelUpdateFloor/Body")) {
        // "Next goal", the way there, and the level it is at.
        engine::GameObject* obj = Node(floorBody, "UpgradeBoosts", {0, 106}, {420, 28});
        auto* boosts = obj->AddComponent<Boosters::UpgradeBoosts>();
        engine::Text* caption = TextNode(obj, "Caption", {-146, 0}, {100, 28}, "下一目标", 20, kDark);
        caption->alignment = engine::TextAnchor::MiddleLeft;
        boosts->barExp = Bar(obj, "Bar", {2, 0}, {170, 18});
        boosts->barExp->SetFillAmount(0);
        boosts->textLvlUpdateBoost = TextNode(obj, "Text", {150, 0}, {104, 28}, "LVL 15", 22, kDark);
        boosts->textLvlUpdateBoost->bold = true;
        boosts->textLvlUpdateBoost->alignment = engine::TextAnchor::MiddleLeft;
        obj->AddComponent<FloorBoostThreshold>()->view = boosts;
    }

    // The truck's spinning wheels, shown while the truck-speed booster runs.
    engine::GameObject* car = scene.Find("Canvas/Game/Content/Ground/Car");
    engine::GameObject* barObj = b.canvas->Find("BoosterBar");
    if (car && barObj) {
        engine::Image* wheels = ImageNode(car, "Wheels", {0, 0}, car->sizeDelta, "truck_wheels_fast");
        wheels->raycastTarget = false;
        wheels->SetEnabled(false);
        auto* spin = wheels->gameObject()->AddComponent<engine::Animator>();
        spin->controller = "Wheels";
        spin->Play("Wheels");
        spin->SetEnabled(false);
        if (engine::GameObject* truck = barObj->Find("BoosterTruckSpeed"))
            truck->GetComponent<Boosters::BoosterTruckSpeed>()->carWheelsAnim = spin;
    }

    // Reward routing by video type, for scene controls.
    engine::GameObject* ads = scene.Create("AdsManager");
    auto* manager = ads->AddComponent<AdsManager>();
    manager->offlineEarnings = b.offlineEarnings;
    manager->levelUp = b.bonusLvlUp;
    if (barObj) {
        manager->reloadBoosters = barObj->GetComponent<Boosters::ReloadBoosters>();
        if (engine::GameObject* production = barObj->Find("BoosterProductionSpeed"))
            manager->selectedBooster = production->GetComponent<Boosters::Timer>();
    }
    scene.Create("AnalyticsManager")->AddComponent<AnalyticsManager>();
}

namespace {
const char* StateName(Boosters::Timer::State s) {
    switch (s) {
        case Boosters::Timer::State::Timer: return "Timer";
        case Boosters::Timer::State::WaitingToActivate: return "WaitingToActivate";
        case Boosters::Timer::State::Activated: return "Activated";
    }
    return "";
}
}  // namespace

nlohmann::json DumpBoosters() {
    using nlohmann::json;
    json out = json::object();
    engine::Scene& scene = engine::Runtime::Current().scene();
    if (engine::GameObject* bar = scene.Find("Canvas/BoosterBar")) {
        for (auto* t : bar->GetComponentsInChildren<Boosters::Timer>(true)) {
            engine::GameObject* sparks = scene.Find("Canvas/BoosterSparkles/Sparkle" + t->gameObject()->name.substr(7));
            auto* fireworks = sparks ? sparks->GetComponent<engine::ParticleSystem>() : nullptr;
            out[t->gameObject()->name] = {{"state", StateName(t->state)},
                                          {"currTimer", t->currTimer},
                                          {"timerDuration", t->timerDuration},
                                          {"effectDuration", t->effectDuration},
                                          {"fireworksPlays", fireworks ? fireworks->playCount() : 0}};
        }
    }
    if (engine::GameObject* wheels = scene.Find("Canvas/Game/Content/Ground/Car/Wheels")) {
        auto* image = wheels->GetComponent<engine::Image>();
        auto* spin = wheels->GetComponent<engine::Animator>();
        out["Wheels"] = {{"image", image && image->enabled()}, {"animation", spin && spin->enabled()}};
    }
    if (engine::GameObject* music = scene.FindByName("Music"))
        if (auto* source = music->GetComponent<engine::AudioSource>())
            out["Music"] = {{"pitch", source->pitch}, {"playing", source->isPlaying()}};
    out["UITimeBehaviorBoost"] = {{"closedSeconds", Boosters::UITimeBehaviorBoost::closedSeconds},
                                  {"totalSecons", Boosters::UITimeBehaviorBoost::totalSecons}};
    if (AdsManager* ads = AdsManager::In.get())
        out["AdsManager"] = {{"currentVideoType", static_cast<int>(ads->currentVideoType)}, {"lookedVideo", ads->lookedVideo}};
    // A pickup is shown (seen and tappable) only while it moves.
    auto shown = [](const engine::Ref<engine::GameObject>& flyer) {
        engine::GameObject* o = flyer.get();
        auto* image = o ? o->GetComponent<engine::Image>() : nullptr;
        auto* button = o ? o->GetComponent<engine::Button>() : nullptr;
        return o && o->activeInHierarchy() && image && image->enabled() && button && button->IsInteractable();
    };
    if (engine::GameObject* drone = scene.Find("Canvas/DroneBox"))
        if (auto* d = drone->GetComponent<DroneBox>())
            out["DroneBox"] = {{"time", d->time}, {"one_zapusk", d->one_zapusk}, {"shown", shown(d->objectDroneBox)}};
    if (engine::GameObject* wings = scene.Find("Canvas/BoxWings"))
        if (auto* w = wings->GetComponent<BoxWings>()) out["BoxWings"] = {{"time", w->time}, {"shown", shown(w->objectBoxWings)}};
    return out;
}

}  // namespace scene
