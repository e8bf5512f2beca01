#pragma once
#include <optional>
#include <string>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/RuntimeLocal.h"

class UIGetBonusCoins;
namespace Boosters {
class ReloadBoosters;
class Timer;
}  // namespace Boosters

enum class VideoType : int {
    OfflineEarnings = 0,
    LevelUp = 1,
    UnlockFloor = 2,
    ReloadBoosters = 3,
};

// Routes a finished video to its reward by the type of the video in progress. The
// videos the game asks for reach their rewards through their completion actions; these
// are entry points for scene controls.
class AdsManager : public engine::Component {
public:
    static inline engine::RuntimeRef<AdsManager> In;

    engine::Ref<UIGetBonusCoins> offlineEarnings;
    engine::Ref<UIGetBonusCoins> levelUp;
    engine::Ref<Boosters::ReloadBoosters> reloadBoosters;
    bool lookedVideo = false;
    engine::Ref<Boosters::Timer> selectedBooster;
    VideoType currentVideoType = VideoType::OfflineEarnings;

    void Awake() override { In = this; }

    // A member's name in any letter case; an unknown name leaves the type as it was.
    void OnClick_ShowRewardedVideo(const std::string& videoType);
    void ShowRewardedVideo(VideoType videoType);
    void OnRewardedVideoWatched();
    void OnRewardedVideoClosed();

    static std::optional<VideoType> ParseVideoType(const std::string& name);
};
