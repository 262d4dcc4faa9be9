# Starts tdgame on resource sets with a damaged part. A package that is missing, cut in half, or
# whose game configuration was changed in place (still whole) ends the start at once, with a
# non-zero exit code and a message that names the package (and the changed table), before anything
# of the player's folder is read or written; so does one whose table, recorded anew in its digest
# list, holds a price, amount, reward or chance the game cannot take, a double quote or a list
# shorter than the game reads (lists read by one index counted both ways), a number the battle
# reads that is not finite or a speed or wait that would stall it, is missing, has no rows the game
# reads or rows it skips, or is cut by a zero byte where the game's text of it ends; one whose wave
# brings a monster the monster table lacks, or whose level's map is missing or its road emptied (a
# battle that would never end); and one whose
# fee file beside it was changed, or
# whose fee file recorded in it holds a price the game's fee reader does not read whole. A package
# whose level 101's wave table reads whole but brings no monster opens: the run ends cleanly on the
# screen it was sent to (level 101 without waves is not entered, and nothing is saved for it), and
# its log names the file.
include("${CMAKE_CURRENT_LIST_DIR}/TdgameRun.cmake")

# expect_refused(SAID CASE): a start on the resource set in ${damaged}, over a save, is refused with a
# message that names its package and says SAID (CASE names the case in a failure). Sets `errors` and
# `output` in the caller's scope.
function(expect_refused said case)
  write_save(k1=77 k17=105 s101=3)
  run_tdgame_refused("${damaged}" --headless --frames 300 --report)
  string(FIND "${errors}" "the resource package ${damaged}/001.zpk" named)
  string(FIND "${errors}" "${said}" explained)
  if(named EQUAL -1 OR explained EQUAL -1)
    message(FATAL_ERROR "the start on ${case} does not name the package or say \"${said}\": ${errors}")
  endif()
  set(errors "${errors}" PARENT_SCOPE)
  set(output "${output}" PARENT_SCOPE)
endfunction()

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
  expect_refused("${said}" "the package that is ${how}")
  if(output MATCHES "screen=")
    message(FATAL_ERROR "a game ran on the package that is ${how}")
  endif()
endforeach()

# recorded_copy(NAME FILE): the resource set copied into ${damaged}, its package's member NAME
# replaced by FILE and recorded anew in the digest list, as `zpack add` does (as the packer of a
# changed table would).
function(recorded_copy name source)
  file(REMOVE_RECURSE "${damaged}")
  file(COPY "${original}/" DESTINATION "${damaged}")
  execute_process(COMMAND "${ZPACK}" add "${damaged}/001.zpk" "${name}" "${source}" RESULT_VARIABLE added)
  if(NOT added EQUAL 0)
    message(FATAL_ERROR "zpack could not replace ${name}")
  endif()
endfunction()

# changed_copy(FILE FROM TO): the resource set copied into ${damaged}; in the text of FILE (a member
# of its package, or a file beside it) FROM is written as TO, a member recorded anew. "package:" in
# front of the name of a file beside the package puts the changed file into the package, recorded,
# where the game reads it first.
function(changed_copy name from to)
  string(REGEX REPLACE "^package:" "" file "${name}")
  if(EXISTS "${original}/${file}")
    file(READ "${original}/${file}" text)
  else()
    execute_process(COMMAND "${ZPACK}" cat "${original}/001.zpk" "${file}" OUTPUT_VARIABLE text RESULT_VARIABLE read)
  endif()
  string(REPLACE "${from}" "${to}" changed "${text}")
  if(changed STREQUAL text)
    message(FATAL_ERROR "${file} holds no \"${from}\"")
  endif()
  if(EXISTS "${original}/${name}")
    file(REMOVE_RECURSE "${damaged}")
    file(COPY "${original}/" DESTINATION "${damaged}")
    file(WRITE "${damaged}/${name}" "${changed}")
    return()
  endif()
  file(WRITE "${WORK}-changed.csv" "${changed}")
  recorded_copy("${file}" "${WORK}-changed.csv")
  file(REMOVE "${WORK}-changed.csv")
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
    "feedata_apple.xml|<price>1500</price><code>quickgems|<price>3000</price><code>quickgems|the fee file, the file ${damaged}/feedata_apple.xml, does not match its digest list"
    # What a win pays in (1e9 would read as 1, pig coins for gems) and a lottery chance past an int.
    "Config/GameLevel.csv|,0,map101.tmx|,1e9,map101.tmx|Config/GameLevel.csv line 2 (id 101): column 5 (rewardCurrency (1 pig coins, 0 gems)) holds \"1e9\""
    "Config/LotteryConfig.csv|\n0,0.1,|\n0,1e11,|Config/LotteryConfig.csv line 2 (id 0): column 1 (probability) holds \"1e11\""
    # The fee file recorded in the package, which the game reads first, with a quick-gems price that
    # its reader reads as no price (the quick shop would give 400 gems instead of 180).
    "package:feedata_apple.xml|<price>1500</price><code>quickgems|<price>abc</price><code>quickgems|the fee file, its member feedata_apple.xml, holds a price the game cannot take: the item of ID 11 (code \"quickgems\") has the price \"abc\""
    "package:feedata_apple.xml|<price>1500</price><code>quickgems|<price>1e9</price><code>quickgems|has the price \"1e9\", not a whole number from 1 to 1000000"
    "package:feedata_apple.xml|<price>1500</price><code>quickgems|<price>-60</price><code>quickgems|has the price \"-60\""
    "package:feedata_apple.xml|<price>1500</price><code>quickgems|<price></price><code>quickgems|has the price \"\"")
