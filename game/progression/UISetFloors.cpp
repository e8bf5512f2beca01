/*
 * Gathers the floors once at start, then shows the lowest ones and resizes the tower and its
 * scroll content to match.
 */
#include "game/progression/UISetFloors.h"

#include <algorithm>

#include "game/core/GameManager.h"

void UISetFloors::Start() {
    UIF = this;
    contentScroll = gameObject()->parent()->parent();
    floors.clear();
    engine::GameObject* root = GameManager::GM->rootFloors.get();
    for (int i = 0; i < root->childCount(); ++i) floors.emplace_back(root->GetChild(i));
    ChangeUIFloors();
}

void UISetFloors::ChangeUIFloors() {
    const int total = static_cast<int>(floors.size());
    // With 2 open floors, count is 3; once every floor is open, the clamp holds it at total.
    const int count = std::clamp(GameManager::GM->openFloors + 1, 1, total);
    for (int i = 0; i < total; ++i) floors[static_cast<std::size_t>(i)]->SetActive(i < count);

    // Height follows the shown floors, so hidden ones add no scroll space.
    sizeAllFloors = {kTowerWidth, sizeFloor * static_cast<float>(count)};
    gameObject()->parent()->sizeDelta = sizeAllFloors;
    contentScroll->sizeDelta = {0, sizeAllFloors.y + kContentExtra};
    for (int i = 0; i < count; ++i) gameObject()->GetChild(i)->SetLocalPosition({0, sizeFloor * static_cast<float>(i), 0});
}
