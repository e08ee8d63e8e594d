# What each of the project's options adds to the build.  Everything goes
# through two interface targets, so no flag is set globally:
#   roster_warnings        compile warnings, linked privately by each target
#   roster_instrumentation hardening, sanitizers and coverage, linked
#                          publicly by roster_core so that every program
#                          built on it is built the same way

add_library(roster_warnings INTERFACE)
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  target_compile_options(roster_warnings INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
    $<$<BOOL:${ROSTER_WARNINGS_AS_ERRORS}>:-Werror>)
elseif(MSVC)
  target_compile_options(roster_warnings INTERFACE
    /W4 $<$<BOOL:${ROSTER_WARNINGS_AS_ERRORS}>:/WX>)
endif()

add_library(roster_instrumentation INTERFACE)

if(ROSTER_HARDENING)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    message(FATAL_ERROR "ROSTER_HARDENING knows the flags of g++ and clang++ only")
  endif()
  # _FORTIFY_SOURCE checks need the optimiser; level 3 also checks sizes
  # known only at run time.  The undefine drops a default the compiler may
  # carry, which would otherwise clash.
  target_compile_options(roster_instrumentation INTERFACE
    -U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=3 -D_GLIBCXX_ASSERTIONS
    -fstack-protector-strong -fstack-clash-protection)
  # Control-flow protection in the processor's own form: Intel's CET on
  # x86, pointer authentication and branch targets on 64-bit ARM; 32-bit
  # ARM has none.
  if(CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64|AMD64|i.86")
    target_compile_options(roster_instrumentation INTERFACE -fcf-protection)
  elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "aarch64|arm64")
    target_compile_options(roster_instrumentation INTERFACE
      -mbranch-protection=standard)
  endif()
  if(NOT WIN32 AND NOT APPLE)
    target_link_options(roster_instrumentation INTERFACE
      LINKER:-z,relro LINKER:-z,now LINKER:-z,noexecstack)
  endif()
endif()

if(ROSTER_FUZZ AND NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR
    "ROSTER_FUZZ needs clang++ with libFuzzer, but the compiler is "
    "${CMAKE_CXX_COMPILER_ID}: configure with the fuzz preset, or with "
    "-DCMAKE_CXX_COMPILER=clang++-14")
endif()

if(ROSTER_SANITIZE OR ROSTER_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    message(FATAL_ERROR "ROSTER_SANITIZE needs g++ or clang++")
  endif()
  # Any report ends the run, so no test can pass with one.
  set(sanitizers -fsanitize=address,undefined -fno-sanitize-recover=all)
  target_compile_options(roster_instrumentation INTERFACE
    ${sanitizers} -fno-omit-frame-pointer)
  target_link_options(roster_instrumentation INTERFACE ${sanitizers})
  if(ROSTER_FUZZ)
    # Coverage feedback for the fuzzer from the library; the fuzz target
    # itself links libFuzzer's main.
    target_compile_options(roster_instrumentation INTERFACE
      -fsanitize=fuzzer-no-link)
  endif()
endif()

if(ROSTER_COVERAGE)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    message(FATAL_ERROR "ROSTER_COVERAGE writes gcov data for gcovr: use g++")
  endif()
  target_compile_options(roster_instrumentation INTERFACE --coverage)
  target_link_options(roster_instrumentation INTERFACE --coverage)
endif()
# A build for another system is reported on by the tests that run it
# (windows.coverage).
if(ROSTER_COVERAGE AND NOT CMAKE_CROSSCOMPILING)
  find_program(ROSTER_GCOVR_EXE gcovr REQUIRED)
  # Run after the tests.
  add_custom_target(coverage
    COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/coverage-report.sh
      ${ROSTER_GCOVR_EXE} ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}
    VERBATIM USES_TERMINAL)
endif()

# clang-tidy and clang-format are LLVM 14's, as the clang++-14 of the
# presets: another version finds and formats otherwise, so a tool found
# by its plain name is taken only if it says it is version 14.
function(roster_llvm_14 result tool)
  execute_process(COMMAND ${tool} --version
    OUTPUT_VARIABLE says ERROR_QUIET RESULT_VARIABLE failed)
  if(failed OR NOT says MATCHES "version 14\\.")
    set(${result} FALSE PARENT_SCOPE)
  endif()
