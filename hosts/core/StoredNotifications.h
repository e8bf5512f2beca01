#pragma once
#include <memory>
#include <string>

#include "engine/Notifications.h"
#include "game/persistence/StoreKeys.h"

namespace engine {
class Store;
}

namespace host {

// The reminder scheduler of hosts that have no system one (desktop, headless): the
// schedule is written beside the game's data in the store, under kKey as JSON, so it
// outlives the process the way a device's scheduled notifications do. Nothing shows
// them when they are due.
class StoredNotifications : public engine::NotificationScheduler {
public:
    static constexpr const char* kKey = storekeys::kNotifications;

    // Reads the schedule a previous run left.
    explicit StoredNotifications(std::shared_ptr<engine::Store> store);
    void Schedule(const engine::LocalNotification& n) override;
    void CancelAll() override;

private:
    void Write();
    std::shared_ptr<engine::Store> store_;
};

}  // namespace host
