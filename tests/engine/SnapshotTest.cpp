#include "engine/Snapshot.h"

#include <memory>
#include <vector>
#include <gtest/gtest.h>

namespace {

// Short lists sit on the stack, long ones in a vector: both must hold the same objects in
// the same order, and keep them alive when the list itself changes.
TEST(Snapshot, HoldsTheListAsItWasWhateverItsLength) {
    for (int n : {0, 1, 3, 4, 5, 9}) {
        std::vector<std::shared_ptr<int>> list;
        for (int i = 0; i < n; ++i) list.push_back(std::make_shared<int>(i));
        std::vector<int*> before;
        for (auto& p : list) before.push_back(p.get());

        engine::Snapshot<int> copy(list);
        std::weak_ptr<int> first = n ? list.front() : nullptr;
        list.insert(list.begin(), std::make_shared<int>(-1));
        list.erase(list.begin() + 1, list.end());

        std::vector<int*> seen;
        for (auto& p : copy) {
            ASSERT_TRUE(p) << "length " << n;
            seen.push_back(p.get());
            EXPECT_EQ(*p, static_cast<int>(seen.size()) - 1) << "length " << n;
        }
        EXPECT_EQ(seen, before) << "length " << n;
        if (n) {
            EXPECT_FALSE(first.expired()) << "length " << n;
        }
    }
}

}  // namespace
