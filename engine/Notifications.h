#pragma once
#include <string>
#include <vector>

#include "engine/Clock.h"

namespace engine {

struct LocalNotification {
    int id = 0;
    std::string title;
    std::string text;
    DateTime fireTime{};  // local time
    std::string smallIcon;
    std::string largeIcon;
};

// The device's reminder scheduler. The default keeps the list, which is all a
// desktop or headless host can do with it.
class NotificationScheduler {
public:
    virtual ~NotificationScheduler() = default;
    virtual void Schedule(const LocalNotification& n) { scheduled.push_back(n); }
    virtual void CancelAll() { scheduled.clear(); }
    std::vector<LocalNotification> scheduled;
};

}  // namespace engine