foreach(change IN LISTS changes)
  case_fields("${change}" name from to said)
  changed_copy("${name}" "${from}" "${to}")
  expect_refused("${said}" "${name} changed")
endforeach()

# A table the game's reader would take apart otherwise than it reads: a quoted monster name (the
# cells after it shift, the damage read as the gold), the shop's gem amounts without the 60- and
# 120-gem packs (paid for, never given), a gift-box chance that reads in part. Their texts hold the
# "|" that separates the fields above.
changed_copy("Config/Monster.csv" "\n1001,Bat," "\n1001,\"Bat, the elder\",")
expect_refused("Config/Monster.csv line 2: column 1 holds a double quote" "a quoted monster name")
changed_copy("Config/GameConfig_ios.csv" ",20|40|60|120," ",20|40,")
expect_refused("column 7 (list7 (shop gem amounts)) holds \"20|40\", 2 entries, and the game reads 4"
               "the shop's gem amounts without two packs")
changed_copy("Config/wave107.csv" ",0.08|0.15\n" ",0.08|1e9\n")
expect_refused("Config/wave107.csv line 2 (id 1): column 7 (gift-box chances (key|diamond)) holds \"0.08|1e9\""
               "a gift-box chance with an exponent")
# A tower's research with eleven prices and ten bonuses: the lab sells the eleventh level for 2100
# pig coins, and the tower would read its bonus as 0 (70 % taken away). A monster's speed of inf,
# which the game reads as 0: a monster that never walks, a battle that never ends.
changed_copy("Config/TowerUpgrade.csv" "|0.6|0.7|0.8," "|0.6|0.7,")
expect_refused("Config/TowerUpgrade.csv line 2 (id 0): column 3 (damageBonus) holds \"0.05|0.1|0.15|0.25|0.3|0.35|0.4|0.55|0.6|0.7\", 10 entries, and the game reads 11"
               "a tower's research prices beyond its bonuses")
changed_copy("Config/Monster.csv" "\n1001,Bat,bianfu,2,tier1,60,1.30," "\n1001,Bat,bianfu,2,tier1,60,inf,")
expect_refused("its member Config/Monster.csv holds a number the battle cannot use: Config/Monster.csv line 2 (id 1001): column 6 (speed) holds \"inf\""
               "a monster's speed of inf")
# Tables and maps that would start and then stall a battle or pay without play: the bat's row
# removed (its waves would come without it, levels 102 and 105 easier without a word) and level
# 101's road emptied (its "Path" layer under another name: its monsters would stand at the start,
# and the battle would never end).
changed_copy("Config/Monster.csv" "\n1001,Bat,bianfu,2,tier1,60,1.30,1,8,3" "")
expect_refused("its member Config/wave102.csv brings a monster the game does not have: Config/wave102.csv line 3 (id 2): column 1 (monsters) holds \"1001_5\", and Config/Monster.csv has no row for monster 1001"
               "the bat's row removed")
changed_copy("images/themes/theme1/map101.tmx" "<layer name=\"Path\"" "<layer name=\"Road\"")
expect_refused("its member images/themes/theme1/map101.tmx, the map that Config/GameLevel.csv line 2 (id 101) names in column 6 (mapFile): its road from the first start (column 0, row 1) ends at column 0, row 1, short of the end (column 11, row 5)"
               "level 101's road emptied")

