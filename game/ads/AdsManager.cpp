/*
 * Turns the outcome of a rewarded video into its game reward. A show request here only records the
 * type in currentVideoType, which the watched and closed handlers read to pick the panel, floors
 * or booster. Watching sets lookedVideo, so the close that follows clears it and pays nothing
 * more; a close without it can still pay the free amount.
 */
#include "game/ads/AdsManager.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "engine/Log.h"
#include "game/boosters/Timer.h"
#include "game/core/GameManager.h"
#include "game/factory/Effects.h"
#include "game/factory/MoveToCoinsTopPanel.h"
#include "game/persistence/UIGetBonusCoins.h"
#include "game/progression/FloorsManager.h"
#include "game/shell/SoundManager.h"

namespace {
// ParseVideoType casts the index to VideoType, so this order must match the enum's values.
constexpr std::array<const char*, 4> kNames = {"OfflineEarnings", "LevelUp", "UnlockFloor", "ReloadBoosters"};

void OpenRewardPanel(double amount) {
    if (GameManager* gm = GameManager::GM.get(); gm && gm->rewardPanel) gm->rewardPanel->OpenRewardPanel(amount);
}
}  // namespace

std::optional<VideoType> AdsManager::ParseVideoType(const std::string& name) {
    // The unsigned cast matters because tolower is undefined for negative char values other than
    // EOF.
    auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        const std::string member = kNames[i];
        // Sizes are compared first so that std::equal cannot read past the end of name.
        if (member.size() == name.size() &&
            std::equal(member.begin(), member.end(), name.begin(), [&](char a, char b) { return lower(a) == lower(b); }))
            return static_cast<VideoType>(i);
    }
    return std::nullopt;
}

void AdsManager::OnClick_ShowRewardedVideo(const std::string& videoType) {
    // An unknown name only logs a warning, and the previously chosen type stays in force.
    if (auto type = ParseVideoType(videoType)) currentVideoType = *type;
    else engine::Log::Warning("Requested video type '" + videoType + "' was not found.");
}

void AdsManager::ShowRewardedVideo(VideoType videoType) { currentVideoType = videoType; }

void AdsManager::OnRewardedVideoWatched() {
    lookedVideo = true;
    if (auto* sm = SoundManager::Instance.get()) sm->PlaySound(Sounds::OnVideoWatched);
    switch (currentVideoType) {
        case VideoType::OfflineEarnings:
        case VideoType::LevelUp: {
            const auto& panel = currentVideoType == VideoType::OfflineEarnings ? offlineEarnings : levelUp;
            if (auto* p = panel.get()) OpenRewardPanel(p->adsCoins);
            // The effect plays even when the panel is gone and no reward panel opens.
            if (auto* effects = Effects::In.get()) effects->PlayCoinEffect();
            break;
        }
        case VideoType::UnlockFloor:
            if (auto* floors = FloorsManager::In.get()) floors->OnVideoWatched();
            break;
        case VideoType::ReloadBoosters:
            if (auto* booster = selectedBooster.get()) booster->OnClick_Activate();
            break;
    }
}

void AdsManager::OnRewardedVideoClosed() {
    if (lookedVideo) {
        lookedVideo = false;
        return;
    }
    // Unlocking a floor and reloading boosters have no free alternative, so closing early gives
    // nothing for them.
    if (currentVideoType == VideoType::OfflineEarnings) {
        if (auto* p = offlineEarnings.get()) OpenRewardPanel(p->freeCoins);
    } else if (currentVideoType == VideoType::LevelUp) {
        if (auto* p = levelUp.get()) OpenRewardPanel(p->freeCoins);
    }
}
