#pragma once
// Runs one fuzz input in a child process and hands its coverage back, so a target can
// prepare costly state once (a built scene) and give every input a pristine copy of it:
// the child starts from the parent's memory as it was, and whatever the input does to it
// goes with the child. The child's coverage counters are copied into shared memory and
// merged into the parent's before the input ends, so libFuzzer sees them as its own.
//
// A child that dies (a sanitizer report, a broken invariant, a signal) makes the parent
// abort too, so libFuzzer keeps the input; a child left behind by a timeout dies with the
// parent. Without libFuzzer (the replay programs) the body runs in this process, and
// ForkRun returns false: the prepared state is then used up.
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// The inline 8-bit coverage counters of this program (Counters.cpp); null in a build
// without coverage.
extern "C" std::uint8_t* zv_fuzz_counters_begin();
extern "C" std::uint8_t* zv_fuzz_counters_end();

namespace fuzz {

template <class Body>
bool ForkRun(Body body) {
    std::uint8_t* const begin = zv_fuzz_counters_begin();
    std::uint8_t* const end = zv_fuzz_counters_end();
    if (!begin || !end || end <= begin) {
        body();
        return false;
    }
    const std::size_t size = static_cast<std::size_t>(end - begin);
    static std::uint8_t* shared = [&] {
        void* p = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) {
            std::perror("fuzz: mmap");
            std::abort();
        }
        return static_cast<std::uint8_t*>(p);
    }();
    const pid_t parent = ::getpid();
    const pid_t child = ::fork();
    if (child < 0) {
        std::perror("fuzz: fork");
        std::abort();
    }
    if (child == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent) ::_exit(1);
        std::memset(begin, 0, size);
        body();
        std::memcpy(shared, begin, size);
        ::_exit(0);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "fuzz: the input's process ended with status %d\n", status);
        std::abort();
    }
    for (std::size_t i = 0; i < size; ++i)
        if (shared[i] > begin[i]) begin[i] = shared[i];
    return true;
}

}  // namespace fuzz
