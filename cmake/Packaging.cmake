# `cpack -G DEB` in a build folder makes tovrelo_<version>_amd64.deb, which
# installs into /usr. The library dependencies are computed from the binary
# by dpkg-shlibdeps (packages dpkg-dev and file).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tovrelo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Tovrelo developers")
set(CPACK_PACKAGE_CONTACT "The Tovrelo developers <developers@tovrelo.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "front-end for the MAME arcade emulator")
set(CPACK_PACKAGE_DESCRIPTION
    "Tovrelo shows the installed ROM sets of one or more MAME executables as one
list of games, sorted by description and filtered as you type. It starts a
game with its own or another registered MAME, shows a game's details and
artwork, and hides BIOS-like system drivers.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.tovrelo.org/tovrelo.htm")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Tovrelo is of little use without MAME, but MAME may be installed by hand,
# or elsewhere than Debian's package puts it.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS mame)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Folders 0755 whatever the umask of the one who builds the package.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

include(CPack)
