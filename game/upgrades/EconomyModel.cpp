/*
 * Works out what the economy pays by copying the running game into a State and calculating on that
 * copy. Read fills it in a needed order: the lines first, then the boxes on their way, then the
 * truck, which asks how many floors are open, and last the boosts. After, Gain and Evaluate all
 * ask Price first and take an infinite price as a purchase that cannot be made. The long-run rate
 * needs only values and intervals, while Predict steps lines, boxes, storage and truck frame by
 * frame. A State shares its tracks with UpdateData but holds its own level numbers.
 */
#include "game/upgrades/EconomyModel.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <numeric>
#include <string>

#include "engine/Animation.h"
#include "engine/Runtime.h"
#include "engine/RuntimeLocal.h"
#include "engine/Scene.h"
#include "game/boosters/BoosterBase.h"
#include "game/boosters/Timer.h"
#include "game/boosters/UITimeBehaviorBoost.h"
#include "game/core/GameManager.h"
#include "game/core/ProductDataProfit.h"
#include "game/factory/BoxBehavior.h"
#include "game/factory/CarArrivalTime.h"
#include "game/factory/CarBehavior.h"
#include "game/factory/MachineryAcceleration.h"
#include "game/factory/WorkerMachineryBehavior.h"
#include "game/persistence/SaveManager.h"

namespace Economy {

namespace {
// At a quarter of INT_MAX, three endless legs and the extra frame still add up without overflow,
// even where long has 32 bits.
constexpr int kNever = INT_MAX / 4;
const char* const kDeliveryKey = "运货";

std::size_t At(int i) { return static_cast<std::size_t>(i); }

// The frames from a box's present place to the storage: each leg's own frames, the
// next leg taking its first step in the frame that ends the last, and the frame the
// box arrives in.
int WayFrames(const Leg& drop, const Leg& conveyor, const Leg& lift, float step) {
    // Legs of 10, 20 and 30 frames give 61. With no length left the result is still 1, so a box
    // never arrives in the frame that queues it, which Predict relies on.
    const long frames = 1L + LegFrames(drop, step) + LegFrames(conveyor, step) + LegFrames(lift, step);
    return static_cast<int>(std::min<long>(frames, kNever));
}
}  // namespace

int LegFrames(const Leg& leg, float step) {
    const float perFrame = leg.speed * step;
    const double need = leg.length - leg.tolerance;
    // A leg already within its tolerance, or passed (negative length), costs no frames.
    if (need <= 0) return 0;
    if (!(perFrame > 0)) return kNever;
    // The tiny subtraction keeps rounding noise from turning an exact quotient into one more
    // frame. Length 3, tolerance 0.02, speed 1.5 and step 1/60 give 2.98 / 0.025 = 119.2, so 120
    // frames.
    const double frames = std::ceil(need / perFrame - 1e-9);
    return frames >= kNever ? kNever : static_cast<int>(frames);
}

int PeriodFrames(double seconds, float step) {
    if (!(step > 0)) return kNever;
    // Bounds the loop below, which runs once for each frame of the interval.
    if (seconds / step >= kNever) return kNever;
    // Subtracts step by step instead of dividing, so that rounding falls as it does in Predict's
    // line timers. 1.1 seconds at a step of 0.25 leave 0.1 after four frames and end in the fifth;
    // an interval of 0 still takes one frame.
    double t = seconds;
    int n = 0;
    do {
        if (t > 0) t -= step;
        ++n;
    } while (t > 0);
    return n;
}

// Needs a track, and a level that exists in its row; neither is checked here.
double Line::Interval(int atLevel) const { return track->data[0][At(atLevel)]; }

// A value of 50 with 20 percent gives 60. The percent counts only for a line not yet started and
// only at level 0, so asking for level 1 of the same line returns the plain entry.
double Line::Value(int atLevel) const {
    const double v = track->data[1][At(atLevel)];
    // As the line's start does it: the percent on the level's value, as the line's entry 0.
    if (!started && atLevel == 0) return productPercent * v / 100 + v;
    return v;
}

double Truck::Countdown(int atLevel) const { return track->data[0][At(atLevel)]; }

// The count is also the index of the next floor that can be opened, as Price uses it: floors open
// from the bottom without gaps.
int State::OpenFloors() const {
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [](const Line& l) { return l.open; }));
}

