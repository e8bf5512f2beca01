/*
 * Keeps the player's level and turns earned experience into bar movement, a level-up button and a
 * bonus. StartUp builds the two tables that the other methods index by level, so it has to come
 * before a load or any experience. IncreaseExpLvl adds to the total and starts a routine that
 * moves the bar; when the bar is full, CheckActiveButtonUpLvl enables the button, and LvlUp then
 * raises the level, offers the bonus and unlocks floors.
 */
#include "game/progression/Lvl.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <tuple>

#include "engine/Animation.h"
#include "engine/Audio.h"
#include "engine/Log.h"
#include "game/core/GameManager.h"
#include "game/core/Income.h"
#include "game/core/NumberSystem.h"
#include "game/persistence/SaveManager.h"
#include "game/persistence/UIGetBonusCoins.h"
#include "game/shell/SoundManager.h"
#include "game/tutorial/Tutorial.h"
#include "game/upgrades/UIUpdateBehavior.h"
#include "game/upgrades/UpdateData.h"

void Lvl::StartUp() {
    LV = this;
    // Remembered because the button's animation may leave another sprite behind; LvlUp puts this
    // one back.
    basicSprite = lvlUp->gameObject()->GetComponent<engine::Image>()->sprite;
    BuildTables();
}

namespace {
struct LevelTables {
    std::vector<double> bonusCoins, expUpLvl;
    double multiplierCoins = 0, multiplierExp = 0;
};

// A running product, not a power: the values must match entry by entry.
LevelTables ComputeLevelTables(int maxLvl, double multiplierCoins, double multiplierExp) {
    // With the defaults 10000 and 500, bonusCoins starts 10000, 14000 and expUpLvl starts 0, 750,
    // 2250 (500 * 1.5 * 1, then 500 * 2.25 * 2).
    LevelTables t;
    for (int i = 0; i < maxLvl; ++i) {
        t.bonusCoins.push_back(multiplierCoins);
        t.expUpLvl.push_back(multiplierExp * i);
        multiplierExp *= 1.5;
        multiplierCoins *= Lvl::kBonusFactor;
    }
    t.multiplierCoins = multiplierCoins;
    t.multiplierExp = multiplierExp;
    return t;
}
}  // namespace

// The tables depend on the three values alone: built once per process for each, and
// copied into every new game (tests and fuzzing start games by the thousand).
void Lvl::BuildTables() {
    static std::mutex mutex;
    static std::map<std::tuple<int, std::uint64_t, std::uint64_t>, LevelTables> cache;
    // The doubles are keyed by their bit patterns, so only exactly equal inputs share an entry.
    std::uint64_t coins = 0, exp = 0;
    std::memcpy(&coins, &multiplierCoins, sizeof coins);
    std::memcpy(&exp, &multiplierExp, sizeof exp);
    const std::lock_guard<std::mutex> lock(mutex);
    auto it = cache.find({maxLvl, coins, exp});
    if (it == cache.end())
        it = cache.emplace(std::make_tuple(maxLvl, coins, exp), ComputeLevelTables(maxLvl, multiplierCoins, multiplierExp)).first;
    const LevelTables& t = it->second;
    // Appends, and the multipliers below are left at their advanced values, so a second call on
    // the same object would not rebuild the same tables.
    bonusCoins.insert(bonusCoins.end(), t.bonusCoins.begin(), t.bonusCoins.end());
    expUpLvl.insert(expUpLvl.end(), t.expUpLvl.begin(), t.expUpLvl.end());
    multiplierCoins = t.multiplierCoins;
    multiplierExp = t.multiplierExp;
    // The formula gives 0 for the first level, which the bar would divide by.
    expUpLvl[0] = 400;
}

void Lvl::ShowLevel() {
    textLvl->text = (currentLvl < maxLvl ? "等级 " : "最大等级 ") + std::to_string(currentLvl);
}

void Lvl::IncreaseExpLvl(double exp) {
    if (currentLvl == maxLvl) return;
    // Experience at the top of the range (a stored amount beyond it loads as the largest
    // double) holds there, as the balance does, instead of becoming infinite.
    const double next = Income::HeldAtTop(currentExp + exp);
    // A sum that is not a number is dropped and the old total stays.
    if (!std::isnan(next)) currentExp = next;
    // Every delivery starts its own run; earlier runs keep going.
    StartCoroutine(AnimtionIncreaseExp());
}

