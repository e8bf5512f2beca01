#include "game/persistence/SaveManager.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "engine/Log.h"
#include "engine/NumberText.h"
#include "engine/Runtime.h"
#include "engine/Store.h"
#include "game/core/GameManager.h"
#include "game/core/Income.h"
#include "game/core/NumberSystem.h"
#include "game/factory/CarArrivalTime.h"
#include "game/factory/WorkerMachineryBehavior.h"
#include "game/persistence/DebugSavePanel.h"
#include "game/persistence/SaveFailureNotice.h"
#include "game/persistence/StoreKeys.h"
#include "game/persistence/UIGetBonusCoins.h"
#include "game/progression/Lvl.h"
#include "game/progression/UIChooseProduct.h"
#include "game/shell/SoundManager.h"
#include "game/tutorial/Tutorial.h"
#include "game/upgrades/UpdateData.h"
#include "game/stats/Statistics.h"

namespace {

engine::Store& Store() { return engine::Runtime::Current().store(); }

std::string Double(double v) { return engine::FormatGeneral(v); }

// Splits at any of `separators`, keeping empty pieces.
std::vector<std::string> SplitKeep(const std::string& text, const char* separators) {
    std::vector<std::string> pieces(1);
    for (char c : text) {
        if (std::strchr(separators, c)) pieces.emplace_back();
        else pieces.back() += c;
    }
    return pieces;
}

// Splits at ",", dropping empty pieces.
std::vector<std::string> SplitEntries(const std::string& text) {
    std::vector<std::string> out;
    for (std::string& piece : SplitKeep(text, ","))
        if (!piece.empty()) out.push_back(std::move(piece));
    return out;
}

std::string Repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

void Join(std::string& list, const std::string& item) { list += (list.empty() ? "" : ", ") + item; }

// A stored amount (coins, experience, rate, stored value): text the game could not
// have written, or a value no amount can have (not finite, below zero), reads as 0.
double ReadAmount(const std::string& text, const char* what) {
    double value = 0;
    const bool readable = engine::TryParseDouble(text, value);
    if (readable && std::isfinite(value) && value >= 0) return value;
    if (readable || !text.empty())
        engine::Log::Warning(std::string("Save: ") + what + " of \"" + text + "\" is not an amount; read as 0");
    return 0;
}

constexpr std::int64_t kLocalKind = static_cast<std::int64_t>(0x8000000000000000ull);
constexpr std::int64_t kTicksMask = 0x3FFFFFFFFFFFFFFFll;

}  // namespace

// ---- dates ----

std::int64_t SaveManager::QuitTimeValue(engine::DateTime utc) { return utc.ticks | kLocalKind; }

engine::DateTime SaveManager::QuitTimeMoment(const std::string& text) {
    // The low 62 bits are the UTC moment, whatever zone is in force when reading.
    return engine::DateTime{engine::ParseInt64(text) & kTicksMask};
}

// ---- saving ----

