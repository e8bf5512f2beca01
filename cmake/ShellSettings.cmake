# Settings of a build that the shell services read: where feedback mail and the rating
# link go, the iOS test links, and the hidden test panel's access code. Each reaches the
# code in one place, game/shell/ShellConfig.cpp.
set(ZV_SUPPORT_EMAIL "support@zarvello.example" CACHE STRING "Address the feedback mail is sent to")
set(ZV_STORE_ADDRESS "https://play.google.com" CACHE STRING "Store host of the rating link (path /store/apps/details)")
set(ZV_PACKAGE_ID "com.zarvello.game" CACHE STRING "Package identifier of the application in the store")
set(ZV_IOS_APP_ID "0000000000" CACHE STRING "Store identifier of the game in the iOS store, for the test links")
set(ZV_TEST_RATE_LINK1 "itms-apps://itunes.apple.com/app/id${ZV_IOS_APP_ID}" CACHE STRING "Rating test link 1")
set(ZV_TEST_RATE_LINK2 "itms-apps://itunes.apple.com/app/id${ZV_IOS_APP_ID}?action=write-review" CACHE STRING "Rating test link 2")
set(ZV_TEST_RATE_LINK3 "https://apps.apple.com/app/id${ZV_IOS_APP_ID}" CACHE STRING "Rating test link 3")
set(ZV_TEST_RATE_LINK4 "https://apps.apple.com/app/id${ZV_IOS_APP_ID}?action=write-review" CACHE STRING "Rating test link 4")
set(ZV_TEST_RATE_LINK5 "itms-apps://itunes.apple.com/WebObjects/MZStore.woa/wa/viewContentsUserReviews?type=Purple+Software&id=${ZV_IOS_APP_ID}" CACHE STRING "Rating test link 5")
# Not a secret of the device: whoever builds the game chooses it; a stored override
# ("TestPanelCode") replaces it on one installation.
set(ZV_TEST_PANEL_CODE "221133" CACHE STRING "Access code of the hidden test panel (digits 1 to 3)")
if(NOT ZV_TEST_PANEL_CODE MATCHES "^[123]+$")
  message(FATAL_ERROR "ZV_TEST_PANEL_CODE must be made of the digits 1, 2 and 3")
endif()

set_property(SOURCE ${CMAKE_SOURCE_DIR}/game/shell/ShellConfig.cpp APPEND PROPERTY COMPILE_DEFINITIONS
  "ZV_SUPPORT_EMAIL=\"${ZV_SUPPORT_EMAIL}\""
  "ZV_STORE_ADDRESS=\"${ZV_STORE_ADDRESS}\""
  "ZV_PACKAGE_ID=\"${ZV_PACKAGE_ID}\""
  "ZV_TEST_RATE_LINK1=\"${ZV_TEST_RATE_LINK1}\""
  "ZV_TEST_RATE_LINK2=\"${ZV_TEST_RATE_LINK2}\""
  "ZV_TEST_RATE_LINK3=\"${ZV_TEST_RATE_LINK3}\""
  "ZV_TEST_RATE_LINK4=\"${ZV_TEST_RATE_LINK4}\""
  "ZV_TEST_RATE_LINK5=\"${ZV_TEST_RATE_LINK5}\""
  "ZV_TEST_PANEL_CODE=\"${ZV_TEST_PANEL_CODE}\"")