double Price(const State& s, const Purchase& p) {
    constexpr double kNone = std::numeric_limits<double>::infinity();
    if (p.kind == Purchase::Kind::Floor) {
        if (p.floor < 0 || p.floor >= static_cast<int>(s.lines.size()) || p.floor != s.OpenFloors()) return kNone;
        // Must come before the table lookup: the prices start with floor 1, and an index of -1
        // would wrap round in At.
        if (p.floor == 0) return 0;  // the first floor comes with the game
        if (At(p.floor - 1) >= s.floorPrices.size()) return kNone;
        const double price = s.floorPrices[At(p.floor - 1)];
        return p.video ? price / s.adsFloorDivider : price;
    }
    if (p.levels < 1) return kNone;
    const UpdateData::Update* track = nullptr;
    int level = 0;
    // A negative floor means the delivery track, whatever the number; a closed floor leaves the
    // track null and so has no price.
    if (p.floor < 0) {
        track = s.truck.track.get();
        level = s.truck.level;
    } else if (p.floor < static_cast<int>(s.lines.size()) && s.lines[At(p.floor)].open) {
        track = s.lines[At(p.floor)].track.get();
        level = s.lines[At(p.floor)].level;
    }
    if (!track || level + p.levels > track->maxUpdate) return kNone;
    double price = 0;
    // Entry k is the cost of going from level k to k + 1. Three levels from level 2 add up entries
    // 2, 3 and 4.
    for (int k = level; k < level + p.levels; ++k) price += track->allCostUpdates[At(k)];
    return price;
}

State After(const State& s, const Purchase& p) {
    State next = s;
    const double price = Price(s, p);
    // A purchase that cannot be made gives back the state unchanged, so a caller who must tell the
    // two apart asks Price.
    if (!std::isfinite(price)) return next;
    next.coins -= price;
    if (p.kind == Purchase::Kind::Floor) {
        Line& line = next.lines[At(p.floor)];
        line.open = true;
        line.started = false;
        line.productPercent = p.productPercent;
        // A new line waits one full interval for its first box. Raising a level, below, leaves the
        // running timer and countdown alone.
        line.timer = line.Interval(line.level);
        // The first floor to open wakes the truck; with later floors it keeps its phase and its
        // countdown.
        if (next.truck.phase == Truck::Phase::Idle) {
            next.truck.phase = Truck::Phase::Countdown;
            next.truck.countdown = next.truck.Countdown(next.truck.level);
        }
    } else if (p.floor < 0) {
        next.truck.level += p.levels;
    } else {
        next.lines[At(p.floor)].level += p.levels;
    }
    return next;
}

double CoinsPerHour(const Line& line, int atLevel, float frame) {
    // Uses the whole frames the interval really lasts. A value of 10 every 1.1 seconds at a frame
    // of 0.25 is paid every 1.25 seconds: 28,800 an hour rather than about 32,727.
    const int frames = PeriodFrames(line.Interval(atLevel), frame);
    return line.Value(atLevel) * 3600 / (static_cast<double>(frames) * frame);
}

double CoinsPerHour(const State& s) {
    double perHour = 0;
    for (const Line& line : s.lines)
        if (line.open) perHour += CoinsPerHour(line, line.level, s.frame);
    return perHour;
}

