# Helpers that let each layer pick up its sources by folder, so that adding a file needs no
# edit of a shared CMakeLists.

# tdgame_collect_sources(<out-var> <dir>...): every .cpp/.c below the given folders.
function(tdgame_collect_sources out)
  set(found)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE part CONFIGURE_DEPENDS
         "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.c")
    list(APPEND found ${part})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# tdgame_add_test_suite(<name> <dir> LIBS <libs>...): one GoogleTest executable of every
# .cpp below <dir>, each TEST registered with CTest. Nothing is added while <dir> is empty.
function(tdgame_add_test_suite name dir)
  cmake_parse_arguments(ARG "" "" "LIBS;ENV" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/${dir}" "${CMAKE_CURRENT_SOURCE_DIR}")
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    TDGAME_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    TDGAME_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/${dir}/data"
    TDGAME_BUNDLE_DIR="${PROJECT_BINARY_DIR}/bundle"
    TDGAME_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 300)
  # The discovery writes its PROPERTIES out as separate arguments, so a list value would keep only its
  # first element: the environment is set by a script of its own once the tests are known.
  if(ARG_ENV)
    set(env_script "${CMAKE_CURRENT_BINARY_DIR}/${name}_environment.cmake")
    file(WRITE "${env_script}"
         "if(${name}_TESTS)\n"
         "  set_tests_properties(\${${name}_TESTS} PROPERTIES ENVIRONMENT [==[${ARG_ENV}]==])\n"
         "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${env_script}")
  endif()
endfunction()

# tdgame_add_layer(<name> DIRS <dir>... PUBLIC_INCLUDES <dir>... PRIVATE_INCLUDES <dir>...
#                  LIBS <lib>... DEFINES <def>...): a static library of every source below DIRS.
# While a layer has no sources yet it is an interface library, so that the tree always configures.
function(tdgame_add_layer name)
  cmake_parse_arguments(ARG "" "" "DIRS;PUBLIC_INCLUDES;PRIVATE_INCLUDES;LIBS;DEFINES" ${ARGN})
  tdgame_collect_sources(sources ${ARG_DIRS})
  list(TRANSFORM ARG_PUBLIC_INCLUDES PREPEND "${CMAKE_CURRENT_SOURCE_DIR}/")
  list(TRANSFORM ARG_PRIVATE_INCLUDES PREPEND "${CMAKE_CURRENT_SOURCE_DIR}/")
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${ARG_PUBLIC_INCLUDES} PRIVATE ${ARG_PRIVATE_INCLUDES})
    target_link_libraries(${name} PUBLIC ${ARG_LIBS})
    target_compile_definitions(${name} PUBLIC ${ARG_DEFINES})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${ARG_PUBLIC_INCLUDES})
    target_link_libraries(${name} INTERFACE ${ARG_LIBS})
    target_compile_definitions(${name} INTERFACE ${ARG_DEFINES})
  endif()
endfunction()
