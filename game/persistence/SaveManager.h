#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/RuntimeLocal.h"

class CarArrivalTime;

// The one save slot: writes the game after every coin change (and choice and pause),
// restores it or starts a new game at start-up, and resets it for debugging.
class SaveManager : public engine::Component {
public:
    static inline engine::RuntimeRef<SaveManager> SM;
    // Floor i's machine and cover, filled by the floor binding before the load.
    std::vector<engine::Ref<engine::GameObject>> workersMachinery;
    std::vector<engine::Ref<engine::GameObject>> emptyFloors;
    // Set by DeleteSave: nothing more is written in this run.
    bool testDeletSave = false;
    // Length of the last absence, in 100-ns ticks.
    std::int64_t timeDifference = 0;
    engine::Ref<CarArrivalTime> carArrivalTime;
    // A floor bought but not yet chosen for, or -1; kept under "PendingFloor".
    int pendingFloor = -1;

    // Boxes a record may bring back; a larger count is spread over this many.
    static constexpr int kMaxStoredBoxes = 10000;
    static constexpr float kVersion = 1.11f;

    void Save();
    // `writes`, and the save that follows them, as one transaction: a finished choice's
    // per-floor lists land together with the record that counts the floor as open. After
    // a reset, when the save writes nothing, `writes` leave nothing either.
    void SaveTogether(const std::function<void()>& writes);
    void LoadSave();
    // Pause saves; resume measures the absence and offers the offline earnings.
    void OnApplicationPause(bool paused) override;
    void DeleteSave();
    // Debug: logs the three per-floor lists; the argument is ignored.
    void Check(bool stateSave);
    engine::Routine Wait();
    // The offline-earnings panel's offer for timeDifference.
    void SetupOfflineEarnings();
    // The plain offer for an absence of `ticks` at an income of `incomePerSecond`, and the
    // seconds it counts (at least one, at most a day).
    static double OfflineOffer(std::int64_t ticks, double incomePerSecond);
    static float OfflineSeconds(std::int64_t ticks);
    // Absences shorter than this offer nothing.
    static constexpr std::int64_t kMinAbsenceTicks = 180 * engine::DateTime::TicksPerSecond;

    // The "QuitTime" value: a local-clock date's binary form, bit 63 set over the UTC ticks.
    static std::int64_t QuitTimeValue(engine::DateTime utc);
    // The moment a stored "QuitTime" text stands for; unreadable text is 0001-01-01.
    static engine::DateTime QuitTimeMoment(const std::string& text);

private:
    void OpenFirstChoice();
    void LoadSavedGame(const std::string& record);
    void RestoreFloors();
    void TrimLists(int open);
    void RestoreTracks(const std::vector<std::string>& pieces);
    void RestoreStorage(const std::string& countText, const std::string& totalText);
};
