# Cross-builds for 32-bit ARM Linux with hardware floating point
# (Debian's armhf), with Debian's g++-arm-linux-gnueabihf.
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(ROSTER_CROSS_TRIPLET arm-linux-gnueabihf)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
# The Debian architecture of the package.
set(ROSTER_DEBIAN_ARCH armhf)