engine::Routine Lvl::AnimtionIncreaseExp() {
    const float start = barExp->fillAmount();
    // Muted when the bar is already full, so further deliveries do not sound the ready signal
    // again.
    if (auto* source = gameObject()->GetComponent<engine::AudioSource>()) source->volume = start >= 1 ? 0.f : 1.f;
    // Level n uses entry n - 1: at level 2, 375 of 750 ends at 0.5. The cap of 1.1 lets the steps
    // run past the full mark without growing with the surplus.
    const float end = std::clamp(static_cast<float>(currentExp / expUpLvl.at(static_cast<std::size_t>(currentLvl - 1))), 0.f, 1.1f);
    for (float f = start; f <= end; f += 0.01f) {
        barExp->SetFillAmount(f);
        co_await engine::WaitForSeconds{0.01f};
    }
    CheckActiveButtonUpLvl();
}

void Lvl::CheckActiveButtonUpLvl() {
    // The top level has no next level to offer.
    if (currentLvl >= maxLvl) return;
    // Slightly below 1, to allow for rounding in the added steps.
    if (barExp->fillAmount() < 0.999f) return;
    if (auto* source = gameObject()->GetComponent<engine::AudioSource>()) source->Play();
    lvlUp->interactable = true;
    if (auto* animator = lvlUp->gameObject()->GetComponent<engine::Animator>()) animator->SetEnabled(true);

    Tutorial* tutorial = Tutorial::T.get();
    if (!tutorial->finished && tutorial->currentStep == Tutorial::Step::LvlUp &&
        !UIUpdateBehavior::UB->panelUpdate->activeInHierarchy())
        tutorial->LaunchStep();
}

void Lvl::LvlUp() {
    if (currentLvl >= maxLvl) return;
    engine::Log::Error("dengji ");
    // Raised before the panel opens, because its OnEnable reads the level for the headline.
    currentLvl += 1;
    ShowLevel();
    if (currentLvl < maxLvl) {
        // Experience above the requirement is lost.
        currentExp = 0;
        barExp->SetFillAmount(0);
    }

    panelBonusLvlUp->SetActive(true);
    auto* bonus = panelBonusLvlUp->GetComponent<UIGetBonusCoins>();
    // The level is already raised, so reaching level 2 pays entry 0: 10000 coins, or 20000 after a
    // video.
    double b = bonusCoins.at(static_cast<std::size_t>(currentLvl - 2));
    bonus->freeButton->text = NumberSystem::Output(b);
    bonus->freeCoins = b;
    bonus->adsButton->text = NumberSystem::Output(b * 2);
    bonus->adsCoins = b * 2;

    lvlUp->interactable = false;
    if (auto* animator = lvlUp->gameObject()->GetComponent<engine::Animator>()) animator->SetEnabled(false);
    lvlUp->gameObject()->GetComponent<engine::Image>()->sprite = basicSprite;

    OpenFloors();
    SoundManager::Instance->PlaySound(Sounds::OnLevelUp);
    if (!Tutorial::T->finished) Tutorial::T->CheckFinishStep();
}

void Lvl::OpenFloors() {
    const auto& covers = SaveManager::SM->emptyFloors;
    const int each = UpdateData::UD->openFloorEachAmountLvl;
    // Floor i is free from level i * each: if `each` were 5, level 12 would clear floors 0, 1 and
    // 2. Locks are only hidden here, so repeated calls do no harm.
    for (int i = 0; i < GameManager::GM->currentAmountFloors && currentLvl >= i * each; ++i)
        covers[static_cast<std::size_t>(i)]->GetChild(3)->SetActive(false);
}

// Restores a stored level without animation or bonus. If the bar is already full, the button is
// offered again at once.
void Lvl::LoadDataLvl(int lvl, double exp) {
    currentLvl = lvl;
    ShowLevel();
    currentExp = exp;
    if (currentLvl >= maxLvl) {
        barExp->SetFillAmount(1);
        return;
    }
    barExp->SetFillAmount(static_cast<float>(exp / expUpLvl.at(static_cast<std::size_t>(currentLvl - 1))));
    if (auto* source = gameObject()->GetComponent<engine::AudioSource>())
        source->volume = barExp->fillAmount() >= 1 ? 0.f : 1.f;
    CheckActiveButtonUpLvl();
    OpenFloors();
}