void SaveManager::Save() {
    GameManager& gm = *GameManager::GM;
    // Nothing is written before the first floor is open, nor after a reset.
    if (testDeletSave || gm.openFloors == 0) return;

    engine::Store& store = Store();
    DebugSavePanel& debug = *DebugSavePanel::DS;
    // One save lands whole or not at all; inside SaveTogether it is part of that one.
    std::optional<engine::StoreTransaction> transaction;
    if (!store.InTransaction()) transaction.emplace(store);
    store.SetFloat(storekeys::kVersion, kVersion);

    double sum = 0;
    for (std::size_t k = 0; k < gm.amountBoxesStore && k < gm.storageBoxesProfits.size(); ++k)
        sum += gm.storageBoxesProfits[k];
    const std::string head = Double(gm.coins) + "=" + Double(gm.amountBoxesStore) + "=" + Double(sum) + "=" +
                             std::to_string(gm.openFloors) + ",";
    debug.PutSave1(head + "\nConvertCoins = " + NumberSystem::Output(gm.coins));

    std::string tracks;
    for (const std::string& key : UpdateData::updates.Keys())
        tracks += key + "=" + std::to_string(UpdateData::updates[key].currentUpdate) + ",";
    debug.PutSave2(tracks);
    store.SetString(storekeys::kSave, head + tracks);

    const std::string quitTime = std::to_string(QuitTimeValue(engine::Runtime::Current().clock().NowUtc()));
    store.SetString(storekeys::kQuitTime, quitTime);
    const std::string rate = Double(gm.offlineEarningsOneSecond);
    store.SetString(storekeys::kOfflineEarningsOneSecond, rate);
    debug.PutSave4("QuitTime = " + quitTime + " , OfflineEarningsOneSecond = " + rate +
                   "\nConvertOfflineEarningsOneSecond = " + NumberSystem::Output(gm.offlineEarningsOneSecond));

    Lvl& lvl = *Lvl::LV;
    store.SetInt(storekeys::kLvl, lvl.currentLvl);
    store.SetString(storekeys::kExp, Double(lvl.currentExp));
    debug.PutSave3("Lvl = " + std::to_string(lvl.currentLvl) + " , Exp = " + Double(lvl.currentExp));

    if (pendingFloor >= 0) store.SetInt(storekeys::kPendingFloor, pendingFloor);
    else store.DeleteKey(storekeys::kPendingFloor);

    // The statistics belong to this save: same transaction, own keys.
    Statistics::WriteInto(store);

    // Inside SaveTogether, the caller's commit decides.
    if (!transaction) return;
    const bool saved = transaction->Commit();
    if (!saved) engine::Log::Error("Save: the store refused the save; the previous one stays");
    SaveFailureNotice::Report(saved);
}

void SaveManager::SaveTogether(const std::function<void()>& writes) {
    engine::Store& store = Store();
    if (store.InTransaction()) {
        writes();
        Save();
        return;
    }
    engine::StoreTransaction transaction(store);
    writes();
    // Nothing is saved before the first floor or after a reset: the writes go too
    // (the transaction rolls back when it ends uncommitted).
    if (testDeletSave || GameManager::GM->openFloors == 0) return;
    Save();
    const bool saved = transaction.Commit();
    if (!saved) engine::Log::Error("Save: the store refused the save; the previous one stays");
    SaveFailureNotice::Report(saved);
}

// ---- loading ----

void SaveManager::LoadSave() {
    const std::string record = Store().GetString(storekeys::kSave);
    if (!record.empty()) {
        LoadSavedGame(record);
        return;
    }
    // A new game: only the first choice, then floor 0 and the trucks.
    TrimLists(0);
    Income::I->OutputProcessing();
    OpenFirstChoice();
}

void SaveManager::OpenFirstChoice() {
    engine::GameObject* panel = GameManager::GM->panelChooseItem.get();
    panel->GetComponent<UIChooseProduct>()->workerMachineryBehavior =
        workersMachinery[0]->GetComponent<WorkerMachineryBehavior>();
    panel->SetActive(true);
    SoundManager::Instance->PlaySound(Sounds::OpenPanel);
    StartCoroutine(Wait());
}

// Floor 0 and the trucks start once the first choice is finished.
engine::Routine SaveManager::Wait() {
    while (GameManager::GM->panelChooseItem->activeInHierarchy()) co_await engine::WaitForSeconds{0.01f};
    emptyFloors[0]->SetActive(false);
    workersMachinery[0]->GetComponent<WorkerMachineryBehavior>()->SetEnabled(true);
    carArrivalTime->SetEnabled(true);
}

