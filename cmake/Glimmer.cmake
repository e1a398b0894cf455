# Shared build settings and the small helpers every area's CMakeLists uses.

set(GLIMMER_ROOT ${CMAKE_CURRENT_SOURCE_DIR})

if(WIN32)
  # No SSE2 by default on i686: every supported Windows machine has it, and the
  # hot loops are only vectorised with it.
  add_compile_options(-march=pentium4 -mfpmath=sse)
  add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601 _USE_MATH_DEFINES)
  # Every saver carries player.exe, so the Windows programs are built for
  # size: most of their code (windows, settings, file parsing, the script
  # interpreter) runs once or at human speed. The areas with per-pixel or
  # per-sample loops ask for speed with glimmer_speed().
  set(CMAKE_CXX_FLAGS_RELEASE "-Os -DNDEBUG")
  set(CMAKE_C_FLAGS_RELEASE "-Os -DNDEBUG")
  # Every function and datum in a section of its own, and the linker drops
  # those nothing calls: each program carries only what it uses of the
  # libraries they share.
  add_compile_options(-ffunction-sections -fdata-sections)
  add_link_options(-static -static-libgcc -static-libstdc++ -Wl,--gc-sections
    $<$<CONFIG:Release>:-s>)
  # Nothing of ours asks a type for its name or casts down by it, so the
  # type descriptions of every polymorphic class are dead weight.
  add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-fno-rtti>)
  add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:SHELL:-include ${CMAKE_CURRENT_LIST_DIR}/string_instances.h>")
  # Link-time optimisation of our code (the cross-built libraries stay
  # plain objects): unused code across files goes, small helpers fold into
  # their callers. One partition: with several, GCC 12 for MinGW promotes
  # inline functions shared between partitions to global symbols that it
  # then cannot place (internal compiler error in binds_to_current_def_p).
  # The code generator runs at link time, so it needs the target again.
  # The objects carry machine code too, for the programs linked without
  # (glimmer_plain_link).
  option(GLIMMER_LTO "Link-time optimisation of the Windows programs" ON)
  if(GLIMMER_LTO)
    set(CMAKE_INTERPROCEDURAL_OPTIMIZATION_RELEASE ON)
    add_compile_options($<$<CONFIG:Release>:-ffat-lto-objects>)
    add_link_options($<$<CONFIG:Release>:-flto-partition=one> -march=pentium4 -mfpmath=sse)
  endif()
else()
  set(CMAKE_CXX_FLAGS_RELEASE "-O3 -DNDEBUG")
  set(CMAKE_C_FLAGS_RELEASE "-O3 -DNDEBUG")
endif()

if(GLIMMER_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# In the fuzz tree every library of ours is instrumented for coverage, or the
# fuzzers would see only their own few branches.
if(GLIMMER_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# glimmer_speed(TARGET [SOURCES files...]) -- compiles the whole target, or
# just the files named, at -O2 in the Windows tree (whose default is -Os). A
# file that sets its own level (-O3) needs neither: its option comes last.
function(glimmer_speed target)
  cmake_parse_arguments(A "" "" "SOURCES" ${ARGN})
  if(NOT WIN32)
    return()
  endif()
  if(A_SOURCES)
    set_property(SOURCE ${A_SOURCES} TARGET_DIRECTORY ${target} APPEND PROPERTY COMPILE_OPTIONS
      $<$<CONFIG:Release>:-O2>)
  else()
    target_compile_options(${target} PRIVATE $<$<CONFIG:Release>:-O2>)
  endif()
endfunction()

# glimmer_plain_link(TARGET) -- links the Windows program without link-time
# optimisation, from the machine code in the objects. For the composer: the
# linker takes a type description that an optimised object and a plain
# library (pugixml) both define for a runtime exception as two definitions.
function(glimmer_plain_link target)
  if(WIN32)
    set_target_properties(${target} PROPERTIES INTERPROCEDURAL_OPTIMIZATION_RELEASE OFF)
    target_link_options(${target} PRIVATE $<$<CONFIG:Release>:-fno-lto>)
  endif()
endfunction()

# Our own code: warnings are errors. Libraries are not built with these.
function(glimmer_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
endfunction()

# glimmer_core_library(NAME SOURCES... [LIBS ...]) -- one portable area of core/.
function(glimmer_core_library name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${GLIMMER_ROOT})
  target_link_libraries(${name} PUBLIC ${A_LIBS})
  glimmer_warnings(${name})
endfunction()

# glimmer_unit_test(NAME SOURCES... LIBS ...) -- a GoogleTest binary under CTest.
function(glimmer_unit_test name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE GLIMMER_SOURCE_DIR="${GLIMMER_ROOT}")
  glimmer_warnings(${name})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
endfunction()

# glimmer_fuzz_target(NAME SOURCES ... LIBS ... [CORPUS dir] [RUNS n]) -- a
# libFuzzer target; in the fuzz tree CTest runs each one for a short fixed
# number of runs (20000 unless RUNS says fewer for a slow target).
function(glimmer_fuzz_target name)
  cmake_parse_arguments(A "" "RUNS" "SOURCES;LIBS;CORPUS" ${ARGN})
  if(NOT A_RUNS)
    set(A_RUNS 20000)
  endif()
  if(NOT GLIMMER_FUZZ)
    return()
  endif()
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_LIBS})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  # A target that needs files writes them here (GLIMMER_FUZZ_SCRATCH), in
  # the build tree, never in the system's temporary folder.
  set(scratch ${CMAKE_CURRENT_BINARY_DIR}/scratch-${name})
  file(MAKE_DIRECTORY ${scratch})
  target_compile_definitions(${name} PRIVATE GLIMMER_FUZZ_SCRATCH="${scratch}")
  # New inputs go to a corpus in the build tree; the committed seeds are
  # only read.
  set(work ${CMAKE_CURRENT_BINARY_DIR}/corpus-${name})
  file(MAKE_DIRECTORY ${work})
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/${name}.seeds "${A_CORPUS}")
  add_test(NAME fuzz.${name}
    COMMAND bash ${GLIMMER_ROOT}/tests/fuzz/run_clean.sh ${scratch} $<TARGET_FILE:${name}>
      -runs=${A_RUNS} -max_len=65536 -rss_limit_mb=2048 -timeout=10 ${work} ${A_CORPUS})
  set_tests_properties(fuzz.${name} PROPERTIES LABELS fuzz TIMEOUT 600)
endfunction()
