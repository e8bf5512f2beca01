// The production-loop scenario (tests/game/production-loop.scn) run in-process, with the
// whole loop checked on every frame, and a restart on the same store compared with the
// state of the last save.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <numeric>
#include <sstream>

#include "engine/Animation.h"
#include "engine/Clock.h"
#include "engine/NumberText.h"
#include "engine/Store.h"
#include "game/core/GameManager.h"
#include "game/factory/BoxBehavior.h"
#include "game/factory/WorkerMachineryBehavior.h"
#include "game/persistence/SaveManager.h"
#include "game/progression/Lvl.h"
#include "game/upgrades/UpdateData.h"
#include "hosts/core/Script.h"
#include "hosts/core/Session.h"

namespace {

// Found from this source file's own path, two directories up, so the working directory does not
// matter.
const std::string kScenario =
    (std::filesystem::path(__FILE__).parent_path().parent_path() / "production-loop.scn").string();
constexpr double kBoxPrice = 50.5;  // product 35 on floor 0 at level 0
constexpr double kDeliveryTime = 5;
const char* kFloor0 = "Canvas/Game/Content/Tower/Floors/Floor0";

std::vector<host::ScriptLine> Lines() {
    std::ifstream in(kScenario);
    std::stringstream text;
    text << in.rdbuf();
    host::ScriptError err;
    auto lines = host::ParseScript(text.str(), err);
    EXPECT_TRUE(lines) << kScenario << ":" << err.line << ": " << err.message;
    // A parse error is recorded with its line and yields an empty list, on which the test then
    // stops.
    return lines ? *lines : std::vector<host::ScriptLine>{};
}

// What a save must bring back.
struct Saved {
    double coins = 0, exp = 0, rate = 0, boxes = 0;
    int lvl = 0, openFloors = 0;
    std::vector<int> tracks;
    // Compares doubles exactly, so the saved text has to bring back the very same values.
    bool operator==(const Saved&) const = default;
};

Saved Now() {
    GameManager& gm = *GameManager::GM;
    // The values follow the order of Saved's fields. Tracks are taken in the map's order, which
    // Record relies on to pair each level with its key.
    Saved s{gm.coins, Lvl::LV->currentExp, gm.offlineEarningsOneSecond, gm.amountBoxesStore, Lvl::LV->currentLvl, gm.openFloors, {}};
    for (auto& [key, track] : UpdateData::updates) s.tracks.push_back(track->currentUpdate);
    return s;
}

std::string Record(const Saved& s) {
    // The profit sum comes from the live storage, not from the argument, so Record has to be
    // called in the frame in which the state was taken.
    double sum = std::accumulate(GameManager::GM->storageBoxesProfits.begin(), GameManager::GM->storageBoxesProfits.end(), 0.0);
    std::string r = engine::FormatGeneral(s.coins) + "=" + engine::FormatGeneral(s.boxes) + "=" + engine::FormatGeneral(sum) + "=1,";
    int i = 0;
    for (auto& [key, track] : UpdateData::updates) r += key + "=" + std::to_string(s.tracks[static_cast<std::size_t>(i++)]) + ",";
    return r;
}

struct BoxTrack {
    engine::Ref<engine::GameObject> obj;
    // Identifies the box across frames and is cleared once the object is gone.
    BoxBehavior* box;
    float lastX;
    int packs = 0;
    float packedFrom = 0;  // x at the start of the frame it was packed in
};

TEST(ProductionLoop, TwoMinutesOfPlayDeliverEveryBoxOnceAndEverySaveLoadsBack) {
    std::vector<host::ScriptLine> lines = Lines();
    ASSERT_FALSE(lines.empty());
    host::Session session({"memory", 1, "complete", false});
    host::ScriptRunner runner(session);
    runner.writeOut = [](const std::string&) {};

    std::vector<int> madeAt;
    std::vector<BoxTrack> boxes;
    int frame = 0, arrivals = 0, deliveries = 0, saves = 0;
    double lastCoins = 0;
    std::string lastRecord;
    Saved lastSaved;
    runner.onFrame = [&] {
        ++frame;
        GameManager& gm = *GameManager::GM;
        engine::GameObject* floor = session.runtime().scene().Find(kFloor0);
        auto* line = floor->Find("FLOOR0")->GetComponent<WorkerMachineryBehavior>();

        // Boxes made this frame.
        int made = line->machinery->GetComponent<engine::Animator>()->plays("Machinery");
        while (static_cast<int>(madeAt.size()) < made) madeAt.push_back(frame);
        // A box sits under the belt's root or under the lift, so both are searched, and one
        // already tracked is not added again.
        for (engine::GameObject* root : {line->rootBoxesSapwn.get(), gm.liftForAllBoxes.get()})
            for (auto& child : root->children()) {
                auto* b = child->GetComponent<BoxBehavior>();
                bool known = std::any_of(boxes.begin(), boxes.end(), [&](const BoxTrack& t) { return t.box == b; });
                if (!known && !child->IsDestroyed()) boxes.push_back({child.get(), b, child->localPosition().x});
            }
        // Packing and arrival of each box; the packer plays once per packed box.
        int packerPlays = line->machineryBoxPacker->plays("MachineryBoxPacker"), packed = 0;
        for (auto& t : boxes) {
            if (!t.box) continue;
            // This check comes before the box is read below, since a destroyed box must not be
            // touched. A vanished box counts as arrived and must have been packed exactly once.
            if (!t.obj || t.obj->IsDestroyed()) {
                ++arrivals;
                EXPECT_EQ(t.packs, 1);
                t.box = nullptr;
                continue;
            }
            // The packed state is read from the sprite, which has become the basic box; the pack
            // counter keeps later frames from counting it again.
            bool packedNow = t.box->spriteBox && t.box->spriteBox->sprite == t.box->spriteBasicBox;
            if (packedNow && t.packs == 0) {
                ++t.packs;
                // The current x already includes this frame's move, so the position kept from the
                // previous frame is used.
                t.packedFrom = t.lastX;
                EXPECT_LE(t.packedFrom, 30.f);
            }
            // Local positions are comparable only under the same parent, so x is no longer updated
            // once the box leaves the belt.
            if (t.obj->parent() == line->rootBoxesSapwn.get()) t.lastX = t.obj->localPosition().x;
        }
        // Delivered boxes stay in the list, so the total covers every box ever packed, like the
        // animator's play count.
        for (auto& t : boxes) packed += t.packs;
        EXPECT_EQ(packerPlays, packed) << "frame " << frame;

        // Every coin so far came from a truck, for boxes that reached the storage.
        double stored = std::accumulate(gm.storageBoxesProfits.begin(), gm.storageBoxesProfits.end(), 0.0);
        // Exact equality works because 50.5 and its multiples have no rounding error in a double:
        // 70 arrivals make 3535.
        EXPECT_EQ(gm.coins + stored, kBoxPrice * arrivals) << "frame " << frame;
        EXPECT_EQ(gm.amountBoxesStore, static_cast<double>(gm.storageBoxesProfits.size()));
        EXPECT_EQ(Lvl::LV->currentExp, gm.coins);

        if (gm.coins != lastCoins) {
            ++deliveries;
            const double paid = gm.coins - lastCoins;
            // A truck takes everything at once, so the storage is empty in the frame of the
            // payment. Five boxes pay 252.5, which over 5 s sets the rate to 50.5.
            EXPECT_EQ(stored, 0);
            EXPECT_EQ(gm.offlineEarningsOneSecond, paid / kDeliveryTime);
            lastCoins = gm.coins;
        }
        // A save on every coin change, and only then.
        engine::Store& store = session.store();
        const std::string record = store.GetString("Save");
        if (frame == 1) lastRecord = record;  // the scenario's own
        if (record != lastRecord) {
            ++saves;
            lastSaved = Now();
            // A save is expected to hold no waiting boxes, matching the empty storage checked
            // after the restart.
            lastSaved.boxes = 0;
            EXPECT_EQ(record, Record(lastSaved));
            EXPECT_EQ(store.GetString("Exp"), engine::FormatGeneral(lastSaved.exp));
            EXPECT_EQ(store.GetString("OfflineEarningsOneSecond"), engine::FormatGeneral(lastSaved.rate));
            EXPECT_EQ(SaveManager::QuitTimeMoment(store.GetString("QuitTime")), session.runtime().clock().NowUtc());
            lastRecord = record;
        }
    };

    // Splits the script at its restart command: the part before it runs under the checks, the
    // restart is done by hand so that the state can be compared, and the rest runs afterwards.
    std::size_t restartAt = 0;
    while (restartAt < lines.size() && !std::holds_alternative<host::cmd::Restart>(lines[restartAt].command)) ++restartAt;
    ASSERT_LT(restartAt, lines.size());
    ASSERT_EQ(runner.Run({lines.begin(), lines.begin() + static_cast<long>(restartAt)}, kScenario), 0);

    // A box every 1.5 s; every box packed once on the way and delivered or waiting.
    ASSERT_EQ(madeAt.size(), 80u);
    // 1.5 s is 90 frames, so the first box comes at frame 90 and the eightieth at 7200, the end of
    // two minutes.
    for (std::size_t i = 0; i < madeAt.size(); ++i) EXPECT_EQ(madeAt[i], 90 * static_cast<int>(i + 1));
    // Up to ten of the 80 boxes may still be on the belt or the lift when the time ends.
    EXPECT_GE(arrivals, 70);
    EXPECT_GE(deliveries, 14);
    EXPECT_EQ(saves, deliveries);

    // Killed and started again on the same store: the state of the last save.
    const nlohmann::json storeBefore = session.Dump()["store"];
    // The per-frame checks count from the first start; after the restart, boxes that had arrived
    // but were not yet paid for would break the coin sum.
    runner.onFrame = nullptr;
    session.Restart();
    EXPECT_EQ(Now(), lastSaved);
    EXPECT_TRUE(GameManager::GM->storageBoxesProfits.empty());
    EXPECT_EQ(session.Dump()["store"], storeBefore);  // loading writes nothing
    // The extra 1 skips the restart command itself, which has already been carried out.
    EXPECT_EQ(runner.Run({lines.begin() + static_cast<long>(restartAt) + 1, lines.end()}, kScenario), 0);
}

}  // namespace
