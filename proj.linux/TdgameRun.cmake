# Included by the scripts that play tdgame: run_tdgame(ARGS...) runs it with the arguments on the
# resource set ${BUNDLE} and a fresh writable folder ${WORK}, fails unless it ends with exit code 0,
# and sets `output` (what it printed) and `analytics` (what the analytics sink wrote; empty when
# nothing) in the caller's scope. run_tdgame_again(ARGS...) does the same on the writable folder as
# the last run left it (a start after a stop). run_tdgame_killed(POINT ARGS...) runs it on a fresh
# writable folder with `--kill-at POINT` and fails unless the process ends at that point by SIGKILL.
function(tdgame_run_in_work expected)
  execute_process(COMMAND "${TDGAME}" ${ARGN} --bundle "${BUNDLE}" --writable "${WORK}"
                  RESULT_VARIABLE result OUTPUT_VARIABLE printed ERROR_VARIABLE errors TIMEOUT 100)
  message("${printed}")
  if(expected STREQUAL "killed")
    if(result EQUAL 0 OR NOT printed MATCHES "kill point [^ ]+ reached")
      message(FATAL_ERROR "tdgame was not killed at its kill point (it ended with ${result}): ${errors}")
    endif()
  elseif(NOT result EQUAL 0)
    message(FATAL_ERROR "tdgame ended with ${result}: ${errors}")
  endif()
  set(written "")
  if(EXISTS "${WORK}/analytics.jsonl")
    file(READ "${WORK}/analytics.jsonl" written)
  endif()
  set(output "${printed}" PARENT_SCOPE)
  set(analytics "${written}" PARENT_SCOPE)
endfunction()

function(run_tdgame)
  file(REMOVE_RECURSE "${WORK}")
  file(MAKE_DIRECTORY "${WORK}")
  tdgame_run_in_work(exit0 ${ARGN})
  set(output "${output}" PARENT_SCOPE)
  set(analytics "${analytics}" PARENT_SCOPE)
endfunction()

function(run_tdgame_again)
  tdgame_run_in_work(exit0 ${ARGN})
  set(output "${output}" PARENT_SCOPE)
  set(analytics "${analytics}" PARENT_SCOPE)
endfunction()

function(run_tdgame_killed point)
  file(REMOVE_RECURSE "${WORK}")
  file(MAKE_DIRECTORY "${WORK}")
  tdgame_run_in_work(killed --kill-at "${point}" ${ARGN})
  set(output "${output}" PARENT_SCOPE)
  set(analytics "${analytics}" PARENT_SCOPE)
endfunction()

# walk_input(VAR FILE...) writes the walk files one after the other into one input script beside
# ${WORK} and sets VAR to its path.
function(walk_input var)
  set(text "")
  foreach(part_file ${ARGN})
    file(READ "${part_file}" part)
    string(APPEND text "${part}")
  endforeach()
  set(path "${WORK}-walk.txt")
  file(WRITE "${path}" "${text}")
  set(${var} "${path}" PARENT_SCOPE)
endfunction()

# report_value(VAR KEY DEFAULT) sets VAR to KEY's value in the report of the last run (`output`), or
# to DEFAULT when the report has no such line (a value never saved).
function(report_value var key default)
  if("\n${output}" MATCHES "\n${key}=([^\n]*)\n")
    set(${var} "${CMAKE_MATCH_1}" PARENT_SCOPE)
  else()
    set(${var} "${default}" PARENT_SCOPE)
  endif()
endfunction()

# expect_report(LINE...) fails unless the report of the last run (`output`) has each line whole.
function(expect_report)
  foreach(line ${ARGN})
    string(FIND "\n${output}" "\n${line}\n" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "the report lacks \"${line}\":\n${output}")
    endif()
  endforeach()
endfunction()

# expect_open_layers(PRESENT ABSENT): fails unless every layer class of the list PRESENT is open in
# the screen (the report's `layers=` line) and none of the list ABSENT is.
function(expect_open_layers present absent)
  report_value(layers layers none)
  string(REPLACE "," ";" open "${layers}")
  foreach(name ${present})
    list(FIND open "${name}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${name} is not open: layers=${layers}")
    endif()
  endforeach()
  foreach(name ${absent})
    list(FIND open "${name}" at)
    if(NOT at EQUAL -1)
      message(FATAL_ERROR "${name} is still open: layers=${layers}")
    endif()
  endforeach()
endfunction()
