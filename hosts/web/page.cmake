# The page: the game compiled for the browser, its script and style, and the font
# cut down at build time to exactly the characters the game's texts use.
set(zv_page ${CMAKE_BINARY_DIR}/page)
file(MAKE_DIRECTORY ${zv_page})

add_executable(zarvello-web main.cpp Page.cpp WebAudioOut.cpp WebRenderer.cpp)
target_link_libraries(zarvello-web PRIVATE zv_headless zv_web_store)
set_target_properties(zarvello-web PROPERTIES OUTPUT_NAME zarvello SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${zv_page})
target_link_options(zarvello-web PRIVATE
  -sENVIRONMENT=web
  -sINITIAL_MEMORY=33554432
  "-sEXPORTED_FUNCTIONS=_main,_malloc,_free"
  "-sEXPORTED_RUNTIME_METHODS=UTF8ToString,stringToUTF8,lengthBytesUTF8")

set(zv_shell index.html page.js gl.js page.css)
foreach(f ${zv_shell})
  add_custom_command(OUTPUT ${zv_page}/${f}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/shell/${f} ${zv_page}/${f}
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/shell/${f})
  list(APPEND zv_shell_out ${zv_page}/${f})
endforeach()

# Debian's python3 carries fontTools; another python3 first on PATH may not.
find_program(ZV_FONT_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
find_program(ZV_FONT_PYTHON python3 REQUIRED)
set(ZV_WEB_FONT_DIR /usr/share/fonts/opentype/noto CACHE PATH "Where NotoSansCJK-Regular.ttc and -Bold.ttc are")
file(GLOB_RECURSE zv_text_sources CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/engine/*.cpp ${CMAKE_SOURCE_DIR}/engine/*.h
  ${CMAKE_SOURCE_DIR}/game/*.cpp ${CMAKE_SOURCE_DIR}/game/*.h
  ${CMAKE_SOURCE_DIR}/scene/*.cpp ${CMAKE_SOURCE_DIR}/scene/*.h
  ${CMAKE_SOURCE_DIR}/sdk/*.cpp ${CMAKE_SOURCE_DIR}/sdk/*.h
  ${CMAKE_SOURCE_DIR}/hosts/core/*.cpp ${CMAKE_SOURCE_DIR}/hosts/core/*.h
  ${CMAKE_SOURCE_DIR}/hosts/headless/*.cpp
  ${CMAKE_SOURCE_DIR}/hosts/web/*.cpp ${CMAKE_SOURCE_DIR}/hosts/web/*.h
  ${CMAKE_SOURCE_DIR}/hosts/web/shell/*)
add_custom_command(OUTPUT ${zv_page}/font-chars.txt
  COMMAND ${ZV_FONT_PYTHON} ${CMAKE_CURRENT_SOURCE_DIR}/tools/font_chars.py ${CMAKE_SOURCE_DIR} ${zv_page}/font-chars.txt
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tools/font_chars.py ${zv_text_sources})
foreach(weight Regular Bold)
  string(TOLOWER ${weight} w)
  add_custom_command(OUTPUT ${zv_page}/zarvello-sans-${w}.woff2
    COMMAND ${ZV_FONT_PYTHON} ${CMAKE_CURRENT_SOURCE_DIR}/tools/font_subset.py
            ${ZV_WEB_FONT_DIR}/NotoSansCJK-${weight}.ttc ${zv_page}/font-chars.txt ${zv_page}/zarvello-sans-${w}.woff2
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tools/font_subset.py ${zv_page}/font-chars.txt)
  list(APPEND zv_fonts ${zv_page}/zarvello-sans-${w}.woff2)
endforeach()

add_custom_target(zv_web_page ALL DEPENDS ${zv_shell_out} ${zv_fonts})
add_dependencies(zarvello-web zv_web_page)
