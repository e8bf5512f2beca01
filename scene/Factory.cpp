// The production loop's part of the scene: each floor's line (machine, packer, belt,
// worker, energy bars and touch controls), the shared lift, the truck with its dock, the
// box and income-label templates, the reward panel, the coin burst and the clouds.
//
// Layout and speeds (canvas units, 100 to a world unit):
// - A floor's conveyor root is the floor itself (unscaled), so a box's targets are in
//   floor units: the machine stands at x 60 (a box appears at x 55, y -20), drops to
//   y -30, rides left past the packer at x 30 (packed there) to the conveyor's end at
//   x -230.4, 10 units inside the tower's left edge, beside the lift.
// - The lift's box root is scaled by 100, so its local units are world units: the
//   storage point (-0.44, -16) lies 16 world units below its origin, on the lift's axis,
//   in the top of the storage.
// - Template speed 1.5 world units per second (3 on a boosted conveyor, 1.5 on the
//   lift): on floor 0 the drop takes 0.1 s, the conveyor 1.9 s and the lift 1.1 s, about
//   3 s from machine to storage; each floor higher adds 1.5 s on the lift.
// - Tolerance 0.02 local units: 2 canvas units on the lift (a step there is 2.5 at
//   60 frames per second, so boxes usually pass and are put back onto the target), a
//   hair on the floor, where the conveyor ends on passing its end.
// - The truck drives along the ground's x axis at 4 world units per second from x -420
//   (off screen) to the dock at 40 (1.15 s), and after 0.5 s on to 420 (0.95 s); it
//   arrives within 1 canvas unit. The income label rises at 150 units per second.
#include "engine/Animation.h"
#include "engine/Scene.h"
#include "engine/Tween.h"
#include "engine/UI.h"
#include "game/core/GameManager.h"
#include "game/core/Income.h"
#include "game/factory/BoxBehavior.h"
#include "game/factory/BoxMoveToCar.h"
#include "game/factory/CarArrivalTime.h"
#include "game/factory/CarBehavior.h"
#include "game/factory/Effects.h"
#include "game/factory/MachineryAcceleration.h"
#include "game/factory/MoveToCoinsTopPanel.h"
#include "game/factory/UIClouds.h"
#include "game/factory/VerticalAccelerationClick.h"
#include "game/factory/WorkerMachineryBehavior.h"
#include "scene/Build.h"
#include "scene/Looks.h"
#include "scene/GameScene.h"
#include "scene/Hud.h"
#include "scene/LiftColumn.h"
#include "scene/Parts.h"
#include "scene/ShowWithText.h"

namespace scene {

namespace {
const engine::Color kDark{0.16f, 0.12f, 0.25f, 1};
const engine::Color kGold{1, 0.84f, 0.2f, 1};

// The box template's values.
constexpr float kBoxSpeed = 1.5f;
constexpr float kBoxTolerance = 0.02f;
constexpr engine::Vec2 kBoxSize{48, 48};
// The truck's.
constexpr float kCarSpeed = 4;
constexpr float kCarTolerance = 1;
constexpr float kRoadY = -70;
constexpr float kLabelRise = 150;

// An energy bar above a machine; returns its fill.
engine::Image* EnergyBar(engine::GameObject* owner, engine::Vec2 pos, float width) {
    engine::Image* back = ImageNode(owner, "Energy", pos, {width, 12}, "bar_back");
    back->raycastTarget = false;
    engine::Image* fill = ImageNode(back->gameObject(), "Fill", {0, 0}, {width, 12}, "bar_fill");
    fill->type = engine::Image::Type::Filled;
    fill->fillMethod = engine::Image::FillMethod::Horizontal;
    fill->SetFillAmount(0);
    fill->raycastTarget = false;
    return fill;
}

engine::Button* TapControl(engine::GameObject* obj) {
    auto* button = obj->AddComponent<engine::Button>();
    button->transition = engine::Button::Transition::None;
    return button;
}

engine::GameObject* BuildBox(engine::GameObject* parent) {
    engine::GameObject* obj = Node(parent, "Box", {0, 0}, kBoxSize);
    AddImage(obj, "box")->raycastTarget = false;
    auto* box = obj->AddComponent<BoxBehavior>();
    box->boxSpeedMove = kBoxSpeed;
    box->testDistantion = kBoxTolerance;
    box->spriteBasicBox = Sprite("box_packed");
    box->spriteLifterBox = Sprite("box_lift");
    return obj;
}

engine::GameObject* BuildFlyingCoin(engine::GameObject* parent) {
    engine::Image* coin = ImageNode(parent, "Coin", {0, 0}, {64, 64}, "coin");
    coin->raycastTarget = false;
    return coin->gameObject();
}

// A delivery's coins fly from its label's coin to the HUD's counter, which holds the
// balance from before the payout until they arrive and then counts up.
class DeliveryCoins : public engine::Component {
public:
    static constexpr int kCoins = 6;
    static constexpr float kStagger = 0.06f;
    static constexpr float kFlight = 0.5f;

