/*
 * Works out and words what the offline-earnings panel says about an absence. Refresh gathers the
 * live game state and hands it to Work, which computes the figures and then the three lines, and
 * Refresh copies those into the labels. Update compares the absence and the offer with the pair
 * kept at the last refresh, so the work is redone only when one of them changes.
 */
#include "game/persistence/OfflineReport.h"

#include <cmath>

#include "engine/Clock.h"
#include "game/core/DurationText.h"
#include "game/core/GameManager.h"
#include "game/core/NumberSystem.h"
#include "game/persistence/SaveManager.h"
#include "game/persistence/UIGetBonusCoins.h"
#include "game/progression/Lvl.h"
#include "game/upgrades/UpdateData.h"

namespace {

// The panel's texts.
std::string AwayLine(double seconds, bool capped, bool again) {
    return (again ? "又离开了 " : "离开了 ") + DurationText::Format(seconds) + (capped ? " · 最多计 24 小时" : "");
}
std::string RateLine(double perSecond, double earlier) {
    const std::string rate = "按每秒 " + NumberSystem::Output(perSecond) + " 金币计算";
    return earlier > 0 ? rate + " · 另加上次的 " + NumberSystem::Output(earlier) : rate;
}
// `floor` counts from 0 and is shown from 1: floor 2 with 3 upgrades reads "第3层和 3 项升级" after the
// prefix. With neither, the text is empty, which blanks the label.
std::string AffordableLine(int floor, int upgrades) {
    std::string what;
    if (floor >= 0) what = "第" + std::to_string(floor + 1) + "层";
    if (upgrades > 0) what += (what.empty() ? "" : "和 ") + std::to_string(upgrades) + " 项升级";
    return what.empty() ? "" : "领取后买得起：" + what;
}

}  // namespace

OfflineReport::Figures OfflineReport::Work(std::int64_t ticks, double incomePerSecond, const Economy::State& s, int level,
                                           int levelEach, double offered) {
    Figures f;
    // A clock set back gives negative ticks, shown as no time away.
    f.awaySeconds = std::max(0.0, static_cast<double>(ticks) / engine::DateTime::TicksPerSecond);
    f.countedSeconds = SaveManager::OfflineSeconds(ticks);
    f.capped = f.awaySeconds > f.countedSeconds;
    const double fresh = SaveManager::OfflineOffer(ticks, incomePerSecond);
    // With 500 offered and 300 fresh, 200 is earlier.
    f.amount = offered >= 0 ? offered : fresh;
    // What the panel holds beyond this absence's offer (a rounding is no earlier offer).
    if (f.amount - fresh > f.amount * 1e-12) f.earlier = f.amount - fresh;
    // The offer pays a tenth of the income per second, so an income of 50 shows as 5.
    f.ratePerSecond = incomePerSecond / 10;

    const double before = s.coins, after = s.coins + f.amount;
    // With 100 coins and an offer of 50, prices above 100 up to 150 count.
    auto newly = [&](double price) { return std::isfinite(price) && price > before && price <= after; };
    const int next = s.OpenFloors();
    // The size check comes first, so a floor past the last is never priced.
    if (next < static_cast<int>(s.lines.size()) && level >= levelEach * next && newly(Economy::Price(s, Economy::Purchase::Open(next))))
        f.floor = next;
    // Each price is tested alone against the whole balance.
    for (const Economy::Line& line : s.lines)
        if (line.open && newly(Economy::Price(s, Economy::Purchase::Level(line.floor)))) ++f.upgrades;

    f.away = AwayLine(f.awaySeconds, f.capped, f.earlier > 0);
    f.rate = RateLine(f.ratePerSecond, f.earlier);
    f.affordable = AffordableLine(f.floor, f.upgrades);
    return f;
}

void OfflineReport::OnEnable() { Refresh(); }

void OfflineReport::Update() {
    const SaveManager* sm = SaveManager::SM.get();
    const UIGetBonusCoins* offer = gameObject()->GetComponent<UIGetBonusCoins>();
    if ((sm && sm->timeDifference != ticks_) || (offer && offer->freeCoins != offered_)) Refresh();
}

void OfflineReport::Refresh() {
    const SaveManager* sm = SaveManager::SM.get();
    const GameManager* gm = GameManager::GM.get();
    const Lvl* lvl = Lvl::LV.get();
    const UpdateData* ud = UpdateData::UD.get();
    // Returning before ticks_ is stored lets Update try again on a later frame.
    if (!sm || !gm || !lvl || !ud) return;
    ticks_ = sm->timeDifference;
    const UIGetBonusCoins* offer = gameObject()->GetComponent<UIGetBonusCoins>();
    // Without an offer component, -1 makes Work use the fresh offer.
    offered_ = offer ? offer->freeCoins : -1;
    shown = Work(sm->timeDifference, gm->offlineEarningsOneSecond, Economy::Read(), lvl->currentLvl, ud->openFloorEachAmountLvl,
                 offered_);
    auto put = [](const engine::Ref<engine::Text>& label, const std::string& text) {
        if (engine::Text* t = label.get()) t->text = text;
    };
    put(awayText, shown.away);
    put(rateText, shown.rate);
    put(affordableText, shown.affordable);
}
