# Starts tdgame on resource sets with a damaged part: the package missing, the level table or level
# 101's wave file replaced by bytes that are no table. Each run ends cleanly on the screen it was
# sent to, and its log names the file that did not read.
include("${CMAKE_CURRENT_LIST_DIR}/TdgameRun.cmake")

set(original "${BUNDLE}")
set(damaged "${WORK}-bundle")
set(garbage "${WORK}-garbage.csv")
string(ASCII 1 2 127 control)
file(WRITE "${garbage}" "${control} not a table,at all\n${control},garbage\nmore,garbage\n")

# damaged_bundle(PACKAGE_MEMBER): a copy of the resource set in ${damaged} whose package holds the
# garbage in place of that member ("none": no package at all).
function(damaged_bundle member)
  file(REMOVE_RECURSE "${damaged}")
  file(MAKE_DIRECTORY "${damaged}")
  file(GLOB parts "${original}/*")
  foreach(part ${parts})
    get_filename_component(name "${part}" NAME)
    if(name STREQUAL "001.zpk" AND member STREQUAL "none")
      continue()
    endif()
    file(COPY "${part}" DESTINATION "${damaged}")
  endforeach()
  if(NOT member STREQUAL "none")
    execute_process(COMMAND "${ZPACK}" add "${damaged}/001.zpk" "${member}" "${garbage}" RESULT_VARIABLE added)
    if(NOT added EQUAL 0)
      message(FATAL_ERROR "zpack could not replace ${member}")
    endif()
  endif()
endfunction()

# Each case: the member damaged, the option that picks the first screen, the screen reached, what
# the log names.
set(cases
    "none|--screen:1|1|the resource package 001.zpk is not found"
    "Config/GameLevel.csv|--screen:3|3|Config/GameLevel.csv: 2 of 2 data rows do not start with a number"
    "Config/wave101.csv|--level:101|4|Config/wave101.csv: 2 of 2 data rows do not start with a number")
set(BUNDLE "${damaged}")
foreach(case ${cases})
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 member)
  list(GET fields 1 start)
  list(GET fields 2 screen)
  list(GET fields 3 logged)
  string(REPLACE ":" ";" start "${start}")
  damaged_bundle("${member}")
  run_tdgame(--headless --frames 300 ${start} --report)
  expect_report("screen=${screen}")
  string(FIND "${output}" "${logged}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the log does not say \"${logged}\"")
  endif()
endforeach()
file(REMOVE_RECURSE "${damaged}" "${WORK}")
file(REMOVE "${garbage}")
