/*
 * Builds a list of messages with delays and hands it to the platform's scheduler each time the
 * player leaves. Awake fills the two parallel lists, which share one index and must stay the same
 * length. Every send cancels first, so repeated pauses replace the series rather than stack copies
 * of it.
 */
#include "game/shell/MyNotificationsManager.h"

#include "engine/Clock.h"
#include "engine/Notifications.h"
#include "engine/Runtime.h"

namespace {
constexpr int kEntries = 50;
engine::NotificationScheduler& Scheduler() { return engine::Runtime::Current().notifications(); }
}  // namespace

void MyNotificationsManager::Awake() {
    messagesLst.insert(messagesLst.end(), kEntries, "");
    hoursLst.insert(hoursLst.end(), kEntries, 0);
    // The last entry stays empty and is never sent.
    for (std::size_t i = 0; i + 1 < messagesLst.size(); ++i) {
        messagesLst[i] = i % 2 == 0 ? "Your money is waiting! We sold random(1000-10k) Items" : "Spend your Idle money";
        // Entry 0 is due after 24 hours, entry 1 after 48, so each further day away brings one
        // message.
        hoursLst[i] = 24 * (static_cast<int>(i) + 1);
    }
}

void MyNotificationsManager::Start() { Scheduler().CancelAll(); }

// Resuming leaves the series of the last pause in place.
void MyNotificationsManager::OnApplicationPause(bool paused) {
    if (paused) SendAllNotifications();
}

void MyNotificationsManager::OnApplicationQuit() { SendAllNotifications(); }

void MyNotificationsManager::SendAllNotifications() {
    Scheduler().CancelAll();
    // Stops one short of the end, matching the loop in Awake; hours become seconds here.
    for (std::size_t i = 0; i + 1 < messagesLst.size(); ++i) SendNotif(messagesLst[i], hoursLst[i] * 3600);
}

void MyNotificationsManager::SendNotif(const std::string& message, int seconds) {
    engine::LocalNotification n;
    n.id = static_cast<int>(Scheduler().scheduled.size()) + 1;
    n.title = title;
    n.text = message;
    n.delaySeconds = seconds;
    n.fireTime = engine::Runtime::Current().clock().NowUtc().AddSeconds(seconds);
    n.smallIcon = "star";
    n.smallIconColor = {0, 0.6f, 1, 1};
    Scheduler().Schedule(n);
}
