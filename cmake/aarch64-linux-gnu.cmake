# Cross-builds for 64-bit ARM Linux (Debian's arm64), with Debian's
# g++-aarch64-linux-gnu.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(ROSTER_CROSS_TRIPLET aarch64-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
# The Debian architecture of the package.
set(ROSTER_DEBIAN_ARCH arm64)
