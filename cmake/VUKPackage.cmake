# The Debian package (`make package`, CPack's DEB generator): the install tree
# under /usr, stripped. Its dependencies are the packages of the libraries the
# program and its libraries link (dpkg-shlibdeps), plus what is loaded at run
# time rather than linked: the web engine's helper process, the platform
# plugins that open windows, the image formats plugin for TIFF pages and the
# SVG plugins that draw the program's vector images (the download lists' mark).
# A Secret Service (gnome-keyring, KeePassXC, ...) keeps the sign-in; libsecret
# itself comes with the linked libraries.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorvik)
set(CPACK_PACKAGE_VENDOR "The Quorvik authors")
set(CPACK_PACKAGE_CONTACT "The Quorvik authors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Key the fields of scanned historical records")
set(CPACK_PACKAGE_DESCRIPTION "With Quorvik, volunteers transcribe scanned historical records into structured \
data: they download image sets, key every record of every page image in grids while looking at the image, \
validate the values against the project's rules and dictionaries, and submit them; reviewers audit other \
keyers' work.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6webenginecore6-bin, qt6-qpa-plugins, qt6-image-formats-plugins, libqt6svg6")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "gnome-keyring | keepassxc")
include(CPack)