    void Awake() override {
        engine::Scene& scene = gameObject()->scene();
        counter_ = scene.Find("Canvas/Hud/CoinsPanel/Coins");
        if (CoinCounter* c = Counter()) c->Hold();
    }
    void Start() override {
        engine::Scene& scene = gameObject()->scene();
        engine::GameObject* fly = scene.Find("Canvas/DeliveryFly");
        engine::GameObject* icon = scene.Find("Canvas/Hud/CoinsPanel/Icon");
        engine::GameObject* coin = gameObject()->Find("Coin");
        CoinCounter* counter = Counter();
        if (!fly || !icon || !coin || !counter || !counter->counting()) return;
        const engine::Vec2 origin = fly->CanvasCentre();
        const engine::Vec2 from = coin->CanvasCentre(), to = icon->CanvasCentre();
        engine::Ref<engine::GameObject> target(icon), counterObj(counter->gameObject());
        for (int i = 0; i < kCoins; ++i) {
            engine::GameObject* copy = BuildFlyingCoin(fly);
            copy->sizeDelta = {34, 34};
            copy->SetLocalScale({0, 0, 1});
            // A little spread at the start, so the coins leave as a handful.
            const float dx = static_cast<float>((i * 37) % 5 - 2) * 9, dy = static_cast<float>((i * 53) % 3 - 1) * 8;
            copy->SetLocalPosition({from.x - origin.x + dx, from.y - origin.y + dy, 0});
            engine::Ref<engine::GameObject> flying(copy);
            auto seq = engine::Tweens::Sequence();
            seq->AppendInterval(kStagger * static_cast<float>(i));
            seq->Append(engine::Tweens::Scale(copy, engine::Vec3::One(), 0.08f));
            auto move = engine::Tweens::LocalMove(copy, {to.x - origin.x, to.y - origin.y, 0}, kFlight);
            move->SetEase(engine::Ease::InQuad);
            seq->Append(move);
            // The first coin punches the icon and starts the count; the last one, after the
            // punch, leaves the icon at its own size (a punch begun inside another would
            // come to rest at the size it began at).
            const bool first = i == 0, last = i == kCoins - 1;
            seq->AppendCallback([flying, target, counterObj, first, last] {
                if (auto* o = flying.get()) o->scene().Destroy(o);
                engine::GameObject* t = target.get();
                if (t && first) engine::Tweens::PunchScale(t, {0.2f, 0.2f, 0.2f}, 0.25f, 10, 1);
                if (t && last) t->SetLocalScale(engine::Vec3::One());
                if (auto* c = counterObj.get(); c && first)
                    if (auto* counter = c->GetComponent<CoinCounter>()) counter->Arrive();
            });
        }
    }

private:
    CoinCounter* Counter() const {
        engine::GameObject* o = counter_.get();
        return o ? o->GetComponent<CoinCounter>() : nullptr;
    }
    engine::Ref<engine::GameObject> counter_;
};

// Rises from the truck at the dock; child 1 is the profit boost's badge. Left of the
// countdown, which sits under the delivery's sign, so the two never meet.
engine::GameObject* BuildIncomeLabel(engine::GameObject* parent) {
    engine::GameObject* obj = Node(parent, "BoxToCar", {10, 10}, {200, 44});
    auto* label = obj->AddComponent<BoxMoveToCar>();
    label->boxSpeedMove = kLabelRise;
    engine::Text* text = TextNode(obj, "Text", {40, 0}, {140, 40}, "", 30, kGold);
    text->outline = {0.2f, 0.1f, 0, 1};
    text->bold = true;
    text->alignment = engine::TextAnchor::MiddleLeft;
    label->textIncome = text;
    ImageNode(obj, "Badge", {-82, 4}, {34, 34}, "boost_profit")->raycastTarget = false;
    ImageNode(obj, "Coin", {-52, 0}, {34, 34}, "coin")->raycastTarget = false;
    obj->AddComponent<DeliveryCoins>();
    return obj;
}

}  // namespace

void BuildTemplates(Built& b) {
    b.gameManager->prefabBox = engine::Prefab{"Box", BuildBox};
    b.gameManager->prefabBoxToCar = engine::Prefab{"BoxToCar", BuildIncomeLabel};
}

LineParts BuildLine(engine::GameObject* floor) {
    LineParts p;
    p.line = Node(floor, "Line", {0, 0}, {kTowerWidth, kFloorHeight});
    engine::Image* belt = ImageNode(p.line, "Belt", {-61, -55}, {342, 20}, "conveyor");
    p.belt = belt->gameObject()->AddComponent<engine::Animator>();
    p.belt->controller = "MachineryHorizontalLine";
    p.belt->Play("MachineryHorizontalLine");  // the belt's default state runs from the start

    // Packer and machine side by side, so a tap reaches one of them only; the packer over
    // the packing point (x 30), the sign right of the machine.
    engine::Image* packer = ImageNode(p.line, "Packer", {-10, 7}, {84, 98}, "packer");
    p.packer = packer->gameObject()->AddComponent<engine::Animator>();
    p.packer->controller = "MachineryBoxPacker";
    p.conveyorBar = packer->gameObject()->AddComponent<MachineryAcceleration>();
    p.conveyorBar->barVolumeAcceleration = EnergyBar(packer->gameObject(), {0, 58}, 70);

    p.worker = ImageNode(p.line, "Worker", {-95, -8}, {56, 84}, "worker0");
    p.worker->raycastTarget = false;

    engine::Image* machine = ImageNode(p.line, "Machine", {85, 11}, {98, 103}, "machine");
    p.machine = machine->gameObject();
    p.machine->AddComponent<engine::Animator>()->controller = "Machinery";
    p.machineBar = p.machine->AddComponent<MachineryAcceleration>();
    p.machineBar->barVolumeAcceleration = EnergyBar(p.machine, {0, 68}, 80);

    // Last, so the boxes are drawn over the line.
    p.boxes = Node(p.line, "Boxes", {0, 0}, {kTowerWidth, kFloorHeight});
    return p;
}

void WireLine(WorkerMachineryBehavior& m, const LineParts& p) {
    m.rootBoxesSapwn = p.boxes;
    m.machinery = p.machine;
    m.machineryBoxPacker = p.packer;
    m.machineryHorizontalLine = p.belt;
    m.workerObject = p.worker->gameObject();
    m.worker = p.worker;

    // The machine charges its bar; the packer and the belt first hurry the boxes of an
    // idle conveyor, then charge the conveyor's bar.
    TapControl(p.machine)->AddListener(Call(p.machineBar, [](MachineryAcceleration& bar) { bar.OnActiveAcceleration(); }));
    engine::Ref<MachineryAcceleration> conveyorBar(p.conveyorBar);
    auto conveyorTap = Call(&m, [conveyorBar](WorkerMachineryBehavior& line) {
        line.UpHorizontalSpeedBoxes();
        if (auto* bar = conveyorBar.get()) bar->OnActiveAcceleration();
    });
    TapControl(p.packer->gameObject())->AddListener(conveyorTap);
    TapControl(p.belt->gameObject())->AddListener(conveyorTap);
}

void BuildLift(engine::GameObject* content, float towerBottom, Built& b) {
    // Down the left of the tower into the storage: the picture with its touch control,
    // and the box root beside it, so the picture can follow the tower's height.
    engine::GameObject* lift = Node(content, "Lift", {-250, towerBottom}, {40, 60});
    lift->SetSiblingIndex(b.rootFloors->parent()->GetSiblingIndex());  // drawn before the tower
    engine::GameObject* column = Node(lift, "Column", {0, 0}, {40, 60});
    AddImage(column, "lift");
    auto* control = column->AddComponent<VerticalAccelerationClick>();
    TapControl(column)->AddListener(Call(control, [](VerticalAccelerationClick& c) { c.UpSpeedBoxes(); }));
    auto* follow = column->AddComponent<LiftColumn>();
    follow->floors = b.rootFloors;
    follow->bottom = -60;  // into the top of the storage

    // Local units are world units here; the storage point sits in the top of the storage,
    // on the lift's axis.
    engine::GameObject* boxes = Node(lift, "Boxes", {0, 0}, {0.4f, 0.6f});
    boxes->SetLocalScale({100, 100, 1});
    engine::GameObject* storage = content->Find("Ground/Storage");
    const engine::Vec3 drop{lift->position().x, storage->position().y + 0.3f, 0};
    boxes->SetPosition(drop - BoxBehavior::kStoragePoint);
    b.lift = boxes;
}

void BuildDelivery(engine::GameObject* ground, Built& b) {
    ImageNode(ground, "Manager", {-45, -40}, {50, 75}, "manager")->gameObject()->AddComponent<engine::Animator>()->controller = "Manager";
    engine::GameObject* dock = Node(ground, "PointLeft", {40, kRoadY}, {10, 10});
    engine::GameObject* end = Node(ground, "PointRight", {420, kRoadY}, {10, 10});
    // Waits off screen, left of the dock, facing the way it drives.
    engine::GameObject* car = Node(ground, "Car", {-420, kRoadY}, {180, 100});
    AddImage(car, "truck")->raycastTarget = false;
    car->AddComponent<engine::Animator>()->controller = "Car";
    auto* truck = car->AddComponent<CarBehavior>();
    truck->carSpeedMove = kCarSpeed;
    truck->testDistantion = kCarTolerance;
    truck->pointLeft = dock;
    truck->pointRight = end;
    truck->managerAnim = ground->Find("Manager")->GetComponent<engine::Animator>();

    // Under the delivery's sign, right of where the income label rises; the seconds end
    // against their unit.
    engine::Text* countdown = TextNode(ground, "CarTime", {178, -2}, {76, 36}, "", 28);
    countdown->bold = true;
    countdown->outline = kDark;
    countdown->alignment = engine::TextAnchor::MiddleRight;
    engine::Image* watch = ImageNode(countdown->gameObject(), "Icon", {-46, 0}, {30, 30}, "clock");
    watch->raycastTarget = false;
    engine::Text* unit = TextNode(watch->gameObject(), "Unit", {100, 0}, {32, 36}, "秒", 24);
    unit->bold = true;
    unit->outline = kDark;
    unit->alignment = engine::TextAnchor::MiddleLeft;
    countdown->gameObject()->AddComponent<ShowWithText>()->shown = watch->gameObject();
    b.carArrivalTime = countdown->gameObject()->AddComponent<CarArrivalTime>();
    b.carArrivalTime->SetEnabled(false);  // enabled once the first floor is open
    b.carArrivalTime->carBehavior = truck;
    truck->carArrivalTime = b.carArrivalTime;
}

void BuildClouds(engine::GameObject* view) {
    struct Cloud {
        const char* sprite;
        float x, y, speed;
    };
    // Staggered along the 15 world units from the right edge to the restart point.
    // Inside the view's top, which ends 395 units above its centre.
    const Cloud clouds[] = {{"cloud0", 120, 290, 0.12f}, {"cloud1", -380, 190, 0.09f}, {"cloud2", -880, 330, 0.15f}};
    for (int i = 0; i < 3; ++i) {
        const Cloud& c = clouds[i];
        std::string n = std::to_string(i);
        engine::GameObject* start = Node(view, "CloudStart" + n, {400, c.y}, {10, 10});
        engine::Image* cloud = ImageNode(view, "Cloud" + n, {c.x, c.y}, {200, 100}, c.sprite, {1, 1, 1, 0.9f});
        cloud->raycastTarget = false;
        auto* drift = cloud->gameObject()->AddComponent<UIClouds>();
        drift->startPosition = start;
        drift->speed = c.speed;
    }
}

void BuildRewardPanel(Built& b) {
    engine::GameObject* root = Node(b.canvas, "RewardPanel", {0, 0}, {kCanvasWidth, kCanvasHeight});
    engine::Image* background = ImageNode(root, "Background", {0, 0}, {kCanvasWidth, kCanvasHeight}, "",
                                          {0, 0, 0, MoveToCoinsTopPanel::kBackgroundAlpha});
    engine::GameObject* bg = background->gameObject();
    ImageNode(bg, "Body", {0, 20}, {420, 380}, "panel");
    TextNode(bg, "Title", {0, 160}, {360, 44}, "奖励", 34, kDark);
    ImageNode(bg, "Coin", {0, 60}, {96, 96}, "coin")->raycastTarget = false;
    engine::Text* amount = TextNode(bg, "Amount", {0, -30}, {360, 50}, "0", 40, kDark);
    engine::Button* close = ButtonNode(bg, "Close", {0, -110}, {220, 80}, "button_green", "领取", 30);
    root->SetActive(false);

    // The flight runs over everything, from the panel's coin to the coin counter.
    engine::GameObject* fly = Node(b.canvas, "RewardFly", {0, 0}, {kCanvasWidth, kCanvasHeight});
    engine::GameObject* start = Node(fly, "Start", {0, 80}, {10, 10});
    engine::GameObject* counterIcon = b.canvas->Find("Hud/CoinsPanel/Icon");
    engine::GameObject* end = Node(fly, "End", counterIcon->CanvasCentre(), {10, 10});

    // The component sits on the coin that the flights copy.
    const engine::Prefab coin{"Coin", BuildFlyingCoin};
    engine::GameObject* holder = b.canvas->scene().Instantiate(coin, fly);
    holder->SetActive(false);
    auto* panel = holder->AddComponent<MoveToCoinsTopPanel>();
    panel->coinTemplate = coin;
    panel->pointFly = end;
    panel->startFlyPoint = start;
    panel->imageCoinIncrease = counterIcon;
    panel->panelReward = background;
    panel->buttonClosePanelReward = close;
    panel->bottomText = amount;
    panel->parentForFly = fly;
    close->AddListener(Call(panel, [](MoveToCoinsTopPanel& p) { p.CallAnimationClose(); }));
    b.rewardPanel = panel;
}

void BuildEffects(Built& b) {
    engine::GameObject* obj = Node(b.canvas, "Effects", {0, 0}, {10, 10});
    auto* effects = obj->AddComponent<Effects>();
    engine::GameObject* burst = Node(obj, "CoinEffect", {0, 100}, {300, 300});
    auto* particles = burst->AddComponent<engine::ParticleSystem>();
    particles->duration = 2;
    particles->look = kCoinsLook;
    burst->SetActive(false);
    effects->coinEffect = particles;
}

}  // namespace scene
