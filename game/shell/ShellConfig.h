#pragma once
#include <string>

#include "game/persistence/StoreKeys.h"

// Values chosen when the game is built (CMake cache variables, see cmake/ShellSettings.cmake).
namespace ShellConfig {

const char* SupportEmail();
// Host of the store whose details page the rating prompt opens, without a trailing slash.
const char* StoreAddress();
const char* PackageIdentifier();
// The five links of the rating test buttons, index 1 to 5; empty otherwise.
const char* TestRateLink(int index);
// The test panel's access code unless the installation stores its own under
// kTestPanelCodeKey (digits 1 to 3 only; anything else is ignored). Never logged.
std::string TestPanelCode();
inline constexpr const char* kTestPanelCodeKey = storekeys::kTestPanelCode;

}  // namespace ShellConfig
