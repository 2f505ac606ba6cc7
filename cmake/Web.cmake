# The browser build (emcmake, from scripts/web.sh): the libraries come from the prefixes that script
# builds from Debian's sources and passes in CMAKE_FIND_ROOT_PATH; nothing is fetched.

# libc++ 13 still ships coroutines as an experimental extension, and a coroutine handing over to another
# needs WebAssembly tail calls; exceptions are caught by the engine's guards, which the browser build
# turns off unless asked.
add_compile_options(-fcoroutines-ts -mtail-call -fexceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-mtail-call -fexceptions)

# Only the tail calls that must be (a coroutine handing over to another) are made: this clang makes an
# ordinary call in tail position that passes a struct by value a return_call after it has freed the stack
# that holds the struct's copy, so the callee reads whatever its own calls wrote there (LLVM issue 66216;
# upstream pull request 125142 stops such tail calls). Reduced, at -O2, -Os or -O3 with -mtail-call:
#   struct Id { unsigned index; unsigned long long serial; };
#   unsigned long long Serial(Id id) { Clobber(); return id.serial; }  // Clobber: any call using the stack
#   unsigned long long Forward(Id id) { return Serial(id); }           // Forward({1, 42}) is not 42
# -O1 marks no tail calls, which is why it alone played: at -O2 the first scene lost the components it
# had just been given (scene_detail::AddComponentTo forwards its SlotId so). tests/web/tail_call_probe.cpp
# is the reduced case, run by the CTest web_tail_call_probe.
add_compile_options(-fno-optimize-sibling-calls)
# -Os makes the page 0.07 MB smaller on the wire but its first frame and its play slower.
set(SHIFTSTACK_WEB_OPTIMIZE "-O2" CACHE STRING "The browser build's optimisation, of the C++ and of the link")
set(CMAKE_CXX_FLAGS_RELEASE "${SHIFTSTACK_WEB_OPTIMIZE} -DNDEBUG")
set(CMAKE_EXE_LINKER_FLAGS_RELEASE "${SHIFTSTACK_WEB_OPTIMIZE}")

find_package(nlohmann_json 3 REQUIRED)
find_package(box2d REQUIRED)
find_library(SHIFTSTACK_LIBMD md REQUIRED)
find_path(SHIFTSTACK_LIBMD_INCLUDE md5.h REQUIRED)
add_library(shiftstack_libmd INTERFACE)
target_link_libraries(shiftstack_libmd INTERFACE ${SHIFTSTACK_LIBMD})
target_include_directories(shiftstack_libmd INTERFACE ${SHIFTSTACK_LIBMD_INCLUDE})

set(SHIFTSTACK_PLATFORM_LINKS nlohmann_json::nlohmann_json box2d::box2d shiftstack_libmd)
# Preferences in a file need SQLite, which the page does without: it keeps them in localStorage.
set(SHIFTSTACK_PLATFORM_EXCLUDE platform/storage/sqlite_prefs_store.cpp)

# The SDL libraries, which scripts/web.sh builds: without them there is no game page.
set(SHIFTSTACK_WEB_SDL_PARTS SDL2_image SDL2_ttf freetype SDL2)
set(SHIFTSTACK_WEB_SDL_FOUND ON)
foreach(part ${SHIFTSTACK_WEB_SDL_PARTS})
  find_library(SHIFTSTACK_WEB_LIB_${part} ${part})
  if(NOT SHIFTSTACK_WEB_LIB_${part})
    set(SHIFTSTACK_WEB_SDL_FOUND OFF)
  endif()
endforeach()
foreach(header SDL.h SDL_image.h SDL_ttf.h)
  find_path(SHIFTSTACK_WEB_INCLUDE_${header} ${header} PATH_SUFFIXES SDL2)
  if(NOT SHIFTSTACK_WEB_INCLUDE_${header})
    set(SHIFTSTACK_WEB_SDL_FOUND OFF)
  endif()
endforeach()
if(SHIFTSTACK_WEB_SDL_FOUND)
  add_library(shiftstack_web_sdl INTERFACE IMPORTED)
  foreach(part ${SHIFTSTACK_WEB_SDL_PARTS})
    target_link_libraries(shiftstack_web_sdl INTERFACE ${SHIFTSTACK_WEB_LIB_${part}})
  endforeach()
  foreach(header SDL.h SDL_image.h SDL_ttf.h)
    target_include_directories(shiftstack_web_sdl INTERFACE ${SHIFTSTACK_WEB_INCLUDE_${header}})
  endforeach()
else()
  message(STATUS "web: no SDL libraries (scripts/web.sh builds them): the game's page is skipped")
endif()

set(SHIFTSTACK_WEB_OUTPUT ${CMAKE_BINARY_DIR} CACHE PATH "Where the site and the node runner go")

