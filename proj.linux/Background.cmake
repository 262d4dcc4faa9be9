# Included by the scripts that run programs in the background.
# start_in_background(LOG STATUS PROGRAM ARGS...) starts PROGRAM with ARGS in the background, what it
# prints (output and errors) in LOG, standard input /dev/null, SIGINT with its default action (as for a
# program started from a terminal; a shell's background job has it ignored), and sets `started` (its
# process id) in the caller's scope. Once it ends, its exit status is written to STATUS as a shell reports it
# (128 + the signal's number for a process a signal ended).
# background_status(VAR STATUS SECONDS) waits up to SECONDS for STATUS and sets VAR to the status
# written there, or to "running" when the program has not ended by then.
function(start_in_background log status program)
  file(REMOVE "${log}" "${status}")
  # The program's parent, a shell in the background, prints the program's process id and writes its
  # exit status to STATUS once it ends (moved into place whole).
  execute_process(COMMAND sh -c "(env --default-signal=INT \"$0\" \"$@\" >\"${log}\" 2>&1 </dev/null & echo $!
                                 exec >/dev/null 2>&1; wait $!; code=$?; echo $code >\"${status}.part\"
                                 mv \"${status}.part\" \"${status}\") &"
                                 "${program}" ${ARGN}
                  OUTPUT_VARIABLE id OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(started "${id}" PARENT_SCOPE)
endfunction()

function(background_status var status seconds)
  string(TIMESTAMP now "%s")
  math(EXPR deadline "${now} + ${seconds}")
  while(now LESS_EQUAL deadline)
    if(EXISTS "${status}")
      file(STRINGS "${status}" code)
      set(${var} "${code}" PARENT_SCOPE)
      return()
    endif()
    execute_process(COMMAND "${CMAKE_COMMAND}" -E sleep 0.1)
    string(TIMESTAMP now "%s")
  endwhile()
  set(${var} "running" PARENT_SCOPE)
endfunction()

# wait_for_text(VAR FILE PATTERN SECONDS) waits up to SECONDS until FILE matches the regular
# expression PATTERN; sets VAR to TRUE when it does, FALSE otherwise.
function(wait_for_text var file pattern seconds)
  string(TIMESTAMP now "%s")
  math(EXPR deadline "${now} + ${seconds}")
  while(now LESS_EQUAL deadline)
    if(EXISTS "${file}")
      file(READ "${file}" text)
      if(text MATCHES "${pattern}")
        set(${var} TRUE PARENT_SCOPE)
        return()
      endif()
    endif()
    execute_process(COMMAND "${CMAKE_COMMAND}" -E sleep 0.05)
    string(TIMESTAMP now "%s")
  endwhile()
  set(${var} FALSE PARENT_SCOPE)
endfunction()
