#pragma once

// Every key the game keeps in the store, in one place. They are the save's format: a
// key that is renamed is a save that is lost.
namespace storekeys {

// The save (SaveManager): the record "coins=...=tracks,", its version and the rest.
inline constexpr const char* kSave = "Save";
inline constexpr const char* kVersion = "Version";
inline constexpr const char* kQuitTime = "QuitTime";
inline constexpr const char* kOfflineEarningsOneSecond = "OfflineEarningsOneSecond";
inline constexpr const char* kLvl = "Lvl";
inline constexpr const char* kExp = "Exp";
inline constexpr const char* kPendingFloor = "PendingFloor";
// Each open floor's choice, comma-separated, floor by floor.
inline constexpr const char* kProducts = "Products";
inline constexpr const char* kWorkers = "Workers";
inline constexpr const char* kWalls = "Walls";
// The save an import replaced; no part of an export.
inline constexpr const char* kSaveBackup = "SaveBackup";

// The shell: the settings' toggles (1 = off), the rating asked for, the test panel's code.
inline constexpr const char* kMusicOn = "MusicOn";
inline constexpr const char* kSoundOn = "SoundOn";
inline constexpr const char* kRatePressed = "RatePressed";
inline constexpr const char* kTestPanelCode = "TestPanelCode";

inline constexpr const char* kTutorialStep = "TutorialStep";
// Set once the first winged box has come (the key is the game's own, a number).
inline constexpr const char* kFirstWingedBox = "11";

// The statistics; a save without them (an older one) starts every count at zero.
inline constexpr const char* kStatsPlayTime = "StatsPlayTime";
inline constexpr const char* kStatsCoinsEarned = "StatsCoinsEarned";
inline constexpr const char* kStatsDeliveries = "StatsDeliveries";
inline constexpr const char* kStatsBoxes = "StatsBoxes";
inline constexpr const char* kStatsVideos = "StatsVideos";
inline constexpr const char* kStatsBestIncome = "StatsBestIncome";
inline constexpr const char* kStatsHour = "StatsHour";
inline constexpr const char* kStatsDay = "StatsDay";

// The reminders the game scheduled, kept by hosts without a system scheduler (JSON).
inline constexpr const char* kNotifications = "Notifications";

}  // namespace storekeys
