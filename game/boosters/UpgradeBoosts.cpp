/*
 * Shows an upgrade level as a share of the next threshold.
 */
#include "game/boosters/UpgradeBoosts.h"

#include <string>

#include "engine/Log.h"

namespace Boosters {

void UpgradeBoosts::SetExpBoost(int level) {
    if (level < 0 || level > maxLvl || upLvlUpdateBoosts.empty()) {
        engine::Log::Warning("SetExpBoost: level out of range: " + std::to_string(level));
        return;
    }
    // Handled apart because 45 / 15 = 3 would index past the three thresholds.
    if (level == maxLvl) {
        if (auto* label = textLvlUpdateBoost.get()) label->text = std::to_string(upLvlUpdateBoosts.back());
        if (auto* bar = barExp.get()) bar->SetFillAmount(1);
        return;
    }
    // Level 20 gives index 1, threshold 30 and a fill of 20/30. Level 15 already counts toward 30,
    // so the bar drops back to half.
    const std::size_t index = static_cast<std::size_t>(level / 15);
    if (index >= upLvlUpdateBoosts.size()) return;
    const int threshold = upLvlUpdateBoosts[index];
    if (auto* bar = barExp.get()) bar->SetFillAmount(static_cast<float>(level) / static_cast<float>(threshold));
    if (auto* label = textLvlUpdateBoost.get()) label->text = "LVL " + std::to_string(threshold);
}

}  // namespace Boosters