double Gain(const State& s, const Purchase& p) {
    if (!std::isfinite(Price(s, p)) || p.floor < 0) return 0;
    const Line& line = s.lines[At(p.floor)];
    if (p.kind == Purchase::Kind::Floor) {
        // Prices the floor as After would leave it, with the product's percent still to be
        // applied, but on a copy of the one line.
        Line opened = line;
        opened.started = false;
        opened.productPercent = p.productPercent;
        return CoinsPerHour(opened, opened.level, s.frame);
    }
    // Both rates use whole frames, so a shorter interval that still rounds up to the same number
    // of frames adds nothing by itself; only the box value then counts.
    return CoinsPerHour(line, line.level + p.levels, s.frame) - CoinsPerHour(line, line.level, s.frame);
}

// Advances copies of the timers, boosts and truck through the whole span and returns only what is
// delivered in it; the coins already held are not included. A frame or a span that is not positive
// gives an empty forecast.
Forecast Predict(const State& s, double seconds) {
    Forecast out;
    const float dt = s.frame;
    if (!(dt > 0) || !(seconds > 0)) return out;
    const long frames = std::lround(seconds / dt);

    Boost timeScale = s.timeScale, profit = s.profit, truckSpeed = s.truckSpeed;
    // Each boost is checked before its frame's time is taken off, as the booster's timer
    // does: it ends in the frame after its time runs out.
    auto tick = [](Boost& b, float step) {
        // With 0.5 seconds left and steps of 0.25, three calls bring it to -0.25 and the fourth
        // sets the factor back to 1. An endless boost is left alone, also after this reset.
        if (!std::isfinite(b.seconds)) return;
        if (b.seconds < 0) {
            b.factor = 1;
            b.seconds = kLasting;
        } else {
            b.seconds -= step;
        }
    };

    // Box arrivals by frame, in a ring long enough for the slowest way.
    const float slowest = dt * std::min(1.f, timeScale.factor > 0 ? timeScale.factor : 1.f);
    int longest = 1;
    for (const Line& line : s.lines)
        if (line.open) longest = std::max(longest, WayFrames(line.drop, line.conveyor, line.lift, slowest));
    for (const Box& box : s.boxes) longest = std::max(longest, WayFrames(box.drop, box.conveyor, box.lift, slowest));
    // Arrivals after the last frame are dropped, so the ring need not reach further; this also
    // stops an endless way from asking for a huge buffer.
    longest = std::min(longest, static_cast<int>(std::min<long>(frames, kNever - 2)) + 1);
    // Longer than the furthest arrival ahead, so two pending frames cannot share a slot. With 202
    // slots, frame 250 uses slot 48, which was emptied at frame 48.
    std::vector<double> arriving(At(longest + 2), 0.0);
    auto arrive = [&](long frame, double value) {
        if (frame <= frames) arriving[static_cast<std::size_t>(frame % static_cast<long>(arriving.size()))] += value;
    };
    // Each box's arrival is fixed when it is queued, from the step of game time at that moment. At
    // a time scale of 0 the boxes on their way are not queued at all.
    const float first = dt * timeScale.factor;
    if (first > 0)
        for (const Box& box : s.boxes) arrive(WayFrames(box.drop, box.conveyor, box.lift, first), box.value);

    struct Running {
        const Line* line;
        int level;
        double timer;
    };
    std::vector<Running> lines;
    for (const Line& line : s.lines)
        if (line.open) lines.push_back({&line, line.level, line.timer});

    double stored = s.stored;
    Truck truck = s.truck;
    double clock = 0;  // game time
    // The end of the stand; a truck read at the dock stands what it has left.
    double deadline = truck.standLeft;
    for (long f = 1; f <= frames; ++f) {
        // Taken before the boosts tick, so the frame in which the time boost ends still runs at
        // the old pace. Profit and truck speed are read after their tick and change within the
        // frame.
        const float g = dt * timeScale.factor;
        clock += g;
        // The frame's updates: boosts, lines, boxes reaching the storage, the countdown.
        tick(timeScale, g);
        tick(profit, g);
        tick(truckSpeed, g);
        const float sb = truckSpeed.factor;
        if (g > 0) {
            for (Running& r : lines) {
                if (r.timer > 0) r.timer -= g;
                if (r.timer > 0) continue;
                // The overrun is dropped rather than carried over, which is the assumption
                // PeriodFrames makes for the long-run rate.
                r.timer = r.line->Interval(r.level);
                arrive(f + WayFrames(r.line->drop, r.line->conveyor, r.line->lift, g), r.line->Value(r.level));
            }
        }
        double& here = arriving[static_cast<std::size_t>(f % static_cast<long>(arriving.size()))];
        // Comes before the truck's part, so a box that arrives in the frame of the unloading is
        // still taken.
        stored += here;
        here = 0;
        // One step serves both drives, so the two legs must have the same speed, as ReadTruck
        // gives them.
        const float step = truck.in.speed * sb * g;
        if (truck.phase == Truck::Phase::Countdown) {
            truck.countdown -= static_cast<float>(g * sb);
            if (truck.countdown <= 0) {
                // It sets off at once; the rest of the trip goes on from the next frame.
                truck.countdown = truck.Countdown(truck.level);
                truck.phase = Truck::Phase::DrivingIn;
                truck.travelled = 0;
                if (truck.in.length - truck.travelled > truck.in.tolerance) truck.travelled += step;
                // Leaves out the trip's part below, which would move the truck a second time in
                // this frame.
                continue;
            }
        }
        if (g <= 0) continue;
        // The trip's routine, after the frame's updates.
        if (truck.phase == Truck::Phase::DrivingIn) {
            if (truck.in.length - truck.travelled > truck.in.tolerance) {
                truck.travelled += step;
            } else {
                // The profit factor of the delivery counts, not the one in force when the boxes
                // were made. 200 stored at a factor of 2 pay 400.
                out.coins += stored * profit.factor;
                // The frame number times the unscaled frame gives seconds of real time, whatever
                // the time scale was.
                if (out.deliveries++ == 0) out.firstDelivery = static_cast<double>(f) * dt;
                stored = 0;
                truck.phase = Truck::Phase::AtDock;
                deadline = clock + truck.stand;
            }
            continue;
        }
        // The small slack absorbs rounding in the summed clock, which could otherwise hold the
        // truck one frame longer. Once the stand is over, the drive on starts in this same frame.
        if (truck.phase == Truck::Phase::AtDock && clock + 1e-6 >= deadline) {
            truck.phase = Truck::Phase::DrivingOut;
            truck.travelled = 0;
        }
        if (truck.phase == Truck::Phase::DrivingOut) {
            if (truck.out.length - truck.travelled > truck.out.tolerance) truck.travelled += step;
            else truck.phase = Truck::Phase::Countdown;
        }
    }
    return out;
}