void SaveManager::LoadSavedGame(const std::string& record) {
    engine::Store& store = Store();
    GameManager& gm = *GameManager::GM;
    Lvl& lvlRef = *Lvl::LV;
    carArrivalTime->SetEnabled(true);

    const double exp = ReadAmount(store.GetString(storekeys::kExp), "an experience");
    int lvl = store.GetInt(storekeys::kLvl);
    if (lvl < 1 || lvl > lvlRef.maxLvl) {
        // The level indexes the level tables.
        int kept = std::clamp(lvl, 1, lvlRef.maxLvl);
        engine::Log::Warning("Save: level " + std::to_string(lvl) + " is outside 1.." + std::to_string(lvlRef.maxLvl) +
                             "; loaded as " + std::to_string(kept));
        lvl = kept;
    }
    lvlRef.LoadDataLvl(lvl, exp);

    std::vector<std::string> pieces = SplitKeep(record, ",=");
    if (pieces.size() < 4) {
        engine::Log::Warning("Save: the record has " + std::to_string(pieces.size()) +
                             " pieces, fewer than the 4 of its head; the missing ones read as 0");
        pieces.resize(4);
    }

    int open = engine::ParseInt(pieces[3]);
    const int floors = static_cast<int>(workersMachinery.size());
    if (open > floors) {
        engine::Log::Warning("Save: " + std::to_string(open) + " open floors in a tower of " + std::to_string(floors) +
                             "; loaded as " + std::to_string(floors));
        open = floors;
    }
    gm.openFloors = std::max(open, 0);
    RestoreFloors();

    UpdateData& ud = *UpdateData::UD;
    ud.specialListForChoicesProducts = ud.localProducts;
    RestoreTracks(pieces);
    gm.coins = ReadAmount(pieces[0], "a coin balance");
    gm.offlineEarningsOneSecond = ReadAmount(store.GetString(storekeys::kOfflineEarningsOneSecond), "an income rate");
    Income::I->OutputProcessing();
    RestoreStorage(pieces[1], pieces[2]);
    pendingFloor = store.HasKey(storekeys::kPendingFloor) ? store.GetInt(storekeys::kPendingFloor, -1) : -1;

    DebugSavePanel& loaded = *DebugSavePanel::DS->loadedSave;
    loaded.PutSave1(record + "\nConvertCoins = " + NumberSystem::Output(gm.coins));
    loaded.PutSave3("Lvl = " + std::to_string(lvl) + " , Exp = " + Double(exp));
    SetupOfflineEarnings();

    if (gm.openFloors == 0) {
        // Save never writes a record without an open floor: rather than leave a game
        // that nothing can open, floor 0 is chosen again. No floor owns an entry now.
        engine::Log::Warning("Save: the record names no open floor; floor 0 is chosen again");
        for (const char* key : {storekeys::kProducts, storekeys::kWorkers, storekeys::kWalls}) store.SetString(key, "");
        OpenFirstChoice();
    }
}

