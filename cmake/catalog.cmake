# The messages' catalog: po/zh_CN.po compiled by msgfmt, which checks that
# every translation takes the same %d and %s as its English, into the
# build folder (never the sources).  On Linux it is installed
# where gettext looks for it from the program's own folder, for every
# locale written in Simplified Chinese: China's, and Singapore's, which
# gettext would not find under zh_CN.  A Windows program carries it inside,
# as a resource.

find_program(ROSTER_MSGFMT_EXE msgfmt REQUIRED)
set(ROSTER_CATALOG ${PROJECT_BINARY_DIR}/locale/zh_CN/LC_MESSAGES/roster.mo)
set(ROSTER_CATALOG_SG ${PROJECT_BINARY_DIR}/locale/zh_SG/LC_MESSAGES/roster.mo)
add_custom_command(OUTPUT ${ROSTER_CATALOG} ${ROSTER_CATALOG_SG}
  COMMAND ${ROSTER_MSGFMT_EXE} --check-format --check-header
    -o ${ROSTER_CATALOG} ${PROJECT_SOURCE_DIR}/po/zh_CN.po
  COMMAND ${CMAKE_COMMAND} -E copy ${ROSTER_CATALOG} ${ROSTER_CATALOG_SG}
  DEPENDS po/zh_CN.po VERBATIM)
add_custom_target(roster_catalog ALL
  DEPENDS ${ROSTER_CATALOG} ${ROSTER_CATALOG_SG})

# The catalogs' folder as seen from the program's: what the program looks
# for, wherever it is installed.
file(RELATIVE_PATH ROSTER_LOCALE_FROM_PROGRAM
  ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LOCALEDIR})

if(NOT WIN32)
  foreach(place zh_CN zh_SG)
    install(FILES ${ROSTER_CATALOG}
      DESTINATION ${CMAKE_INSTALL_LOCALEDIR}/${place}/LC_MESSAGES
      COMPONENT program)
  endforeach()
endif()