// A purchase that cannot be made reports today's rate, no gain and endless times. Otherwise a
// price of 1000 and a gain of 600 an hour pay back in 6000 seconds.
Evaluation Evaluate(const State& s, const Purchase& p) {
    Evaluation e;
    e.price = Price(s, p);
    const double now = CoinsPerHour(s);
    if (!std::isfinite(e.price)) {
        e.coinsPerHour = now;
        e.affordSeconds = kLasting;
        return e;
    }
    e.gainPerHour = Gain(s, p);
    e.coinsPerHour = now + e.gainPerHour;
    if (e.gainPerHour > 0) e.paybackSeconds = e.price * 3600 / e.gainPerHour;
    const double missing = e.price - s.coins;
    // Coins already sufficient give 0, and no income gives an endless wait. 500 missing at 1000 an
    // hour take 1800 seconds.
    e.affordSeconds = missing <= 0 ? 0 : now > 0 ? missing * 3600 / now : kLasting;
    return e;
}

namespace {

// Gives null for a key that is not there; the readers below test for it before they take a level.
std::shared_ptr<const UpdateData::Update> Track(const std::string& key) {
    for (const auto& entry : UpdateData::updates)
        if (entry.first == key) return entry.second;
    return nullptr;
}

// The world coordinate of a point given in `space`'s own units, as its children's are.
float WorldY(const engine::GameObject& space, float localY) { return space.position().y + space.lossyScale().y * localY; }
// Like WorldY, this adds scaled offsets only and takes no rotation into account.
float WorldX(const engine::GameObject& space, float localX) { return space.position().x + space.lossyScale().x * localX; }

// The storage lies below, so the length is positive from above it. The tolerance is in the lift's
// own units and is scaled to world units like the distance.
Leg LiftLeg(const engine::GameObject& lift, float fromWorldY, float speed) {
    const float storageY = WorldY(lift, BoxBehavior::kStoragePoint.y);
    return {fromWorldY - storageY, kBoxTolerance * lift.lossyScale().y, speed};
}

// A floor's line and the way of its boxes, from the scene's places.
Line ReadLine(int floor, engine::GameObject* machineObject, const engine::GameObject* lift) {
    // Each early return hands back what is known so far: without a machine the line stays closed,
    // and without the places its legs keep length 0.
    Line line;
    line.floor = floor;
    line.track = Track("FLOOR" + std::to_string(floor));
    if (line.track) line.level = line.track->currentUpdate;
    auto* m = machineObject ? machineObject->GetComponent<WorkerMachineryBehavior>() : nullptr;
    if (!m) return line;
    line.open = m->enabled();
    // Its start finds the machine's bar; before that the line has not run.
    line.started = static_cast<bool>(m->machineryAcceleration);
    if (line.started) {
        line.timer = m->time;
    } else if (line.track) {
        line.timer = line.Interval(line.level);
        // The product's percent, which its start will give the first box value.
        int product = -1;
        const std::string name = m->spriteBox ? m->spriteBox->name : "";
        // The sprite's name must be a number from end to end to serve as the product's index: "12"
        // does, "12a" does not, and the percent then stays 0.
        const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), product);
        const ProductDataProfit* pdp = ProductDataProfit::PDP.get();
        if (pdp && ec == std::errc() && end == name.data() + name.size() && product >= 0 &&
            At(product) < pdp->percentIndexProduct.size())
            line.productPercent = pdp->percentIndexProduct[At(product)];
    }
    const engine::GameObject* root = m->rootBoxesSapwn.get();
    const engine::GameObject* machine = m->machinery.get();
    if (!root || !machine || !lift) return line;
    const BoxBehavior shape;
    // Where SpawnBox puts a new box.
    const engine::Vec3 spawn = machine->position() - 0.05f * engine::Vec3::Right() - 0.3f * engine::Vec3::Up();
    const float dropY = WorldY(*root, static_cast<float>(shape.pointPutBoxDownY));
    // The box first falls to the conveyor's height, then moves left to the border, then goes down
    // the lift from that same height.
    line.drop = {spawn.y - dropY, kBoxTolerance * root->lossyScale().y, kBoxSpeed};
    line.conveyor = {spawn.x - WorldX(*root, -shape.leftPointBorder), kBoxTolerance * root->lossyScale().x, kBoxSpeed};
    line.lift = LiftLeg(*lift, dropY, kLiftSpeed);
    return line;
}

