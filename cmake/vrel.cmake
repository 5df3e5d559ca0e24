# Shared build settings. Every library is one folder whose sources are picked up by glob,
# so adding a file never needs an edit here.

# Sources are UTF-8. Japanese narrow literals become Shift-JIS through the ".."_sj literal of
# platform/text/sjis_literal.h, not through an execution character set, so g++ and clang build the same bytes.
set(VREL_COMMON_OPTIONS -Wall -Wextra -finput-charset=UTF-8)
if(CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64|AMD64")
  set(VREL_X86 ON)
endif()

# Relative relocations packed into a compact table: the loader reads a few kilobytes instead of
# hundreds, which shows in every start of the executable (a fresh page costs a fault to read). Run,
# not only linked, since an older C library refuses such a program at start.
include(CheckCXXSourceRuns)
set(CMAKE_REQUIRED_LINK_OPTIONS -Wl,-z,pack-relative-relocs)
check_cxx_source_runs("int main() { return 0; }" VREL_PACK_RELATIVE_RELOCS)
unset(CMAKE_REQUIRED_LINK_OPTIONS)
# The programs we ship (the executable and its modules, marked VREL_SHIPPED) keep the system's
# linker for that. Every other program (tests, benchmarks, tools) is linked by lld where it is
# installed: several times faster on the large static libraries that each of them links.
set(vrel_shipped $<BOOL:$<TARGET_PROPERTY:VREL_SHIPPED>>)
if(VREL_PACK_RELATIVE_RELOCS)
  add_link_options($<${vrel_shipped}:-Wl$<COMMA>-z$<COMMA>pack-relative-relocs>)
endif()
find_program(VREL_LLD ld.lld)
if(VREL_LLD)
  add_link_options($<$<NOT:${vrel_shipped}>:-fuse-ld=lld>)
endif()

# Line tables are what a backtrace needs; full debug information made the objects six times larger
# and the build a sixth slower.
add_compile_options($<$<CONFIG:RelWithDebInfo>:-g1>)

if(VREL_SANITIZE)
  set(VREL_SAN_FLAGS -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  # Light optimisation costs no more to compile than none, and the instrumented code it gives runs
  # the tests several times faster; line tables keep the sanitizers' reports readable. The
  # instrumentation hides from g++'s flow analysis what initialises a variant's members, so its
  # maybe-uninitialized warning is left to the normal build.
  add_compile_options(${VREL_SAN_FLAGS} -O1 -g1 $<$<CXX_COMPILER_ID:GNU>:-Wno-maybe-uninitialized>)
  add_link_options(${VREL_SAN_FLAGS})
  # The checks' own records (a source place and a type for each) fill tens of megabytes of data
  # with addresses: a position-independent program fixes up about a million of them at every
  # start, and the test programs start hundreds of copies of themselves.
  string(APPEND CMAKE_EXE_LINKER_FLAGS " -no-pie")
endif()
if(VREL_TSAN)
  # As the sanitize build, for the same reasons; what the race reports leave out of a system
  # library is said in tests/tsan.supp.
  add_compile_options(-fsanitize=thread -O1 -g1 $<$<CXX_COMPILER_ID:GNU>:-Wno-maybe-uninitialized>)
  add_link_options(-fsanitize=thread)
endif()

if(VREL_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "VREL_FUZZ needs clang: CC=clang CXX=clang++ cmake ... -DVREL_FUZZ=ON")
  endif()
  # Everything carries coverage counters; only the fuzz targets link libFuzzer's main.
  set(VREL_FUZZ_FLAGS -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_compile_options(${VREL_FUZZ_FLAGS})
  add_link_options(-fsanitize=address,undefined)
endif()

# Most of a translation unit's cost is the headers it parses and the templates it instantiates, not
# its own code: a few sources compiled as one share that cost. A source that cannot join its batch
# says so with SKIP_UNITY_BUILD_INCLUSION; a source with definitions of its own is left out by CMake.
option(VREL_UNITY_BUILD "Compile the sources of each library and test program in batches" ON)
function(vrel_unity target batch)
  if(VREL_UNITY_BUILD)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE BATCH UNITY_BUILD_BATCH_SIZE ${batch})
    # In a batch every source is an included file, so g++ takes a class with a member of a type from
    # the file's anonymous namespace for one a header would give to several files.
    target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  endif()
endfunction()

# vrel_library(NAME DIR [DEPS ...]): a static library of every .cpp below DIR.
function(vrel_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${VREL_COMMON_OPTIONS})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  vrel_unity(${name} 8)
endfunction()

# Test code is most of what the build compiles, and optimising it buys nothing: the libraries under
# test keep the build type's optimisation, the tests' own files are compiled without it, with line
# tables only (backtraces keep their lines). Under the sanitizers the libraries are instrumented and
# the tests' own files are not: the sanitizers watch the code under test, and the test programs still
# link and run with them.
set(VREL_TEST_OPTIONS -O0 -g1)
if(VREL_SANITIZE OR VREL_TSAN)
  list(APPEND VREL_TEST_OPTIONS -fno-sanitize=all)
endif()

# vrel_module(NAME SOURCES ... LINK ...): a module the program loads at run time from beside its
# executable: built into the executable's folder and copied beside the test and benchmark
# programs, which load it the same way. Only the entries it marks for export are seen.
function(vrel_module name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINK" ${ARGN})
  add_library(${name} MODULE ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${VREL_COMMON_OPTIONS})
  target_link_libraries(${name} PRIVATE ${ARG_LINK})
  set_target_properties(${name} PROPERTIES PREFIX "" CXX_VISIBILITY_PRESET hidden VREL_SHIPPED ON
                                           LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/app)
  add_custom_command(TARGET ${name} POST_BUILD
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/tests ${PROJECT_BINARY_DIR}/bench
                     COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:${name}> ${PROJECT_BINARY_DIR}/tests/
                     COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:${name}> ${PROJECT_BINARY_DIR}/bench/)
endfunction()

# vrel_test_headers(TARGET): the headers every test file includes, parsed once per program.
function(vrel_test_headers name)
  target_precompile_headers(${name} PRIVATE
    <gtest/gtest.h> <gmock/gmock.h>
    <algorithm> <array> <cstdint> <cstring> <filesystem> <functional> <memory> <span> <string>
    <string_view> <vector>)
endfunction()

# vrel_test(NAME DIR [OWN_ALLOCATOR] [SHARDS N] LIBS... [ALONE CASE...]): one GoogleTest program of
# every .cpp below tests/DIR. OWN_ALLOCATOR leaves the small-block pool out, for a program that
# replaces the global allocation operators itself. SHARDS runs the program as N tests NAME/0 ...
# NAME/N-1, each a share of its cases, so that a long program's cases spread over the processors.
# ALONE runs each case named (Suite.Case) as a test NAME/Suite.Case of its own, outside the shares:
# a case that takes many seconds alone would otherwise make its share the run's longest, and two
# of them in one share longer still.
function(vrel_test name dir)
  cmake_parse_arguments(ARG "OWN_ALLOCATOR" "SHARDS" "ALONE" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs} ${PROJECT_SOURCE_DIR}/tests/test_main.cpp ${PROJECT_SOURCE_DIR}/tests/test_paths.cpp)
  target_compile_options(${name} PRIVATE ${VREL_COMMON_OPTIONS} ${VREL_TEST_OPTIONS})
  vrel_test_headers(${name})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_UNPARSED_ARGUMENTS} GTest::gtest GTest::gmock)
  vrel_unity(${name} 12)
  if(NOT ARG_OWN_ALLOCATOR)
    target_link_libraries(${name} PRIVATE vrel_pool_hook)
  endif()
  # Only one source knows the folders: the others then compile alike in every clone (compiler cache).
  set_source_files_properties(${PROJECT_SOURCE_DIR}/tests/test_paths.cpp PROPERTIES COMPILE_DEFINITIONS
    "VREL_TEST_DATA=\"${PROJECT_SOURCE_DIR}/tests/data\";VREL_BINARY_DIR=\"${PROJECT_BINARY_DIR}\"")
  set(environment
    "QT_QPA_PLATFORM=offscreen;SDL_AUDIODRIVER=dummy;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp;ASAN_OPTIONS=detect_leaks=1")
  if(VREL_TSAN)
    list(APPEND environment "TSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/tsan.supp second_deadlock_stack=1")
  endif()
  if(NOT ARG_SHARDS OR ARG_SHARDS LESS 2)
    add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${environment}")
    return()
  endif()
  # The shares of one program run at once, and each of them may hold what the program holds (the
  # game's single-instance lock, the editor's record and sockets): each share has a runtime folder
  # of its own, where those named objects live.
  set(shareFilter "")
  if(ARG_ALONE)
    list(JOIN ARG_ALONE ":" alone)
    set(shareFilter "--gtest_filter=-${alone}")
  endif()
  math(EXPR last "${ARG_SHARDS} - 1")
  foreach(shard RANGE ${last})
    set(runtime ${CMAKE_CURRENT_BINARY_DIR}/runtime/${name}-${shard})
    file(MAKE_DIRECTORY ${runtime})
    file(CHMOD ${runtime} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
    add_test(NAME ${name}/${shard} COMMAND ${name} --gtest_brief=1 ${shareFilter})
    set_tests_properties(${name}/${shard} PROPERTIES ENVIRONMENT
      "${environment};XDG_RUNTIME_DIR=${runtime};GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${shard}")
  endforeach()
  # A case alone works on blocks of gigabytes: the address checker's record of such a block (an
  # eighth of its size) is written through at once, and in huge pages that costs a few hundred
  # faults instead of tens of thousands. The checks are the same. Such cases at once take the
  # kernel's zeroing of huge pages from each other: the three together held places of the parallel
  # run up to three times as long in all as one after the other.
  string(REPLACE "ASAN_OPTIONS=detect_leaks=1" "ASAN_OPTIONS=detect_leaks=1:no_huge_pages_for_shadow=0"
         aloneEnvironment "${environment}")
  foreach(case IN LISTS ARG_ALONE)
    set(runtime ${CMAKE_CURRENT_BINARY_DIR}/runtime/${name}-${case})
    file(MAKE_DIRECTORY ${runtime})
    file(CHMOD ${runtime} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
    add_test(NAME ${name}/${case} COMMAND ${name} --gtest_brief=1 --gtest_filter=${case})
    set_tests_properties(${name}/${case} PROPERTIES ENVIRONMENT "${aloneEnvironment};XDG_RUNTIME_DIR=${runtime}"
                         RESOURCE_LOCK gigabyte_blocks)
  endforeach()
endfunction()
