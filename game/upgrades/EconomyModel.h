#pragma once
#include <limits>
#include <memory>
#include <vector>

#include "game/upgrades/UpdateData.h"

// What the economy actually pays, worked out from the game's state rather than from the
// income label. Every box a floor makes reaches the storage after its way down and is
// taken by the next truck, whatever the truck's countdown: so in the long run the coins
// per hour are the floors' production alone (a delivery level brings nothing), and over
// a stretch of play they are the boxes that reach a truck within it.
//
// Two answers: CoinsPerHour, the long-run rate, exact in closed form over whole frames;
// and Predict, the coins of the next seconds of play from where the game stands (the
// truck's phase, what waits in the storage, the boxes on their way, the first box of a
// new floor, boosts that end), found by stepping the model's own numbers frame by frame.
// Both are pure functions of a State; Read takes one from the running game.
namespace Economy {

constexpr double kLasting = std::numeric_limits<double>::infinity();

// The box template's speed and arrival tolerance (the scene's values), and the lift's
// speed, which every box takes on entering it.
constexpr float kBoxSpeed = 1.5f;
constexpr float kBoxTolerance = 0.02f;
constexpr float kLiftSpeed = 1.5f;

// A stretch of a box's or the truck's way: its length and arrival tolerance in world
// units, and the speed in world units per second of game time.
struct Leg {
    double length = 0;
    double tolerance = 0;
    float speed = kBoxSpeed;
};

// Whole frames a leg takes at `step` seconds of game time a frame: the frames until it
// is within its tolerance of the end or past it.
int LegFrames(const Leg& leg, float step);

// Frames between two boxes of a line whose interval is `seconds`: its timer loses one
// frame's game time a frame and the overrun is dropped, so the interval rounds up to
// whole frames (double timer, float frame, as the line keeps them).
int PeriodFrames(double seconds, float step);

// One floor of the tower and its production line.
struct Line {
    int floor = 0;
    bool open = false;
    std::shared_ptr<const UpdateData::Update> track;  // "FLOOR<n>": row 0 interval, row 1 box value
    int level = 0;
    // Game seconds until the line's next box.
    double timer = 0;
    // Not started yet: its first start gives the level-0 box value the product's percent.
    bool started = true;
    int productPercent = 0;
    // A new box's way: the drop below the machine, the conveyor, the lift to the storage.
    Leg drop, conveyor, lift;

    double Interval(int atLevel) const;
    double Value(int atLevel) const;
};

// A box on its way, with what is left of it.
struct Box {
    double value = 0;
    Leg drop, conveyor, lift;
};

// The truck: a countdown (the delivery track's row 0, read when it starts again), a drive
// to the dock where it takes the whole storage, a stand, a drive on, and back.
struct Truck {
    enum class Phase { Idle, Countdown, DrivingIn, AtDock, DrivingOut };
    std::shared_ptr<const UpdateData::Update> track;  // "运货"
    int level = 0;
    Phase phase = Phase::Idle;  // Idle: no floor is open yet
    double countdown = 0;       // game seconds left; in a trip, what the next countdown starts at
    double travelled = 0;       // world units along the present drive
    double standLeft = 0.5;     // game seconds left at the dock
    Leg in{0, 0, 0}, out{0, 0, 0};
    double stand = 0.5;

    double Countdown(int atLevel) const;
};

// A factor on the game and the seconds of game time it still lasts.
struct Boost {
    float factor = 1;
    double seconds = kLasting;
};

struct State {
    // The host's frame, unscaled seconds (the headless runner's fixed step, 1/60 on screen).
    float frame = 1.f / 60;
    std::vector<Line> lines;  // every floor of the tower, bottom first
    Truck truck;
    double stored = 0;  // the storage's value, taken by the next truck
    std::vector<Box> boxes;
    Boost timeScale;    // the production booster: everything runs faster
    Boost profit;       // the profit booster: each delivery pays more
    Boost truckSpeed;   // the truck booster and the time boost: only the truck is faster
    double coins = 0;
    std::vector<double> floorPrices;  // entry i: the price of floor i + 1
    int adsFloorDivider = 3;

    int OpenFloors() const;
};

struct Purchase {
    enum class Kind { Levels, Floor };
    Kind kind = Kind::Levels;
    // Levels: the floor whose track rises, or -1 for the delivery track. Floor: the floor opened.
    int floor = -1;
    int levels = 1;
    // Floor: the chosen product's percent on its first box value, and bought after a video.
    int productPercent = 0;
    bool video = false;

    static Purchase Level(int floor, int levels = 1) { return {Kind::Levels, floor, levels, 0, false}; }
    static Purchase Delivery(int levels = 1) { return {Kind::Levels, -1, levels, 0, false}; }
    static Purchase Open(int floor, int productPercent = 0, bool video = false) {
        return {Kind::Floor, floor, 1, productPercent, video};
    }
};

// The coins a purchase costs; infinity when it cannot be made (beyond the top level, a
// floor already open or not the next one).
double Price(const State& s, const Purchase& p);
// The state right after the purchase, its price taken off the coins (below 0 if they do
// not reach it: a what-if). A level takes effect with the
// line's next box (its value) and next interval, the delivery track with the next
// countdown; a new floor's line starts at the next frame.
State After(const State& s, const Purchase& p);

// Coins per hour in the long run, once boosts have ended: each open line's box value
// over its interval in whole frames.
double CoinsPerHour(const State& s);
// One line's share of it at a level, open or not.
double CoinsPerHour(const Line& line, int atLevel, float frame);
// What a purchase adds to CoinsPerHour, without making it (0 for the delivery track).
double Gain(const State& s, const Purchase& p);

struct Forecast {
    double coins = 0;  // paid by the trucks that reach the dock within the time
    int deliveries = 0;
    double firstDelivery = -1;  // seconds until the first, or -1
};
// The deliveries of the next `seconds` (unscaled) of play with nobody touching the game.
Forecast Predict(const State& s, double seconds);

// What a purchase is worth, as an upgrade panel would tell it.
struct Evaluation {
    double price = 0;
    double coinsPerHour = 0;  // in the long run, after the purchase
    double gainPerHour = 0;   // the change it brings; 0 for the delivery track
    double paybackSeconds = kLasting;  // its price over its gain
    double affordSeconds = 0;          // until the coins reach its price at the present rate
};
Evaluation Evaluate(const State& s, const Purchase& p);

// The running game's state (the current runtime's). `frame` 0 takes the last frame's
// unscaled time, or 1/60 before the first frame.
State Read(float frame = 0);

}  // namespace Economy
