# Run by CPack on the staged Debian package before it is packed: what only a Debian package wants. The
# game goes to /usr/games (a package in the games section keeps its programs there, and the installed
# game finds its content from there too), its sections that only the compiler wanted are stripped, and
# lintian is told about the two findings that are no faults.
set(root ${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX})
if(NOT EXISTS ${root}/bin/lumkin)
  message(FATAL_ERROR "deb-layout: no ${root}/bin/lumkin to move")
endif()
file(MAKE_DIRECTORY ${root}/games)
file(RENAME ${root}/bin/lumkin ${root}/games/lumkin)
file(GLOB left ${root}/bin/*)
if(NOT left)
  file(REMOVE_RECURSE ${root}/bin)
endif()
execute_process(COMMAND ${CPACK_LUMKIN_STRIP} --remove-section=.comment --remove-section=.note ${root}/games/lumkin
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "deb-layout: stripping ${root}/games/lumkin failed")
endif()
file(MAKE_DIRECTORY ${root}/share/lintian/overrides)
file(COPY_FILE ${CPACK_LUMKIN_OVERRIDES} ${root}/share/lintian/overrides/lumkin-isles)
