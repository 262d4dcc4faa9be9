# Plays a walk (the input files PARTS, comma-separated, one after the other) whose process is killed
# with SIGKILL at the point KILL (tdgame --kill-at; the walk gives it FRAMES frames to get there), or
# with KILL "none" stops cleanly after FRAMES frames on the screen FIRST_SCREEN,
# then starts the game twice more on the saved data the killed process left (RESTART frames each,
# without input) and checks after each start that the saved values of CHANGES ("KEY:DEFAULT:CHANGE,
# ...", DEFAULT being the value of a key never saved) differ by CHANGE from a run of the same walk
# stopped at frame STOP (before the road begins): what was paid or earned before the kill is kept,
# and kept once. ARGS are tdgame's further options, separated by blanks ("--ads fill=0").
include("${CMAKE_CURRENT_LIST_DIR}/TdgameRun.cmake")
string(REPLACE "," ";" parts "${PARTS}")
string(REPLACE "," ";" changes "${CHANGES}")
separate_arguments(options UNIX_COMMAND "${ARGS}")

walk_input(walk ${parts})
run_tdgame(--headless --frames ${STOP} ${options} --input "${walk}" --report)
foreach(change ${changes})
  string(REPLACE ":" ";" fields "${change}")
  list(GET fields 0 key)
  list(GET fields 1 default)
  report_value(before_${key} ${key} ${default})
endforeach()

if(KILL STREQUAL "none")
  run_tdgame(--headless --frames ${FRAMES} ${options} --input "${walk}" --report)
  expect_report("screen=${FIRST_SCREEN}")
else()
  run_tdgame_killed(${KILL} --headless --frames ${FRAMES} ${options} --input "${walk}")
endif()
foreach(start first second)
  run_tdgame_again(--headless --frames ${RESTART} ${options} --report)
  foreach(change ${changes})
    string(REPLACE ":" ";" fields "${change}")
    list(GET fields 0 key)
    list(GET fields 1 default)
    list(GET fields 2 delta)
    report_value(after ${key} ${default})
    math(EXPR expected "${before_${key}} ${delta}")
    if(NOT after EQUAL expected)
      message(FATAL_ERROR "after the ${start} start since the stop (${KILL}), ${key} is ${after}, not "
                          "${before_${key}} ${delta}:\n${output}")
    endif()
  endforeach()
endforeach()
file(REMOVE_RECURSE "${WORK}")
file(REMOVE "${walk}")