// What is left of a box's way from where it is now.
Box ReadBox(const BoxBehavior& b, const Line* line, const engine::GameObject* lift) {
    Box box;
    box.value = b.cost;
    const engine::GameObject* self = b.gameObject();
    const engine::GameObject* parent = self->parent();
    // A box in the lift has only that leg left, measured from its present height at its own speed.
    if (b.down2 || !line) {
        if (lift) box.lift = LiftLeg(*lift, self->position().y, b.boxSpeedMove);
        return box;
    }
    box.lift = line->lift;
    const float scaleY = parent ? parent->lossyScale().y : 1;
    const float scaleX = parent ? parent->lossyScale().x : 1;
    // The border lies at -leftPointBorder, so the sum is the distance to it: x 1.2, border 0.8 and
    // scale 0.5 leave 1.0. A drop already finished keeps length 0 and costs no frames.
    box.conveyor = {(self->localPosition().x + b.leftPointBorder) * scaleX, kBoxTolerance * scaleX, b.boxSpeedMove};
    if (b.down && !b.left) box.drop = {(self->localPosition().y - b.pointPutBoxDownY) * scaleY, kBoxTolerance * scaleY, b.boxSpeedMove};
    return box;
}

// Tells the phase from the countdown and the truck's position. The lines must have been read
// before, and if the car or one of its points is absent the truck stays Idle.
void ReadTruck(State& s) {
    Truck& t = s.truck;
    t.track = Track(kDeliveryKey);
    if (t.track) t.level = t.track->currentUpdate;
    const SaveManager* sm = SaveManager::SM.get();
    CarArrivalTime* countdown = sm ? sm->carArrivalTime.get() : nullptr;
    CarBehavior* car = countdown ? countdown->carBehavior.get() : nullptr;
    if (!car || !car->pointLeft || !car->pointRight || !car->gameObject()->parent()) return;
    const float scale = car->gameObject()->parent()->lossyScale().x;
    const float x = car->gameObject()->localPosition().x;
    const float dock = car->pointLeft->localPosition().x;
    const float end = car->pointRight->localPosition().x;
    const bool counting = countdown->enabled();
    // In a trip the truck set off from startPoint; otherwise it waits there.
    const float start = counting || s.OpenFloors() == 0 ? x : car->startPoint.x;
    t.in = {std::fabs(dock - start) * scale, car->testDistantion * scale, car->carSpeedMove};
    t.out = {std::fabs(end - dock) * scale, car->testDistantion * scale, car->carSpeedMove};
    // Its start sets the countdown; before that it holds nothing yet. In a trip it holds
    // what it was set to when it ended, and goes on from there when the truck is back.
    t.countdown = countdown->textInfoManager || !t.track ? countdown->time : t.Countdown(t.level);
    if (counting) {
        t.phase = Truck::Phase::Countdown;
        return;
    }
    if (s.OpenFloors() == 0) {
        t.phase = Truck::Phase::Idle;
        return;
    }
    // The product is positive while the truck is on the same side of the dock as its start. Start
    // 0 and dock 10: x 4 gives 60, driving in with 4 travelled; x 13 gives -30, driving out with 3
    // (at scale 1).
    const bool towardsDock = (dock - start) * (dock - x) > 0;
    if (towardsDock) {
        t.phase = Truck::Phase::DrivingIn;
        t.travelled = std::fabs(x - start) * scale;
    } else if (x == dock) {
        t.phase = Truck::Phase::AtDock;
        // The manager's animation started with the unloading: its time is the stand's.
        if (const engine::Animator* manager = car->managerAnim.get(); manager && manager->currentState() == "Manager")
            t.standLeft = std::max(0.0, t.stand - manager->stateTime());
    } else {
        t.phase = Truck::Phase::DrivingOut;
        t.travelled = std::fabs(x - dock) * scale;
    }
}

