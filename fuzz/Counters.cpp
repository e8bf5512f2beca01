// The bounds of the program's inline coverage counters, for ForkRun.h. Compiled without
// coverage: the coverage pass declares these linker names in every module it instruments
// and a second declaration there would leave the counters unregistered.
#include <cstdint>

extern "C" std::uint8_t __start___sancov_cntrs[] __attribute__((weak, visibility("hidden")));
extern "C" std::uint8_t __stop___sancov_cntrs[] __attribute__((weak, visibility("hidden")));

extern "C" std::uint8_t* zv_fuzz_counters_begin() { return __start___sancov_cntrs; }
extern "C" std::uint8_t* zv_fuzz_counters_end() { return __stop___sancov_cntrs; }
