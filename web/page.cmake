# The game as a page (WebAssembly and WebGL 2), built with emscripten from the same sources as
# the desktop game. The libraries come from QUILL_WASM_PREFIX (web/build-deps.sh prints it);
# the site is laid out in ${CMAKE_BINARY_DIR}/site.
set(QUILL_WASM_PREFIX "" CACHE PATH "Prefix of the WebAssembly libraries (web/build-deps.sh)")
if(NOT EXISTS "${QUILL_WASM_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "QUILL_WASM_PREFIX does not hold the page's libraries; run web/build-deps.sh")
endif()

set(QUILL_SITE ${CMAKE_BINARY_DIR}/site)
set(QUILL_WEB ${CMAKE_SOURCE_DIR}/web)

# Header-only libraries from the installed -dev packages, copied folder by folder, so the page's
# compiler never sees the host's C library headers.
set(QUILL_HOST_HEADERS ${CMAKE_BINARY_DIR}/host-headers)
foreach(dir nlohmann fmt glm CLI KHR)
  if(NOT EXISTS ${QUILL_HOST_HEADERS}/${dir})
    file(COPY /usr/include/${dir} DESTINATION ${QUILL_HOST_HEADERS})
  endif()
endforeach()
file(COPY /usr/include/GL/glcorearb.h DESTINATION ${QUILL_HOST_HEADERS}/GL)

file(GLOB_RECURSE QUILL_PAGE_SOURCES CONFIGURE_DEPENDS src/*.cpp)
# The command line and its entry point stay on the desktop; the page has its own entry.
list(FILTER QUILL_PAGE_SOURCES EXCLUDE REGEX ".*/src/app/(main|CommandLine)\\.cpp$")
# PageBench.cpp: the busiest level's frame benchmark, for web/measure-page.mjs.
list(APPEND QUILL_PAGE_SOURCES ${QUILL_WEB}/src/PageMain.cpp ${QUILL_WEB}/src/PageBench.cpp)

set(QUILL_PAGE_FLAGS -fexceptions)
add_executable(quillenmoor_page ${QUILL_PAGE_SOURCES})
set_target_properties(quillenmoor_page PROPERTIES OUTPUT_NAME index SUFFIX ".html"
                      RUNTIME_OUTPUT_DIRECTORY ${QUILL_SITE})
target_include_directories(quillenmoor_page SYSTEM BEFORE PRIVATE ${QUILL_WEB}/compat/include
                           ${QUILL_WEB}/compat/source-location)
target_include_directories(quillenmoor_page PRIVATE src)
target_include_directories(quillenmoor_page SYSTEM PRIVATE ${QUILL_HOST_HEADERS} ${QUILL_WASM_PREFIX}/include
                           ${QUILL_WASM_PREFIX}/include/SDL2)
target_compile_options(quillenmoor_page PRIVATE ${QUILL_PAGE_FLAGS} -include ${QUILL_WEB}/compat/libcxx13.h
  -Wall -Wextra -Werror -Wno-missing-field-initializers -Wno-deprecated-experimental-coroutine)
target_compile_definitions(quillenmoor_page PRIVATE
  QUILL_VERSION="${PROJECT_VERSION}" QUILL_SOURCE_SCENES="/scenes" QUILL_SOURCE_ASSETS="/assets"
  QUILL_HAS_PLAYER=1 FMT_HEADER_ONLY=1)

set(QUILL_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
target_link_options(quillenmoor_page PRIVATE ${QUILL_PAGE_FLAGS}
  -sDISABLE_EXCEPTION_CATCHING=0 -sUSE_SDL=0 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sENVIRONMENT=web
  -sFORCE_FILESYSTEM=1 -lidbfs.js -sMINIFY_HTML=0 -sASSERTIONS=0
  "-sEXPORTED_FUNCTIONS=[_main,_quill_page_start,_quill_page_toast,_quill_page_set_insets,_quill_page_locate,_quill_page_pref,_quill_page_scene,_quill_page_position,_quill_page_bench_frame]"
  "-sEXPORTED_RUNTIME_METHODS=[FS,ccall]"
  # SDL's audio calls dynCall, which this emscripten no longer includes by itself (a file, as the
  # name's '$' would not survive the shell).
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${QUILL_WEB}/runtime-functions.json"
  "SHELL:--pre-js ${QUILL_WEB}/pre.js" "SHELL:--shell-file ${QUILL_WEB}/shell.html"
  # scenes/gen holds the generators of the scene files and their level tables, which the game
  # never reads (the packager matches a pattern against each file's and folder's full path).
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/scenes@/scenes" "SHELL:--exclude-file ${CMAKE_SOURCE_DIR}/scenes/gen"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets" "SHELL:--exclude-file *.py"
  "SHELL:--preload-file ${QUILL_FONT}@${QUILL_FONT}")
target_link_libraries(quillenmoor_page PRIVATE
  ${QUILL_WASM_PREFIX}/lib/libSDL2_ttf.a ${QUILL_WASM_PREFIX}/lib/libfreetype.a
  ${QUILL_WASM_PREFIX}/lib/libSDL2.a ${QUILL_WASM_PREFIX}/lib/libsqlite3.a ${QUILL_WASM_PREFIX}/lib/libz.a)
set_property(TARGET quillenmoor_page APPEND PROPERTY LINK_DEPENDS ${QUILL_WEB}/pre.js ${QUILL_WEB}/shell.html ${QUILL_WEB}/runtime-functions.json)

# The rest of the site: the web app manifest, the service worker, the icons (drawn by our own
# script) and the shipped scenarios (index.html?scenario=scenarios/NAME.scn, with the scene files
# they load and the ones that must fail), beside the page.
file(GLOB QUILL_PAGE_SCENARIOS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/scenarios/*.scn)
file(GLOB QUILL_PAGE_FIXTURES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/scenarios/fixtures/*.json)
file(GLOB QUILL_PAGE_FAILING CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/scenarios/failing/*.scn)
add_custom_command(TARGET quillenmoor_page POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy ${QUILL_WEB}/site/manifest.webmanifest ${QUILL_WEB}/site/sw.js ${QUILL_SITE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${QUILL_SITE}/scenarios
  COMMAND ${CMAKE_COMMAND} -E copy ${QUILL_PAGE_SCENARIOS} ${QUILL_SITE}/scenarios
  COMMAND ${CMAKE_COMMAND} -E make_directory ${QUILL_SITE}/scenarios/fixtures ${QUILL_SITE}/scenarios/failing
  COMMAND ${CMAKE_COMMAND} -E copy ${QUILL_PAGE_FAILING} ${QUILL_SITE}/scenarios/failing
  COMMAND ${CMAKE_COMMAND} -E copy ${QUILL_PAGE_FIXTURES} ${QUILL_SITE}/scenarios/fixtures
  COMMAND node ${QUILL_WEB}/make-icons.mjs ${QUILL_SITE}
  VERBATIM)
