# Included by the scripts that play tdgame: run_tdgame(ARGS...) runs it with the arguments on the
# resource set ${BUNDLE} and a fresh writable folder ${WORK}, fails unless it ends with exit code 0,
# and sets `output` (what it printed) and `analytics` (what the analytics sink wrote; empty when
# nothing) in the caller's scope.
function(run_tdgame)
  file(REMOVE_RECURSE "${WORK}")
  file(MAKE_DIRECTORY "${WORK}")
  execute_process(COMMAND "${TDGAME}" ${ARGN} --bundle "${BUNDLE}" --writable "${WORK}"
                  RESULT_VARIABLE result OUTPUT_VARIABLE printed ERROR_VARIABLE errors TIMEOUT 100)
  message("${printed}")
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "tdgame ended with ${result}: ${errors}")
  endif()
  set(written "")
  if(EXISTS "${WORK}/analytics.jsonl")
    file(READ "${WORK}/analytics.jsonl" written)
  endif()
  set(output "${printed}" PARENT_SCOPE)
  set(analytics "${written}" PARENT_SCOPE)
endfunction()
