/*
 * Hands out text fixed at build time, except for the panel code, which the store may override at
 * run time.
 */
#include "game/shell/ShellConfig.h"

#include <algorithm>

#include "engine/Runtime.h"
#include "engine/Store.h"

#ifndef ZV_SUPPORT_EMAIL
#error "the build passes the shell settings (cmake/ShellSettings.cmake)"
#endif

namespace ShellConfig {

const char* SupportEmail() { return ZV_SUPPORT_EMAIL; }
const char* StoreAddress() { return ZV_STORE_ADDRESS; }
const char* PackageIdentifier() { return ZV_PACKAGE_ID; }

const char* TestRateLink(int index) {
    static const char* const links[] = {ZV_TEST_RATE_LINK1, ZV_TEST_RATE_LINK2, ZV_TEST_RATE_LINK3, ZV_TEST_RATE_LINK4,
                                        ZV_TEST_RATE_LINK5};
    // Callers count from 1, so index 1 reads links[0]; 0 or 6 gives an empty string.
    return index >= 1 && index <= 5 ? links[index - 1] : "";
}

std::string TestPanelCode() {
    std::string stored = engine::Runtime::Current().store().GetString(kTestPanelCodeKey);
    // all_of is true for an empty string, so emptiness is tested separately. A single other
    // character, as in "14", rejects the whole stored code.
    bool usable = !stored.empty() && std::all_of(stored.begin(), stored.end(), [](char c) { return c >= '1' && c <= '3'; });
    return usable ? stored : ZV_TEST_PANEL_CODE;
}

}  // namespace ShellConfig
