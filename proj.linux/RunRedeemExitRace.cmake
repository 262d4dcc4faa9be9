# Plays the walk SCRIPT (a code typed into the redeem dialog, submitted at frame SUBMIT) against
# kelnoserver (KELNOSERVER, with the channel's audit switch on) RUNS times, BATCH games at once, each on
# a writable folder of its own, and ends each game one to three frames after the submit, while its
# redeem worker is just starting. With tdgame --exit-race MILLIS each worker starts its work that late
# and the process lingers that long at the very end of its exit, after its static destructors: a worker
# left running then meets what exit destroyed and the game crashes. Every game ends with exit code 0.
include("${CMAKE_CURRENT_LIST_DIR}/KelnoServerRun.cmake")

start_kelnoserver(--audit 1)
math(EXPR batches "(${RUNS} + ${BATCH} - 1) / ${BATCH}")
set(failed "")
foreach(batch RANGE 1 ${batches})
  # A shell starts BATCH games at once, each writing only to its own log, and prints each one's exit
  # status (128 + the signal's number for a game a signal ended).
  set(games "")
  set(waits "")
  foreach(slot RANGE 1 ${BATCH})
    math(EXPR run "(${batch} - 1) * ${BATCH} + ${slot}")
    math(EXPR frames "${SUBMIT} + 1 + ${run} % 3")
    set(folder "${WORK}-${run}")
    file(REMOVE_RECURSE "${folder}")
    file(MAKE_DIRECTORY "${folder}")
    string(APPEND games "'${TDGAME}' --headless --frames ${frames} --ads fill=0 --server 127.0.0.1:${port} "
                        "--input '${SCRIPT}' --exit-race ${MILLIS} --bundle '${BUNDLE}' --writable '${folder}' "
                        ">'${folder}.log' 2>&1 </dev/null & game${slot}=$!\n")
    string(APPEND waits "wait $game${slot}; echo \"${run} $?\"\n")
  endforeach()
  execute_process(COMMAND sh -c "${games}${waits}" OUTPUT_VARIABLE ended TIMEOUT 100)
  string(REGEX MATCHALL "[0-9]+ [0-9]+" statuses "${ended}")
  list(LENGTH statuses count)
  if(NOT count EQUAL BATCH)
    string(APPEND failed "batch ${batch} did not report each game's end: ${ended}\n")
  endif()
  foreach(status ${statuses})
    string(REPLACE " " ";" fields "${status}")
    list(GET fields 0 run)
    list(GET fields 1 code)
    if(NOT code EQUAL 0)
      file(READ "${WORK}-${run}.log" said)
      string(APPEND failed "game ${run} ended with ${code}:\n${said}\n")
    endif()
  endforeach()
endforeach()
stop_kelnoserver()
if(NOT failed STREQUAL "")
  message(FATAL_ERROR "${failed}")
endif()
foreach(run RANGE 1 ${RUNS})
  file(REMOVE_RECURSE "${WORK}-${run}")
  file(REMOVE "${WORK}-${run}.log")
endforeach()
