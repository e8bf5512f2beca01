#include "game/stats/AchievementToast.h"

#include "engine/Runtime.h"
#include "engine/Tween.h"
#include "game/stats/Achievements.h"

const char* AchievementToast::Heading() { return "成就达成"; }

void AchievementToast::Show(const Achievement& a) {
    waiting_.emplace_back(a.title);
    if (!showing()) Next();
}

void AchievementToast::Next() {
    engine::GameObject* shown = body.get();
    if (waiting_.empty() || !shown) {
        shownFor_ = -1;
        if (shown) shown->SetActive(false);
        return;
    }
    if (engine::Text* t = title.get()) t->text = waiting_.front();
    if (engine::Text* h = heading.get()) h->text = Heading();
    waiting_.pop_front();
    ++notes_;
    shownFor_ = 0;
    shown->SetActive(true);
    // It rises into place, in real time like the note's own clock (a slide, not a
    // scale: its labels keep their size throughout).
    engine::Tweens::Kill(shown);
    shown->SetLocalPosition({0, -kRise, 0});
    engine::Tweens::LocalMove(shown, {0, 0, 0}, 0.2f)->SetEase(engine::Ease::OutBack).SetUpdate(true);
}

void AchievementToast::Dismiss() {
    waiting_.clear();
    Next();
}

void AchievementToast::Update() {
    if (!showing()) return;
    engine::GameObject* shown = body.get();
    const engine::GameObject* quiet = quietWhile.get();
    if (quiet && quiet->activeInHierarchy()) {
        // Held back, and shown whole once the list closes.
        if (shown && shown->activeSelf()) shown->SetActive(false);
        shownFor_ = 0;
        return;
    }
    if (shown && !shown->activeSelf()) shown->SetActive(true);
    shownFor_ += engine::Time::unscaledDeltaTime();
    if (shownFor_ >= showSeconds) Next();
}
