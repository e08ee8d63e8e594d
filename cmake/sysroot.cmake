# The release programs are built against Debian 11's C library (glibc
# 2.31), which tools/sysroot unpacks into the build folder, so that they
# ask for no newer C library than the systems they are for have: Debian
# 11, Ubuntu 20.04, Raspberry Pi OS bullseye, UOS 20, Kylin V10.  The
# compiler stays this machine's.  Defines the interface target
# roster_sysroot, which a target links to be built so, and ROSTER_SYSROOT
# and ROSTER_SYSROOT_LIBDIR, where that C library's shared objects are.
# The packages come from the cache folder that every build shares (the
# environment's ROSTER_DEBIAN_CACHE, by default ~/.cache/roster/debian11),
# downloaded from the mirrors of ROSTER_DEBIAN_MIRROR only when missing:
# see tools/sysroot.  The cache's path reaches no release file.

if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  message(FATAL_ERROR "ROSTER_BULLSEYE_SYSROOT knows the options of g++ only")
endif()
if(ROSTER_DEBIAN_ARCH)
  set(sysroot_arch ${ROSTER_DEBIAN_ARCH})
else()
  execute_process(COMMAND dpkg --print-architecture
    OUTPUT_VARIABLE sysroot_arch OUTPUT_STRIP_TRAILING_WHITESPACE
    COMMAND_ERROR_IS_FATAL ANY)
endif()
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-multiarch
  OUTPUT_VARIABLE sysroot_triplet OUTPUT_STRIP_TRAILING_WHITESPACE
  COMMAND_ERROR_IS_FATAL ANY)

set(sysroot_dir ${PROJECT_BINARY_DIR}/sysroot)
execute_process(
  COMMAND bash ${PROJECT_SOURCE_DIR}/tools/sysroot ${sysroot_arch} ${sysroot_dir}
  RESULT_VARIABLE sysroot_result)
if(NOT sysroot_result EQUAL 0)
  message(FATAL_ERROR "The release program for ${sysroot_arch} is built "
    "against Debian 11's C library, which cannot be had here (see above)")
endif()
set(ROSTER_SYSROOT ${sysroot_dir}/root)
set(ROSTER_SYSROOT_LIBDIR ${ROSTER_SYSROOT}/lib/${sysroot_triplet})

# The headers in the compiler's own order, but a cross compiler puts its
# own C library's (Debian 12's) before the sysroot's: a folder of C
# library headers outside the sysroot is left out, and the rest given
# as they came, so that the C++ headers' #include_next still finds the C
# library's next.  The compiler speaks English (LC_ALL=C), since GCC
# translates the lines read here.
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C
    ${CMAKE_CXX_COMPILER} --sysroot=${ROSTER_SYSROOT} -E -v -x c++ /dev/null
  OUTPUT_QUIET ERROR_VARIABLE compiler_says COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCH "#include <\\.\\.\\.> search starts here:\n(.*)\nEnd of search list"
  _ "${compiler_says}")
string(REPLACE "\n" ";" searched "${CMAKE_MATCH_1}")
file(REAL_PATH ${ROSTER_SYSROOT} real_sysroot)
set(sysroot_includes "")
foreach(dir IN LISTS searched)
  string(STRIP "${dir}" dir)
  file(REAL_PATH "${dir}" real)
  string(FIND "${real}/" "${real_sysroot}/" in_sysroot)
  if(NOT in_sysroot EQUAL 0 AND EXISTS "${real}/features.h")
    continue()
  endif()
  list(APPEND sysroot_includes "SHELL:-isystem ${real}")
endforeach()
if(NOT EXISTS ${ROSTER_SYSROOT}/usr/include/features.h OR NOT sysroot_includes)
  message(FATAL_ERROR "${CMAKE_CXX_COMPILER} does not search the headers "
    "in ${ROSTER_SYSROOT}:\n${compiler_says}")
endif()

add_library(roster_sysroot INTERFACE)
target_compile_options(roster_sysroot INTERFACE
  --sysroot=${ROSTER_SYSROOT} -nostdinc ${sysroot_includes})
# -B makes the sysroot's start files (crt1.o, crti.o) and libraries come
# before those the compiler would take from this machine's C library.
target_link_options(roster_sysroot INTERFACE
  --sysroot=${ROSTER_SYSROOT} -B${ROSTER_SYSROOT}/usr/lib/${sysroot_triplet}/)
message(STATUS "The program is built against Debian 11's C library, in ${ROSTER_SYSROOT}")
