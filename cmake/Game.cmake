# The game's subsystem libraries, one per folder, lowest first (docs/ARCHITECTURE.md holds the
# same order, and scripts/check-includes.py fails when the two differ). Each library links the
# one below it, and through it everything further down, and the engine; so each reaches only
# what is below it.
set(SKYWARD_ENGINE_LIBS skyward_core skyward_math skyward_content skyward_prefs skyward_physics skyward_render
                        skyward_ui skyward_input skyward_audio skyward_platform)
set(SKYWARD_GAME_FOLDERS progress analytics ads audio flight cameras boosters missions menus hud tutorials autopilot)
set(_below ${SKYWARD_ENGINE_LIBS})
foreach(_f ${SKYWARD_GAME_FOLDERS})
  skyward_library(game_${_f} DIR ${_f} DEPS ${_below})
  set(_below game_${_f})
endforeach()

# The outside services' local stand-ins read and write JSON (the remote settings, the analytics file).
target_link_libraries(game_analytics PRIVATE nlohmann_json::nlohmann_json)
target_link_libraries(game_ads PRIVATE nlohmann_json::nlohmann_json)

add_library(skyward_game INTERFACE)
target_link_libraries(skyward_game INTERFACE game_autopilot)
