# The game's subsystem libraries, one per folder. The subsystems call each other in both
# directions (the aircraft reports to the quest, the quest steers the aircraft), so they are
# linked as one group; each still builds as its own library.
set(SKYWARD_ENGINE_LIBS skyward_core skyward_math skyward_content skyward_prefs skyward_physics skyward_render
                        skyward_ui skyward_input skyward_audio skyward_platform)
set(SKYWARD_GAME_FOLDERS progress analytics ads audio flight cameras boosters missions menus hud tutorials autopilot)
set(SKYWARD_GAME_LIBS "")
foreach(_f ${SKYWARD_GAME_FOLDERS})
  skyward_library(game_${_f} DIR ${_f} DEPS ${SKYWARD_ENGINE_LIBS})
  list(APPEND SKYWARD_GAME_LIBS game_${_f})
endforeach()
list(JOIN SKYWARD_GAME_LIBS "," _game_group)
add_library(skyward_game INTERFACE)
target_link_libraries(skyward_game INTERFACE "$<LINK_GROUP:RESCAN,${_game_group}>" ${SKYWARD_ENGINE_LIBS})