// The scene's booster timers, found once per runtime (a search of the whole scene), and
// again if one of them is gone.
struct KnownTimers {
    bool searched = false;
    std::vector<engine::Ref<Boosters::Timer>> timers;
};
const engine::RuntimeLocal<KnownTimers> kKnownTimers;

const std::vector<engine::Ref<Boosters::Timer>>& BoosterTimers() {
    KnownTimers& known = kKnownTimers.Get();
    const bool lost = std::any_of(known.timers.begin(), known.timers.end(), [](const auto& t) { return !t; });
    if (!known.searched || lost) {
        known.timers.clear();
        engine::Runtime::Current().scene().ForEach([&known](engine::GameObject& obj) {
            if (auto* t = obj.GetComponent<Boosters::Timer>()) known.timers.push_back(engine::Ref<Boosters::Timer>(t));
        });
        // Set even if none was found, so a scene without timers is not searched again at every
        // read.
        known.searched = true;
    }
    return known.timers;
}

// Factors come from the game and times from the active timers. A boost without a timer keeps its
// endless time, so Predict holds its factor throughout.
void ReadBoosts(State& s) {
    s.timeScale.factor = engine::Time::timeScale();
    const GameManager& gm = *GameManager::GM;
    s.profit.factor = gm.profitBoost;
    s.truckSpeed.factor = gm.speedBoost;
    // A running booster ends with its effect; a factor without one lasts.
    double truckSeconds = -1;
    for (const engine::Ref<Boosters::Timer>& ref : BoosterTimers()) {
        Boosters::Timer* t = ref.get();
        if (!t || t->state != Boosters::Timer::State::Activated) continue;
        Boosters::BoosterBase* b = t->booster.get();
        if (dynamic_cast<Boosters::BoosterProductionSpeed*>(b)) s.timeScale.seconds = t->currTimer;
        if (dynamic_cast<Boosters::BoosterProfitValue*>(b)) s.profit.seconds = t->currTimer;
        if (dynamic_cast<Boosters::BoosterTruckSpeed*>(b)) truckSeconds = t->currTimer;
    }
    // The time boost's credit runs in real time.
    const double credit = Boosters::UITimeBehaviorBoost::totalSecons * static_cast<double>(s.timeScale.factor);
    if (credit > 0) truckSeconds = std::max(truckSeconds, credit);
    if (truckSeconds >= 0) s.truckSpeed.seconds = truckSeconds;
}

}  // namespace