# Tables the game would read none of, or only a part of, recorded anew: the game settings removed
# (`zpack rm`), with only their header, or with a zero byte in their row (where the game's text of
# them ends: the power and continue prices would read as 0), a level's wave file removed, and the
# level table or a wave file replaced by bytes whose rows the game skips. The start is refused,
# naming the table and its line.
execute_process(COMMAND "${ZPACK}" cat "${original}/001.zpk" Config/GameConfig_ios.csv OUTPUT_VARIABLE settings)
string(FIND "${settings}" "\n" header_end)
string(SUBSTRING "${settings}" 0 ${header_end} settings_header)
file(WRITE "${WORK}-header.csv" "${settings_header}\n")
# A zero byte in the row's first cell, which the prices follow (CMake writes no zero byte: tr turns
# a byte 1 into one).
string(ASCII 1 zero_mark)
string(REPLACE "\n1|2|" "\n1${zero_mark}2|" settings_marked "${settings}")
file(WRITE "${WORK}-marked.csv" "${settings_marked}")
execute_process(COMMAND tr "\\001" "\\000" INPUT_FILE "${WORK}-marked.csv" OUTPUT_FILE "${WORK}-zero.csv")
set(incomplete
    "removed|Config/GameConfig_ios.csv|the table Config/GameConfig_ios.csv, which the game reads, is missing"
    "removed|Config/wave101.csv|the table Config/wave101.csv, which the game reads, is missing"
    "removed|images/themes/theme1/map101.tmx|the map images/themes/theme1/map101.tmx, which Config/GameLevel.csv line 2 (id 101) names in column 6 (mapFile), is missing"
    "header|Config/GameConfig_ios.csv|its member Config/GameConfig_ios.csv does not read whole as the game reads it: Config/GameConfig_ios.csv has no rows the game reads"
    "zero|Config/GameConfig_ios.csv|its member Config/GameConfig_ios.csv does not read whole as the game reads it: the game's text of it ends at a zero byte on line 2"
    "garbage|Config/GameLevel.csv|Config/GameLevel.csv line 2: the row does not start with an id"
    "garbage|Config/wave101.csv|Config/wave101.csv line 2: the row does not start with an id")
foreach(case IN LISTS incomplete)
  case_fields("${case}" how name said)
  if(how STREQUAL "removed")
    file(REMOVE_RECURSE "${damaged}")
    file(COPY "${original}/" DESTINATION "${damaged}")
    execute_process(COMMAND "${ZPACK}" rm "${damaged}/001.zpk" "${name}" RESULT_VARIABLE rm_result)
    if(NOT rm_result EQUAL 0)
      message(FATAL_ERROR "zpack could not remove ${name}")
    endif()
  elseif(how STREQUAL "header")
    recorded_copy("${name}" "${WORK}-header.csv")
  elseif(how STREQUAL "zero")
    recorded_copy("${name}" "${WORK}-zero.csv")
  else()
    recorded_copy("${name}" "${garbage}")
  endif()
  expect_refused("${said}" "${name} ${how}")
endforeach()

# damaged_bundle(PACKAGE_MEMBER CONTENT): a copy of the resource set in ${damaged} whose package
# holds the file CONTENT in place of that member.
function(damaged_bundle member content)
  file(REMOVE_RECURSE "${damaged}")
  file(MAKE_DIRECTORY "${damaged}")
  file(GLOB parts "${original}/*")
  foreach(part ${parts})
    file(COPY "${part}" DESTINATION "${damaged}")
  endforeach()
  execute_process(COMMAND "${ZPACK}" add "${damaged}/001.zpk" "${member}" "${content}" RESULT_VARIABLE added)
  if(NOT added EQUAL 0)
    message(FATAL_ERROR "zpack could not replace ${member}")
  endif()
endfunction()

# A wave table whose rows read whole and bring no monster (a battle nothing attacks would be won at
# once).
set(no_monsters "${WORK}-no-monsters.csv")
file(WRITE "${no_monsters}" "wave,monsters,icon,bloodScales\n1,,0,1\n2,,0,1\n")

# Each case: the member damaged, the file put in its place, the option that picks the first screen,
# the screen reached, what the log names, and the saved values that must not be there ("-": none).
set(cases
    "Config/wave101.csv|${no_monsters}|--level:101|1|level 101 cannot be played: its wave table Config/wave101.csv has no waves|s101:k17:m2_102:m3_102")
set(BUNDLE "${damaged}")
foreach(case ${cases})
  case_fields("${case}" member content start screen logged unsaved)
  string(REPLACE ":" ";" start "${start}")
  string(REPLACE ":" ";" unsaved "${unsaved}")
  list(REMOVE_ITEM unsaved "-")
  damaged_bundle("${member}" "${content}")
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
file(REMOVE "${garbage}" "${no_monsters}" "${WORK}-header.csv" "${WORK}-marked.csv" "${WORK}-zero.csv")
