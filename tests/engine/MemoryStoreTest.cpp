/*
 * Runs the shared StoreBehaviour tests on MemoryStore, with Reopen keeping the same live object.
 */
#include <memory>

#include "support/StoreBehaviour.h"

#include "engine/Store.h"

namespace {

struct MemoryBackend {
    std::unique_ptr<engine::Store> store = std::make_unique<engine::MemoryStore>();
    void Reopen() {}
};

}  // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(Memory, StoreBehaviour, MemoryBackend);
