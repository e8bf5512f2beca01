/*
 * Checks the store that keeps its entries in one text item, over MemoryItems and, in an Emscripten
 * build, also over the JavaScript localStorage. Test and store share the items object, so a test
 * can plant or read the raw text, set a quota, or build a second store on the same items to see
 * what was really saved. The cases cover when the item is written, what a refused write leaves
 * behind and what happens to an item that cannot be read. ErrorLog collects the error lines logged
 * while it is alive.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/StoreBehaviour.h"

#include "engine/Log.h"
#include "hosts/web/ItemStorage.h"
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "hosts/web/BrowserItems.h"
#endif
#include "hosts/web/LocalStorageStore.h"

using engine::Log;
using engine::LogLevel;
using web::LocalStorageStore;
using web::MemoryItems;

namespace {

// Reopen makes a new store over the same items: what a reload of the page sees.
struct LocalStorageBackend {
    // Declared before store because the store's initialiser uses it. The backend keeps its own
    // reference, so the items survive the reset in Reopen.
    std::shared_ptr<MemoryItems> items = std::make_shared<MemoryItems>();
    std::unique_ptr<engine::Store> store = std::make_unique<LocalStorageStore>(items);
    void Reopen() {
        store.reset();
        store = std::make_unique<LocalStorageStore>(items);
    }
};

}  // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(LocalStorage, StoreBehaviour, LocalStorageBackend);

#ifdef __EMSCRIPTEN__
// The same over the JavaScript localStorage (under node, the stand-in joined to
// these tests): texts cross into JavaScript strings and back.
namespace {
struct BrowserBackend {
    // localStorage is one global object, unlike the MemoryItems each backend makes for itself, so
    // a quota set by another test would still apply here.
    BrowserBackend() { EM_ASM({ localStorage.clear(); localStorage.quota = Infinity; }); }
    std::shared_ptr<web::BrowserItems> items = std::make_shared<web::BrowserItems>();
    std::unique_ptr<engine::Store> store = std::make_unique<LocalStorageStore>(items);
    void Reopen() {
        store.reset();
        store = std::make_unique<LocalStorageStore>(items);
    }
};
}  // namespace
INSTANTIATE_TYPED_TEST_SUITE_P(Browser, StoreBehaviour, BrowserBackend);
#endif

namespace {

constexpr const char* kItem = LocalStorageStore::kDefaultItem;

// The sink captures this, so an ErrorLog must stay where it was built, and the destructor has to
// unregister the sink before lines is gone. Errors logged before construction are not counted.
class ErrorLog {
public:
    ErrorLog() {
        sink_ = Log::AddSink([this](LogLevel level, const std::string& line) {
            if (level == LogLevel::Error) lines.push_back(line);
        });
    }
    ~ErrorLog() { Log::RemoveSink(sink_); }
    std::vector<std::string> lines;

private:
    int sink_;
};

TEST(LocalStorageStore, EverythingLivesInOneItemWrittenOnlyWhenATransactionCommits) {
    auto items = std::make_shared<MemoryItems>();
    LocalStorageStore store(items);
    store.SetInt("coins", 5);
    store.SetString("Save", "first");
    ASSERT_EQ(items->items.size(), 1u);
    const std::string before = items->items.at(kItem);

    store.BeginTransaction();
    store.SetInt("coins", 6);
    store.SetString("Save", "second");
    EXPECT_EQ(items->items.at(kItem), before);  // nothing written halfway
    EXPECT_TRUE(store.Commit());
    EXPECT_NE(items->items.at(kItem), before);
    EXPECT_EQ(items->items.size(), 1u);

    // This store knows only what the shared item holds, so it proves that both values were
    // written, not just remembered by the first store.
    LocalStorageStore reloaded(items);
    EXPECT_EQ(reloaded.GetInt("coins"), 6);
    EXPECT_EQ(reloaded.GetString("Save"), "second");
}

TEST(LocalStorageStore, ARefusedWriteSavesNothingAndIsLogged) {
    struct Case {
        const char* name;
        bool inTransaction;
    };
    for (const Case& c : {Case{"single write", false}, Case{"transaction", true}}) {
        SCOPED_TRACE(c.name);
        auto items = std::make_shared<MemoryItems>();
        LocalStorageStore store(items);
        store.SetInt("coins", 5);
        const std::string before = items->items.at(kItem);
        // The 100 x's below exceed the 40 spare places by themselves, while changing coins from 5
        // to 7 or 8 leaves the text the same length.
        items->quota = before.size() + 40;  // room for a little more, not for a long text

        ErrorLog log;
        bool committed = true;
        if (c.inTransaction) {
            store.BeginTransaction();
            store.SetInt("coins", 7);  // would fit alone, but goes down with the rest
        }
        store.SetString("Save", std::string(100, 'x'));
        if (c.inTransaction) committed = store.Commit();

        EXPECT_EQ(items->items.at(kItem), before);
        ASSERT_FALSE(log.lines.empty());
        EXPECT_NE(log.lines[0].find("quota exceeded"), std::string::npos) << log.lines[0];
        EXPECT_FALSE(store.HasKey("Save"));  // what it reads back is what is saved
        // For the single write, committed keeps its initial true and this check passes regardless;
        // only the transaction case tests the result of Commit.
        EXPECT_FALSE(committed && c.inTransaction);
        EXPECT_EQ(store.GetInt("coins"), 5);
        store.SetInt("coins", 8);  // a write that fits still lands afterwards
        // A temporary store over the same items reads the saved text afresh. Comparing its entries
        // with those of the live store shows that memory and item agree again after the refusal.
        EXPECT_EQ(LocalStorageStore(items).GetInt("coins"), 8);
        EXPECT_EQ(LocalStorageStore(items).Entries(), store.Entries());
    }
}

TEST(LocalStorageStore, AnUnreadableItemStartsANewGameAndIsKeptAside) {
    const std::string good = *LocalStorageStore::Encode({{"coins", std::int32_t{3}}});
    // The later texts carry the right format name and break in a single entry. For instance
    // 3000000000 is above the int32 maximum of 2147483647, and "1.5x" has text after the number.
    const char* bad[] = {
        "",
        "not json",
        "{\"format\":\"zarvello-store-1\"}",                                   // no entries
        "{\"format\":\"other\",\"entries\":{}}",                                // someone else's
        "{\"format\":\"zarvello-store-1\",\"entries\":{\"a\":[\"i\",3000000000]}}",  // beyond int32
        "{\"format\":\"zarvello-store-1\",\"entries\":{\"a\":[\"i\",1.5]}}",
        "{\"format\":\"zarvello-store-1\",\"entries\":{\"a\":[\"f\",\"1.5x\"]}}",
        "{\"format\":\"zarvello-store-1\",\"entries\":{\"a\":[\"s\",3]}}",
        "{\"format\":\"zarvello-store-1\",\"entries\":{\"a\":[\"q\",\"x\"]}}",
        "{\"format\":\"zarvello-store-1\",\"entries\":{\"a\":[\"s\"]}}",
    };
    // A control for the list above: without it, a decoder that rejected everything would pass the
    // loop.
    EXPECT_TRUE(LocalStorageStore::Decode(good));
    for (const std::string text : bad) {
        SCOPED_TRACE(text);
        auto items = std::make_shared<MemoryItems>();
        items->items[kItem] = text;
        // The first name is already taken, so the copy has to go to the next number and leave the
        // older one alone.
        items->items[std::string(kItem) + ".unreadable-1"] = "an older one";
        ErrorLog log;
        LocalStorageStore store(items);
        EXPECT_TRUE(store.Entries().empty());
        EXPECT_EQ(store.keptAside(), std::string(kItem) + ".unreadable-2");
        EXPECT_EQ(items->items.at(store.keptAside()), text);
        EXPECT_EQ(items->items.at(std::string(kItem) + ".unreadable-1"), "an older one");
        // Once copied, the bad text is gone from the main item, which stays absent until the first
        // new write.
        EXPECT_EQ(items->items.count(kItem), 0u);
        EXPECT_EQ(log.lines.size(), 1u);
        store.SetInt("coins", 1);  // the new game saves as usual
        EXPECT_EQ(LocalStorageStore(items).GetInt("coins"), 1);
    }
}

TEST(LocalStorageStore, AnUnreadableItemThatCannotBeKeptAsideIsNeverOverwritten) {
    auto items = std::make_shared<MemoryItems>();
    const std::string bad = "garbage " + std::string(50, '#');
    items->items[kItem] = bad;
    // The text is 8 + 50 = 58 long, so the quota is 78, while keeping the original and a copy
    // would take at least 116.
    items->quota = bad.size() + 20;  // no room for a copy
    ErrorLog log;
    LocalStorageStore store(items);
    EXPECT_TRUE(store.keptAside().empty());
    store.SetInt("coins", 1);
    store.BeginTransaction();
    store.SetInt("coins", 2);
    // Even the commit must report false: the bad text exists nowhere else, so the store gives up
    // saving rather than replace it.
    EXPECT_FALSE(store.Commit());
    EXPECT_EQ(items->items.at(kItem), bad);
    EXPECT_EQ(items->items.size(), 1u);
    EXPECT_EQ(log.lines.size(), 3u);  // the opening, the write, the commit
}

#ifdef __EMSCRIPTEN__
TEST(BrowserItems, TheBrowsersRefusalIsReportedAndChangesNothing) {
    EM_ASM({ localStorage.clear(); localStorage.quota = 60; });
    web::BrowserItems items;
    std::string error;
    EXPECT_TRUE(items.Set("k", "运货 \"quoted\"", error));
    EXPECT_FALSE(items.Set("k", std::string(100, 'x'), error));
    EXPECT_NE(error.find("QuotaExceededError"), std::string::npos) << error;
    EXPECT_EQ(items.Get("k"), "运货 \"quoted\"");
    items.Remove("k");
    // A removed item reads as nullopt, which is distinct from an item holding an empty text.
    EXPECT_EQ(items.Get("k"), std::nullopt);
    // The quota sits on the global object and would otherwise limit the tests that run after this
    // one.
    EM_ASM({ localStorage.quota = Infinity; });
}
#endif

TEST(LocalStorageStore, TextsThatAreNotUtf8AreRefusedAndTheRestStays) {
    auto items = std::make_shared<MemoryItems>();
    LocalStorageStore store(items);
    store.SetString("ok", "运货");
    ErrorLog log;
    // The bytes 0xff and 0xfe never occur in valid UTF-8. The text stored before them is not ASCII
    // either, so the refusal is about encoding, not about non-English text.
    store.SetString("bad", std::string("\xff\xfe", 2));
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_FALSE(store.HasKey("bad"));
    EXPECT_EQ(LocalStorageStore(items).GetString("ok"), "运货");
}

}  // namespace
