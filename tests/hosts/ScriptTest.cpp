/*
 * Runs the scene-script language through its real path: text is parsed into commands, a runner
 * carries them out on a Session, and the runner's code tells how it went. The comparison and
 * selector functions beneath `expect` are also called directly on hand-made JSON. Several tests
 * run more than one script on the same Session, so each script builds on the store, scene and
 * clipboard the one before it left, and their order matters. Where a code says too little, the
 * tests look at the runtime, the session's dump or a dumped file.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>

#include "support/TempDir.h"

#include "engine/Clipboard.h"
#include "hosts/core/Script.h"
#include "hosts/core/Session.h"

using namespace host;
using nlohmann::json;

namespace {
// Folds both stages into one int. A parse failure gives the negated line number, so a bad second
// line gives -2; otherwise the runner's own code comes back. In these tests 0 is a pass, 1 an
// expectation that did not hold and 2 a command whose target cannot be used.
int RunText(const std::string& text, Session& s) {
    ScriptError err;
    auto lines = ParseScript(text, err);
    if (!lines) return -err.line;
    ScriptRunner r(s);
    // Text handed to this callback is dropped, as no test here reads it.
    r.writeOut = [](const std::string&) {};
    return r.Run(*lines, "test.scn");
}
}  // namespace

TEST(Script, BadLineIsReportedWithItsNumberBeforeAnythingRuns) {
    struct Case {
        const char* text;
        int line;
    };
    const Case cases[] = {
        {"start\nframes 2\nfly away\n", 3},
        {"# comment\n\nframes x\n", 3},
        {"store int Lvl 1.5\n", 1},
        {"store int Lvl 99999999999\n", 1},
        {"store blob K 1\n", 1},
        {"clock set yesterday\n", 1},
        {"sdk-auto maybe\n", 1},
        {"start\nexpect text Canvas/Label\n", 2},
        {"expect GameManager.coins =< 3\n", 1},
        {"store text K \"open quote\n", 1},
        {"run -1\n", 1},
        {"run 266660000\n", 1},  // more frames than a count holds
        {"timescale 1e300\n", 1},
        {"frames 2 1e300\n", 1},
        {"start\nframes 2 NaN\n", 2},  // the number texts read "NaN"
        {"run NaN\n", 1},
        {"timescale NaN\n", 1},
        {"sdk\n", 1},
    };
    for (const Case& c : cases) {
        ScriptError err;
        EXPECT_FALSE(ParseScript(c.text, err)) << c.text;
        EXPECT_EQ(err.line, c.line) << c.text;
        EXPECT_FALSE(err.message.empty());
    }
}

// Two ways of reading a line's tail: a quoted word loses its outer quotes and its \" becomes a
// plain quote, while the JSON after an sdk handler is kept character for character, down to the
// space after the comma.
TEST(Script, QuotedWordsAndRawSdkJsonAreKept) {
    ScriptError err;
    auto lines = ParseScript("store text Name \"two words \\\"q\\\"\"\nsdk onAdComplete {\"type\":\"\", \"param\":\"101\"}\n", err);
    ASSERT_TRUE(lines);
    ASSERT_EQ(lines->size(), 2u);
    // std::get checks the kind of command as well, since it throws when the variant holds another
    // one.
    const auto& text = std::get<cmd::StoreText>((*lines)[0].command);
    EXPECT_EQ(text.key, "Name");
    EXPECT_EQ(text.value, "two words \"q\"");
    const auto& sdk = std::get<cmd::Sdk>((*lines)[1].command);
    EXPECT_EQ(sdk.handler, "onAdComplete");
    EXPECT_EQ(sdk.json, "{\"type\":\"\", \"param\":\"101\"}");
}

// The session is shared by all the scripts here, so the later ones rely on the Lvl, Name and
// started game of the first.
TEST(Script, ExpectationsPassFailAndStopTheRun) {
    Session s({"memory", 1, "complete", false});
    EXPECT_EQ(RunText("store int Lvl 4\nstore text Name \"12\"\nstart\nframes 3\n"
                      "expect frame == 3\nexpect store Lvl == 4\nexpect store Name == \"12\"\n"
                      "expect store Missing == null\nexpect exists Canvas == true\nexpect objects.length >= 1\n",
                      s),
              0);
    // Text "12" is not the number 12.
    EXPECT_EQ(RunText("expect store Name == 12\nframes 5\n", s), 1);
    // The three frames are those of the first script; had `frames 5` still run, the count would be
    // 8.
    EXPECT_EQ(s.runtime().time().frameCount, 3);  // the run stopped at the failure
    EXPECT_EQ(RunText("press Canvas/Nowhere\n", s), 2);
    // Something that exists but answers nothing is as wrong as a path that does not.
    EXPECT_EQ(RunText("press Canvas/Hud/CoinsPanel/Coins\n", s), 2);
    EXPECT_EQ(RunText("pointer Canvas/Hud/CoinsPanel/Coins\n", s), 2);
    EXPECT_EQ(RunText("press Canvas/Hud/Settings\npress Canvas/SettingsPanel/Body/Close\n", s), 0);
    // A key that is not in the store compares equal to null, which is how a script checks that the
    // clear removed the Lvl of 4.
    EXPECT_EQ(RunText("store clear\nexpect store Lvl == null\n", s), 0);
}

// A tap lands where a finger would: on whatever is on top at the object's centre. The
// new game's welcome takes a tap aimed at the HUD's settings button; in a saved game the
// button gets it, and the open panel's backdrop then takes one aimed at a floor's sign.
TEST(Script, ATapGoesToWhatLiesOnTopAtTheObjectsCentre) {
    Session fresh({"memory", 1, "complete", false});
    EXPECT_EQ(RunText("start\nframes 2\ntap Canvas/Hud/Settings\nframes 1\nexpect active Canvas/SettingsPanel == false\n"
                      "expect active Canvas/Tutorial/Step0 == true\n",
                      fresh),
              0);
    Session saved({"memory", 1, "complete", false});
    // These keys go in ahead of `start`, so the game begins with them and the welcome does not
    // cover the HUD.
    const std::string game =
        "store text Save \"0=0=0=1,运货=0,FLOOR0=0,\"\nstore text Products \"3,\"\nstore text Workers \"0,\"\n"
        "store text Walls \"0,\"\nstore int Lvl 1\nstore int TutorialStep 5\nstart\nframes 2\n";
    const std::string sign = "Canvas/Game/Content/Tower/Floors/Floor0/FLOOR0";
    // The sign is tapped twice on purpose. The first tap must do nothing while the settings panel
    // is open; the second, after the close, must open PanelUpdateFloor, which shows that the first
    // was blocked and not merely aimed at something that never answers.
    EXPECT_EQ(RunText(game + "tap Canvas/Hud/Settings\nframes 1\nexpect active Canvas/SettingsPanel == true\n"
                             "tap " + sign + "\nframes 1\nexpect active Canvas/PanelUpdateFloor == false\n"
                             "tap Canvas/SettingsPanel/Body/Close\nframes 1\nexpect active Canvas/SettingsPanel == false\n"
                             "tap " + sign + "\nframes 1\nexpect active Canvas/PanelUpdateFloor == true\n",
                      saved),
              0);
    EXPECT_EQ(RunText("tap Canvas/Nowhere\n", saved), 2);
    ScriptError err;
    // `tap` takes exactly one path, so none and two are both refused by the parser.
    EXPECT_FALSE(ParseScript("tap\n", err));
    EXPECT_FALSE(ParseScript("tap A B\n", err));
}

TEST(Script, CompareOperatorsTable) {
    struct Case {
        json a;
        const char* op;
        json e;
        bool result;
    };
    // Integers and doubles compare by value. For ~= the sum 0.1 + 0.2 misses 0.3 only in its last
    // bits and passes, while 0.301 is off by 0.001 and fails, so the tolerance lies between. On an
    // array, `contains` also matches inside an element's text, as with the [error] entry.
    const Case cases[] = {
        {5, "==", 5.0, true},     {5, "!=", 5, false},       {4.5, "<", 5, true},     {5, "<=", 5, true},
        {6, ">", 5, true},        {5, ">=", 5.0001, false},  {0.1 + 0.2, "~=", 0.3, true}, {0.301, "~=", 0.3, false},
        {"1.2K", "==", "1.2K", true}, {"abc", "contains", "b", true}, {json::array({"x [error] y"}), "contains", "[error]", true},
        {json::array({1, 2}), "!contains", 3, true}, {true, "==", true, true}, {"a", "<", "b", true},
    };
    for (const Case& c : cases) {
        std::string err;
        auto r = Compare(c.a, c.op, c.e, err);
        ASSERT_TRUE(r) << c.a.dump() << c.op << c.e.dump() << ": " << err;
        EXPECT_EQ(*r, c.result) << c.a.dump() << " " << c.op << " " << c.e.dump();
    }
    std::string err;
    // Text and a number have no order, so the result is empty, which is different from a
    // comparison that came out false.
    EXPECT_FALSE(Compare(json("x"), "<", json(3), err));
}

TEST(Script, SelectorsReachStateStoreAndObjects) {
    // A selector of one word is a dotted path, tried without the `state` prefix for
    // GameManager.coins; a number in it indexes an array and `length` gives its size. With two
    // words the first picks the kind of lookup and the second is a key or an object path.
    json dump = {{"state", {{"GameManager", {{"coins", 60}}}}},
                 {"store", {{"Lvl", 3}}},
                 {"sdk", {{"calls", json::array({{{"method", "getChannel"}}})}}},
                 {"objects", {{"Canvas", {{"active", true}}}, {"Canvas/A", {{"text", "x"}}}, {"Canvas/A/B", {{"active", false}}}}}};
    std::string err;
    EXPECT_EQ(*Select(dump, {"GameManager.coins"}, err), 60);
    EXPECT_EQ(*Select(dump, {"sdk.calls.0.method"}, err), "getChannel");
    EXPECT_EQ(*Select(dump, {"sdk.calls.length"}, err), 1);
    EXPECT_EQ(*Select(dump, {"store", "Lvl"}, err), 3);
    EXPECT_EQ(*Select(dump, {"text", "Canvas/A"}, err), "x");
    // Only direct children count: Canvas/A is one, Canvas/A/B is a grandchild.
    EXPECT_EQ(*Select(dump, {"children", "Canvas"}, err), 1);
    EXPECT_EQ(*Select(dump, {"exists", "Canvas/Z"}, err), false);
    // Asking for the text of an object without one, or for an index past the end, gives an empty
    // result, whereas `exists` answers false for a missing path.
    EXPECT_FALSE(Select(dump, {"text", "Canvas"}, err));
    EXPECT_FALSE(Select(dump, {"sdk.calls.5"}, err));
}

// nlohmann's dump() throws on invalid UTF-8 by default, so each place that prints a stored value,
// such as a failed expectation or the `dump` command, has to cope with such bytes.
TEST(Script, TextThatIsNotUtf8IsReportedNotFatal) {
    struct Case {
        const char* text;
        int code;
    };
    // The codes follow the comparison, not the bad bytes: unequal text fails ==, passes !=, and
    // \xc3, the start of a two-byte character cut off by the quote, does not hide the "ok" before
    // it. Ordering text against 3 counts as a failed expectation.
    const Case cases[] = {
        {"store text K \"\xff\xfe\"\nexpect store K == \"x\"\n", 1},
        {"store text K \"\xff\"\nexpect store K != \"x\"\n", 0},
        {"store text K \"ok\xc3\"\nstart\nframes 1\nexpect store K contains \"ok\"\n", 0},
        {"store text K \"\xff\"\nexpect store K > 3\n", 1},
    };
    for (const Case& c : cases) {
        Session s({"memory", 1, "complete", false});
        EXPECT_EQ(RunText(c.text, s), c.code) << c.text;
    }
    TempDir dir{"zv-script"};
    Session s({"memory", 1, "complete", false});
    EXPECT_EQ(RunText("store text K \"\xff\"\ndump " + dir.path + "/out.json\n", s), 0);
    std::ifstream in(dir.path + "/out.json", std::ios::binary);
    const std::string out{std::istreambuf_iterator<char>(in), {}};
    // The single byte 0xFF comes out as the three bytes EF BF BD. The space after the colon means
    // that the dump must be the indented form.
    EXPECT_NE(out.find("\"K\": \"\xef\xbf\xbd\""), std::string::npos);  // U+FFFD
}

namespace {
// Throws on each Update, which makes one fault per frame while its object is in the scene.
struct FailingStep : engine::Component {
    void Update() override { throw std::runtime_error("planted"); }
};
}  // namespace

// A healthy run's dump has no "faults"; each contained fault counts there, and a script
// can check the count; a restart keeps what the session counted.
TEST(Script, TheDumpCountsTheFaultsTheGuardContained) {
    Session s({"memory", 1, "complete", false});
    ASSERT_EQ(RunText("start\nframes 2\n", s), 0);
    EXPECT_FALSE(s.Dump().contains("faults"));
    s.runtime().scene().Create("Planted")->AddComponent<FailingStep>();
    // The object joined after the two healthy frames, so only these three count. That the run
    // still passes shows that a fault does not end it.
    ASSERT_EQ(RunText("frames 3\nexpect faults == 3\n", s), 0);
    EXPECT_EQ(s.Dump()["faults"], 3);
    EXPECT_NE(s.Dump()["log"].dump().find("Update of FailingStep on Planted failed: planted"), std::string::npos);
    // Still 3 after two more frames: the restart dropped the planted object, which would have
    // brought the count to 5, but not the count itself.
    ASSERT_EQ(RunText("restart\nframes 2\nexpect faults == 3\n", s), 0);
}

// The clipboard is the session's, as a device's is: what was copied is still there after
// the game starts again, and a session given another clipboard uses it from then on.
TEST(Script, TheClipboardOutlivesARestart) {
    Session s({"memory", 1, "complete", false});
    ASSERT_EQ(RunText("start\nclipboard \"ZV.1.abc\"\nrestart\nexpect clipboard == \"ZV.1.abc\"\n", s), 0);
    // The test keeps its own pointer, so that it can see what the session writes into the
    // clipboard it was given.
    auto other = std::make_shared<engine::MemoryClipboard>();
    other->SetText("from the system");
    s.SetClipboard(other);
    ASSERT_EQ(RunText("expect clipboard == \"from the system\"\nclipboard \"pasted\"\nrestart\n", s), 0);
    EXPECT_EQ(other->Text(), "pasted");
    // Read after the restart, so the new game must be using the replaced clipboard and not the
    // first one, which held "ZV.1.abc".
    EXPECT_EQ(s.Dump()["state"]["clipboard"], "pasted");
}
