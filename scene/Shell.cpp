// The shell services in the scene: background music, the settings panel with its
// toggles and feedback mail, the rating prompt, the daily reminders, and the hidden
// test panel behind its access code.
#include <string>

#include "engine/Audio.h"
#include "engine/Runtime.h"
#include "engine/UI.h"
#include "game/core/GameManager.h"
#include "game/core/NumberSystem.h"
#include "game/core/UIGetCoins.h"
#include "game/persistence/DebugSavePanel.h"
#include "game/persistence/SaveManager.h"
#include "game/progression/UIGetLvl.h"
#include "game/shell/MyNotificationsManager.h"
#include "game/shell/OpenTestPanel.h"
#include "game/shell/RateMe.h"
#include "game/shell/Settings.h"
#include "game/shell/SoundManager.h"
#include "scene/Build.h"
#include "scene/GameScene.h"
#include "scene/Parts.h"

namespace scene {

namespace {
const engine::Color kDark{0.16f, 0.12f, 0.25f, 1};
const engine::Color kInvisible{1, 1, 1, 0};
// The music plays at the level the toggle gives it back, so switching it off and on
// changes nothing a player would hear.
constexpr float kMusicVolume = 0.6f;

std::function<void()> Show(engine::GameObject* obj, bool shown) {
    engine::Ref<engine::GameObject> target(obj);
    return [target, shown] {
        if (auto* o = target.get()) o->SetActive(shown);
    };
}

// The effect a control plays when pressed, after what it does (so the sound toggle
// clicks only when it turns the sounds on).
std::function<void()> Sound(Sounds s) {
    return [s] {
        if (SoundManager* sm = SoundManager::Instance.get()) sm->PlaySound(s);
    };
}

engine::Button* CloseButton(engine::GameObject* body, engine::GameObject* panel) {
    engine::Button* close =
        ButtonNode(body, "Close", {body->sizeDelta.x / 2 - 26, body->sizeDelta.y / 2 - 26}, {44, 44}, "close");
    close->AddListener(Show(panel, false));
    close->AddListener(Sound(Sounds::ClosePanel));
    return close;
}

// A settings row: its name on the left, the toggle on the right.
engine::Button* ToggleRow(engine::GameObject* body, const std::string& name, const std::string& label,
                          const std::string& icon, float y) {
    ImageNode(body, name + "Icon", {-150, y}, {56, 56}, icon);
    engine::Text* text = TextNode(body, name + "Label", {-40, y}, {150, 50}, label, 30, kDark);
    text->alignment = engine::TextAnchor::MiddleLeft;
    return ButtonNode(body, name, {130, y}, {120, 64}, "toggle_on");
}

// An invisible button: one of the code's digits, or its clear.
engine::Button* HiddenButton(engine::GameObject* body, const std::string& name, engine::Vec2 pos) {
    engine::GameObject* obj = Node(body, name, pos, {64, 64});
    AddImage(obj, "", kInvisible);
    auto* button = obj->AddComponent<engine::Button>();
    button->transition = engine::Button::Transition::None;
    return button;
}

void SettingsPanel(Built& b, Settings& settings) {
    engine::GameObject* body = PanelNode(b.canvas, "SettingsPanel", {440, 520});
    engine::GameObject* panel = body->parent();
    TextNode(body, "Title", {0, 205}, {300, 50}, "设置", 36, kDark);

    engine::Button* music = ToggleRow(body, "Music", "音乐", "music_on", 110);
    engine::Button* sound = ToggleRow(body, "Sound", "音效", "sound_on", 20);
    music->AddListener(Call(&settings, [](Settings& s) { s.OnClick_Music(); }));
    sound->AddListener(Call(&settings, [](Settings& s) { s.OnClick_Sound(); }));
    music->AddListener(Sound(Sounds::ButtonClick));
    sound->AddListener(Sound(Sounds::ButtonClick));
    settings.musicImage = music->gameObject()->GetComponent<engine::Image>();
    settings.soundImage = sound->gameObject()->GetComponent<engine::Image>();
    settings.btnOn = Sprite("toggle_on");
    settings.btnOff = Sprite("toggle_off");

    ButtonNode(body, "Feedback", {0, -75}, {300, 80}, "button_blue", "反馈与建议", 28)
        ->AddListener(Call(&settings, [](Settings& s) { s.SendEmail(); }));
    settings.versionText =
        TextNode(body, "Version", {0, -200}, {300, 30}, "v" + engine::Application::device().version, 20, {0.4f, 0.38f, 0.5f, 1});

    // The access code of the test panel: three digits in three corners, the clear on
    // the version line. Nothing shows that they are there.
    auto* code = body->AddComponent<OpenTestPanel>();
    HiddenButton(body, "Btn1", {-180, 220})->AddListener(Call(code, [](OpenTestPanel& c) { c.OnClick_Btn1(); }));
    HiddenButton(body, "Btn2", {-180, -220})->AddListener(Call(code, [](OpenTestPanel& c) { c.OnClick_Btn2(); }));
    HiddenButton(body, "Btn3", {180, -220})->AddListener(Call(code, [](OpenTestPanel& c) { c.OnClick_Btn3(); }));
    HiddenButton(body, "ResetInputPass", {0, -200})
        ->AddListener(Call(code, [](OpenTestPanel& c) { c.OnClick_ResetInputPass(); }));
    // The test panel takes the settings panel's place.
    code->onOpened = Show(panel, false);

    CloseButton(body, panel);
    panel->SetActive(false);

    engine::Button* open = ButtonNode(b.canvas->Find("Hud"), "Settings", {240, 0}, {52, 52}, "settings");
    open->AddListener(Show(panel, true));
    open->AddListener(Sound(Sounds::OpenPanel));
}

void RatePanel(Built& b) {
    engine::GameObject* body = PanelNode(b.canvas, "RatePanel", {440, 480});
    engine::GameObject* panel = body->parent();
    TextNode(body, "Title", {0, 185}, {380, 50}, "喜欢这个游戏吗？", 34, kDark);
    for (int i = 0; i < 5; ++i) ImageNode(body, "Star" + std::to_string(i), {-140.f + 70.f * i, 105}, {60, 60}, "star");
    TextNode(body, "Message", {0, 30}, {380, 70}, "给我们五星好评吧！", 24, kDark);

    auto* rate = Node(b.canvas, "RateMe", {0, 0}, {0, 0})->AddComponent<RateMe>();
    rate->ratePanel = panel;
    ButtonNode(body, "Rate", {0, -60}, {300, 76}, "button_green", "去评分", 28)
        ->AddListener(Call(rate, [](RateMe& r) { r.OnClick_Rate(); }));
    ButtonNode(body, "Later", {-80, -160}, {140, 64}, "button_blue", "以后再说", 22)
        ->AddListener(Call(rate, [](RateMe& r) { r.OnClick_Later(); }));
    ButtonNode(body, "Never", {80, -160}, {140, 64}, "button_grey", "不再提醒", 22)
        ->AddListener(Call(rate, [](RateMe& r) { r.OnClick_Never(); }));
    for (const char* answer : {"Rate", "Later", "Never"})
        body->Find(answer)->GetComponent<engine::Button>()->AddListener(Sound(Sounds::ButtonClick));
    panel->SetActive(false);
}

void OpenTestLink(RateMe& r, int i) {
    switch (i) {
        case 1: r.OnClick_TestRateLink1(); break;
        case 2: r.OnClick_TestRateLink2(); break;
        case 3: r.OnClick_TestRateLink3(); break;
        case 4: r.OnClick_TestRateLink4(); break;
        case 5: r.OnClick_TestRateLink5(); break;
        default: break;
    }
}

// Coin grants, level jumps, the save tools and the rating test links: for testers only.
void TestPanel(Built& b) {
    engine::GameObject* body = PanelNode(b.canvas, "TestPanel", {500, 720});
    // Low enough that the frame counter's line (150 pixels of 960 down) stays above it.
    body->SetLocalPosition({0, -80, 0});
    engine::GameObject* panel = body->parent();
    TextNode(body, "Title", {0, 312}, {300, 44}, "测试面板", 30, kDark);
    auto* grants = panel->AddComponent<UIGetCoins>();
    auto* levels = panel->AddComponent<UIGetLvl>();
    for (int i = 0; i < 9; ++i) {
        engine::Vec2 pos{-160.f + 160.f * (i % 3), 240.f - 80.f * (i / 3)};
        std::string label = "+" + NumberSystem::Output(grants->coins[static_cast<std::size_t>(i)]);
        engine::Button* grant = ButtonNode(body, "Coins" + std::to_string(i), pos, {150, 64}, "button_blue", label, 22);
        grant->AddListener(Call(grants, [i](UIGetCoins& g) { g.GetCoins(i); }));
    }
    const int jumps[] = {1, 5, 10};
    for (int i = 0; i < 3; ++i) {
        int jump = jumps[i];
        engine::Button* up = ButtonNode(body, "Lvl" + std::to_string(jump), {-160.f + 160.f * i, 0}, {150, 64},
                                        "button_orange", "等级 +" + std::to_string(jump), 22);
        up->AddListener(Call(levels, [jump](UIGetLvl& l) { l.GetLvl(jump); }));
    }
    // Show what was saved and loaded, log the per-floor lists, reset (after a question).
    engine::Ref<engine::GameObject> saves(b.debugSavePanel->gameObject()->parent());
    ButtonNode(body, "Saves", {-160, -80}, {150, 64}, "button_blue", "存档", 22)->AddListener([saves] {
        if (auto* p = saves.get()) {
            p->SetActive(true);
            p->SetAsLastSibling();  // over this panel
        }
    });
    ButtonNode(body, "Check", {0, -80}, {150, 64}, "button_blue", "Check", 22)
        ->AddListener(Call(b.saveManager, [](SaveManager& sm) { sm.Check(true); }));
    engine::Button* erase = ButtonNode(body, "DeleteSave", {160, -80}, {150, 64}, "button_orange", "删除存档", 22);

    // The rating links of the iOS store, to try on a device.
    for (int i = 1; i <= 5; ++i) {
        engine::Button* link = ButtonNode(body, "RateLink" + std::to_string(i), {-184.f + 92.f * (i - 1), -165}, {84, 56},
                                          "button_grey", "评分 " + std::to_string(i), 20);
        link->AddListener([i] {
            if (RateMe* r = RateMe::In.get()) OpenTestLink(*r, i);
        });
    }
    ButtonNode(body, "Exit", {0, -265}, {200, 70}, "button_grey", "退出", 26)
        ->AddListener(Call(b.gameManager, [](GameManager& gm) { gm.ExitGame(); }));
    CloseButton(body, panel);
    panel->SetActive(false);

    // Deleting the save asks first: it cannot be undone.
    engine::GameObject* askBody = PanelNode(b.canvas, "ConfirmDelete", {420, 320});
    engine::GameObject* ask = askBody->parent();
    TextNode(askBody, "Question", {0, 70}, {360, 120}, "删除存档？\n所有进度都将丢失，无法恢复。", 26, kDark);
    engine::Button* yes = ButtonNode(askBody, "Yes", {-90, -90}, {160, 70}, "button_orange", "删除", 26);
    ButtonNode(askBody, "No", {90, -90}, {160, 70}, "button_grey", "取消", 26)->AddListener(Show(ask, false));
    erase->AddListener(Show(ask, true));
    engine::Ref<engine::Text> eraseLabel(erase->gameObject()->GetChild(0)->GetComponent<engine::Text>());
    yes->AddListener(Call(b.saveManager, [eraseLabel](SaveManager& sm) {
        sm.DeleteSave();
        // The running game goes on; the next start is a new game.
        if (auto* t = eraseLabel.get()) t->text = "已删除";
    }));
    yes->AddListener(Show(ask, false));
    ask->SetActive(false);
}
}  // namespace

void BuildShell(engine::Runtime& rt, Built&) {
    engine::GameObject* music = rt.scene().Create("Music");
    auto* source = music->AddComponent<engine::AudioSource>();
    source->clip = Clip("Music");
    source->loop = true;
    source->playOnAwake = true;
    source->volume = kMusicVolume;
    rt.scene().Create("Settings")->AddComponent<Settings>();
    rt.scene().Create("MyNotificationsManager")->AddComponent<MyNotificationsManager>();
}

void BuildShellPanels(Built& b) {
    engine::Scene& scene = b.canvas->scene();
    Settings& settings = *scene.Find("Settings")->GetComponent<Settings>();
    settings.musicAS = scene.Find("Music")->GetComponent<engine::AudioSource>();
    settings.soundsAS = b.soundManager->gameObject()->GetComponent<engine::AudioSource>();
    SettingsPanel(b, settings);
    RatePanel(b);
    TestPanel(b);
    // The code opens the test panel that the settings panel's hidden buttons reach.
    auto* code = b.canvas->Find("SettingsPanel/Body")->GetComponent<OpenTestPanel>();
    code->testPanel = b.canvas->Find("TestPanel");
    // Before anything plays: the start-up's first sound comes before the component wakes.
    settings.ApplyStored();
}

void DumpShellState(nlohmann::json& state) {
    engine::Scene& scene = engine::Runtime::Current().scene();
    auto volume = [](const engine::Ref<engine::AudioSource>& s) { return s ? s->volume : -1.f; };
    if (engine::GameObject* obj = scene.Find("Settings"))
        if (auto* s = obj->GetComponent<Settings>())
            state["Settings"] = {{"musicOn", s->musicOn},
                                 {"soundOn", s->soundOn},
                                 {"musicVolume", volume(s->musicAS)},
                                 {"soundVolume", volume(s->soundsAS)},
                                 {"musicPlaying", s->musicAS && s->musicAS->isPlaying()},
                                 {"musicPitch", s->musicAS ? s->musicAS->pitch : 0.f}};
    if (RateMe* r = RateMe::In.get())
        state["RateMe"] = {{"rateButtonPressed", r->IsRateButtonPressedBefore()}, {"shown", r->ratePanel && r->ratePanel->activeSelf()}};
    if (engine::GameObject* body = scene.Find("Canvas/SettingsPanel/Body"))
        if (auto* code = body->GetComponent<OpenTestPanel>()) state["OpenTestPanel"] = {{"enteredDigits", code->enteredDigits()}};
}

}  // namespace scene
