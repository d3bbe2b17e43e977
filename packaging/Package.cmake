# The Debian package, made by `make package`: one mirvane_<version>_<arch>.deb in the build
# folder holding what the install rules (packaging/CMakeLists.txt) put under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME mirvane)
set(CPACK_PACKAGE_VENDOR "Studio Kordalis")
set(CPACK_PACKAGE_CONTACT "Studio Kordalis <packages@mirvane.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "relaxation with flickering light, a picture, a suggestion and sound")
# The extended description goes into the control file line by line, as written here; dpkg
# wants lines under 80 columns and "." for an empty one.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Mirvane offers three relaxation modes and a folder music player. Each"
  "mode fills the screen with a picture under a translucent light that"
  "turns red and green at the mode's rate, flashes a suggestion of your own"
  "between rows of digits and plays a soft tone pulsed at the same rate."
  "."
  "Warning: the modes flash two to eight times a second, which can trigger"
  "seizures in people with photosensitive epilepsy.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# A package is for the release it is built on: dpkg-shlibdeps names that release's library
# packages (Debian 13 renamed many of Debian 12's in its move to a 64-bit time), so the version
# says the release (1.0~deb12, 1.0~deb13; 1.0~debunstable where the release has no number),
# and a release's upgrade takes the next one's package.
set(CPACK_DEBIAN_PACKAGE_VERSION "${PROJECT_VERSION}~deb${MIRVANE_DEBIAN_RELEASE}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://mirvane.org/")
# The libraries the program links come from dpkg-shlibdeps. SDL2 and SDL2_mixer are opened
# with dlopen by soname (libSDL2-2.0.so.0, libSDL2_mixer-2.0.so.0; platform/SdlApi.cpp), which
# dpkg-shlibdeps cannot see: without them the modes are silent and the player plays nothing,
# so they are dependencies, not recommendations. The mixer's track length and position calls
# arrived in 2.6.0. The fonts are the families the layouts are drawn for
# (platform/widgets/Fonts.cpp); in another family fixed boxes shrink their texts.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-2.0-0, libsdl2-mixer-2.0-0 (>= 2.6.0), fonts-dejavu-core, fonts-liberation2")
# Qt's Wayland platform is a plugin, loaded at run time, that dpkg-shlibdeps cannot see either.
# Only a Wayland session without XWayland needs it (with XWayland the program prefers X11),
# so it is recommended: without it, there, Qt finds no platform to open the windows on.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE OFF)

include(CPack)
