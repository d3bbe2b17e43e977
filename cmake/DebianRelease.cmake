# MIRVANE_DEBIAN_RELEASE: the Debian release the build runs on, from /etc/os-release: its
# number (12, 13), or "unstable" where it has none (testing and unstable). The package is
# made for that release (packaging/Package.cmake) and its metainfo in the form that release's
# AppStream reads (packaging/CMakeLists.txt).
set(MIRVANE_DEBIAN_RELEASE unstable)
if(EXISTS /etc/os-release)
  file(STRINGS /etc/os-release mirvane_version_id REGEX "^VERSION_ID=")
  if(mirvane_version_id MATCHES "^VERSION_ID=\"?([0-9]+)")
    set(MIRVANE_DEBIAN_RELEASE ${CMAKE_MATCH_1})
  endif()
endif()
