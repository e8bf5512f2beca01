#include "game/boosters/UITimeBehaviorBoost.h"

#include <algorithm>
#include <cmath>

#include "engine/Runtime.h"
#include "game/boosters/BoosterBase.h"
#include "game/core/GameManager.h"
#include "game/persistence/SaveManager.h"
#include "game/stats/Statistics.h"

namespace Boosters {

namespace {
constexpr int kMin = std::numeric_limits<int>::min();
constexpr int kMax = std::numeric_limits<int>::max();

engine::DateTime NowLocal() { return engine::Runtime::Current().clock().NowLocal(); }
}  // namespace

int UITimeBehaviorBoost::SaturatingSubtract(std::int64_t a, std::int64_t b) {
    // Operands here are 32-bit values or whole seconds of a date range: no 64-bit overflow.
    const std::int64_t d = a - b;
    return static_cast<int>(std::clamp<std::int64_t>(d, kMin, kMax));
}

void UITimeBehaviorBoost::Awake() {
    // One scene per launch: a new launch (or a restart of the runner) starts with no credit.
    closedSeconds = 0;
    totalSecons = 0;
}

void UITimeBehaviorBoost::Start() {
    timeStart = NowLocal();
    const SaveManager* sm = SaveManager::SM.get();
    timeQuit = sm ? static_cast<double>(sm->timeDifference) / engine::DateTime::TicksPerSecond : 0;
    // An unreadable quit time counts as the year 1, far beyond 32 bits of seconds: the
    // debt is held at the range's end rather than wrapping into a full credit. A clock
    // set back (a negative time away) is no absence, and grants no credit either.
    const double away = std::max(0.0, std::trunc(timeQuit));
    const std::int64_t awayWhole = static_cast<std::int64_t>(std::clamp(away, -1e15, 1e15));
    closedSeconds = SaturatingSubtract(closedSeconds, awayWhole);
}

void UITimeBehaviorBoost::Update() {
    currentTimer = NowLocal().ticks - timeStart.ticks;
    const int left = SaturatingSubtract(closedSeconds, ElapsedSeconds());
    totalSecons = std::clamp(left, 0, maxTime);
    // Only this credit's own start and end touch the field, so the truck-speed booster
    // still works while no credit is banked; at the end the field goes back to what a
    // running truck-speed booster asks for.
    if (GameManager* gm = GameManager::GM.get()) {
        if (totalSecons != 0) {
            gm->speedBoost = kSpeedBoost;
            boosting_ = true;
        } else if (boosting_) {
            gm->speedBoost = RunningSpeedBoost();
            boosting_ = false;
        }
    }
    if (auto* bar = barTime.get()) bar->SetFillAmount(static_cast<float>(totalSecons) / static_cast<float>(maxTime));
    if (auto* label = timeText.get()) label->text = FormatCredit(totalSecons);
    // Re-checked as the credit runs down, not only after a press: under 20 hours left the
    // button takes presses again, whenever the window is open.
    CheckStatusButton();
}

void UITimeBehaviorBoost::UpSpeedBoost() {
    if (closedSeconds == kMin) {
        // A debt held at the range's end is no measurement: the press counts from now.
        closedSeconds = SaturatingSubtract(ElapsedSeconds() + addedSeconds, 0);
    } else {
        closedSeconds = SaturatingSubtract(closedSeconds, -static_cast<std::int64_t>(addedSeconds));
    }
    Statistics::Boosted(Statistics::Boost::Time);
    CheckStatusButton();
}

void UITimeBehaviorBoost::CheckStatusButton() {
    const std::int64_t left = static_cast<std::int64_t>(closedSeconds) - ElapsedSeconds();
    if (auto* button = buttonBoost.get()) button->interactable = left < static_cast<std::int64_t>(maxTime) - addedSeconds;
}

std::string UITimeBehaviorBoost::FormatCredit(int seconds) {
    return std::to_string(seconds / 3600) + "h:" + std::to_string(seconds % 3600 / 60) + "m:" + std::to_string(seconds % 60) + "s";
}

}  // namespace Boosters
