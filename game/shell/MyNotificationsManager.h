#pragma once
#include <string>
#include <vector>

#include "engine/GameObject.h"

// Daily reminders: withdrawn when the game starts, the whole series scheduled again
// whenever the game goes to the background or quits.
class MyNotificationsManager : public engine::Component {
public:
    std::string title = "Zarvello";
    std::vector<std::string> messagesLst;
    std::vector<int> hoursLst;

    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    void SendAllNotifications();
    void SendNotif(const std::string& message, int seconds);
};
