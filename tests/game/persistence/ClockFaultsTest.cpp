// Clock faults, one table: a quit time years ahead or behind, unreadable, at the 32-bit
// overflow range, and the clock moved back during play. Whatever the clock did: no crash,
// no fault, no negative, non-finite or absurd amount, and the offline offer stays within
// its bounds (one second to 24 hours of a tenth of the rate).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/Clock.h"
#include "engine/Guard.h"
#include "engine/Store.h"
#include "game/GameFixture.h"

namespace {

using engine::DateTime;

constexpr double kRate = 5;  // coins a second at the last delivery

std::string QuitTimeOf(DateTime utc) { return std::to_string(SaveManager::QuitTimeValue(utc)); }

struct Case {
    const char* name;
    std::string quitTime;   // the stored "QuitTime" text
    DateTime now;           // the clock at the start
    double clockJump = 0;   // seconds the clock moves during play (negative: back)
};

TEST(ClockFaults, NoCrashNoFaultAndTheOfferStaysWithinItsBounds) {
    const DateTime now = DateTime::FromCivil(2026, 12, 23, 10);
    const std::int64_t year = 365LL * 86400 * DateTime::TicksPerSecond;
    const Case cases[] = {
        {"an ordinary absence", QuitTimeOf(DateTime{now.ticks - 600 * DateTime::TicksPerSecond}), now},
        {"quit time years in the future", QuitTimeOf(DateTime{now.ticks + 30 * year}), now},
        {"quit time years in the past", QuitTimeOf(DateTime{now.ticks - 2000 * year}), now},
        {"quit time at year 1", "0", now},
        {"unreadable quit time", "yesterday", now},
        {"empty quit time", "", now},
        {"quit time beyond 64 bits", "99999999999999999999999", now},
        {"quit time the largest 64-bit value", "9223372036854775807", now},
        {"quit time the smallest 64-bit value", "-9223372036854775808", now},
        {"quit time at the 32-bit overflow", QuitTimeOf(DateTime::FromUnixSeconds(2147483647)), now},
        {"now at the 32-bit overflow", QuitTimeOf(now), DateTime::FromUnixSeconds(2147483648LL)},
        {"now just before the 32-bit overflow, quit just after", QuitTimeOf(DateTime::FromUnixSeconds(2147483700LL)),
         DateTime::FromUnixSeconds(2147483600LL)},
        {"clock moved back a year during play", QuitTimeOf(now), now, -365.0 * 86400},
        {"clock moved forward ten years during play", QuitTimeOf(now), now, 3650.0 * 86400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto store = std::make_shared<engine::MemoryStore>();
        store->SetString("Save", "1000=0=0=1,运货=0,FLOOR0=0,");
        store->SetString("Products", "0,");
        store->SetString("Workers", "0,");
        store->SetString("Walls", "0,");
        store->SetInt("Lvl", 2);
        store->SetString("Exp", "0");
        store->SetInt("TutorialStep", 5);
        store->SetString("OfflineEarningsOneSecond", "5");
        store->SetString("QuitTime", c.quitTime);
        auto clock = std::make_shared<engine::FakeClock>(c.now);
        const long faults = engine::guardedFaults;
        for (int run = 0; run < 2; ++run) {  // the start, and a restart on what it saved
            fixture::MiniGame g(2);
            g.rt.SetStore(store);
            g.rt.SetClock(clock);
            g.Boot();
            g.rt.Pause(true);
            g.rt.Pause(false);  // the resume a device sends, which measures the absence
            for (int i = 0; i < 600; ++i) {
                if (i == 300 && run == 0) clock->Advance(c.clockJump);
                clock->Advance(1.f / 60);
                g.rt.Step(1.f / 60);
            }
            g.rt.Pause(true);  // saves
            const UIGetBonusCoins& offer = *g.offline;
            EXPECT_TRUE(std::isfinite(offer.freeCoins));
            EXPECT_GE(offer.freeCoins, kRate / 10);
            EXPECT_LE(offer.freeCoins, kRate * 8640);  // a tenth of the rate for 24 hours
            EXPECT_EQ(offer.adsCoins, 2 * offer.freeCoins);
            EXPECT_TRUE(std::isfinite(g.gm->coins) && g.gm->coins >= 0) << g.gm->coins;
            EXPECT_LT(g.gm->coins, 1e7);  // ten seconds of play and an offer at most
            EXPECT_GE(SaveManager::QuitTimeMoment(store->GetString("QuitTime")).ticks, 0);
        }
        EXPECT_EQ(engine::guardedFaults, faults);
    }
}

TEST(ClockFaults, TheOfferForAnyAbsenceIsWithinOneSecondAndADay) {
    struct Case {
        std::int64_t ticks;
        double seconds;  // what the offer counts
    };
    const std::int64_t s = DateTime::TicksPerSecond;
    const Case cases[] = {
        {INT64_MIN, 1}, {-86400 * s, 1}, {-1, 1}, {0, 1}, {179 * s, 179}, {86400 * s, 86400}, {86401 * s, 86400},
        {INT64_MAX, 86400},
    };
    fixture::MiniGame g(2);
    g.rt.SetStore(std::make_shared<engine::MemoryStore>());
    g.Boot();
    g.gm->offlineEarningsOneSecond = kRate;
    for (const Case& c : cases) {
        g.sm->timeDifference = c.ticks;
        g.sm->SetupOfflineEarnings();
        EXPECT_DOUBLE_EQ(g.offline->freeCoins, kRate * c.seconds / 10) << c.ticks;
    }
}

TEST(ClockFaults, AnyQuitTimeTextIsAMomentFromYearOneOn) {
    const char* texts[] = {"", "x", "-1", "0", "-9223372036854775808", "9223372036854775807", "1e18",
                           "99999999999999999999", " 42 ", "-4611686018427387904"};
    for (const char* t : texts) {
        const DateTime m = SaveManager::QuitTimeMoment(t);
        EXPECT_GE(m.ticks, 0) << t;
        EXPECT_LE(m.ticks, 0x3FFFFFFFFFFFFFFFll) << t;
    }
    // What the game writes comes back as the moment it wrote.
    const DateTime now = DateTime::FromCivil(2038, 1, 19, 3, 14, 8);
    EXPECT_EQ(SaveManager::QuitTimeMoment(std::to_string(SaveManager::QuitTimeValue(now))).ticks, now.ticks);
}

}  // namespace
