# A new player's first battles, levels 101 to 105, played through the real game with the walks of
# proj.linux/tests (WALKS), each checked at the lesson steps that build, place, spend or grant: the
# battle's gold (`battle.gold` of the report) differs by the case's change between a run stopped just
# before the step and one stopped just after it, never stands below 0, the lives stay as they were,
# the layers named are open or gone after it, and the heroes named stand on the map after it (the
# report's `battle.heroes`). A lesson holds the battle still while it shows, so no kill's gold falls
# between the two frames.
# Empty fields of the cases stay fields (a script starts with the old list policy).
cmake_policy(VERSION 3.16)
include("${CMAKE_CURRENT_LIST_DIR}/TdgameRun.cmake")

# name | walk parts ("+"-separated, in WALKS) | tdgame's options | frame before | frame after |
# gold change | layers open after | layers gone after | heroes on the map after ("+"-separated types)
set(cases
    "level 101's first tower, built by its lesson|walk_to_battle+walk_first_tower||1290|1340|+0|||none"
    "level 101's hero, placed by its lesson|walk_to_battle+walk_first_tower+walk_hero_placed||3990|4070|+0|||11"
    "level 101's hero after three nail guns of the player's|walk_to_battle+walk_first_tower+walk_three_more_nail_guns+walk_hero_placed||3990|4070|+0|||11"
    "level 102's waiting hero, built as its first line closes|walk_to_battle+walk_first_tower+walk_hero_placed+walk_battle_won+walk_continue_to_102+walk_level_102_hero||9640|9685|+0||GuideLayer|11"
    "level 103's first line|walk_level_103_first_line|--level 103|449|499|+0||GuideLayer|"
    "level 104's waiting hero, built as its first line closes|walk_level_104_lessons|--level 104|449|499|+0||GuideLayer|12"
    "level 104's nail gun, the player's own|walk_level_104_lessons|--level 104|499|579|-100|GuideLayer||"
    "level 104's pointer at the obstacle|walk_level_104_lessons|--level 104|789|849|+0|GuideLayer|TowerCreateItem|"
    "level 105's Start, one tap beside the lesson's tip|walk_level_105_start|--level 105|149|260|+0|CountDownLayer|BeforeGameLayer|")

# Runs the walk to the frame and sets gold and lives (in the caller's scope) from the report.
function(battle_at frame)
  run_tdgame(--headless --frames ${frame} --ads fill=0 ${options} --input "${walk}" --report)
  expect_report("screen=4")
  report_value(gold battle.gold none)
  report_value(lives battle.lives none)
  report_value(heroes battle.heroes absent)
  if(NOT gold MATCHES "^-?[0-9]+$" OR NOT lives MATCHES "^[0-9]+$")
    message(FATAL_ERROR "${name}: no running battle at frame ${frame}:\n${output}")
  endif()
  if(gold LESS 0)
    message(FATAL_ERROR "${name}: the battle's gold is ${gold} at frame ${frame}")
  endif()
  set(gold "${gold}" PARENT_SCOPE)
  set(lives "${lives}" PARENT_SCOPE)
  set(heroes "${heroes}" PARENT_SCOPE)
  set(output "${output}" PARENT_SCOPE)
endfunction()

foreach(case ${cases})
  case_fields("${case}" name parts args before after change open gone standing)
  message("== ${name}")
  string(REPLACE "+" ";" parts "${parts}")
  list(TRANSFORM parts PREPEND "${WALKS}/")
  list(TRANSFORM parts APPEND ".txt")
  walk_input(walk ${parts})
  separate_arguments(options UNIX_COMMAND "${args}")

  battle_at(${before})
  set(gold_before ${gold})
  set(lives_before ${lives})
  battle_at(${after})
  math(EXPR expected "${gold_before} ${change}")
  if(NOT gold EQUAL expected)
    message(FATAL_ERROR "${name}: the battle's gold went from ${gold_before} to ${gold}, not ${change}")
  endif()
  if(NOT lives EQUAL lives_before)
    message(FATAL_ERROR "${name}: the lives went from ${lives_before} to ${lives}")
  endif()
  string(REPLACE "+" ";" open "${open}")
  string(REPLACE "+" ";" gone "${gone}")
  expect_open_layers("${open}" "${gone}")
  string(REPLACE "+" "," standing "${standing}")
  if(NOT standing STREQUAL "" AND NOT heroes STREQUAL standing)
    message(FATAL_ERROR "${name}: the heroes on the map are ${heroes}, not ${standing}")
  endif()
  file(REMOVE "${walk}")
endforeach()
file(REMOVE_RECURSE "${WORK}")
