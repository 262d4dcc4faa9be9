# The sanitizer build (TDGAME_SANITIZE): every target instrumented, warnings errors, and every program
# of the build carrying the runtimes' defaults (cmake/SanitizerDefaults.cpp.in): a report's exit status
# and the leak checker's suppressions of cmake/lsan.supp.

# A finding stops the run (no recovery), so a test that meets one fails.
set(tdgame_sanitizer_list ${TDGAME_SANITIZE})
# A float beyond an int's range turned into an int is undefined; GCC's "undefined" does not look for
# it, and a table number far too large (a damage of 1e20) reaches such casts.
if("undefined" IN_LIST tdgame_sanitizer_list)
  list(APPEND tdgame_sanitizer_list float-cast-overflow)
endif()
list(JOIN tdgame_sanitizer_list "," tdgame_sanitizers)
add_compile_options(-fsanitize=${tdgame_sanitizers} -fno-sanitize-recover=all -fno-omit-frame-pointer)
add_link_options(-fsanitize=${tdgame_sanitizers})
# Warnings are errors here as in the ordinary build's -DTDGAME_WERROR=ON.
set(TDGAME_WERROR ON)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # GCC's instrumentation hides from its flow analysis how temporaries get their values, so it reports
  # values "maybe used uninitialized" that are always set (member-function-pointer calls, boost::optional,
  # std::function inside std::regex). The ordinary build keeps that warning.
  add_compile_options(-Wno-maybe-uninitialized)
  if("thread" IN_LIST TDGAME_SANITIZE)
    # GCC says that ThreadSanitizer does not understand atomic_thread_fence, which Boost.Asio's headers
    # use; nothing of ours does.
    add_compile_options(-Wno-tsan)
  endif()
endif()

# tdgame_link_sanitizer_defaults(): links the runtime defaults into every executable defined so far,
# so that no program of the build runs without them, however it is started.
function(tdgame_link_sanitizer_defaults)
  file(READ "${PROJECT_SOURCE_DIR}/cmake/lsan.supp" TDGAME_LSAN_SUPPRESSIONS)
  set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
               "${PROJECT_SOURCE_DIR}/cmake/lsan.supp")
  configure_file("${PROJECT_SOURCE_DIR}/cmake/SanitizerDefaults.cpp.in"
                 "${PROJECT_BINARY_DIR}/SanitizerDefaults.cpp" @ONLY)
  add_library(tdgame_sanitizer_defaults OBJECT "${PROJECT_BINARY_DIR}/SanitizerDefaults.cpp")
  set(folders "${PROJECT_SOURCE_DIR}")
  while(folders)
    list(POP_FRONT folders folder)
    get_property(targets DIRECTORY "${folder}" PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${targets})
      get_target_property(type ${target} TYPE)
      if(type STREQUAL "EXECUTABLE")
        target_link_libraries(${target} PRIVATE tdgame_sanitizer_defaults)
      endif()
    endforeach()
    get_property(below DIRECTORY "${folder}" PROPERTY SUBDIRECTORIES)
    list(APPEND folders ${below})
  endwhile()
endfunction()
