# The page: the game compiled for the browser, its script and style, the font cut down
# at build time to exactly the characters the game's texts use, the sound synthesiser
# for the page's worker, the icons and manifest drawn from the game's art, and the
# service worker that keeps it all for an offline start.
set(zv_page ${CMAKE_BINARY_DIR}/page)
set(zv_tools ${CMAKE_CURRENT_SOURCE_DIR}/tools)
file(MAKE_DIRECTORY ${zv_page})

add_executable(zarvello-web main.cpp Page.cpp WebRenderer.cpp)
target_link_libraries(zarvello-web PRIVATE zv_headless zv_web_store)
set_target_properties(zarvello-web PROPERTIES OUTPUT_NAME zarvello SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${zv_page})
target_link_options(zarvello-web PRIVATE
  -sENVIRONMENT=web
  -sINITIAL_MEMORY=33554432
  "-sEXPORTED_FUNCTIONS=_main,_malloc,_free"
  "-sEXPORTED_RUNTIME_METHODS=UTF8ToString,stringToUTF8,lengthBytesUTF8")

# The game's sound synthesiser alone, run by shell/synth-worker.js.
add_executable(zarvello-synth synth.cpp)
target_link_libraries(zarvello-synth PRIVATE zv_scene)
set_target_properties(zarvello-synth PROPERTIES SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${zv_page})
target_link_options(zarvello-synth PRIVATE
  -sENVIRONMENT=worker --no-entry
  "-sEXPORTED_FUNCTIONS=_malloc,_free"
  "-sEXPORTED_RUNTIME_METHODS=UTF8ToString,stringToUTF8,lengthBytesUTF8")

# The game's pictures drawn at build time under node: some for the icons, and all of
# them in two packs for the art cache (the first screens' and the rest).
add_executable(zarvello-bake tools/bake.cpp)
target_link_libraries(zarvello-bake PRIVATE zv_headless zv_web_store)
target_link_options(zarvello-bake PRIVATE -sNODERAWFS=1 -sEXIT_RUNTIME=1)
set(zv_bake ${CMAKE_BINARY_DIR}/page-art)
set(zv_bake_scripts ${CMAKE_SOURCE_DIR}/tests/screenshot/full-tower.scn)
add_custom_command(OUTPUT ${zv_bake}/index.json ${zv_bake}/art-first.raw ${zv_bake}/art-rest.raw
  COMMAND ${CMAKE_COMMAND} -E make_directory ${zv_bake}
  COMMAND ${ZV_NODE} --no-experimental-fetch --stack-size=4000 $<TARGET_FILE:zarvello-bake> pictures ${zv_bake} sky ground storage
  COMMAND ${ZV_NODE} --no-experimental-fetch --stack-size=4000 $<TARGET_FILE:zarvello-bake> packs
          ${zv_bake}/art-first.raw ${zv_bake}/art-rest.raw ${zv_bake_scripts}
  DEPENDS zarvello-bake ${zv_bake_scripts})

# Shell files copied as they are; index.html and page.css get the sky's colour.
set(zv_shell page.js gl.js synth-worker.js art-worker.js)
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

# Pillow, like fontTools, is Debian's.
set(zv_art_out ${zv_page}/index.html ${zv_page}/page.css ${zv_page}/manifest.webmanifest
    ${zv_page}/icon-192.png ${zv_page}/icon-512.png ${zv_page}/icon-maskable-512.png
    ${zv_page}/art-first.bin ${zv_page}/art-rest.bin)
add_custom_command(OUTPUT ${zv_art_out}
  COMMAND ${ZV_FONT_PYTHON} ${zv_tools}/page_art.py ${zv_bake} ${zv_page}
          ${CMAKE_CURRENT_SOURCE_DIR}/shell/index.html ${CMAKE_CURRENT_SOURCE_DIR}/shell/page.css
  DEPENDS ${zv_tools}/page_art.py ${zv_bake}/index.json ${zv_bake}/art-first.raw ${zv_bake}/art-rest.raw
          ${CMAKE_CURRENT_SOURCE_DIR}/shell/index.html ${CMAKE_CURRENT_SOURCE_DIR}/shell/page.css)

# The service worker last, since it lists every other file with its hash.
set(zv_workbox ${zv_tools}/node_modules)
if(NOT EXISTS ${zv_workbox}/workbox-sw)
  message(FATAL_ERROR "${zv_workbox} has no Workbox: scripts/deps.sh web installs it from hosts/web/tools/package-lock.json")
endif()
add_custom_command(OUTPUT ${zv_page}/sw.js
  COMMAND ${ZV_NODE} ${zv_tools}/make_sw.mjs ${zv_page} ${CMAKE_CURRENT_SOURCE_DIR}/shell/sw.js ${zv_workbox}
  DEPENDS ${zv_tools}/make_sw.mjs ${CMAKE_CURRENT_SOURCE_DIR}/shell/sw.js ${zv_tools}/package-lock.json
          ${zv_shell_out} ${zv_fonts} ${zv_art_out} zarvello-web zarvello-synth)

add_custom_target(zv_web_page ALL DEPENDS ${zv_shell_out} ${zv_fonts} ${zv_art_out})
add_dependencies(zarvello-web zv_web_page)
add_custom_target(zv_web_sw ALL DEPENDS ${zv_page}/sw.js)
