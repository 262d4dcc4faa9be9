# Walks a fresh game from the main menu through the level choice and level 101's start dialog into
# the battle with `tdgame --input` (no ad fills, so neither a splash nor a banner ad covers the
# menu), and checks the report printed at exit: the battle screen (4) with its layer, and the saved
# agreement.
include("${CMAKE_CURRENT_LIST_DIR}/TdgameRun.cmake")
run_tdgame(--headless --frames 900 --ads fill=0 --input "${SCRIPT}" --report)
foreach(line "screen=4" "layer=GameLayer" "agree=2" "k13=1")
  string(FIND "${output}" "\n${line}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the report lacks \"${line}\":\n${output}")
  endif()
endforeach()
file(REMOVE_RECURSE "${WORK}")
