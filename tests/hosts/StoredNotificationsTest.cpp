/*
 * Checks that scheduled notifications persist through a key-value store: one scheduler writes
 * them, and a second one built on the same store reads them back. Writing is put off, so Schedule
 * changes only the list in memory until Flush or the destructor saves it. Stored text that cannot
 * be read leaves an empty schedule.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/Log.h"
#include "engine/Store.h"
#include "hosts/core/StoredNotifications.h"

namespace {

// The fire time counts from a fixed date, so the expected dates do not depend on the clock.
engine::LocalNotification Reminder(int id, double delay) {
    engine::LocalNotification n;
    n.id = id;
    n.title = "Zarvello";
    n.text = "Spend your Idle money";
    n.delaySeconds = delay;
    n.fireTime = engine::DateTime::FromCivil(2026, 6, 1).AddSeconds(delay);
    n.smallIcon = "star";
    n.smallIconColor = {0, 0.6f, 1, 1};
    return n;
}

TEST(StoredNotifications, TheScheduleOutlivesTheSchedulerAndAnEmptyOneLeavesNoKey) {
    auto store = std::make_shared<engine::MemoryStore>();
    {
        host::StoredNotifications first(store);
        first.CancelAll();
        EXPECT_FALSE(store->HasKey(host::StoredNotifications::kKey)) << "nothing to withdraw writes nothing";
        first.Schedule(Reminder(1, 86400));
        first.Schedule(Reminder(2, 4233600));
        EXPECT_FALSE(store->HasKey(host::StoredNotifications::kKey)) << "written once, at the flush";
    }  // or when it goes
    host::StoredNotifications second(store);
    ASSERT_EQ(second.scheduled.size(), 2u);
    const engine::LocalNotification& n = second.scheduled[1];
    EXPECT_EQ(n.id, 2);
    EXPECT_EQ(n.title, "Zarvello");
    EXPECT_EQ(n.text, "Spend your Idle money");
    EXPECT_EQ(n.delaySeconds, 4233600);
    // 4233600 seconds are 49 days of 86400, and 49 days after 1 June is 20 July.
    EXPECT_EQ(n.fireTime, engine::DateTime::FromCivil(2026, 7, 20));
    EXPECT_EQ(n.smallIcon, "star");
    EXPECT_EQ(n.smallIconColor, (engine::Color{0, 0.6f, 1, 1}));
    second.CancelAll();
    EXPECT_TRUE(second.scheduled.empty());
    // Flushing an emptied schedule removes the key instead of storing an empty list.
    second.Flush();
    EXPECT_FALSE(store->HasKey(host::StoredNotifications::kKey));
}

TEST(StoredNotifications, AnUnreadableScheduleIsDroppedWithAWarning) {
    // In turn: no JSON at all, an entry that has only its id, and an object where a list belongs.
    for (const char* text : {"not json", "[{\"id\": 1}]", "{\"id\": 1}"}) {
        SCOPED_TRACE(text);
        auto store = std::make_shared<engine::MemoryStore>();
        store->SetString(host::StoredNotifications::kKey, text);
        int warnings = 0;
        // The sink has to be in place before the constructor, which does the reading, and must go
        // before `warnings`, which it holds by reference, leaves scope.
        int sink = engine::Log::AddSink([&](engine::LogLevel level, const std::string&) { warnings += level == engine::LogLevel::Warning; });
        host::StoredNotifications s(store);
        engine::Log::RemoveSink(sink);
        EXPECT_TRUE(s.scheduled.empty());
        EXPECT_EQ(warnings, 1);
    }
}

}  // namespace
