/*
 * Builds the upgrade tracks, finds them by name, and keeps the markers and floor offers in step
 * with the balance. At start-up SetupInicialization collects the scene's floors and buttons,
 * copies cached tables into one track for the delivery service and one per floor, and then loads
 * the save. From then on a track's current level is the state to work on: GetData reads the rows
 * relative to it, and CheckAvailableUpdate compares the price at that level with the coins.
 */
#include "game/upgrades/UpdateData.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <stdexcept>

#include "engine/Animation.h"
#include "game/core/GameManager.h"
#include "game/core/NumberSystem.h"
#include "game/factory/WorkerMachineryBehavior.h"
#include "game/persistence/SaveManager.h"
#include "game/progression/Lvl.h"
#include "game/tutorial/Tutorial.h"
#include "game/upgrades/UIUpdateBehavior.h"

// Entry i is the price of opening floor i + 1, since the lowest floor is not in the list; the same
// number is the base of that floor's upgrade prices. Hence 19 entries here against 20 profits.
const std::vector<double> UpdateData::kCostsFloors = {
    45000, 675000, 10125000, 151875000, 5315625000, 79734375000, 1196015625000, 17940234375000,
    2152828125000000, 3.2292421875e16, 4.84386328125e17, 7.265794921875e18, 1.08986923828125e20,
    1.3078430859375e22, 1.96176462890625e23, 2.94264694335937e24, 4.41397041503906e25,
    6.62095562255859e26, 6.62095562255859e29};

const std::vector<double> UpdateData::kProfitsFloors = {
    50, 1000, 12000, 108000, 1188000, 59400000, 297000000, 1485000000, 13365000000, 2004750000000,
    10023750000000, 110261250000000, 1212873750000000, 1.091586375e16, 1.6373795625e18, 1.14616569375e19,
    1.031549124375e20, 1.1347040368125e21, 1.02123363313125e22, 5.10616816565625e23};

// ---- Update ----

double UpdateData::Update::GetData(int indexData, int updateLvl) const {
    // updateLvl is an offset from the current level, 0 for the present value; at() throws when the
    // sum leaves the row.
    return data.at(static_cast<std::size_t>(indexData)).at(static_cast<std::size_t>(currentUpdate + updateLvl));
}

// ---- Registry ----

void UpdateData::Registry::Add(const std::string& key, std::shared_ptr<Update> track) {
    if (ContainsKey(key)) throw std::invalid_argument("an upgrade track named " + key + " already exists");
    // The size before the append is the new entry's position, so the index must be written first.
    index_[key] = entries_.size();
    entries_.emplace_back(key, std::move(track));
}

UpdateData::Update& UpdateData::Registry::operator[](const std::string& key) const {
    Update* track = Find(key);
    if (!track) throw std::out_of_range("no upgrade track named " + key);
    return *track;
}

// The pointer is borrowed. Adding tracks leaves it valid, as the entries hold shared pointers;
// Clear can end it.
UpdateData::Update* UpdateData::Registry::Find(const std::string& key) const {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : entries_[it->second].second.get();
}

std::vector<std::string> UpdateData::Registry::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(entries_.size());
    for (auto& [key, track] : entries_) keys.push_back(key);
    return keys;
}

// Both go together, because index_ holds positions in entries_.
void UpdateData::Registry::Clear() {
    entries_.clear();
    index_.clear();
}

// ---- tables ----

std::shared_ptr<UpdateData::Update> UpdateData::BuildDeliveryTrack() {
    std::vector<double> prices(kLevels), times(kLevels);
    prices[0] = 300;
    times[0] = 5;
    double step = 300;
    double sum = 300;
    // The price rises by a step that triples every 50 levels: 300 up to n = 49, which costs 15000,
    // then 900, so n = 50 costs 15900. The time falls by 0.004 per level, from 5 to about 4.6 at n
    // = 100.
    for (int n = 1; n < kLevels; ++n) {
        if (n % 50 == 0) {
            // Single precision throughout: the power, then each product rounded to float.
            float power = static_cast<float>(std::pow(3.0, n / 50));
            float times50 = power * 50.0f;
            float times6 = times50 * 6.0f;
            step = times6;
        }
        sum += step;
        prices[static_cast<std::size_t>(n)] = sum;
        float scaled = static_cast<float>(n) * -0.004f;
        float time = scaled + 5.0f;
        times[static_cast<std::size_t>(n)] = time;
    }
    auto track = std::make_shared<Update>();
    track->allCostUpdates = std::move(prices);
    track->data = {std::move(times)};
    track->updateDescription = {"当前速度 "};
    return track;
}

