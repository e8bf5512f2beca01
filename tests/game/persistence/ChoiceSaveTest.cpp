// A finished choice writes its three per-floor lists, the tutorial's step and the save
// that counts the floor as open. A process killed before any one of those writes must
// leave a store whose lists name exactly the open floors.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/NumberText.h"
#include "engine/Store.h"
#include "game/GameFixture.h"
#include "game/progression/FloorGame.h"

namespace {

// Reads and writes `live`; what a kill would leave lands in `disk`: writes outside a
// transaction at once, a transaction's writes when it commits. From write number `killAt`
// on (counting from 1), nothing more reaches the disk: the process died there.
class DyingStore final : public engine::Store {
public:
    engine::MemoryStore live, disk;
    int writes = 0;
    int killAt = 0;  // 0: never

    bool HasKey(const std::string& k) const override { return live.HasKey(k); }
    std::int32_t GetInt(const std::string& k, std::int32_t d) const override { return live.GetInt(k, d); }
    float GetFloat(const std::string& k, float d) const override { return live.GetFloat(k, d); }
    std::string GetString(const std::string& k, std::string d) const override { return live.GetString(k, d); }
    std::vector<engine::StoreEntry> Entries() const override { return live.Entries(); }
    void SetInt(const std::string& k, std::int32_t v) override {
        Write([=](engine::Store& s) { s.SetInt(k, v); });
    }
    void SetFloat(const std::string& k, float v) override {
        Write([=](engine::Store& s) { s.SetFloat(k, v); });
    }
    void SetString(const std::string& k, const std::string& v) override {
        Write([=](engine::Store& s) { s.SetString(k, v); });
    }
    void DeleteKey(const std::string& k) override {
        Write([=](engine::Store& s) { s.DeleteKey(k); });
    }
    void DeleteAll() override {
        Write([](engine::Store& s) { s.DeleteAll(); });
    }

protected:
    void OnBegin() override { live.BeginTransaction(); }
    bool OnCommit() override {
        live.Commit();
        if (!Dead())
            for (auto& w : pending_) w(disk);
        pending_.clear();
        return true;
    }
    void OnRollback() override {
        live.Rollback();
        pending_.clear();
    }

private:
    bool Dead() const { return killAt > 0 && writes >= killAt; }
    void Write(const std::function<void(engine::Store&)>& w) {
        ++writes;
        w(live);
        if (Dead()) return;
        if (InTransaction()) pending_.push_back(w);
        else w(disk);
    }
    std::vector<std::function<void(engine::Store&)>> pending_;
};

std::vector<std::string> Entries(const engine::Store& s, const std::string& key) {
    std::vector<std::string> out;
    std::string piece;
    for (char c : s.GetString(key)) {
        if (c != ',') piece += c;
        else if (!piece.empty()) out.push_back(std::exchange(piece, ""));
    }
    return out;
}

int OpenFloors(const engine::Store& s) {
    const std::string record = s.GetString("Save");
    if (record.empty()) return 0;
    std::vector<std::string> pieces(1);
    for (char c : record) {
        if (c == ',' || c == '=') pieces.emplace_back();
        else pieces.back() += c;
    }
    return pieces.size() > 3 ? engine::ParseInt(pieces[3]) : 0;
}

// A new game through the tutorial's choice step and three choices: floor 0, then floors
// 1 and 2 as if bought. Returns the number of store writes it made.
int Play(const std::shared_ptr<DyingStore>& store) {
    fixture::FloorGame g;
    g.rt.SetStore(store);
    g.Boot();
    g.tutorial->currentStep = Tutorial::Step::ChoiceTypeFloor;
    g.tutorial->LaunchStep();
    g.Frames(2);
    for (int floor = 0; floor < 3; ++floor) {
        if (floor > 0) g.CoverOf(floor)->OpenChoice();
        g.Pick(floor == 0 ? 0 : 2);
        g.panel->FinishChoice();
        g.Frames(2);
    }
    EXPECT_EQ(g.gm->openFloors, 3);
    return store->writes;
}

TEST(ChoiceSave, AKillAtAnyWriteLeavesListsThatNameExactlyTheOpenFloors) {
    const int total = Play(std::make_shared<DyingStore>());
    ASSERT_GT(total, 20);
    for (int killAt = 1; killAt <= total + 1; ++killAt) {
        SCOPED_TRACE("killed at write " + std::to_string(killAt));
        auto store = std::make_shared<DyingStore>();
        store->killAt = killAt;
        Play(store);
        const engine::Store& disk = store->disk;
        const int open = OpenFloors(disk);
        for (const char* key : {"Products", "Workers", "Walls"})
            EXPECT_EQ(Entries(disk, key).size(), static_cast<std::size_t>(open)) << key << " = " << disk.GetString(key);
        // The tutorial's step lands with the first floor.
        EXPECT_EQ(disk.GetInt("TutorialStep", 1), open > 0 ? 2 : 1);
    }
}

TEST(ChoiceSave, AfterAResetAChoiceWritesNothing) {
    fixture::FloorGame g;
    g.Boot();
    g.Frames(2);
    g.panel->FinishChoice();
    g.sm->DeleteSave();
    const std::vector<engine::StoreEntry> reset = g.rt.store().Entries();
    g.CoverOf(1)->OpenChoice();
    g.panel->FinishChoice();
    EXPECT_EQ(g.rt.store().Entries(), reset);
}

struct LogLines {
    std::vector<std::string> lines;
    int id = engine::Log::AddSink([this](engine::LogLevel, const std::string& l) { lines.push_back(l); });
    ~LogLines() { engine::Log::RemoveSink(id); }
    bool Has(const std::string& part) const {
        for (auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
};

// Older builds wrote the lists before the save: their torn saves heal on loading.
TEST(ChoiceSave, TheLoadCutsListsLongerThanTheOpenFloors) {
    fixture::FloorGame g;
    engine::Store& s = g.rt.store();
    s.SetString("Save", "0=0=0=1,运货=0,FLOOR0=0,");
    s.SetString("Products", "3,7,");
    s.SetString("Workers", "1,4,");
    s.SetString("Walls", "2,");
    LogLines log;
    g.Boot();
    EXPECT_EQ(s.GetString("Products"), "3,");
    EXPECT_EQ(s.GetString("Workers"), "1,");
    EXPECT_EQ(s.GetString("Walls"), "2,");
    EXPECT_TRUE(log.Has("Products 2 to 1"));
    EXPECT_FALSE(log.Has("Walls"));
    EXPECT_EQ(g.Machine(0)->spriteBox->name, "3");
    EXPECT_TRUE(g.Cover(1)->activeSelf());

    // The next floor's choice lands in its own place.
    g.Frames(2);
    g.CoverOf(1)->OpenChoice();
    g.Pick(2);
    const std::string picked = g.Picture(2);
    g.panel->FinishChoice();
    const std::string index = std::to_string(std::find(g.ud->products.begin(), g.ud->products.end(), g.Machine(1)->spriteBox) -
                                             g.ud->products.begin());
    EXPECT_EQ(g.Machine(1)->spriteBox->name, picked);
    EXPECT_EQ(s.GetString("Products"), "3," + index + ",");
}

TEST(ChoiceSave, ANewGameForgetsListsNoSaveOwns) {
    fixture::FloorGame g;
    engine::Store& s = g.rt.store();
    s.SetString("Products", "5,");
    s.SetString("Workers", "1,");
    s.SetString("Walls", "1,");
    g.Boot();
    EXPECT_EQ(s.GetString("Products"), "");
    g.Frames(2);
    g.Pick(0);
    const std::string picked = g.Picture(0);
    g.panel->FinishChoice();
    EXPECT_EQ(Entries(s, "Products").size(), 1u);
    EXPECT_EQ(g.Machine(0)->spriteBox->name, picked);
}

}  // namespace
