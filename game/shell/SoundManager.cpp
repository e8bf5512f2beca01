/*
 * Maps a sound, given as an enum value or by name, to its clip and plays it. The name overload
 * only finds the matching value and passes it on, so the range check and the playing sit in one
 * place. Both depend on the audio player that Inicialization looks up.
 */
#include "game/shell/SoundManager.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

#include "engine/Log.h"

namespace {
// Position is the enum value: the order here, in Sounds and in the clips table of PlaySound must
// agree, or a name plays another sound.
constexpr std::array<const char*, 12> kNames = {
    "OpenPanel", "ClosePanel", "ButtonClick", "OnLevelUp", "NotEnough", "BoosterActivated",
    "OnUpgrade", "OnFloorUnlocked", "OnGotMoneyFromTruck", "RateMePanelAppear", "GetCoinsReward", "OnVideoWatched"};

bool SameIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // tolower is undefined for negative values other than EOF, hence the casts.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}
}  // namespace

void SoundManager::Inicialization() { _audioSource = gameObject()->GetComponent<engine::AudioSource>(); }

void SoundManager::PlaySound(Sounds s) {
    // Pointers to the members, so the table copies no clips.
    const engine::AudioClipPtr* clips[] = {&OpenPanel,       &ClosePanel,        &ButtonClick,      &OnLevelUp,
                                           &NotEnough,       &BoosterActivated,  &OnUpgrade,        &OnFloorUnlocked,
                                           &OnGotMoneyFromTruck, &RateMePanelAppear, &GetCoinsReward, &OnVideoWatched};
    int index = static_cast<int>(s);
    // An int can be cast to Sounds unchecked, so the value is tested before it indexes the table.
    if (index < 0 || index >= static_cast<int>(std::size(clips))) return;
    if (auto* source = _audioSource.get()) source->PlayOneShot(*clips[index]);
}

void SoundManager::PlaySound(const std::string& sound) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (SameIgnoringCase(sound, kNames[i])) return PlaySound(static_cast<Sounds>(i));
    engine::Log::Error("Requested value '" + sound + "' was not found.");
}