std::vector<double> UpdateData::BuildFloorTimeRow() {
    std::vector<double> row(kLevels);
    for (int k = 0; k < kLevels; ++k) {
        // Falls by 0.0005 per level from 1.5, so k = 100 gives about 1.45.
        float scaled = static_cast<float>(k) * -0.0005f;
        float time = scaled + 1.5f;
        row[static_cast<std::size_t>(k)] = time;
    }
    return row;
}

std::shared_ptr<UpdateData::Update> UpdateData::BuildFloorTrack(double base, double profit, const std::vector<double>& timeRow) {
    std::vector<double> cost(kLevels), price(kLevels);
    for (int k = 0; k < kLevels; ++k) {
        // Growth slows after 19 levels: k = 21 splits into p = 19 and q = 2, so the cost is base *
        // 1.2^19 * 1.12^2. With base 50, k = 1 costs 60.
        int p = std::min(k, 19);
        int q = std::max(k - 19, 0);
        cost[static_cast<std::size_t>(k)] = base * std::pow(1.2, p) * std::pow(1.12, q);
        price[static_cast<std::size_t>(k)] = profit * std::pow(1.12, p) * std::pow(1.08, q);
    }
    auto track = std::make_shared<Update>();
    track->allCostUpdates = std::move(cost);
    // Row 0 is the time and row 1 the price; the panel and UpdateUIDataGame rely on this order.
    track->data = {timeRow, std::move(price)};
    track->updateDescription = {"生产速度 ", "产品价格 "};
    return track;
}

// The tables depend on their arguments alone, so a process builds each once and every
// new game copies it: thousands of pow calls less per start (tests and fuzzing start
// games by the thousand). Keyed by the bits of the arguments, so a copy is the table.
const UpdateData::Update& UpdateData::CachedDeliveryTrack() {
    static const std::shared_ptr<Update> track = BuildDeliveryTrack();
    return *track;
}

const UpdateData::Update& UpdateData::CachedFloorTrack(double base, double profit) {
    static std::mutex mutex;
    static std::map<std::pair<std::uint64_t, std::uint64_t>, std::shared_ptr<Update>> tracks;
    std::uint64_t b = 0, p = 0;
    std::memcpy(&b, &base, sizeof b);
    std::memcpy(&p, &profit, sizeof p);
    // Held through the build as well, so two threads cannot build the same table. The returned
    // reference outlives the lock because entries are neither erased nor replaced.
    const std::lock_guard<std::mutex> lock(mutex);
    std::shared_ptr<Update>& track = tracks[{b, p}];
    if (!track) {
        static const std::vector<double> timeRow = BuildFloorTimeRow();
        track = BuildFloorTrack(base, profit, timeRow);
    }
    return *track;
}

// ---- start-up ----

void UpdateData::BasicInicialization() {
    localProducts = products;
    specialListForChoicesProducts = products;

    GameManager& gm = *GameManager::GM;
    SaveManager& sm = *SaveManager::SM;
    engine::GameObject* root = gm.rootFloors.get();
    gm.currentAmountFloors = root->childCount();
    // The first floor's child count stands for the whole tower, so the floors must share one
    // layout: the machinery third from the end, the empty-floor cover second from the end.
    const int n = root->GetChild(0)->childCount();

    int lvl = 0;
    for (int i = 0; i < gm.currentAmountFloors; ++i) {
        engine::GameObject* floor = root->GetChild(i);
        sm.workersMachinery.emplace_back(floor->GetChild(n - 3));
        sm.emptyFloors.emplace_back(floor->GetChild(n - 2));
        floor->GetChild(n - 2)->GetChild(3)->GetChild(2)->GetComponent<engine::Text>()->text = "等级 " + std::to_string(lvl);
        lvl += openFloorEachAmountLvl;
    }
    for (int i = 0; i < gm.currentAmountFloors; ++i) {
        GlowWorkers.emplace_back(sm.workersMachinery[static_cast<std::size_t>(i)]->GetComponent<engine::Button>());
        // The lowest floor gets no purchase buttons, so byFloors[i] belongs to floor i + 1 and
        // lines up with costsFloors[i].
        if (i + 1 < gm.currentAmountFloors) {
            engine::GameObject* cover = sm.emptyFloors[static_cast<std::size_t>(i + 1)].get();
            byFloors.emplace_back(cover->GetChild(1)->GetComponent<engine::Button>());
            byAdsFloors.emplace_back(cover->GetChild(2)->GetComponent<engine::Button>());
        }
    }
    costsFloors.insert(costsFloors.end(), kCostsFloors.begin(), kCostsFloors.end());
    profitsFloors.insert(profitsFloors.end(), kProfitsFloors.begin(), kProfitsFloors.end());
}

