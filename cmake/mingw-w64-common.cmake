# What the cross-builds for Windows share, with Debian's mingw-w64
# compilers (g++-mingw-w64-<arch>-posix).  A toolchain file sets
# CMAKE_SYSTEM_PROCESSOR and ROSTER_MINGW_TRIPLE, then includes this one.
set(CMAKE_SYSTEM_NAME Windows)

find_program(CMAKE_CXX_COMPILER
  NAMES ${ROSTER_MINGW_TRIPLE}-g++-posix ${ROSTER_MINGW_TRIPLE}-g++ REQUIRED)
# GoogleTest, built with the tests, has C in its languages.
find_program(CMAKE_C_COMPILER
  NAMES ${ROSTER_MINGW_TRIPLE}-gcc-posix ${ROSTER_MINGW_TRIPLE}-gcc REQUIRED)
# The program carries its catalog as a resource, compiled for the same
# machine as the code: a windres of another target would write another
# machine's resource object.
find_program(CMAKE_RC_COMPILER NAMES ${ROSTER_MINGW_TRIPLE}-windres REQUIRED)

set(CMAKE_FIND_ROOT_PATH /usr/${ROSTER_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# One roster.exe that needs no DLL beside it.  Its image is loaded at a
# random address (ASLR: a relocatable image, --dynamicbase) and its data
# cannot be run (DEP: --nxcompat); a 64-bit image may be placed anywhere
# in the address space (--high-entropy-va), which a 32-bit one has not.
# The linker sets these already; said here, no linker can drop them.
set(roster_pe_hardening -Wl,--dynamicbase -Wl,--nxcompat)
if(CMAKE_SYSTEM_PROCESSOR STREQUAL x86_64)
  list(APPEND roster_pe_hardening -Wl,--high-entropy-va)
endif()
list(JOIN roster_pe_hardening " " roster_pe_hardening)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static ${roster_pe_hardening}")
