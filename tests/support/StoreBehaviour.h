/*
 * Runs the same checks on a Store for whichever backend type instantiates the suite, using only
 * the Store interface and the backend's Reopen(). A typical test writes through store(), calls
 * Reopen(), then fetches store() again before reading, since the object behind it may be a new
 * one. The sample arrays feed the round-trip test, and kEndings drives the transaction test
 * through each way a transaction can finish. The tests expect to start on an empty store.
 */
#pragma once
// The behaviour every Store backend shares, as a typed test suite. A backend's
// test file instantiates it with a type that has `std::unique_ptr<Store> store`
// and `void Reopen()` (where a persistent backend proves the values outlive the
// object), e.g.
//   INSTANTIATE_TYPED_TEST_SUITE_P(Memory, StoreBehaviour, MemoryBackend);
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Store.h"

// Unnamed, so the instantiating file sees the suite; one file per test program includes it.
namespace {

using namespace engine;

template <typename Backend>
class StoreBehaviour : public ::testing::Test {
protected:
    // gtest builds a new fixture for each test, so each one gets its own default-constructed
    // Backend. EntriesListEveryValueSortedByKey compares the whole contents, so leftovers from
    // another test would break it.
    Backend backend;
    // Dereferences the pointer on each call. A reference taken before Reopen() may dangle
    // afterwards, so fetch it again.
    Store& store() { return *backend.store; }
    // ASSERT_NE only compiles in a function returning void, so this can't hand back the reopened
    // store.
    void Reopen() {
        backend.Reopen();
        ASSERT_NE(backend.store, nullptr);
    }
};

// Must come before the first TYPED_TEST_P, just as the REGISTER line must follow the last one.
TYPED_TEST_SUITE_P(StoreBehaviour);

const std::int32_t kInts[] = {0, 1, -1, 1000000, std::numeric_limits<std::int32_t>::max(),
                              std::numeric_limits<std::int32_t>::min()};
// 16777217 is 2^24 + 1, which a float can't hold, so the literal is already 16777216 here.
// FLT_TRUE_MIN is subnormal and would turn to 0 if a backend flushed such values or printed too
// few digits.
const float kFloats[] = {0.0f, -0.0f, 1.11f, -2.5f, FLT_MAX, FLT_MIN, FLT_TRUE_MIN, 16777217.0f,
                         std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                         std::numeric_limits<float>::quiet_NaN()};
// The explicit length 10 keeps the text after the embedded nul; without it the string would end at
// "nul".
const std::string kTexts[] = {
    "",
    "150=3=30=2,运货=4,FLOOR0=10,FLOOR1=0,",
    std::string("nul\0inside", 10),
    "'); DROP TABLE entries; --",
    std::string(200, 'x') + "\n\t\"",
};
// Keys a naive backend might mangle: empty, quotes, spaces, non-ASCII.
const std::string kKeys[] = {"", "Save", "it's", "with space", "运货", "FLOOR0"};

// NaN compares unequal even to itself, so it is settled first, and any NaN matches any other
// whatever its bits.
bool SameFloat(float a, float b) {
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    // Bit for bit, so -0 stays apart from 0 (memcmp: emscripten's libc++ has no bit_cast).
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The prefixes i, f and s keep the three sample sets under separate keys, and none of them clashes
// with kKeys.
TYPED_TEST_P(StoreBehaviour, EveryTypeRoundTripsAndSurvivesReopen) {
    Store& s = this->store();
    int n = 0;
    for (std::int32_t v : kInts) s.SetInt("i" + std::to_string(n++), v);
    n = 0;
    for (float v : kFloats) s.SetFloat("f" + std::to_string(n++), v);
    n = 0;
    for (const auto& v : kTexts) s.SetString("s" + std::to_string(n++), v);
    n = 0;
    for (const auto& k : kKeys) s.SetInt(k, 100 + n++);

    // The first pass reads what was just written, the second what outlived a reopen. The fallbacks
    // 7 and "?" occur in no sample, so a lost value can't pass for a stored one.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "before reopen" : "after reopen");
        Store& r = this->store();
        n = 0;
        for (std::int32_t v : kInts) EXPECT_EQ(r.GetInt("i" + std::to_string(n++), 7), v);
        n = 0;
        for (float v : kFloats) {
            float got = r.GetFloat("f" + std::to_string(n++), 7);
            EXPECT_TRUE(SameFloat(got, v)) << "stored " << v << ", read " << got;
        }
        n = 0;
        for (const auto& v : kTexts) EXPECT_EQ(r.GetString("s" + std::to_string(n++), "?"), v);
        n = 0;
        // Each key holds its own number, 100 upwards, so two keys folded into one would show.
        for (const auto& k : kKeys) EXPECT_EQ(r.GetInt(k), 100 + n++) << "key '" << k << "'";
        this->Reopen();
    }
}

TYPED_TEST_P(StoreBehaviour, ReadingAnotherTypeGivesTheCallersDefault) {
    Store& s = this->store();
    s.SetInt("int", 5);
    s.SetFloat("float", 1.5f);
    s.SetString("text", "12");  // even a text that looks like a number
    this->Reopen();
    Store& r = this->store();
    EXPECT_EQ(r.GetFloat("int", -3.f), -3.f);
    EXPECT_EQ(r.GetString("int", "d"), "d");
    EXPECT_EQ(r.GetInt("float", -3), -3);
    EXPECT_EQ(r.GetString("float", "d"), "d");
    EXPECT_EQ(r.GetInt("text", -3), -3);
    EXPECT_EQ(r.GetFloat("text", -3.f), -3.f);

    // A new type replaces the old value entirely.
    r.SetFloat("int", 2.5f);
    // A key holds one value of one type: after SetFloat the old 5 must not still answer GetInt.
    EXPECT_EQ(r.GetInt("int", -3), -3);
    EXPECT_EQ(r.GetFloat("int"), 2.5f);
    EXPECT_TRUE(r.HasKey("int"));
}

TYPED_TEST_P(StoreBehaviour, MissingAndDeletedKeysReadAsDefaults) {
    Store& s = this->store();
    EXPECT_FALSE(s.HasKey("coins"));
    EXPECT_EQ(s.GetInt("coins", 42), 42);
    EXPECT_EQ(s.GetFloat("coins", 4.5f), 4.5f);
    EXPECT_EQ(s.GetString("coins", "none"), "none");
    EXPECT_EQ(s.GetInt("coins"), 0);
    EXPECT_EQ(s.GetString("coins"), "");

    s.SetInt("coins", 10);
    s.SetString("other", "stays");
    EXPECT_TRUE(s.HasKey("coins"));
    s.DeleteKey("coins");
    s.DeleteKey("never-set");  // harmless
    this->Reopen();
    Store& r = this->store();
    EXPECT_FALSE(r.HasKey("coins"));
    EXPECT_EQ(r.GetInt("coins", 42), 42);
    EXPECT_EQ(r.GetString("other"), "stays");
}

TYPED_TEST_P(StoreBehaviour, DeleteAllEmptiesTheStore) {
    Store& s = this->store();
    s.SetInt("a", 1);
    s.SetFloat("b", 2);
    s.SetString("c", "3");
    s.DeleteAll();
    this->Reopen();
    Store& r = this->store();
    EXPECT_TRUE(r.Entries().empty());
    for (const char* k : {"a", "b", "c"}) EXPECT_FALSE(r.HasKey(k)) << k;
    r.SetInt("a", 9);  // still usable
    EXPECT_EQ(r.GetInt("a"), 9);
}

// The order is by byte value: the empty key first, then "C" (67) before "a" (97), and "a" before
// its extension "aa".
TYPED_TEST_P(StoreBehaviour, EntriesListEveryValueSortedByKey) {
    Store& s = this->store();
    s.SetString("b", "bee");
    s.SetInt("a", 1);
    s.SetFloat("C", 0.25f);
    s.SetInt("aa", -2);
    s.SetString("", "empty key");
    s.SetInt("b", 3);  // overwrite with another type
    const std::vector<StoreEntry> expected = {
        {"", StoreType::String, std::string("empty key")},
        {"C", StoreType::Float, 0.25f},
        {"a", StoreType::Int, 1},
        {"aa", StoreType::Int, -2},
        {"b", StoreType::Int, 3},
    };
    EXPECT_EQ(s.Entries(), expected);
    this->Reopen();
    EXPECT_EQ(this->store().Entries(), expected);
}

// How a transaction ends, and whether its writes should then be there.
struct Ending {
    const char* name;
    bool lands;
    // Must begin a transaction, call the writes once inside it, and leave none open on return.
    std::function<void(Store&, const std::function<void()>&)> run;
};

const Ending kEndings[] = {
    {"Commit", true, [](Store& s, auto& writes) { s.BeginTransaction(); writes(); EXPECT_TRUE(s.Commit()); }},
    {"Rollback", false, [](Store& s, auto& writes) { s.BeginTransaction(); writes(); s.Rollback(); }},
    {"GuardCommit", true, [](Store& s, auto& writes) { StoreTransaction t(s); writes(); EXPECT_TRUE(t.Commit()); }},
    {"GuardLeftOpen", false, [](Store& s, auto& writes) { StoreTransaction t(s); writes(); }},
    {"GuardUnwound", false,
     [](Store& s, auto& writes) {
         // The guard lives inside the try block, so unwinding destroys it before the handler runs,
         // and the exception never reaches the test.
         try {
             StoreTransaction t(s);
             writes();
             throw std::runtime_error("save failed halfway");
         } catch (const std::runtime_error&) {
         }
     }},
};

TYPED_TEST_P(StoreBehaviour, TransactionLandsWholeOrNotAtAll) {
    for (const Ending& ending : kEndings) {
        SCOPED_TRACE(ending.name);
        Store& s = this->store();
        // Clears the previous round: "new" left by Commit would otherwise fail the check for
        // Rollback.
        s.DeleteAll();
        s.SetInt("keep", 1);
        s.SetInt("change", 2);
        s.SetFloat("gone", 3);
        // Covers an overwrite, an insert and a delete. After Commit "change" reads 20, "new"
        // exists and "gone" doesn't; after Rollback they are 2, absent and 3.
        auto writes = [&] {
            s.SetInt("change", 20);
            s.SetString("new", "x");
            s.DeleteKey("gone");
            // Inside, the transaction sees its own writes.
            EXPECT_EQ(s.GetInt("change"), 20);
            EXPECT_FALSE(s.HasKey("gone"));
        };
        ending.run(s, writes);
        EXPECT_FALSE(s.InTransaction());
        this->Reopen();
        Store& r = this->store();
        EXPECT_EQ(r.GetInt("keep"), 1);
        EXPECT_EQ(r.GetInt("change"), ending.lands ? 20 : 2);
        EXPECT_EQ(r.HasKey("new"), ending.lands);
        EXPECT_EQ(r.HasKey("gone"), !ending.lands);
        if (!ending.lands) {
            EXPECT_EQ(r.GetFloat("gone"), 3.f);
        }
    }
}

TYPED_TEST_P(StoreBehaviour, RollbackUndoesDeleteAll) {
    Store& s = this->store();
    s.SetInt("a", 1);
    s.SetString("b", "two");
    const auto before = s.Entries();
    s.BeginTransaction();
    s.DeleteAll();
    s.SetInt("c", 3);
    // Only "c" is visible, so the deletion already shows inside the transaction.
    EXPECT_EQ(s.Entries().size(), 1u);
    s.Rollback();
    this->Reopen();
    EXPECT_EQ(this->store().Entries(), before);
}

TYPED_TEST_P(StoreBehaviour, MisusedTransactionsThrowAndLeaveTheStoreUsable) {
    Store& s = this->store();
    EXPECT_THROW(s.Commit(), std::logic_error);
    EXPECT_THROW(s.Rollback(), std::logic_error);
    s.BeginTransaction();
    // The refused second begin must leave the first transaction open, since the write and Commit
    // below rely on it.
    EXPECT_THROW(s.BeginTransaction(), std::logic_error);
    s.SetInt("a", 1);
    EXPECT_TRUE(s.Commit());
    {
        StoreTransaction t(s);
        s.SetInt("a", 2);
        s.Rollback();  // ended behind the guard's back: its destructor must not throw
    }
    EXPECT_FALSE(s.InTransaction());
    EXPECT_EQ(s.GetInt("a"), 1);
}

// gtest requires every TYPED_TEST_P to be named here, so add new tests to this list.
REGISTER_TYPED_TEST_SUITE_P(StoreBehaviour, EveryTypeRoundTripsAndSurvivesReopen, ReadingAnotherTypeGivesTheCallersDefault, MissingAndDeletedKeysReadAsDefaults, DeleteAllEmptiesTheStore, EntriesListEveryValueSortedByKey, TransactionLandsWholeOrNotAtAll, RollbackUndoesDeleteAll, MisusedTransactionsThrowAndLeaveTheStoreUsable);

}  // namespace
