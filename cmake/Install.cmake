# The desktop install and its Debian package. The layout is relocatable: the game looks for
# its resources at ../share/melonbowl/resources from its binary (game/ResourceRoot.cpp).
#   cmake --install <build> --prefix <dir>      lays it out under <dir>
#   scripts/package.sh                          builds the .deb with CPack
set(MB_APP_ID io.melonbowl.MelonBowl)
set(MB_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/melonbowl)

install(TARGETS melonbowl RUNTIME DESTINATION ${MB_INSTALL_BINDIR})
# The shipped resources with the built asset database; the manifest it is built from is not
# needed at run time.
install(DIRECTORY ${MB_RESOURCE_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/melonbowl/resources
        PATTERN "zelt/manifest.json" EXCLUDE PATTERN "art/README.md" EXCLUDE)
# The art the build rasterized: about 2.4 MB more in the package saves drawing it at the first
# start (see the README).
install(DIRECTORY ${CMAKE_BINARY_DIR}/baked-art/ DESTINATION ${CMAKE_INSTALL_DATADIR}/melonbowl/baked-art)

# The package's menu entry starts its binary by its full path (/usr/games is not on every
# user's PATH); a tree laid out elsewhere is found on the PATH.
set(MB_DESKTOP_EXEC melonbowl)
if(MB_PACKAGE)
  set(MB_DESKTOP_EXEC "${CMAKE_INSTALL_PREFIX}/${MB_INSTALL_BINDIR}/melonbowl")
endif()
configure_file(${CMAKE_SOURCE_DIR}/dist/linux/${MB_APP_ID}.desktop.in ${CMAKE_BINARY_DIR}/${MB_APP_ID}.desktop @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/${MB_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/dist/linux/${MB_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_SOURCE_DIR}/dist/linux/${MB_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The documentation Debian asks of a package: the licences, the changes and a manual page.
# The manual page is made from the binary's own --help, so it lists every option there is;
# only installable builds make it (a sanitizer build's binary is no tool to run while building).
find_program(MB_GZIP gzip)
if(MB_PACKAGE)
  find_program(MB_HELP2MAN help2man)
  if(NOT (MB_HELP2MAN AND MB_GZIP))
    message(FATAL_ERROR "an installable build needs help2man and gzip (scripts/install-deps.sh installs them)")
  endif()
  set(_man ${CMAKE_BINARY_DIR}/melonbowl.6)
  add_custom_command(
    OUTPUT ${_man}.gz
    COMMAND ${MB_HELP2MAN} --no-info --section=6 --source=melonbowl
            "--name=balance a bowl of animals on a watermelon"
            --include=${CMAKE_SOURCE_DIR}/dist/linux/melonbowl.h2m --output=${_man}
            "sh ${CMAKE_SOURCE_DIR}/cmake/help-for-man.sh $<TARGET_FILE:melonbowl>"
    COMMAND ${MB_GZIP} -9 -n -f ${_man}
    DEPENDS melonbowl ${CMAKE_SOURCE_DIR}/dist/linux/melonbowl.h2m ${CMAKE_SOURCE_DIR}/cmake/help-for-man.sh
    COMMENT "Writing the manual page from melonbowl --help"
    VERBATIM)
  add_custom_target(manpage ALL DEPENDS ${_man}.gz)
  install(FILES ${_man}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
endif()
if(MB_GZIP)
  set(_changelog ${CMAKE_BINARY_DIR}/changelog.gz)
  add_custom_command(
    OUTPUT ${_changelog}
    COMMAND ${MB_GZIP} -9 -n -c ${CMAKE_SOURCE_DIR}/dist/debian/changelog > ${_changelog}
    DEPENDS ${CMAKE_SOURCE_DIR}/dist/debian/changelog)
  add_custom_target(changelog ALL DEPENDS ${_changelog})
  install(FILES ${_changelog} DESTINATION ${MB_DOC_DIR})
endif()
install(FILES ${CMAKE_SOURCE_DIR}/dist/debian/copyright DESTINATION ${MB_DOC_DIR})
install(FILES ${MB_RESOURCE_DIR}/THIRD-PARTY-NOTICES.txt DESTINATION ${MB_DOC_DIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME melonbowl)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Melon Bowl")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Casual 2D physics game: balance a bowl of animals on a watermelon")
# The extended description, under the summary line CPack puts first.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "A cracked watermelon balances a bowl on its head. Move, turn, flip and drop
animal pieces into the bowl, and turn the bowl itself. Two touching pieces of
one level merge into the next of ten levels, each one of the watermelon's
emotions. Lose a piece and you lose a heart; restore all ten emotions and the
true ending waits. A hard mode plays the same rules with a pumpkin.
.
The game plays in a window with the keyboard, the mouse or a gamepad, in
English, Japanese, Korean and Chinese (simplified and traditional).")
set(CPACK_PACKAGE_INSTALL_DIRECTORY melonbowl)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Melon Bowl developers <dev@melonbowl.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# Optimized builds carry debug information; the package ships without it.
set(CPACK_STRIP_FILES ON)
# Library dependencies come from the binary; the font the texts are drawn with is named.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wqy-microhei")
include(CPack)