void SaveManager::RestoreFloors() {
    engine::Store& store = Store();
    UpdateData& ud = *UpdateData::UD;
    const int open = GameManager::GM->openFloors;
    TrimLists(open);
    const std::vector<std::string> products = SplitEntries(store.GetString(storekeys::kProducts));
    std::vector<std::string> workers = SplitEntries(store.GetString(storekeys::kWorkers));
    std::vector<std::string> walls = SplitEntries(store.GetString(storekeys::kWalls));
    std::string badIndexes;

    // Entry i of a list; past the end of a short list, item 0. An index that names no
    // item of its list is item 0 too.
    auto pick = [&](const std::vector<std::string>& entries, int i, std::size_t size, const char* what) -> std::size_t {
        if (i >= static_cast<int>(entries.size())) return 0;
        const std::string& entry = entries[static_cast<std::size_t>(i)];
        int index = engine::ParseInt(entry);
        if (index >= 0 && static_cast<std::size_t>(index) < size) return static_cast<std::size_t>(index);
        Join(badIndexes, std::string(what) + " " + entry + " of floor " + std::to_string(i));
        return 0;
    };

    int restored = 0;
    for (int i = 0; i < open; ++i, ++restored) {
        if (i >= static_cast<int>(products.size())) {
            engine::Log::Warning("break getsavedProducts.Length = " + std::to_string(products.size()) + " i = " + std::to_string(i));
            break;
        }
        auto* machine = workersMachinery[static_cast<std::size_t>(i)]->GetComponent<WorkerMachineryBehavior>();

        int productIndex = engine::ParseInt(products[static_cast<std::size_t>(i)]);
        engine::SpritePtr product;
        if (productIndex >= 0 && static_cast<std::size_t>(productIndex) < ud.products.size()) {
            product = ud.products[static_cast<std::size_t>(productIndex)];
        } else {
            // The floor keeps producing: with the first product no floor uses yet.
            product = ud.localProducts.empty() ? ud.products.front() : ud.localProducts.front();
            Join(badIndexes, "product " + products[static_cast<std::size_t>(i)] + " of floor " + std::to_string(i));
        }
        machine->spriteBox = product;
        std::erase(ud.localProducts, product);

        if (workers.empty()) {
            const std::string zeros = Repeat("0,", open);
            store.SetString(storekeys::kWorkers, zeros);
            store.SetString(storekeys::kWalls, zeros);
            workers = walls = SplitEntries(zeros);
        }
        machine->worker->sprite = ud.workers[pick(workers, i, ud.workers.size(), "worker")];
        machine->wall->sprite = ud.walls[pick(walls, i, ud.walls.size(), "wall")];

        emptyFloors[static_cast<std::size_t>(i)]->SetActive(false);
        machine->SetEnabled(true);
    }

    if (!badIndexes.empty()) engine::Log::Warning("Save: entries beyond their lists replaced by the first: " + badIndexes);
    // Fewer worker or wall entries than open floors: the lists are completed with item 0,
    // as the load rebuilds them when no worker entry exists at all.
    auto pad = [&](const char* key, const std::vector<std::string>& entries) {
        if (restored == 0 || entries.size() >= static_cast<std::size_t>(open)) return;
        store.SetString(key, store.GetString(key) + Repeat("0,", open - static_cast<int>(entries.size())));
        engine::Log::Warning(std::string("Save: ") + key + " holds " + std::to_string(entries.size()) + " entries for " +
                             std::to_string(open) + " open floors; the missing ones are 0");
    };
    pad(storekeys::kWorkers, workers);
    pad(storekeys::kWalls, walls);
}

// Older builds wrote the lists before the save's transaction: a kill between them left
// a list an entry longer than the open floors, and every later floor would load its
// predecessor's choice. Entries beyond the open floors belong to no floor.
void SaveManager::TrimLists(int open) {
    engine::Store& store = Store();
    std::string trimmed;
    for (const char* key : {storekeys::kProducts, storekeys::kWorkers, storekeys::kWalls}) {
        const std::vector<std::string> entries = SplitEntries(store.GetString(key));
        if (entries.size() <= static_cast<std::size_t>(open)) continue;
        std::string kept;
        for (int i = 0; i < open; ++i) kept += entries[static_cast<std::size_t>(i)] + ",";
        store.SetString(key, kept);
        Join(trimmed, std::string(key) + " " + std::to_string(entries.size()) + " to " + std::to_string(open));
    }
    if (!trimmed.empty()) engine::Log::Warning("Save: lists longer than the open floors are cut to them: " + trimmed);
}

void SaveManager::RestoreTracks(const std::vector<std::string>& pieces) {
    std::string unknown, clamped;
    // The last piece, after the final ",", is never a key.
    for (std::size_t k = 4; k + 1 < pieces.size(); k += 2) {
        UpdateData::Update* track = UpdateData::updates.Find(pieces[k]);
        if (!track) {
            Join(unknown, pieces[k]);
            continue;
        }
        int level = engine::ParseInt(pieces[k + 1]);
        // The level indexes the track's tables.
        int kept = std::clamp(level, 0, track->maxUpdate);
        if (kept != level) Join(clamped, pieces[k] + "=" + pieces[k + 1]);
        track->currentUpdate = kept;
    }
    if (!unknown.empty()) engine::Log::Warning("Save: tracks the tower does not have are ignored: " + unknown);
    if (!clamped.empty()) engine::Log::Warning("Save: track levels outside 0..998 are held at the nearest end: " + clamped);
}

