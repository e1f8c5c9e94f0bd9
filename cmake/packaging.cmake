# The Debian package: `cpack -G DEB` in a built tree writes
# kelvane_<version>_<arch>.deb with everything `cmake --install` installs.
# Its dependencies are worked out by dpkg-shlibdeps from the programs
# themselves, so they follow whatever the build links against.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kelvane)
set(CPACK_PACKAGE_VENDOR "The Kelvane team")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_CONTACT "The Kelvane team <kelvane@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "picture rescaler for BMP, JPEG and PCX files")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Kelvane scales BMP, JPEG and PCX pictures one at a time or a whole folder\n"
  "in one run into a target box, with a cubic B-spline filter or pixel\n"
  "replication, and writes the result as BMP or JPEG.\n"
  "It comes as a Qt desktop window (kelvane) and as a command-line program\n"
  "(kelvane-batch) that works on a folder without a display.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Installed programs carry no symbol tables, as Debian's own packages.
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The address the About window opens.
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.example.org/kelvane/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

include(CPack)