function(shiftstack_web_targets)
  # The headless runner for node: the same command line and output as the native one, reading the
  # real file system.
  set(runner_env ${CMAKE_SOURCE_DIR}/cmake/web/runner_env.js)
  set_target_properties(shiftstack PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${SHIFTSTACK_WEB_OUTPUT}/runner SUFFIX .js
    LINK_DEPENDS ${runner_env})
  target_link_options(shiftstack PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1
    -sEXIT_RUNTIME=1 --pre-js=${runner_env})
  # The runner finds its files as the native program does: $SHIFTSTACK_ASSETS, else assets/ next to it
  # (the script node runs).
  add_custom_target(shiftstack_runner_assets ALL
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/assets ${SHIFTSTACK_WEB_OUTPUT}/runner/assets
    COMMENT "Copying the assets next to the node runner"
    VERBATIM)
  add_dependencies(shiftstack shiftstack_runner_assets)

  # A page of the browser's own platform pieces (storage, page events, main loop), driven in Chromium by
  # tests/web/browser_platform.mjs.
  set(probe_output ${SHIFTSTACK_WEB_OUTPUT}/probe)
  add_executable(browser_platform_probe ${CMAKE_SOURCE_DIR}/tests/web/browser_platform_probe.cpp)
  target_link_libraries(browser_platform_probe PRIVATE shiftstack_platform)
  set_target_properties(browser_platform_probe PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${probe_output} SUFFIX .js)
  target_link_options(browser_platform_probe PRIVATE -sENVIRONMENT=web -sEXPORTED_FUNCTIONS=_main,_malloc,_free)
  add_custom_command(TARGET browser_platform_probe POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/tests/web/probe.html ${probe_output}/index.html)
  # The compiler's fault that the flags above work around, reduced: run under node by tests/web/tail_call_probe.sh.
  add_executable(tail_call_probe ${CMAKE_SOURCE_DIR}/tests/web/tail_call_probe.cpp)
  set_target_properties(tail_call_probe PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${probe_output} SUFFIX .js)
  target_link_options(tail_call_probe PRIVATE -sENVIRONMENT=node)

  if(SHIFTSTACK_WEB_SDL_FOUND)
    shiftstack_web_site()
  endif()
endfunction()

# The game's page: the game on the SDL backend in a canvas, with the assets and the font packed beside it.
function(shiftstack_web_site)
  shiftstack_library(shiftstack_sdl FOLDERS platform/sdl LINKS shiftstack_platform shiftstack_web_sdl)
  set(site ${SHIFTSTACK_WEB_OUTPUT}/site)
  set(font /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
  if(NOT EXISTS ${font})
    message(FATAL_ERROR "${font} is missing: install fonts-dejavu-core (scripts/install-deps.sh)")
  endif()
  # The page's font holds only the glyphs the game can draw (its texts are ASCII; Latin-1, the ellipsis and
  # the replacement mark beside them): a 20th of the whole font's bytes.
  find_program(SHIFTSTACK_PYFTSUBSET pyftsubset REQUIRED)
  set(page_font ${CMAKE_BINARY_DIR}/DejaVuSans-Bold-subset.ttf)
  add_custom_command(OUTPUT ${page_font}
    COMMAND ${SHIFTSTACK_PYFTSUBSET} ${font} --unicodes=U+0020-007E,U+00A0-00FF,U+2026,U+FFFD
      --output-file=${page_font}
    DEPENDS ${font}
    COMMENT "Keeping the glyphs the game draws of the font")
  add_custom_target(shiftstack_page_font DEPENDS ${page_font})
  # SDL2's browser code calls two helpers that this emscripten does not define: our own, always included.
  set(glue ${CMAKE_SOURCE_DIR}/cmake/web/sdl_glue.js)
  add_executable(shiftstack_site ${CMAKE_SOURCE_DIR}/app/web_main.cpp)
  target_link_libraries(shiftstack_site PRIVATE shiftstack_app shiftstack_sdl)
  set_target_properties(shiftstack_site PROPERTIES OUTPUT_NAME shiftstack RUNTIME_OUTPUT_DIRECTORY ${site}
    SUFFIX .js LINK_DEPENDS "${glue};${CMAKE_SOURCE_DIR}/cmake/web/sdl_glue_functions.json")
  target_link_options(shiftstack_site PRIVATE -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1
    -sEXPORTED_FUNCTIONS=_main,_malloc,_free --js-library=${glue}
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/cmake/web/sdl_glue_functions.json
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets" "SHELL:--preload-file ${page_font}@/assets/fonts/DejaVuSans-Bold.ttf")
  add_dependencies(shiftstack_site shiftstack_page_font)
  set_property(TARGET shiftstack_site APPEND PROPERTY LINK_DEPENDS ${page_font})
  set(page_files ${CMAKE_SOURCE_DIR}/platform/web/index.html ${CMAKE_SOURCE_DIR}/platform/web/service_worker.js
    ${CMAKE_SOURCE_DIR}/platform/web/manifest.webmanifest ${CMAKE_SOURCE_DIR}/cmake/web/site_files.cmake)
  set_property(TARGET shiftstack_site APPEND PROPERTY LINK_DEPENDS ${page_files})
  add_custom_command(TARGET shiftstack_site POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DSOURCE=${CMAKE_SOURCE_DIR} -DSITE=${site} -P ${CMAKE_SOURCE_DIR}/cmake/web/site_files.cmake
    COMMENT "Writing the page, its service worker and its manifest for this build")

  # The icons of the manifest, the favicon and the home screens, drawn from the program's own icon.
  find_program(SHIFTSTACK_PYTHON python3 REQUIRED)
  set(icon ${CMAKE_SOURCE_DIR}/app/desktop/shiftstack.svg)
  set(icons ${site}/icons/icon-192.png ${site}/icons/icon-512.png ${site}/icons/icon-maskable-512.png
    ${site}/icons/apple-touch-icon.png ${site}/icons/icon-32.png ${site}/icons/icon.svg)
  add_custom_command(OUTPUT ${icons}
    COMMAND ${SHIFTSTACK_PYTHON} ${CMAKE_SOURCE_DIR}/scripts/draw-icons.py ${site}/icons
    DEPENDS ${icon} ${CMAKE_SOURCE_DIR}/scripts/draw-icons.py
    COMMENT "Drawing the page's icons")
  add_custom_target(shiftstack_site_icons ALL DEPENDS ${icons})
endfunction()
