/*
 * Fills a fixed set of row widgets with one page of the achievement table at a time. Opening,
 * turning a page and the one-second timer all end in Refresh(), which takes a single snapshot of
 * the game's counts and redraws everything from it. The panel keeps only the page number and the
 * timer; what is earned is read from Achievements each time.
 */
#include "game/stats/AchievementsPanel.h"

#include <algorithm>

#include "engine/Runtime.h"
#include "game/stats/Achievements.h"

std::string AchievementsPanel::Summary(int earned, int total) {
    return "已达成 " + std::to_string(earned) + " / " + std::to_string(total);
}

std::string AchievementsPanel::PageText(int page, int pages) {
    return std::to_string(page + 1) + " / " + std::to_string(pages);
}

const char* AchievementsPanel::EarnedText() { return "已达成"; }

// Rounds up so a partly filled last page counts: 20 entries on 6 rows give (20 + 5) / 6 = 4 pages.
// With no rows or no entries the result is still at least 1, which keeps the clamps on the page
// valid.
int AchievementsPanel::Pages() const {
    const int per = std::max(1, static_cast<int>(rows.size()));
    const int all = static_cast<int>(Achievements::Table().size());
    return std::max(1, (all + per - 1) / per);
}

// Turning past either end stays on the first or last page.
void AchievementsPanel::Turn(int by) {
    page = std::clamp(page + by, 0, Pages() - 1);
    Refresh();
}

void AchievementsPanel::OnEnable() { Refresh(); }

void AchievementsPanel::Update() {
    // Counts move with deliveries; once a second is enough.
    sinceRefresh_ += engine::Time::unscaledDeltaTime();
    if (sinceRefresh_ >= 1) Refresh();
}

void AchievementsPanel::Refresh() {
    sinceRefresh_ = 0;
    // The page is public and the number of rows can change, so it is brought back into range
    // before it is used as an index.
    page = std::clamp(page, 0, Pages() - 1);
    const auto& table = Achievements::Table();
    // May be null; every row then shows as not earned, while progress is still drawn from the
    // measured values.
    const Achievements* earned = Achievements::A.get();
    const Achievements::Values values = Achievements::Measure();
    if (engine::Text* t = summary.get())
        t->text = Summary(earned ? earned->EarnedCount() : 0, static_cast<int>(table.size()));
    if (engine::Text* t = pageText.get()) t->text = PageText(page, Pages());
    if (engine::Button* b = previous.get()) b->interactable = page > 0;
    if (engine::Button* b = next.get()) b->interactable = page + 1 < Pages();

    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        // With 6 rows, row 3 of page 2 shows table entry 2 * 6 + 3 = 15.
        const std::size_t at = static_cast<std::size_t>(page) * rows.size() + i;
        engine::GameObject* root = row.root.get();
        if (root) root->SetActive(at < table.size());
        // Rows past the table's end are hidden above and must stop here, before the table is
        // indexed.
        if (at >= table.size()) continue;
        const Achievement& a = table[at];
        const bool has = earned && earned->Has(a.id);
        if (engine::Text* t = row.title.get()) {
            t->text = a.title;
            t->color = has ? earnedTitle : lockedTitle;
        }
        if (engine::Text* t = row.goal.get()) t->text = Achievements::Goal(a);
        if (engine::Text* t = row.progress.get()) {
            t->text = has ? EarnedText() : Achievements::ProgressText(a, values);
            t->color = has ? earnedProgress : lockedProgress;
        }
        if (engine::Image* m = row.medal.get()) m->sprite = has ? earnedMedal : lockedMedal;
        // An earned achievement shows a full bar whatever the current count is, since being earned
        // does not depend on the count staying at its target.
        if (engine::Image* b = row.bar.get()) b->SetFillAmount(has ? 1.f : static_cast<float>(Achievements::Progress(a, values)));
    }
}
