/*
 * Boots a small copy of the game and checks what start-up leaves behind: filled slots, loaded
 * tables, the opened first choice and a covered floor zero. The tests build their own fixture or
 * runtime and call Boot before reading a slot, because the slots belong to the current runtime.
 * Anything that must watch the start-up itself is attached before Boot. The last test leaves the
 * game out and runs two components of one singleton type in a bare runtime.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "game/GameFixture.h"
#include "game/core/SingletonBehaviour.h"

namespace {

using fixture::MiniGame;

// Looks at the shared state at the moment the load opens the first choice, the last
// step of the start-up.
struct LoadProbe : engine::Component {
    // Names instead of a flag, so that a failure can say which slot was still null.
    std::vector<std::string> missing;
    std::size_t tracks = 0;
    std::size_t expRows = 0;
    void OnEnable() override {
        if (!GameManager::GM) missing.push_back("GM");
        if (!UpdateData::UD) missing.push_back("UD");
        if (!SaveManager::SM) missing.push_back("SM");
        if (!Income::I) missing.push_back("I");
        if (!UIUpdateBehavior::UB) missing.push_back("UB");
        if (!DebugSavePanel::DS) missing.push_back("DS");
        if (!SoundManager::Instance || !SoundManager::Instance->_audioSource) missing.push_back("Instance");
        if (!Tutorial::T) missing.push_back("T");
        if (!ProductDataProfit::PDP) missing.push_back("PDP");
        if (!Lvl::LV) missing.push_back("LV");
        tracks = UpdateData::updates.size();
        // The guard keeps a null slot from being dereferenced; zero rows then fail the test's
        // count.
        expRows = Lvl::LV ? Lvl::LV->expUpLvl.size() : 0;
    }
};

TEST(GameManagerStartUp, SlotsAndTablesAreReadyBeforeTheLoad) {
    MiniGame g(3);
    // Attached before Boot, because the choice opens during Boot and a later probe would miss it.
    auto* probe = g.choice->AddComponent<LoadProbe>();
    g.Boot();
    // The message is only evaluated on failure, so front() is not called on an empty vector.
    EXPECT_TRUE(probe->missing.empty()) << probe->missing.front();
    // Three floors give four tracks: one for delivery and one for each floor. This also fails if
    // OnEnable never ran, since tracks would still be 0.
    EXPECT_EQ(probe->tracks, 4u);
    EXPECT_EQ(probe->expRows, 1000u);

    EXPECT_EQ(GameManager::GM.get(), g.gm);
    EXPECT_EQ(UpdateData::UD.get(), g.ud);
    EXPECT_EQ(SaveManager::SM.get(), g.sm);
    EXPECT_EQ(Income::I.get(), g.income);
    EXPECT_EQ(UIUpdateBehavior::UB.get(), g.floorPanel);
    EXPECT_EQ(Tutorial::T.get(), g.tutorial);
    EXPECT_EQ(Lvl::LV.get(), g.lvl);
    EXPECT_EQ(g.rt.targetFrameRate, 60);
}

TEST(GameManagerStartUp, NewGameOpensTheFirstChoiceAndStartsFloorZeroWhenItCloses) {
    MiniGame g(3);
    g.Boot();
    EXPECT_TRUE(g.choice->activeSelf());
    EXPECT_EQ(g.income->textCoins->text, "0");
    ASSERT_EQ(g.rt.audio().played.size(), 1u);
    EXPECT_EQ(g.rt.audio().played[0].clip, "OpenPanel");
    auto* machine = g.Floor(0)->GetChild(1)->GetComponent<WorkerMachineryBehavior>();
    // Time alone must not start the floor: after thirty frames with the choice open it is still
    // covered.
    g.Frames(30);
    EXPECT_TRUE(g.Cover(0)->activeSelf());
    EXPECT_FALSE(machine->enabled());

    g.choice->GetComponent<UIChooseProduct>()->FinishChoice();
    g.Frames(1);
    EXPECT_EQ(g.gm->openFloors, 1);
    EXPECT_FALSE(g.Cover(0)->activeSelf());
    EXPECT_TRUE(machine->enabled());
    EXPECT_TRUE(g.sm->carArrivalTime->enabled());
    EXPECT_FALSE(g.Floor(1)->GetChild(1)->GetComponent<WorkerMachineryBehavior>()->enabled());
}

TEST(GameManagerStartUp, AFreshSceneStartsWithAFreshRegistry) {
    {
        MiniGame first(2);
        first.Boot();
        // A value other than the starting 0, so a registry carried over into the second scene
        // would show.
        UpdateData::updates["FLOOR0"].currentUpdate = 40;
    }
    MiniGame second(3);
    second.Boot();
    EXPECT_EQ(UpdateData::updates.size(), 4u);
    EXPECT_EQ(UpdateData::updates["FLOOR0"].currentUpdate, 0);
}

TEST(GameManager, StorageCounterUsesTheGeneralFormat) {
    MiniGame g;
    g.Boot();
    struct Case {
        double boxes;
        const char* text;
    };
    // The last case tells the formats apart: the coin format would shorten 1234567 to 1.2M.
    const Case cases[] = {{0, "0"}, {12, "12"}, {1000, "1000"}, {1234567, "1234567"}};
    for (const Case& c : cases) {
        g.gm->amountBoxesStore = c.boxes;
        g.Frames(1);
        EXPECT_EQ(g.gm->currentAmountBoxesStore->text, c.text);
    }
}

TEST(GameManager, ExitGameAsksToQuit) {
    MiniGame g;
    g.Boot();
    EXPECT_FALSE(engine::Application::quitRequested());
    g.gm->ExitGame();
    EXPECT_TRUE(engine::Application::quitRequested());
}

struct Probe : SingletonBehaviour<Probe> {};

TEST(SingletonBehaviour, SecondInstanceDestroysItsObjectAndReports) {
    std::vector<std::string> errors;
    int sink = engine::Log::AddSink([&](engine::LogLevel level, const std::string& line) {
        if (level == engine::LogLevel::Error) errors.push_back(line);
    });
    engine::Runtime rt;
    Probe* first = rt.scene().Create("First")->AddComponent<Probe>();
    engine::GameObject* secondObj = rt.scene().Create("Second");
    secondObj->AddComponent<Probe>();
    rt.Boot();
    rt.Step(1.f / 60);
    // The sink writes to the local vector by reference, so it has to go before that vector does.
    engine::Log::RemoveSink(sink);

    EXPECT_EQ(Probe::In.get(), first);
    // Looked up by name, because secondObj may point to a destroyed object by now.
    EXPECT_EQ(rt.scene().Find("Second"), nullptr);
    EXPECT_NE(rt.scene().Find("First"), nullptr);
    EXPECT_EQ(errors, std::vector<std::string>{"An instance of this singleton already exists."});
}

}  // namespace
