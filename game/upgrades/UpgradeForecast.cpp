/*
 * Turns the purchase chosen on an upgrade panel into three short lines of text. Each frame Update
 * compares the panel's track, level and multiplier with those of the last Refresh; a difference
 * refreshes at once, otherwise the timer decides. Refresh reads the economy, has PurchaseOf
 * translate the track key and Work calculate and word the result, then fills the labels.
 * PurchaseOf and Work keep no state and need no panel.
 */
#include "game/upgrades/UpgradeForecast.h"

#include <charconv>
#include <cmath>

#include "engine/Runtime.h"
#include "game/core/DurationText.h"
#include "game/core/NumberSystem.h"
#include "game/upgrades/UIUpdateBehavior.h"

namespace {

// The panel's texts.
std::string GainLine(double gain) { return "收入 +" + NumberSystem::Output(gain) + "/小时"; }
const char* NothingLine() { return "收入不变：箱子总会被运走"; }
std::string PaybackLine(double seconds) { return "回本 " + DurationText::About(seconds); }
const char* NoPaybackLine() { return "不会回本"; }
const char* AffordableLine() { return "现在就买得起"; }
std::string AffordLine(double seconds) { return "买得起还要 " + DurationText::About(seconds); }
const char* NoIncomeLine() { return "还没有收入"; }

}  // namespace

// A floor needs the prefix and then nothing but a non-negative number: "FLOOR12" is floor 12,
// while "FLOOR", "FLOOR3x" and "FLOOR-1" fall through to the delivery purchase like any other key.
Economy::Purchase UpgradeForecast::PurchaseOf(const std::string& track, int levels) {
    const std::string prefix = "FLOOR";
    if (track.rfind(prefix, 0) == 0) {
        int floor = -1;
        const char* from = track.data() + prefix.size();
        const auto [end, ec] = std::from_chars(from, track.data() + track.size(), floor);
        if (ec == std::errc() && end == track.data() + track.size() && floor >= 0) return Economy::Purchase::Level(floor, levels);
    }
    return Economy::Purchase::Delivery(levels);
}

UpgradeForecast::Figures UpgradeForecast::Work(const Economy::State& s, const Economy::Purchase& p) {
    Figures f;
    f.ratePerHour = Economy::CoinsPerHour(s);
    f.evaluation = Economy::Evaluate(s, p);
    const Economy::Evaluation& e = f.evaluation;
    // Without a finite price the lines stay empty, and Refresh then blanks the labels.
    f.purchase = std::isfinite(e.price);
    if (!f.purchase) return f;
    // A rounding of two rates is no gain.
    f.bringsNothing = !(e.gainPerHour > f.ratePerHour * 1e-12);
    // The threshold grows with the present rate: at 1,000,000 coins per hour a gain must exceed
    // 0.000001 to count. The negated comparison also sends a NaN gain to the no-gain lines.
    f.gain = f.bringsNothing ? NothingLine() : GainLine(e.gainPerHour);
    f.payback = f.bringsNothing ? NoPaybackLine() : PaybackLine(e.paybackSeconds);
    if (e.affordSeconds <= 0) f.afford = AffordableLine();
    else if (std::isfinite(e.affordSeconds)) f.afford = AffordLine(e.affordSeconds);
    else f.afford = NoIncomeLine();
    return f;
}

void UpgradeForecast::OnEnable() { Refresh(); }

void UpgradeForecast::Update() {
    const UIUpdateBehavior* p = panel.get();
    if (!p || !p->updateData) return;
    sinceRefresh_ += engine::Time::unscaledDeltaTime();
    const bool changed = p->nameUpdate != track_ || p->updateData->currentUpdate != level_ || p->multiplier != multiplier_;
    if (changed || sinceRefresh_ >= refreshEvery) Refresh();
}

void UpgradeForecast::Refresh() {
    sinceRefresh_ = 0;
    const UIUpdateBehavior* p = panel.get();
    if (!p || !p->updateData) return;
    // These three must match what Update compares; one left out would force a refresh every frame
    // once it had changed.
    track_ = p->nameUpdate;
    level_ = p->updateData->currentUpdate;
    multiplier_ = p->multiplier;
    shown = Work(Economy::Read(), PurchaseOf(track_, multiplier_));
    auto put = [](const engine::Ref<engine::Text>& label, const std::string& text) {
        if (engine::Text* t = label.get()) t->text = text;
    };
    put(gainText, shown.gain);
    put(paybackText, shown.payback);
    put(affordText, shown.afford);
}
