// The runner killed in the middle of play, while it saves on every frame, leaves a save
// that loads: every key of one save together, and a game that plays on.
#include <gtest/gtest.h>

#include "support/TempDir.h"

#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "engine/NumberText.h"
#include "platform/SqliteStore.h"
#include "game/core/GameManager.h"
#include "game/core/Income.h"
#include "game/progression/Lvl.h"
#include "hosts/core/Session.h"
#include "scene/art/Art.h"

namespace fs = std::filesystem;

namespace {

// Plays on `path` for ever, and saves ten more times a frame, each time after adding 1 coin
// and 1 experience, so every save holds coins equal to experience and the kill most
// likely lands inside a save. Tells the parent the coins after its first frames.
[[noreturn]] void Play(const std::string& path, int pipeOut) {
    host::Session session({path, 1, "complete", false});
    session.Start();
    for (long frame = 0;; ++frame) {
        session.Step(1.f / 60);
        for (int k = 0; k < 10; ++k) {
            Lvl::LV->currentExp += 1;
            Income::I->ChangeCoins(1);
        }
        if (frame == 120) {
            double coins = GameManager::GM->coins;
            if (::write(pipeOut, &coins, sizeof coins) != sizeof coins) ::_exit(4);
        }
    }
}

TEST(SaveKill, ARunnerKilledInThePlayLeavesASaveThatLoadsAndPlaysOn) {
    art::BuildLibrary();  // drawn once here; each child inherits it
    TempDir dir{"zv-kill"};
    const std::string path = dir.path + "/save.db";
    {
        auto store = platform::SqliteStore::Open(path);
        ASSERT_TRUE(store);
        store->SetString("Save", "0=0=0=1,");
        store->SetString("Products", "0,");
        store->SetString("Workers", "0,");
        store->SetString("Walls", "0,");
        store->SetInt("Lvl", 1);
        store->SetString("Exp", "0");
    }  // closed before fork: a connection must not cross it

    double lastCoins = 0;
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            Play(path, fds[1]);
        }
        ::close(fds[1]);
        double reported = -1;
        const bool playing = ::read(fds[0], &reported, sizeof reported) == sizeof reported;
        ::close(fds[0]);
        std::this_thread::sleep_for(std::chrono::milliseconds(20 + 37 * round));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(playing) << "the child ended early, status " << status;
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        EXPECT_GT(reported, lastCoins);  // the save it started from, and more

        host::Session session({path, 1, "complete", false});
        session.Start();
        GameManager& gm = *GameManager::GM;
        EXPECT_EQ(gm.openFloors, 1);
        EXPECT_GE(gm.coins, reported);  // killed after its report
        EXPECT_EQ(Lvl::LV->currentExp, gm.coins);  // both from the same save
        EXPECT_EQ(engine::ParseDouble(session.store().GetString("Exp")), gm.coins);
        const double loaded = gm.coins;
        for (int i = 0; i < 600; ++i) session.Step(1.f / 60);
        EXPECT_GT(gm.coins, loaded);  // a truck came and paid
        lastCoins = gm.coins;
    }
}

}  // namespace
