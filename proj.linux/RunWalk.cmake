# Walks a fresh game from the main menu through the level choice and level 101's start dialog into
# the battle with `tdgame --input` (no ad fills, so no splash ad covers the menu), and checks the
# report printed at exit: the battle screen (4) with its layer, and the saved agreement.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND "${TDGAME}" --headless --frames 900 --ads fill=0 --bundle "${BUNDLE}" --writable "${WORK}"
                        --input "${SCRIPT}" --report
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors TIMEOUT 100)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "tdgame ended with ${result}: ${errors}")
endif()
foreach(line "screen=4" "layer=GameLayer" "agree=2" "k13=1")
  string(FIND "${output}" "\n${line}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the report lacks \"${line}\":\n${output}")
  endif()
endforeach()
file(REMOVE_RECURSE "${WORK}")
