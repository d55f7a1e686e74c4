# The desktop install and its Debian package. The layout is relocatable: the game looks for
# its resources at ../share/melonbowl/resources from its binary (game/ResourceRoot.cpp).
#   cmake --install <build> --prefix <dir>      lays it out under <dir>
#   scripts/package.sh                          builds the .deb with CPack
include(GNUInstallDirs)
set(MB_APP_ID io.melonbowl.MelonBowl)

install(TARGETS melonbowl RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The shipped resources with the built asset database; the manifest it is built from is not
# needed at run time.
install(DIRECTORY ${MB_RESOURCE_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/melonbowl/resources
        PATTERN "zelt/manifest.json" EXCLUDE)
install(FILES ${CMAKE_SOURCE_DIR}/dist/linux/${MB_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/dist/linux/${MB_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_SOURCE_DIR}/dist/linux/${MB_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME melonbowl)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Melon Bowl")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Casual 2D physics game: balance a bowl of animals on a watermelon")
set(CPACK_PACKAGE_INSTALL_DIRECTORY melonbowl)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Melon Bowl developers <dev@melonbowl.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# Optimized builds carry debug information; the package ships without it.
set(CPACK_STRIP_FILES ON)
# Library dependencies come from the binary; the font the texts are drawn with is named.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wqy-microhei")
include(CPack)
