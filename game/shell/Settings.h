#pragma once
#include <string>

#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"
#include "engine/UI.h"

// The settings panel: the music and sound toggles, remembered in the store under the
// inverted keys "MusicOn" / "SoundOn" (1 means off), and the feedback mail.
class Settings : public engine::Component {
public:
    engine::Ref<engine::Image> musicImage;
    engine::Ref<engine::Image> soundImage;
    engine::SpritePtr btnOn;
    engine::SpritePtr btnOff;
    engine::Ref<engine::AudioSource> soundsAS;
    engine::Ref<engine::AudioSource> musicAS;
    engine::Ref<engine::Text> versionText;
    bool musicOn = true;
    bool soundOn = true;

    // The stored toggles apply when the scene starts, not when the panel first opens:
    // music switched off must stay silent after a restart.
    void Awake() override { ApplyStored(); }
    // Reads the toggles and sets faces and volumes; the scene also calls it once it is
    // wired, since the start-up plays its first sound before this component wakes.
    void ApplyStored();

    void OnClick_Music();
    void OnClick_Sound();
    void SendEmail();

    // The feedback body before escaping, from the shown balance, version and device.
    std::string FeedbackBody() const;
    // Escapes for a link: bytes other than letters, digits and "-_.!*'()" become %XX,
    // so a space arrives as %20 and a "+" as %2B.
    static std::string MyEscapeURL(const std::string& url);

private:
    void ShowFaces();
    // Every player but the music's plays effects (the upgrade button's and the level
    // display's own besides soundsAS): the sound toggle silences them all.
    void MuteOtherEffects();
};
