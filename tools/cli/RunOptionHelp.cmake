# Every program's --help lists each of its options on a line of its own, aligned and within 79
# columns, and exits 0: each option its usage line names and each option its parser's source reads
# is there. A usage error still prints the usage and exits 2.
# Each program: its name, its executable, the arguments of a usage error, the sources that read its
# options (separated by commas).
set(programs
    "tdgame|${TDGAME}|--no-such-option|${SOURCE}/proj.linux/HostOptions.cpp"
    "zpack|${ZPACK}|list|${SOURCE}/tools/zpack/main.cpp"
    "battlesim|${BATTLESIM}|--bundle|${SOURCE}/tools/battlesim/main.cpp,${SOURCE}/game/battle/BattleRunnerOptions.cpp"
    "balance|${BALANCE}|--no-such-option|${SOURCE}/tools/balance/main.cpp"
    "kelnoserver|${KELNOSERVER}|--no-such-option|${SOURCE}/tools/kelnoserver/main.cpp")

set(failures "")
macro(fail program text)
  string(APPEND failures "${program}: ${text}\n")
endmacro()

foreach(entry IN LISTS programs)
  string(REPLACE "|" ";" fields "${entry}")
  list(GET fields 0 name)
  list(GET fields 1 program)
  list(GET fields 2 bad)
  list(GET fields 3 sources)
  string(REPLACE "," ";" sources "${sources}")

  execute_process(COMMAND "${program}" --help RESULT_VARIABLE result OUTPUT_VARIABLE help ERROR_VARIABLE errors)
  if(NOT result EQUAL 0)
    fail(${name} "--help exits ${result}: ${errors}")
  endif()
  if(NOT help MATCHES "^usage: ${name} ")
    fail(${name} "--help does not start with its usage: ${help}")
  endif()

  # The options the help lists, each at the start of a line; the column where each one's help starts.
  set(listed "")
  set(columns "")
  # One list item a line: semicolons and brackets, which a list would take for its own, become other
  # characters of the same width.
  string(REGEX REPLACE "[][;]" "_" lines "${help}")
  string(REPLACE "\n" ";" lines "${lines}")
  foreach(line IN LISTS lines)
    string(LENGTH "${line}" width)
    if(width GREATER 79)
      fail(${name} "a line of ${width} columns: ${line}")
    endif()
    if(line MATCHES "^  (--[a-z][a-z0-9-]*)")
      list(APPEND listed "${CMAKE_MATCH_1}")
      if(line MATCHES "^(  --[^ ]+( [^ ]+)? +)[^ ]")
        string(LENGTH "${CMAKE_MATCH_1}" column)
        list(APPEND columns ${column})
      endif()
    endif()
  endforeach()
  if(NOT listed)
    fail(${name} "--help lists no option: ${help}")
  endif()
  list(REMOVE_DUPLICATES columns)
  list(LENGTH columns column_count)
  if(column_count GREATER 1)
    fail(${name} "the options' help starts in the columns ${columns}")
  endif()

  # A usage error: exit 2 and the usage, whose options are all in the help.
  execute_process(COMMAND "${program}" ${bad} RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE usage)
  if(NOT result EQUAL 2 OR NOT usage MATCHES "usage:" OR NOT usage MATCHES "${name}")
    fail(${name} "${bad}: exit ${result}, stderr: ${usage}")
  endif()
  # The usage itself, after the line that names the error.
  string(FIND "${usage}" "usage:" at)
  if(at EQUAL -1)
    set(at 0)
  endif()
  string(SUBSTRING "${usage}" ${at} -1 usage)
  string(REGEX MATCHALL "--[a-z][a-z0-9-]*" named "${usage}")
  # Every option the parser reads: the option names its source compares with.
  foreach(source IN LISTS sources)
    file(READ "${source}" text)
    string(REGEX MATCHALL "\"--[a-z][a-z0-9-]*\"" read "${text}")
    string(REPLACE "\"" "" read "${read}")
    list(APPEND named ${read})
  endforeach()
  list(REMOVE_DUPLICATES named)
  foreach(option IN LISTS named)
    list(FIND listed "${option}" found)
    if(found EQUAL -1)
      fail(${name} "${option} has no line in --help")
    endif()
  endforeach()
endforeach()

if(failures)
  message(FATAL_ERROR "${failures}")
endif()
