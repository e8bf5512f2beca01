#pragma once
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"
#include "engine/UI.h"

// The achievements panel: a page of rows (a medal, the title, the goal, a progress bar and
// the count against the target), earned ones marked, the pages turned by two buttons.
// Refreshed when it opens and once a second while open.
class AchievementsPanel : public engine::Component {
public:
    struct Row {
        engine::Ref<engine::GameObject> root;
        engine::Ref<engine::Image> medal;
        engine::Ref<engine::Image> bar;  // filled left to right by the progress
        engine::Ref<engine::Text> title, goal, progress;
    };
    std::vector<Row> rows;
    engine::Ref<engine::Text> summary, pageText;
    engine::Ref<engine::Button> previous, next;
    engine::SpritePtr earnedMedal, lockedMedal;
    engine::Color earnedTitle{0.16f, 0.12f, 0.25f, 1}, lockedTitle{0.36f, 0.36f, 0.4f, 1};
    engine::Color earnedProgress{0.04f, 0.4f, 0.12f, 1}, lockedProgress{0.16f, 0.12f, 0.25f, 1};
    int page = 0;

    // The panel's texts.
    static std::string Summary(int earned, int total);
    static std::string PageText(int page, int pages);
    static const char* EarnedText();

    int Pages() const;
    void Turn(int by);
    void OnEnable() override;
    void Update() override;
    void Refresh();

private:
    float sinceRefresh_ = 0;
};
