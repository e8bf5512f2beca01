#pragma once
#include <string>

#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/RuntimeLocal.h"

enum class Sounds : int {
    OpenPanel = 0,
    ClosePanel = 1,
    ButtonClick = 2,
    OnLevelUp = 3,
    NotEnough = 4,
    BoosterActivated = 5,
    OnUpgrade = 6,
    OnFloorUnlocked = 7,
    OnGotMoneyFromTruck = 8,
    RateMePanelAppear = 9,
    GetCoinsReward = 10,
    OnVideoWatched = 11,
};

// Plays the game's short sound effects through one audio player.
class SoundManager : public engine::Component {
public:
    static inline engine::RuntimeRef<SoundManager> Instance;
    engine::AudioClipPtr OpenPanel;
    engine::AudioClipPtr ClosePanel;
    engine::AudioClipPtr ButtonClick;
    engine::AudioClipPtr OnLevelUp;
    engine::AudioClipPtr NotEnough;
    engine::AudioClipPtr BoosterActivated;
    engine::AudioClipPtr OnUpgrade;
    engine::AudioClipPtr OnFloorUnlocked;
    engine::AudioClipPtr OnGotMoneyFromTruck;
    engine::AudioClipPtr RateMePanelAppear;
    engine::AudioClipPtr GetCoinsReward;
    engine::AudioClipPtr OnVideoWatched;
    engine::Ref<engine::AudioSource> _audioSource;

    void Inicialization();
    // A value outside the enumeration plays nothing.
    void PlaySound(Sounds s);
    // For controls of the scene: the member's name, any case. An unknown name plays
    // nothing and logs the parse failure.
    void PlaySound(const std::string& sound);
};
