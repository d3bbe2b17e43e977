# Source it. installed_files ID: every file the install rules put under the prefix, relative
# to it, sorted; the install tree and the package are checked against it.
installed_files() {
  local id=$1 n
  {
    echo bin/mirvane
    for n in 1 2 3; do echo "share/$id/$n.wav"; done
    echo "share/applications/$id.desktop"
    for n in 16 22 24 32 48 64 128 256; do echo "share/icons/hicolor/${n}x$n/apps/$id.png"; done
    echo "share/metainfo/$id.metainfo.xml"
    echo share/man/man1/mirvane.1.gz
    echo share/doc/mirvane/copyright
    echo share/doc/mirvane/changelog.gz
  } | LC_ALL=C sort
}

# need TOOL...: skips the test (ctest's SKIP_RETURN_CODE 77) naming the first missing tool.
need() {
  local t
  for t in "$@"; do
    command -v "$t" >/dev/null || { echo "SKIP: $t is not installed (make test installs it)"; exit 77; }
  done
}
