# The Debian package: its own files (the manual page and changelog
# compressed, a machine-readable copyright file made from LICENSE), and
# CPack's settings for it.  Every byte is fixed by the sources and by
# SOURCE_DATE_EPOCH, which tools/release sets.

set(ROSTER_MAINTAINER "the roster authors <roster@example.org>")
set(debian_dir ${PROJECT_BINARY_DIR}/debian)

# The changelog is the one text besides project() that carries the
# version: its newest entry must be for this one.
file(STRINGS packaging/changelog newest LIMIT_COUNT 1)
string(REGEX MATCH "^roster \\(([^)]*)\\)" _ "${newest}")
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "packaging/changelog: the newest entry is for version "
    "\"${CMAKE_MATCH_1}\", not ${PROJECT_VERSION}")
endif()

# debian/copyright in Debian's machine-readable format, with the license
# text indented as the format wants it.
file(READ LICENSE license)
string(REGEX MATCH "^Copyright \\(c\\) ([^\n]*)" _ "${license}")
set(holders "${CMAKE_MATCH_1}")
string(STRIP "${license}" license)
string(REPLACE "\n\n" "\n.\n" license "${license}")
string(REPLACE "\n" "\n " license "${license}")
file(CONFIGURE OUTPUT ${debian_dir}/copyright CONTENT [[
Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: roster
Upstream-Contact: @ROSTER_MAINTAINER@

Files: *
Copyright: @holders@
License: ISC
 @license@
]] @ONLY)

# gzip -n leaves out the name and time of the file, which would differ
# from one build to the next.
find_program(ROSTER_GZIP_EXE gzip REQUIRED)
foreach(pair "doc/roster.1;roster.1.gz" "doc/zh_CN/roster.1;roster.zh_CN.1.gz"
    "packaging/changelog;changelog.gz")
  list(GET pair 0 source)
  list(GET pair 1 packed)
  add_custom_command(OUTPUT ${debian_dir}/${packed}
    COMMAND ${ROSTER_GZIP_EXE} -n -9 -c ${PROJECT_SOURCE_DIR}/${source} > ${debian_dir}/${packed}
    DEPENDS ${source} VERBATIM)
  list(APPEND packed_files ${debian_dir}/${packed})
endforeach()
add_custom_target(roster_debian_files ALL DEPENDS ${packed_files})

# Installed only into the package, where Debian wants them.
install(FILES ${debian_dir}/roster.1.gz
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT debian EXCLUDE_FROM_ALL)
install(FILES ${debian_dir}/roster.zh_CN.1.gz
  DESTINATION ${CMAKE_INSTALL_MANDIR}/zh_CN/man1 RENAME roster.1.gz
  COMPONENT debian EXCLUDE_FROM_ALL)
install(FILES ${debian_dir}/copyright ${debian_dir}/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT debian EXCLUDE_FROM_ALL)

# A stripped program keeps no .comment section (the compilers' version
# strings) either, as Debian's own packages do not.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/roster\"
      COMMAND_ERROR_IS_FATAL ANY)
  endif()" COMPONENT program)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME roster)
set(CPACK_PACKAGE_VENDOR "the roster authors")
set(CPACK_PACKAGE_CONTACT "${ROSTER_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION [[
roster asks how many students there are, reads a student number, a name
and three whole-number marks (computer, math, English) for each of them
from standard input, and prints one tab-separated line per student with
the average of the three marks to two decimals. It works the same at a
terminal, on a file or through a pipe, reports bad input on standard
error and exits 1 when the input was not read whole.]])
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# A cross-build says which Debian architecture it is for; CPack would
# take this machine's.
if(ROSTER_DEBIAN_ARCH)
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${ROSTER_DEBIAN_ARCH})
endif()
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# dpkg-shlibdeps takes the C library the program was built against from
# the sysroot, and its symbols file from the sysroot's DEBIAN folder, so
# that Depends names the version the program needs of that library.
if(ROSTER_BULLSEYE_SYSROOT)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${ROSTER_SYSROOT_LIBDIR})
endif()
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Directories CPack makes would otherwise take their modes from the umask.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE
  GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# One package of the program and the Debian files; the plain manual page
# is for installs from the source tree.
set(CPACK_COMPONENTS_ALL program debian)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
include(CPack)
