/*
 * Gives game events fixed numbers and offers calls that accept them and do nothing.
 */
#pragma once
#include <string>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/UI.h"

enum class AnalyticsEvent : int {
    x2BoostVideoWatched,
    LevelUpVideoWatched,
    OfflineEarningsVideoWatched,
    OfflineEarningsGetCoinsWithoutVideo,
    UnlockFloorVideo,
    unlockFloorCoins,
    FloorUpgraded,
    LevelUp,
    DeliveryUpgraded,
    OfflineEarningsHUDOpen,
    LevelUpHUDOpen,
    X1Choosed,
    X10Choosed,
    X100Choosed,
    MaxChoosed,
    VideoBoosterUsedProductionSpeed,
    VideoBoosterUsedProfitValue,
    VideoBoosterUsedTruckDeliveryTime,
};
// Values count up from 0, so 18 members end at 17. Adding or removing one before the last breaks
// the build here; swapping two in the middle does not.
static_assert(static_cast<int>(AnalyticsEvent::VideoBoosterUsedTruckDeliveryTime) == 17);

// The analytics hook. This edition reports nothing anywhere: every operation is empty.
class AnalyticsManager : public engine::Component {
public:
    engine::Ref<engine::Text> version;

    void SendEvent(AnalyticsEvent) {}
    void SendEvent(AnalyticsEvent, int) {}
    void OnClick_SendEvent(const std::string&) {}
};
