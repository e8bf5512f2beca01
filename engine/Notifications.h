#pragma once
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/Math.h"

namespace engine {

struct LocalNotification {
    int id = 0;
    std::string title;
    std::string text;
    double delaySeconds = 0;  // from the moment it was scheduled
    DateTime fireTime{};      // UTC
    std::string smallIcon;    // the kind of small icon, e.g. "star"
    Color smallIconColor{1, 1, 1, 1};
    std::string largeIcon;    // empty: the application's icon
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
