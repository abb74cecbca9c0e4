# The browser build, configured with emcmake by scripts/web.sh: the same engine and game
# compiled to WebAssembly, against the libraries scripts/web-deps.sh built from Debian's
# sources. The libraries get the target names the desktop build finds on the system, so the
# rest of the build is the same.
set(SKYWARD_WEB_DEPS "${CMAKE_SOURCE_DIR}/build-web/deps/prefix"
    CACHE PATH "Where scripts/web-deps.sh installed the browser build's libraries")
if(NOT EXISTS "${SKYWARD_WEB_DEPS}/built-from")
  message(FATAL_ERROR "no browser libraries in ${SKYWARD_WEB_DEPS}: run scripts/setup.sh --web")
endif()

# The content is packed into one data file that the page mounts here.
set(SKYWARD_CONTENT_DIR "/content")
set(SKYWARD_BUILD_TESTS OFF CACHE BOOL "" FORCE)
set(SKYWARD_BUILD_BENCH OFF CACHE BOOL "" FORCE)

# Content errors and scenario files are reported with exceptions; the browser's own exception
# handling keeps that as cheap as on the desktop.
add_compile_options(-fwasm-exceptions -Wno-unknown-warning-option)
add_link_options(-fwasm-exceptions)
include_directories(SYSTEM "${SKYWARD_WEB_DEPS}/include" "${CMAKE_SOURCE_DIR}/cmake/web/compat")

# The game's libraries link as one group (cmake/Game.cmake); the WebAssembly linker looks
# through every library anyway, so the group is only marked.
set(CMAKE_CXX_LINK_GROUP_USING_RESCAN "LINKER:--start-group" "LINKER:--end-group")
set(CMAKE_CXX_LINK_GROUP_USING_RESCAN_SUPPORTED TRUE)

function(skyward_web_import name)
  cmake_parse_arguments(ARG "" "" "LIBS;INCLUDES" ${ARGN})
  add_library(${name} INTERFACE IMPORTED)
  set(_libs "")
  foreach(_l ${ARG_LIBS})
    list(APPEND _libs "${SKYWARD_WEB_DEPS}/lib/lib${_l}.a")
  endforeach()
  set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${_libs}"
                                           INTERFACE_INCLUDE_DIRECTORIES "${ARG_INCLUDES}")
endfunction()
skyward_web_import(SQLite::SQLite3 LIBS sqlite3)
skyward_web_import(SDL2::SDL2 LIBS SDL2)
skyward_web_import(PkgConfig::BULLET LIBS BulletDynamics BulletCollision LinearMath
                   INCLUDES "${SKYWARD_WEB_DEPS}/include/bullet")
skyward_web_import(nlohmann_json::nlohmann_json)
# GL ES 3 is WebGL 2 and OpenAL is WebAudio, both from emscripten's own JavaScript libraries.
skyward_web_import(PkgConfig::GLES)
skyward_web_import(PkgConfig::EGL)
skyward_web_import(PkgConfig::OPENAL)
set_target_properties(PkgConfig::OPENAL PROPERTIES INTERFACE_LINK_OPTIONS "-lopenal")

# skyward_web_app(target): links the game as the page's module (skyward.js + skyward.wasm),
# with the answers the page may ask of it (app/WebInspect.cpp).
function(skyward_web_app target)
  set(_web "${CMAKE_SOURCE_DIR}/engine/platform/web")
  target_sources(${target} PRIVATE "${CMAKE_SOURCE_DIR}/app/WebInspect.cpp")
  target_link_options(${target} PRIVATE
    -sENVIRONMENT=web -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=67108864 -sFORCE_FILESYSTEM=1 -lidbfs.js
    -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString -sEXIT_RUNTIME=0
    -sEXPORTED_FUNCTIONS=_main,_skyward_inspect_state,_skyward_inspect_prefs,_skyward_inspect_element
    "--js-library=${_web}/platform.js" "--pre-js=${_web}/pre.js")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${_web}/platform.js" "${_web}/pre.js")
endfunction()
