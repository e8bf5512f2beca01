// The bot plays the same game, to the byte, whether achievements are earned and shown
// or not: they pay nothing and take no part in the economy.
#include <gtest/gtest.h>

#include <sstream>

#include "game/stats/AchievementToast.h"
#include "game/stats/Achievements.h"
#include "hosts/core/Session.h"
#include "hosts/headless/Bot.h"

namespace {

struct Played {
    std::string csv, report;
    int earned = 0;
    bool toasted = false;
};

Played Play(bool achievements) {
    host::SessionOptions options{"memory", 3, "complete", false, false};
    options.achievements = achievements;
    host::Session session(options);
    host::BotOptions o;
    o.strategy = host::BotStrategy::Video;
    o.hours = 0.25;
    host::Bot bot(session, o);
    std::ostringstream csv;
    Played p;
    const host::BotReport r = bot.Run(&csv);
    p.csv = csv.str();
    p.report = r.ToJson().dump() + host::BalanceTable({r});
    p.earned = Achievements::A->EarnedCount();
    p.toasted = Achievements::A->toast->notesShown() > 0;
    return p;
}

TEST(BotAchievements, TheSameGameWithAndWithoutThem) {
    const Played with = Play(true);
    const Played without = Play(false);
    EXPECT_GE(with.earned, 10);
    EXPECT_TRUE(with.toasted);
    EXPECT_EQ(without.earned, 0);
    EXPECT_EQ(with.csv, without.csv);
    EXPECT_EQ(with.report, without.report);
}

}  // namespace
