/*
 * Checks the parts around the game proper: sounds, settings with the feedback mail, the rating
 * prompt, the daily reminders and the code that opens the test panel. Shell builds a sound
 * manager, a music source and a settings panel by hand; a test puts values into the store first,
 * calls Boot, presses buttons through the OnClick methods and reads what was played, stored,
 * opened or scheduled. The order matters because stored values are read during start-up. The
 * reminder and test panel checks need no sound and use a bare Runtime.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/Notifications.h"
#include "engine/Runtime.h"
#include "engine/Store.h"
#include "engine/UI.h"
#include "game/core/GameManager.h"
#include "game/shell/MyNotificationsManager.h"
#include "game/shell/OpenTestPanel.h"
#include "game/shell/RateMe.h"
#include "game/shell/Settings.h"
#include "game/shell/SoundManager.h"

namespace {

engine::AudioClipPtr Clip(const std::string& name) {
    // Sounds are told apart by clip name alone in these tests, so the sample data can be a single
    // zero.
    return std::make_shared<engine::AudioClip>(engine::AudioClip{name, 44100, {0.f}, {}});
}

engine::SpritePtr Face(const std::string& name) { return std::make_shared<engine::Sprite>(engine::Sprite{name, 1, 1, {}}); }

// The sound manager with all twelve clips, and a settings panel on its own object.
struct Shell {
    // The runtime owns the scene, and the pointers below lead into it, so they are valid only as
    // long as this Shell lives.
    engine::Runtime rt;
    SoundManager* sm = nullptr;
    engine::AudioSource* music = nullptr;
    Settings* settings = nullptr;
    engine::Image* musicFace = nullptr;
    engine::Image* soundFace = nullptr;

    explicit Shell(float musicSceneVolume = 0.3f) {
        engine::GameObject* obj = rt.scene().Create("SoundManager");
        obj->AddComponent<engine::AudioSource>();
        sm = obj->AddComponent<SoundManager>();
        // This list and the names below run in parallel: a clip gets the name at the same
        // position. An entry moved in only one of them would make the tests expect the wrong
        // sound.
        engine::AudioClipPtr* clips[] = {&sm->OpenPanel,       &sm->ClosePanel,        &sm->ButtonClick, &sm->OnLevelUp,
                                         &sm->NotEnough,       &sm->BoosterActivated,  &sm->OnUpgrade,   &sm->OnFloorUnlocked,
                                         &sm->OnGotMoneyFromTruck, &sm->RateMePanelAppear, &sm->GetCoinsReward,
                                         &sm->OnVideoWatched};
        const char* names[] = {"OpenPanel", "ClosePanel", "ButtonClick", "OnLevelUp", "NotEnough", "BoosterActivated",
                               "OnUpgrade", "OnFloorUnlocked", "OnGotMoneyFromTruck", "RateMePanelAppear",
                               "GetCoinsReward", "OnVideoWatched"};
        for (int i = 0; i < 12; ++i) *clips[i] = Clip(names[i]);
        // The pointer is static and shared by the whole process, so each new Shell puts its own
        // manager there.
        SoundManager::Instance = sm;
        music = rt.scene().Create("Music")->AddComponent<engine::AudioSource>();
        music->clip = Clip("Music");
        music->loop = true;
        music->playOnAwake = true;
        music->volume = musicSceneVolume;
        engine::GameObject* panel = rt.scene().Create("Settings");
        settings = panel->AddComponent<Settings>();
        musicFace = rt.scene().Create("Music", panel)->AddComponent<engine::Image>();
        soundFace = rt.scene().Create("Sound", panel)->AddComponent<engine::Image>();
        settings->musicImage = musicFace;
        settings->soundImage = soundFace;
        settings->btnOn = Face("on");
        settings->btnOff = Face("off");
        settings->musicAS = music;
        // This is the same source that sits on the sound manager's object, so the volume set here
        // is the one PlaySound plays at.
        settings->soundsAS = obj->GetComponent<engine::AudioSource>();
    }
    void Boot() {
        rt.Boot();
        // Called by hand between start-up and the first frame, so the manager is set up before
        // that frame runs.
        sm->Inicialization();
        rt.Step(1.f / 60);
    }
    std::vector<std::string> Played() const {
        std::vector<std::string> out;
        // The cast only gets at the runtime's audio from a const method; nothing is changed
        // through it.
        for (const auto& p : const_cast<engine::Runtime&>(rt).audio().played) out.push_back(p.clip);
        return out;
    }
};

TEST(SoundManager, PlaysTheMemberItIsGivenAndNothingOutsideTheEnumeration) {
    Shell s;
    s.Boot();
    s.rt.audio().played.clear();
    // The twelve sounds are numbered 0 to 11, so 12 and -1 lie just outside on either side and
    // must play nothing.
    s.sm->PlaySound(static_cast<Sounds>(12));
    s.sm->PlaySound(static_cast<Sounds>(-1));
    EXPECT_TRUE(s.Played().empty());
    s.sm->PlaySound(Sounds::OnVideoWatched);
    // Names are matched without regard to case, and the clip played keeps its own spelling.
    s.sm->PlaySound("onlevelup");
    s.sm->PlaySound("RATEMEPANELAPPEAR");
    EXPECT_EQ(s.Played(), (std::vector<std::string>{"OnVideoWatched", "OnLevelUp", "RateMePanelAppear"}));
    std::vector<std::string> logged;
    int sink = engine::Log::AddSink([&](engine::LogLevel, const std::string& line) { logged.push_back(line); });
    // One character too many is no match: nothing is played, the count stays at 3, and one line is
    // logged.
    s.sm->PlaySound("OnLevelUp2");
    engine::Log::RemoveSink(sink);
    EXPECT_EQ(s.Played().size(), 3u);
    ASSERT_EQ(logged.size(), 1u);
}

TEST(Settings, ANewInstallationPlaysBothAndStoresNothing) {
    Shell s;
    s.Boot();
    EXPECT_TRUE(s.settings->musicOn);
    EXPECT_TRUE(s.settings->soundOn);
    EXPECT_EQ(s.musicFace->spriteName(), "on");
    EXPECT_EQ(s.soundFace->spriteName(), "on");
    // A setting that is on leaves the scene's volume.
    EXPECT_FLOAT_EQ(s.music->volume, 0.3f);
    // Start-up only reads the settings. Without a key both count as on, and no default is written
    // back.
    EXPECT_FALSE(s.rt.store().HasKey("MusicOn"));
    EXPECT_FALSE(s.rt.store().HasKey("SoundOn"));
}

TEST(Settings, TogglesStoreTheInvertedKeysAndSetTheVolumes) {
    Shell s;
    s.Boot();
    s.settings->OnClick_Music();
    // The stored number means off: 1 is silent, and 0 or no key is audible. The default of -1 lets
    // a missing key be told from a stored 0.
    EXPECT_EQ(s.rt.store().GetInt("MusicOn", -1), 1);
    EXPECT_FLOAT_EQ(s.music->volume, 0);
    EXPECT_EQ(s.musicFace->spriteName(), "off");
    EXPECT_FALSE(s.rt.store().HasKey("SoundOn"));
    s.settings->OnClick_Music();
    EXPECT_EQ(s.rt.store().GetInt("MusicOn", -1), 0);
    // Switching on sets a fixed volume, so 0.3 is heard only until the first toggle.
    EXPECT_FLOAT_EQ(s.music->volume, 0.6f);  // not back to the scene's 0.3
    EXPECT_EQ(s.musicFace->spriteName(), "on");

    s.settings->OnClick_Sound();
    EXPECT_EQ(s.rt.store().GetInt("SoundOn", -1), 1);
    EXPECT_EQ(s.soundFace->spriteName(), "off");
    s.rt.audio().played.clear();
    s.sm->PlaySound(Sounds::OnLevelUp);
    ASSERT_EQ(s.rt.audio().played.size(), 1u);
    // A muted sound is still played and recorded, only at volume 0. The check therefore reads the
    // volume and not the number of clips.
    EXPECT_EQ(s.rt.audio().played[0].volume, 0);
    s.settings->OnClick_Sound();
    EXPECT_EQ(s.rt.store().GetInt("SoundOn", -1), 0);
    s.sm->PlaySound(Sounds::OnLevelUp);
    // The list was not cleared since the muted sound, so this one is the second entry.
    EXPECT_EQ(s.rt.audio().played[1].volume, 1);
}

TEST(Settings, StoredOffSilencesBothFromTheStart) {
    Shell s;
    // Both keys have to be there before Boot, which applies them; 1 stands for off.
    s.rt.store().SetInt("MusicOn", 1);
    s.rt.store().SetInt("SoundOn", 1);
    s.Boot();
    EXPECT_FALSE(s.settings->musicOn);
    EXPECT_FALSE(s.settings->soundOn);
    EXPECT_EQ(s.musicFace->spriteName(), "off");
    EXPECT_EQ(s.soundFace->spriteName(), "off");
    EXPECT_EQ(s.music->volume, 0);
    // Switched-off music is muted, not stopped: the source keeps playing at volume 0.
    EXPECT_TRUE(s.music->isPlaying());
    s.rt.audio().played.clear();
    s.sm->PlaySound(Sounds::OpenPanel);
    ASSERT_EQ(s.rt.audio().played.size(), 1u);
    EXPECT_EQ(s.rt.audio().played[0].volume, 0);
}

TEST(Settings, EscapesEveryMarkButAFewSoSpacesArriveAsPercent20) {
    struct Case {
        std::string in, out;
    };
    // Letters, digits and the marks - _ . ! * ' ( ) pass through, and other bytes become % and two
    // upper-case hex digits. A plus sign has to be escaped because some readers take it for a
    // space. Text outside ASCII is handled byte by byte, so the two bytes of one letter give two
    // groups.
    const Case cases[] = {
        {"", ""},
        {"a b", "a%20b"},
        {"1+1", "1%2B1"},
        {"Zarvello Feedback/Bug", "Zarvello%20Feedback%2FBug"},
        {"x\ny", "x%0Ay"},
        {"AZaz09-_.!*'()", "AZaz09-_.!*'()"},
        {"?&=#%", "%3F%26%3D%23%25"},
        {"\xC3\xA9", "%C3%A9"},  // é, as its UTF-8 bytes
    };
    for (const Case& c : cases) EXPECT_EQ(Settings::MyEscapeURL(c.in), c.out) << c.in;
}

TEST(Settings, TheFeedbackMailCarriesTheCoinsInFullDigitsAndTheDevice) {
    Shell s;
    GameManager* gm = s.rt.scene().Create("GameManager")->AddComponent<GameManager>();
    // The mail body takes the coins from this static pointer. It is cleared at the end of the
    // test, because the object goes away together with the Shell.
    GameManager::GM = gm;
    s.settings->versionText = s.rt.scene().Create("Version")->AddComponent<engine::Text>();
    s.settings->versionText->text = "v2.5";
    s.rt.device().operatingSystem = "Android OS 13";
    s.rt.device().deviceModel = "Pixel 7";
    s.rt.device().screenWidth = 1080;
    s.rt.device().screenHeight = 2400;
    s.Boot();
    struct Case {
        double coins;
        std::string shown;
    };
    // Coins are written out without the K of the game's own display: 1234567 stays as it is. Only
    // a very large amount changes to an exponent, 1e20 to 1E+20.
    for (const Case& c : {Case{1234567, "1234567"}, Case{0.5, "0.5"}, Case{1e20, "1E+20"}}) {
        gm->coins = c.coins;
        const std::string body = s.settings->FeedbackBody();
        EXPECT_NE(body.find("System info:Android OS 13\nCoins: " + c.shown + "\nApp version:v2.5\nDevice:Pixel 7\n"
                            "Device resulution:1080 x 2400"),
                  std::string::npos)
            << body;
    }
    // A reverse search that may only start at position 0 finds the text just when the string
    // begins with it.
    EXPECT_EQ(s.settings->FeedbackBody().rfind("Hey, thank you for sending us a Mail.", 0), 0u);
    // The coins still hold the last value of the loop, 1e20, so the link carries 1E%2B20.
    s.settings->SendEmail();
    ASSERT_EQ(s.rt.openedUrls.size(), 1u);
    const std::string& url = s.rt.openedUrls[0];
    EXPECT_EQ(url.rfind("mailto:support@zarvello.example?subject=Zarvello%20Feedback%2FBug&body=Hey%2C%20thank", 0), 0u);
    EXPECT_NE(url.find("%0A%0A%0A%0A%0ASystem%20info%3AAndroid%20OS%2013%0ACoins%3A%201E%2B20%0A"), std::string::npos);
    // Both characters must be gone from the whole link: spaces arrive as %20 and the plus of the
    // exponent as %2B.
    EXPECT_EQ(url.find(' '), std::string::npos);
    EXPECT_EQ(url.find('+'), std::string::npos);
    GameManager::GM = nullptr;
}

TEST(RateMe, ShowsThePromptWithItsSoundAndRemembersRateAndNever) {
    struct Case {
        const char* answer;
        int stored;  // -1: nothing stored
        bool url;
    };
    // Rate and Never both store 1, and only Rate opens the shop page. Later stores nothing, so the
    // question may come again.
    for (const Case& c : {Case{"Rate", 1, true}, Case{"Never", 1, false}, Case{"Later", -1, false}}) {
        SCOPED_TRACE(c.answer);
        Shell s;
        engine::GameObject* panel = s.rt.scene().Create("RatePanel");
        panel->SetActive(false);
        RateMe* rate = s.rt.scene().Create("RateMe")->AddComponent<RateMe>();
        rate->ratePanel = panel;
        s.Boot();
        EXPECT_EQ(RateMe::In.get(), rate);
        EXPECT_FALSE(rate->IsRateButtonPressedBefore());
        // Cleared so that the comparison below sees the prompt's sound alone.
        s.rt.audio().played.clear();
        rate->ShowRatePanel();
        EXPECT_TRUE(panel->activeSelf());
        EXPECT_EQ(s.Played(), std::vector<std::string>{"RateMePanelAppear"});
        std::string answer = c.answer;
        if (answer == "Rate") rate->OnClick_Rate();
        if (answer == "Never") rate->OnClick_Never();
        if (answer == "Later") rate->OnClick_Later();
        EXPECT_FALSE(panel->activeSelf());
        EXPECT_EQ(s.rt.store().GetInt("RatePressed", -1), c.stored);
        // Despite its name the method is also true after Never: it reports that an answer was
        // stored.
        EXPECT_EQ(rate->IsRateButtonPressedBefore(), c.stored == 1);
        if (c.url) {
            EXPECT_EQ(s.rt.openedUrls, std::vector<std::string>{"https://play.google.com/store/apps/details?id=com.zarvello.game"});
        } else {
            EXPECT_TRUE(s.rt.openedUrls.empty());
        }
    }
}

TEST(RateMe, TheStoredAnswerIsReadOnTheFirstFrame) {
    Shell s;
    // Stored before Boot; the first frame, which Boot runs as well, has to pick it up.
    s.rt.store().SetInt("RatePressed", 1);
    RateMe* rate = s.rt.scene().Create("RateMe")->AddComponent<RateMe>();
    s.Boot();
    EXPECT_TRUE(rate->IsRateButtonPressedBefore());
}

TEST(RateMe, TheFiveTestLinksAreTheBuildsOwn) {
    Shell s;
    RateMe* rate = s.rt.scene().Create("RateMe")->AddComponent<RateMe>();
    s.Boot();
    rate->OnClick_TestRateLink1();
    rate->OnClick_TestRateLink2();
    rate->OnClick_TestRateLink3();
    rate->OnClick_TestRateLink4();
    rate->OnClick_TestRateLink5();
    ASSERT_EQ(s.rt.openedUrls.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_NE(s.rt.openedUrls[i].find("0000000000"), std::string::npos) << i;
        // Each link is compared with the ones before it, which covers all ten pairs.
        for (std::size_t j = 0; j < i; ++j) EXPECT_NE(s.rt.openedUrls[i], s.rt.openedUrls[j]);
    }
}

TEST(MyNotificationsManager, TwoPausesLeaveOneSeriesOf49DailyRemindersAndTheFirstFrameWithdrawsThem) {
    engine::Runtime rt;
    auto* n = rt.scene().Create("Notifications")->AddComponent<MyNotificationsManager>();
    // Boot leaves this old entry alone, and the first frame withdraws it. The count is therefore
    // taken once between the two.
    rt.notifications().Schedule({});  // left by an earlier run
    rt.Boot();
    EXPECT_EQ(n->messagesLst.size(), 50u);
    EXPECT_EQ(n->hoursLst.size(), 50u);
    EXPECT_EQ(n->messagesLst[49], "");
    EXPECT_EQ(rt.notifications().scheduled.size(), 1u);
    rt.Step(1.f / 60);
    EXPECT_TRUE(rt.notifications().scheduled.empty());
    rt.Pause(true);
    rt.Pause(false);
    // Both message lists have 50 entries, but a pause schedules 49 reminders. Returning to the
    // game does not withdraw them.
    EXPECT_EQ(rt.notifications().scheduled.size(), 49u);
    // The second pause replaces the series; adding to it would leave 98.
    rt.Pause(true);
    const auto& list = rt.notifications().scheduled;
    ASSERT_EQ(list.size(), 49u);
    const engine::DateTime now = rt.clock().NowUtc();
    for (std::size_t i = 0; i < list.size(); ++i) {
        SCOPED_TRACE(i);
        // The reminders are a day apart and the first comes after 24 hours, so the entry at index
        // 48 is due after 49 * 24 = 1176 hours.
        EXPECT_EQ(list[i].delaySeconds, 24.0 * 3600 * (static_cast<double>(i) + 1));
        // No frame runs between the pause and the reading of the clock, so both times can be
        // compared exactly.
        EXPECT_EQ(list[i].fireTime, now.AddSeconds(list[i].delaySeconds));
        EXPECT_EQ(list[i].title, "Zarvello");
        // The two texts take turns, beginning with the one about the money.
        EXPECT_EQ(list[i].text, i % 2 == 0 ? "Your money is waiting! We sold random(1000-10k) Items" : "Spend your Idle money");
        EXPECT_EQ(list[i].smallIcon, "star");
        EXPECT_EQ(list[i].smallIconColor, (engine::Color{0, 0.6f, 1, 1}));
    }
    EXPECT_EQ(list[48].delaySeconds, 1176.0 * 3600);
    // Quitting after a pause must neither add a second series nor withdraw the first.
    rt.Quit();
    EXPECT_EQ(rt.notifications().scheduled.size(), 49u);
}

TEST(OpenTestPanel, TheCodeOpensThePanelAfterItsSixthDigitAndADigitTooManyUntilCleared) {
    engine::Runtime rt;
    engine::GameObject* panel = rt.scene().Create("TestPanel");
    panel->SetActive(false);
    auto* code = rt.scene().Create("Code")->AddComponent<OpenTestPanel>();
    code->testPanel = panel;
    int opened = 0;
    code->onOpened = [&] { ++opened; };
    rt.Boot();
    // Presses the button for each digit from 1 to 3 and passes over other characters.
    auto enter = [&](const std::string& digits) {
        for (char d : digits) {
            if (d == '1') code->OnClick_Btn1();
            if (d == '2') code->OnClick_Btn2();
            if (d == '3') code->OnClick_Btn3();
        }
    };
    // One digit short. The next press completes the code and opens the panel at once, without a
    // button to confirm.
    enter("22113");
    EXPECT_FALSE(panel->activeSelf());
    enter("3");
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(opened, 1);

    panel->SetActive(false);
    // Hiding the panel is not enough: the digits entered so far stay until they are reset.
    code->OnClick_ResetInputPass();
    // The whole input is compared, not its end. One digit in front spoils the code, and entering
    // it again only makes the input longer, 7 + 6 = 13 digits.
    enter("3221133");
    EXPECT_FALSE(panel->activeSelf());
    enter("221133");
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(code->enteredDigits(), 13u);
    code->OnClick_ResetInputPass();
    EXPECT_EQ(code->enteredDigits(), 0u);
    enter("221133");
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(opened, 2);
}

TEST(OpenTestPanel, AStoredCodeOfDigitsOneToThreeReplacesTheBuildsOwn) {
    struct Case {
        const char* stored;
        const char* opens;
    };
    // A stored code may have another length, four digits here. A digit above 3 has no button and a
    // space cannot be entered, so such codes are passed over and the built-in one stays in force.
    for (const Case& c : {Case{"3131", "3131"}, Case{"", "221133"}, Case{"1234", "221133"}, Case{"12 3", "221133"}}) {
        SCOPED_TRACE(c.stored);
        engine::Runtime rt;
        // Stored before Boot, so it is in place when the component starts.
        rt.store().SetString("TestPanelCode", c.stored);
        engine::GameObject* panel = rt.scene().Create("TestPanel");
        panel->SetActive(false);
        auto* code = rt.scene().Create("Code")->AddComponent<OpenTestPanel>();
        code->testPanel = panel;
        rt.Boot();
        // Where a stored code is in force, the built-in one must no longer open the panel. The
        // reset afterwards is needed because its six digits would otherwise stand in front of the
        // next input.
        if (std::string(c.opens) != "221133") {
            for (char d : std::string("221133")) d == '1' ? code->OnClick_Btn1() : d == '2' ? code->OnClick_Btn2() : code->OnClick_Btn3();
            EXPECT_FALSE(panel->activeSelf());
            code->OnClick_ResetInputPass();
        }
        for (char d : std::string(c.opens)) d == '1' ? code->OnClick_Btn1() : d == '2' ? code->OnClick_Btn2() : code->OnClick_Btn3();
        EXPECT_TRUE(panel->activeSelf());
    }
}

}  // namespace