State Read(float frame) {
    State s;
    const float last = engine::Time::unscaledDeltaTime();
    s.frame = frame > 0 ? frame : last > 0 ? last : 1.f / 60;
    const GameManager& gm = *GameManager::GM;
    s.coins = gm.coins;
    s.stored = std::accumulate(gm.storageBoxesProfits.begin(), gm.storageBoxesProfits.end(), 0.0);
    if (const UpdateData* ud = UpdateData::UD.get()) {
        s.floorPrices = ud->costsFloors;
        s.adsFloorDivider = ud->adsFloorDivider;
    }
    const engine::GameObject* lift = gm.liftForAllBoxes.get();
    if (const SaveManager* sm = SaveManager::SM.get()) {
        // An empty entry still adds a closed line, so that a line's index stays its floor number.
        for (std::size_t i = 0; i < sm->workersMachinery.size(); ++i)
            s.lines.push_back(ReadLine(static_cast<int>(i), sm->workersMachinery[i].get(), lift));
        for (std::size_t i = 0; i < sm->workersMachinery.size(); ++i) {
            auto* m = sm->workersMachinery[i] ? sm->workersMachinery[i]->GetComponent<WorkerMachineryBehavior>() : nullptr;
            const engine::GameObject* root = m ? m->rootBoxesSapwn.get() : nullptr;
            if (!root) continue;
            // Boxes on a floor hang under its root and those in the lift under the lift. The
            // missing line passed for the latter makes ReadBox take the lift leg alone.
            for (int c = 0; c < root->childCount(); ++c) {
                const engine::GameObject* child = root->GetChild(c);
                const auto* b = child->activeInHierarchy() ? child->GetComponent<BoxBehavior>() : nullptr;
                if (b && !child->IsDestroyed()) s.boxes.push_back(ReadBox(*b, &s.lines[i], lift));
            }
        }
    }
    if (lift) {
        for (int c = 0; c < lift->childCount(); ++c) {
            const engine::GameObject* child = lift->GetChild(c);
            const auto* b = child->activeInHierarchy() ? child->GetComponent<BoxBehavior>() : nullptr;
            if (b && !child->IsDestroyed()) s.boxes.push_back(ReadBox(*b, nullptr, lift));
        }
    }
    ReadTruck(s);
    ReadBoosts(s);
    return s;
}

}  // namespace Economy