endfunction()

# clang-tidy and cppcheck run on the program's own sources as they are
# compiled, and any finding fails the build.  Both are found here, with
# the options every run of them takes; a finding allowed on purpose is
# marked where it is, with the reason.
if(ROSTER_CLANG_TIDY)
  find_program(ROSTER_CLANG_TIDY_EXE NAMES clang-tidy-14 clang-tidy
    VALIDATOR roster_llvm_14 REQUIRED)
  set(roster_clang_tidy ${ROSTER_CLANG_TIDY_EXE} --warnings-as-errors=* --quiet)
endif()
if(ROSTER_CPPCHECK)
  find_program(ROSTER_CPPCHECK_EXE NAMES cppcheck REQUIRED)
  set(roster_cppcheck ${ROSTER_CPPCHECK_EXE}
    --enable=warning,style,performance,portability --std=c++20
    --error-exitcode=1 --quiet --suppress=missingIncludeSystem --inline-suppr)
endif()
function(roster_static_analysis)
  if(ROSTER_CLANG_TIDY)
    set_target_properties(${ARGN} PROPERTIES
      CXX_CLANG_TIDY "${roster_clang_tidy}")
  endif()
  if(ROSTER_CPPCHECK)
    set_target_properties(${ARGN} PROPERTIES CXX_CPPCHECK "${roster_cppcheck}")
  endif()
endfunction()

# The sources that only a Windows build compiles are held to the same
# checks, read as the mingw-w64 compiler reads them: clang-tidy for its
# target, with its C++ library's headers, and cppcheck for its platform.
# A finding fails the build.
function(roster_windows_analysis)
  if(NOT ROSTER_CLANG_TIDY AND NOT ROSTER_CPPCHECK)
    return()
  endif()
  find_program(ROSTER_MINGW_CXX x86_64-w64-mingw32-g++-posix REQUIRED)
  execute_process(COMMAND ${ROSTER_MINGW_CXX} -print-libgcc-file-name
    OUTPUT_VARIABLE libgcc OUTPUT_STRIP_TRAILING_WHITESPACE
    COMMAND_ERROR_IS_FATAL ANY)
  get_filename_component(gcc_dir ${libgcc} DIRECTORY)
  set(cxx_headers ${gcc_dir}/include/c++)
  set(commands "")
  if(ROSTER_CLANG_TIDY)
    list(APPEND commands COMMAND ${roster_clang_tidy} ${ARGN} --
      --target=x86_64-w64-mingw32 -std=c++20 -I${PROJECT_SOURCE_DIR}/src
      -nostdinc++ -isystem ${cxx_headers}
      -isystem ${cxx_headers}/x86_64-w64-mingw32
      -isystem ${cxx_headers}/backward)
  endif()
  if(ROSTER_CPPCHECK)
    list(APPEND commands COMMAND ${roster_cppcheck}
      --platform=win64 -D_WIN32 -I${PROJECT_SOURCE_DIR}/src ${ARGN})
  endif()
  add_custom_target(analyze-windows ALL ${commands}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    COMMENT "Analysing the Windows-only sources for the mingw-w64 target"
    VERBATIM)
endfunction()

# The sources keep the house style of .clang-format: any line that
# clang-format would change fails the build.  Run before committing:
#   clang-format-14 -i src/*.cpp src/*.h tests/*.cpp tests/*.h fuzz/*.cpp
if(ROSTER_CHECK_FORMAT)
  find_program(ROSTER_CLANG_FORMAT_EXE
    NAMES clang-format-14 clang-format VALIDATOR roster_llvm_14 REQUIRED)
  file(GLOB roster_formatted_sources CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/src/*.cpp ${PROJECT_SOURCE_DIR}/src/*.h
    ${PROJECT_SOURCE_DIR}/tests/*.cpp ${PROJECT_SOURCE_DIR}/tests/*.h
    ${PROJECT_SOURCE_DIR}/fuzz/*.cpp ${PROJECT_SOURCE_DIR}/fuzz/*.h)
  add_custom_target(format-check ALL
    COMMAND ${ROSTER_CLANG_FORMAT_EXE} --dry-run --Werror
      ${roster_formatted_sources}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    COMMENT "Checking the house style with clang-format"
    VERBATIM)
endif()
