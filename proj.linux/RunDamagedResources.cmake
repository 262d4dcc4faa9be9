# Starts tdgame on resource sets with a damaged part. A package that is missing, cut in half, or
# whose game configuration was changed in place (still whole) ends the start at once, with a
# non-zero exit code and a message that names the package (and the changed table), before anything
# of the player's folder is read or written; so does one whose table, recorded anew in its digest
# list, holds a price, amount or reward the game cannot take, or whose fee file beside it was
# changed. A package whose level table or level 101's wave file is
# replaced by bytes that are no table opens: the run ends cleanly on the screen it was sent to (level
# 101 without waves is not entered, and nothing is saved for it), and its log names the file that did
# not read.
include("${CMAKE_CURRENT_LIST_DIR}/TdgameRun.cmake")

set(original "${BUNDLE}")
set(damaged "${WORK}-bundle")
set(garbage "${WORK}-garbage.csv")
string(ASCII 1 2 127 control)
file(WRITE "${garbage}" "${control} not a table,at all\n${control},garbage\nmore,garbage\n")

# The package missing, cut in half or changed, on a player's folder with progress in it; what the
# message says of it.
set(refusals
    "missing|is not found"
    "cut|cannot be opened"
    "changed|cannot be opened: its member Config/GameConfig_ios.csv does not match its digest list")
foreach(refusal ${refusals})
  case_fields("${refusal}" how said)
  damaged_package_copy("${damaged}" ${how})
  write_save(k1=77 k17=105 s101=3)
  run_tdgame_refused("${damaged}" --headless --frames 300 --report)
  string(FIND "${errors}" "the resource package ${damaged}/001.zpk" named)
  string(FIND "${errors}" "${said}" explained)
  if(named EQUAL -1 OR explained EQUAL -1)
    message(FATAL_ERROR "the message does not name the package that is ${how} or say \"${said}\": ${errors}")
  endif()
  if(output MATCHES "screen=")
    message(FATAL_ERROR "a game ran on the package that is ${how}")
  endif()
endforeach()

# changed_copy(FILE FROM TO): the resource set copied into ${damaged}; in the text of FILE (a member
# of its package, or a file beside it) FROM is written as TO, a member recorded anew in the digest
# list as `zpack add` does (as the packer of a changed table would).
function(changed_copy name from to)
  file(REMOVE_RECURSE "${damaged}")
  file(COPY "${original}/" DESTINATION "${damaged}")
  if(EXISTS "${original}/${name}")
    file(READ "${original}/${name}" text)
  else()
    execute_process(COMMAND "${ZPACK}" cat "${original}/001.zpk" "${name}" OUTPUT_VARIABLE text RESULT_VARIABLE read)
  endif()
  string(REPLACE "${from}" "${to}" changed "${text}")
  if(changed STREQUAL text)
    message(FATAL_ERROR "${name} holds no \"${from}\"")
  endif()
  if(EXISTS "${original}/${name}")
    file(WRITE "${damaged}/${name}" "${changed}")
    return()
  endif()
  file(WRITE "${WORK}-changed.csv" "${changed}")
  execute_process(COMMAND "${ZPACK}" add "${damaged}/001.zpk" "${name}" "${WORK}-changed.csv" RESULT_VARIABLE added)
  file(REMOVE "${WORK}-changed.csv")
  if(NOT added EQUAL 0)
    message(FATAL_ERROR "zpack could not replace ${name}")
  endif()
endfunction()

# A table recorded anew whose price, amount or reward the game would read in part, as 0 or as a
# negative (a power price past an int's range read as 0 makes power free, a monster's negative gold
# takes the battle's gold below 0), and the fee file beside the package changed (a quick-gems price
# other than 15 yuan gives 400 gems instead of 180): the start is refused, naming the package and
# the table's line and column, or the fee file.
set(changes
    "Config/GameConfig_ios.csv|,20,30,20|,20,2147483648,20|Config/GameConfig_ios.csv line 2: column 6 (powerPrice) holds \"2147483648\""
    "Config/Monster.csv|1001,Bat,bianfu,2,tier1,60,1.30,1,8,|1001,Bat,bianfu,2,tier1,60,1.30,1,-60,|Config/Monster.csv line 2 (id 1001): column 8 (gold) holds \"-60\""
    "Config/LoginAward.csv|\n1,1,10\n|\n1,1,1e9\n|Config/LoginAward.csv line 2 (id 1): column 2 (amount) holds \"1e9\""
    "feedata_apple.xml|<price>1500</price><code>quickgems|<price>3000</price><code>quickgems|the fee file, the file ${damaged}/feedata_apple.xml, does not match its digest list")
foreach(change IN LISTS changes)
  case_fields("${change}" name from to said)
  changed_copy("${name}" "${from}" "${to}")
  write_save(k1=77 k17=105 s101=3)
  run_tdgame_refused("${damaged}" --headless --frames 300 --report)
  string(FIND "${errors}" "the resource package ${damaged}/001.zpk" named)
  string(FIND "${errors}" "${said}" explained)
  if(named EQUAL -1 OR explained EQUAL -1)
    message(FATAL_ERROR "the refused start does not name the package or say \"${said}\": ${errors}")
  endif()
endforeach()

# damaged_bundle(PACKAGE_MEMBER): a copy of the resource set in ${damaged} whose package holds the
# garbage in place of that member.
function(damaged_bundle member)
  file(REMOVE_RECURSE "${damaged}")
  file(MAKE_DIRECTORY "${damaged}")
  file(GLOB parts "${original}/*")
  foreach(part ${parts})
    file(COPY "${part}" DESTINATION "${damaged}")
  endforeach()
  execute_process(COMMAND "${ZPACK}" add "${damaged}/001.zpk" "${member}" "${garbage}" RESULT_VARIABLE added)
  if(NOT added EQUAL 0)
    message(FATAL_ERROR "zpack could not replace ${member}")
  endif()
endfunction()

# Each case: the member damaged, the option that picks the first screen, the screen reached, what
# the log names, and the saved values that must not be there ("-": none).
set(cases
    "Config/GameLevel.csv|--screen:3|3|Config/GameLevel.csv: 2 of 2 data rows do not start with a number|-"
    "Config/wave101.csv|--level:101|1|level 101 cannot be played: its wave table Config/wave101.csv has no waves|s101:k17:m2_102:m3_102")
set(BUNDLE "${damaged}")
foreach(case ${cases})
  case_fields("${case}" member start screen logged unsaved)
  string(REPLACE ":" ";" start "${start}")
  string(REPLACE ":" ";" unsaved "${unsaved}")
  list(REMOVE_ITEM unsaved "-")
  damaged_bundle("${member}")
  run_tdgame(--headless --frames 600 ${start} --report)
  expect_report("screen=${screen}")
  expect_logged("${logged}")
  foreach(key ${unsaved})
    report_value(value ${key} none)
    if(NOT value STREQUAL "none")
      message(FATAL_ERROR "${key} was saved (${value}) for a level that was not played")
    endif()
  endforeach()
endforeach()
file(REMOVE_RECURSE "${damaged}" "${WORK}")
file(REMOVE "${garbage}")
