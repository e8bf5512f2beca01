#pragma once
// Builds whose tests run many times slower than the native debug build: the sanitizers,
// node and qemu. The longest plays are shortened or left to the native build there; every
// check still runs on what is played.
namespace fixture {

#ifdef ZV_TESTS_SLOW
inline constexpr bool kSlowBuild = true;
#else
inline constexpr bool kSlowBuild = false;
#endif

}  // namespace fixture