void SaveManager::RestoreStorage(const std::string& countText, const std::string& totalText) {
    GameManager& gm = *GameManager::GM;
    double count = engine::ParseDouble(countText);
    const double total = ReadAmount(totalText, "a stored value");
    if (count > kMaxStoredBoxes) {
        // Keeps the stored value, spread over as many boxes as a storage can hold.
        engine::Log::Warning("Save: " + countText + " stored boxes brought back as " + std::to_string(kMaxStoredBoxes) +
                             " of the same total value");
        count = kMaxStoredBoxes;
    } else if (!(count >= 0) || count != std::floor(count)) {
        engine::Log::Warning("Save: a stored box count of " + countText + " is not a number of boxes; the storage is empty");
        count = 0;
    }
    gm.amountBoxesStore = count;
    if (count > 0) {
        // Each waiting box comes back with the average value.
        const double average = total / count;
        for (int i = 0; i < static_cast<int>(count); ++i) gm.storageBoxesProfits.push_back(average);
    }
}

// ---- reset and debugging ----

void SaveManager::DeleteSave() {
    engine::Store& store = Store();
    {
        engine::StoreTransaction transaction(store);
        using namespace storekeys;
        for (const char* key : {kSave, kQuitTime, kOfflineEarningsOneSecond, kProducts, kWorkers, kWalls})
            store.SetString(key, "");
        for (const char* key : {kLvl, kRatePressed, kTutorialStep}) store.SetInt(key, 0);
        store.SetString(kExp, "0");
        store.DeleteKey(kPendingFloor);
        if (!transaction.Commit()) engine::Log::Error("DeleteSave: the store refused the reset");
    }
    GameManager& gm = *GameManager::GM;
    gm.coins = 0;
    gm.amountBoxesStore = 0;
    gm.openFloors = 0;
    testDeletSave = true;
}

void SaveManager::Check(bool /*stateSave*/) {
    engine::Store& store = Store();
    engine::Log::Info("Products = " + store.GetString(storekeys::kProducts));
    engine::Log::Info("Workers = " + store.GetString(storekeys::kWorkers));
    engine::Log::Info("Walls = " + store.GetString(storekeys::kWalls));
}

// ---- pause and offline earnings ----

void SaveManager::OnApplicationPause(bool paused) {
    GameManager* gm = GameManager::GM.get();
    if (!gm) return;
    if (paused) {
        // The save also stamps "QuitTime": the moment the absence is measured from.
        Save();
        return;
    }
    const engine::DateTime left = QuitTimeMoment(Store().GetString(storekeys::kQuitTime));
    timeDifference = engine::Runtime::Current().clock().NowUtc().ticks - left.ticks;
    // A short break, no rate to pay at (never a negative one), or a clock set back:
    // nothing is offered.
    if (timeDifference < kMinAbsenceTicks || !(gm->offlineEarningsOneSecond > 0)) return;
    SetupOfflineEarnings();
    Tutorial* tutorial = Tutorial::T.get();
    if (tutorial && tutorial->currentStep == Tutorial::Step::FinishTutorial && tutorial->openPanelEarnings)
        gm->panelOfflineEarnings->SetActive(true);
}

void SaveManager::SetupOfflineEarnings() {
    GameManager& gm = *GameManager::GM;
    // At least one second, at most a day.
    float seconds = static_cast<float>(static_cast<double>(timeDifference) / engine::DateTime::TicksPerSecond);
    seconds = std::clamp(seconds, 1.f, 86400.f);
    double amount = gm.offlineEarningsOneSecond * seconds / 10;
    UIGetBonusCoins& panel = *gm.panelOfflineEarnings->GetComponent<UIGetBonusCoins>();
    // An offer still open on the panel is the player's: the new absence adds to it.
    if (gm.panelOfflineEarnings->activeSelf()) amount += panel.freeCoins;
    panel.freeCoins = amount;
    panel.adsCoins = amount + amount;
    panel.freeButton->text = NumberSystem::Output(amount);
    panel.adsButton->text = NumberSystem::Output(amount + amount) + "\n(Ads)";
}
