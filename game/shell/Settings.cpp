/*
 * Applies the music and sound toggles to the button faces and audio players, and composes the
 * feedback mail as a mailto link. The music player and the main effects player are silenced
 * through their volume, the remaining players through mute. A click stores the new state first and
 * then flips the flag, and ApplyStored reads it back at the next start.
 */
#include "game/shell/Settings.h"

#include <cstring>

#include "engine/NumberText.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/Store.h"
#include "game/core/GameManager.h"
#include "game/persistence/StoreKeys.h"
#include "game/shell/ShellConfig.h"

namespace {
// Used when a click turns a player back on, since its volume was set to 0 and the scene's value is
// not kept.
constexpr float kMusicVolume = 0.6f;
constexpr float kSoundVolume = 1;

void SetVolume(const engine::Ref<engine::AudioSource>& source, float volume) {
    if (engine::AudioSource* s = source.get()) {
        s->volume = volume;
        s->Refresh();
    }
}

engine::Store& Store() { return engine::Runtime::Current().store(); }
}  // namespace

void Settings::ApplyStored() {
    musicOn = Store().GetInt(storekeys::kMusicOn) == 0;
    soundOn = Store().GetInt(storekeys::kSoundOn) == 0;
    ShowFaces();
    // A setting that is on leaves the player at its scene volume.
    if (!musicOn) SetVolume(musicAS, 0);
    if (!soundOn) SetVolume(soundsAS, 0);
    MuteOtherEffects();
}

void Settings::MuteOtherEffects() {
    // Muted rather than turned down: their owners set their own volumes as they play.
    const engine::AudioSource* music = musicAS.get();
    const engine::AudioSource* sounds = soundsAS.get();
    engine::Runtime::Current().scene().ForEach([&](engine::GameObject& o) {
        for (engine::AudioSource* source : o.GetComponents<engine::AudioSource>()) {
            // These two are governed by SetVolume; muting the music here would tie it to the sound
            // toggle.
            if (source == music || source == sounds) continue;
            // Reaches the players present at this moment; one added later keeps its own state
            // until the next call.
            source->mute = !soundOn;
            source->Refresh();
        }
    });
}

void Settings::ShowFaces() {
    if (engine::Image* i = musicImage.get()) i->sprite = musicOn ? btnOn : btnOff;
    if (engine::Image* i = soundImage.get()) i->sprite = soundOn ? btnOn : btnOff;
}

void Settings::OnClick_Music() {
    // The old flag doubles as the new inverted value: music on writes 1, which reads back as off.
    // Flipping before the write would store the opposite.
    Store().SetInt(storekeys::kMusicOn, musicOn ? 1 : 0);
    musicOn = !musicOn;
    ShowFaces();
    SetVolume(musicAS, musicOn ? kMusicVolume : 0);
}

void Settings::OnClick_Sound() {
    Store().SetInt(storekeys::kSoundOn, soundOn ? 1 : 0);
    soundOn = !soundOn;
    ShowFaces();
    SetVolume(soundsAS, soundOn ? kSoundVolume : 0);
    MuteOtherEffects();
}

// Still works without a game manager or a version label: the coins then read 0 and the version
// stays blank.
std::string Settings::FeedbackBody() const {
    const engine::DeviceInfo& device = engine::Application::device();
    GameManager* gm = GameManager::GM.get();
    std::string body =
        "Hey, thank you for sending us a Mail. When you send us a bug or feature request please describe the bug as "
        "detailed as you can, you can also add Screenshots here. So there is a higher chance for us to find it and fix "
        "it. Thank you for your help. \xF0\x9F\x98\x8D (You can delete this text now )\n\n\n\n\nSystem info:";
    body += device.operatingSystem;
    body += "\nCoins: " + engine::FormatGeneral(gm ? gm->coins : 0);
    body += "\nApp version:" + (versionText ? versionText->text : std::string());
    body += "\nDevice:" + device.deviceModel;
    body += "\nDevice resulution:" + std::to_string(device.screenWidth) + " x " + std::to_string(device.screenHeight);
    return body;
}

void Settings::SendEmail() {
    // Subject and body are escaped separately, so an "&" or "?" inside them cannot be taken for
    // one of the link's own separators.
    std::string subject = MyEscapeURL("Zarvello Feedback/Bug");
    std::string body = MyEscapeURL(FeedbackBody());
    engine::Application::OpenURL(std::string("mailto:") + ShellConfig::SupportEmail() + "?subject=" + subject + "&body=" + body);
}

std::string Settings::MyEscapeURL(const std::string& url) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string out;
    out.reserve(url.size() * 3);
    // Goes byte by byte, so a UTF-8 character becomes several escapes. The unsigned type keeps
    // bytes above 127 from giving a negative table index.
    for (unsigned char c : url) {
        // The zero test is needed because strchr also finds the string's terminator.
        bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    (c != 0 && std::strchr("-_.!*'()", c) != nullptr);
        if (keep) {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            // High half first: a line break, byte 10, becomes %0A.
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    // The escape writes spaces as "+", which a mail client may keep: %20 is never misread.
    std::string result;
    result.reserve(out.size());
    // A "+" in the input is already %2B here, so each one left stands for a space.
    for (char c : out) result += c == '+' ? std::string("%20") : std::string(1, c);
    return result;
}