void UpdateData::SetupInicialization() {
    BasicInicialization();

    // A copy, because level and glow belong to this game while the cached table serves later ones.
    auto delivery = std::make_shared<Update>(CachedDeliveryTrack());
    delivery->glow = GlowClock;
    updates.Add("运货", delivery);

    const int floors = GameManager::GM->currentAmountFloors;
    for (int j = 0; j < floors; ++j) {
        // .at(): a tower taller than the price lists cannot be set up.
        double base = j == 0 ? 50 : costsFloors.at(static_cast<std::size_t>(j - 1));
        double profit = profitsFloors.at(static_cast<std::size_t>(j));
        auto track = std::make_shared<Update>(CachedFloorTrack(base, profit));
        track->glow = GlowWorkers[static_cast<std::size_t>(j)];
        updates.Add("FLOOR" + std::to_string(j), track);
    }

    // Last, so that the load finds the tracks and floor lists complete.
    SaveManager::SM->LoadSave();
}

// ---- balance-dependent state ----

namespace {
void ShowMarker(const engine::Ref<engine::Button>& glow, bool on) {
    engine::GameObject* marker = glow->gameObject()->GetChild(0);
    if (auto* image = marker->GetComponent<engine::Image>()) image->SetEnabled(on);
    if (auto* animator = marker->GetComponent<engine::Animator>()) animator->SetEnabled(on);
}

void SetOffer(engine::Button& button, bool affordable) {
    button.interactable = affordable;
    button.gameObject()->GetChild(1)->GetComponent<engine::Image>()->SetEnabled(affordable);
}
}  // namespace

void UpdateData::CheckAvailableUpdate() {
    const double coins = GameManager::GM->coins;
    for (const std::string& key : updates.Keys()) {
        Update& track = updates[key];
        if (track.currentUpdate >= track.maxUpdate) {
            ShowMarker(track.glow, false);
            continue;
        }
        // Looks at a single level, whatever multiplier the panel has; a balance equal to the price
        // is enough.
        bool affordable = coins >= track.allCostUpdates[static_cast<std::size_t>(track.currentUpdate)];
        ShowMarker(track.glow, affordable);

        Tutorial* tutorial = Tutorial::T.get();
        // An affordable track brings up the waiting hint, unless the delivery panel is open; an
        // open floor panel lets LaunchStep complete the step at once.
        if (affordable && !tutorial->finished && tutorial->currentStep == Tutorial::Step::AvailableUpgradeFloor) {
            engine::GameObject* panel = UIUpdateBehavior::UB->panelUpdate.get();
            bool deliveryPanelOpen = panel->activeInHierarchy() && panel->CompareTag("UpdateDelivery");
            if (!deliveryPanelOpen) tutorial->LaunchStep();
        }
    }

    // Offers are in ascending floor order, so the first one whose level is not reached ends the
    // loop and leaves the higher buttons as they were.
    for (std::size_t i = 0; i < byFloors.size(); ++i) {
        // This floor and every higher one wait for the level.
        if (Lvl::LV->currentLvl < openFloorEachAmountLvl * static_cast<int>(i + 1)) break;
        double price = costsFloors[i];
        SetOffer(*byFloors[i], coins >= price);
        SetOffer(*byAdsFloors[i], coins >= price / adsFloorDivider);
    }
}

void UpdateData::UpdateUIDataGame(engine::GameObject* objectUpdate) {
    auto* machinery = objectUpdate->GetComponent<WorkerMachineryBehavior>();
    if (!machinery) return;  // the delivery service has no price label
    // Row 1 exists in floor tracks but not in the delivery track, where GetData would throw; the
    // machine's object must carry its track's name.
    machinery->costProductUI->text = NumberSystem::Output(updates[machinery->gameObject()->name].GetData(1, 0));
}
