# Plays a walk (the input files PARTS, comma-separated, one after the other) whose process is killed
# with SIGKILL at the point KILL (tdgame --kill-at; the walk gives it FRAMES frames to get there), or
# with KILL "none" stops cleanly after FRAMES frames on the screen FIRST_SCREEN,
# then starts the game twice more on the saved data the killed process left (RESTART frames each,
# without input) and checks after each start that the saved values of CHANGES ("KEY:DEFAULT:CHANGE,
# ...", DEFAULT being the value of a key never saved) differ by CHANGE from a run of the same walk
# stopped at frame STOP (before the road begins): what was paid or earned before the kill is kept,
# and kept once. ARGS are tdgame's further options, separated by blanks ("--ads fill=0"). With DAMAGED
# (comma-separated damages of damaged_package_copy: "missing", "cut", "changed") a start on a copy of
# the resource set whose package is so damaged comes first, one for each: it must end at once and
# leave the saved data as the stop left it, for the starts after it.
include("${CMAKE_CURRENT_LIST_DIR}/TdgameRun.cmake")
string(REPLACE "," ";" parts "${PARTS}")
string(REPLACE "," ";" changes "${CHANGES}")
separate_arguments(options UNIX_COMMAND "${ARGS}")

walk_input(walk ${parts})
run_tdgame(--headless --frames ${STOP} ${options} --input "${walk}" --report)
record_changes(${changes})

if(KILL STREQUAL "none")
  run_tdgame(--headless --frames ${FRAMES} ${options} --input "${walk}" --report)
  expect_report("screen=${FIRST_SCREEN}")
else()
  run_tdgame_killed(${KILL} --headless --frames ${FRAMES} ${options} --input "${walk}")
endif()
string(REPLACE "," ";" damages "${DAMAGED}")
foreach(damage ${damages})
  damaged_package_copy("${WORK}-damaged" ${damage})
  run_tdgame_refused("${WORK}-damaged" --headless --frames ${RESTART} ${options} --report)
  file(REMOVE_RECURSE "${WORK}-damaged")
endforeach()
foreach(start first second)
  run_tdgame_again(--headless --frames ${RESTART} ${options} --report)
  expect_changes("after the ${start} start since the stop (${KILL}), " ${changes})
endforeach()
file(REMOVE_RECURSE "${WORK}")
file(REMOVE "${walk}")
