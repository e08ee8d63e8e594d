# What the cross-builds for Linux on another processor share, with
# Debian's cross compilers (g++-<triplet>) and C libraries.  A toolchain
# file sets CMAKE_SYSTEM_PROCESSOR and ROSTER_CROSS_TRIPLET, then includes
# this one.  The C library the programs link with, and that qemu-user
# runs them on, is under /usr/<triplet>.
set(CMAKE_SYSTEM_NAME Linux)

find_program(CMAKE_CXX_COMPILER NAMES ${ROSTER_CROSS_TRIPLET}-g++ REQUIRED)

set(CMAKE_FIND_ROOT_PATH /usr/${ROSTER_CROSS_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
