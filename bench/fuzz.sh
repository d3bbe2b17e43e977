#!/usr/bin/env bash
# Fuzzes what reads files a user can drop into the program's folders with libFuzzer, under
# AddressSanitizer and UndefinedBehaviorSanitizer: the JPEG pictures, the settings file, and
# the music player's tracks and the modes' sounds. Prints per target the inputs run,
# libFuzzer's coverage, the findings and the time.
#   bench/fuzz.sh [SECONDS per target] [INPUTS per target]
#     (default 60 s and no input limit: a target stops at whichever comes first)
#   FUZZ_BUILD     where it builds and keeps the corpora (default build-fuzz/)
#   FUZZ_TARGETS   which targets, of "jpeg settings media" (default all three)
# Exit status: 0 when nothing was found, 1 on a finding (a crash, a hang past 5 s, a broken
# check, a sanitizer report, a leak outside SDL and Qt, an allocation past the limit: the
# input is kept under FUZZ_BUILD/findings/), 77 when clang or its fuzzer library is missing
# (Debian: clang libclang-rt-14-dev), 2 when a target does not build.
set -euo pipefail
seconds=${1:-60}
inputs=${2:--1}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/.." && pwd)
build=${FUZZ_BUILD:-$root/build-fuzz}
targets=${FUZZ_TARGETS:-jpeg settings media}

command -v clang++ >/dev/null || { echo "fuzz: clang++ not found (apt-get install clang libclang-rt-14-dev)"; exit 77; }
echo 'extern "C" int LLVMFuzzerTestOneInput(const char *, unsigned long) { return 0; }' >"${TMPDIR:-/tmp}/fuzz-probe-$$.cpp"
if ! clang++ -fsanitize=fuzzer "${TMPDIR:-/tmp}/fuzz-probe-$$.cpp" -o "${TMPDIR:-/tmp}/fuzz-probe-$$" 2>/dev/null; then
  rm -f "${TMPDIR:-/tmp}/fuzz-probe-$$"*
  echo "fuzz: clang cannot link libFuzzer (apt-get install libclang-rt-14-dev)"
  exit 77
fi
rm -f "${TMPDIR:-/tmp}/fuzz-probe-$$"*

# ---- Build: with clang directly, apart from the normal build, only the code under test.
# Objects are rebuilt when their source or a header they include changed, so a second run
# (the smoke test of `make test`) links at once.
mkdir -p "$build/obj"
sanitize=(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
common=(-std=c++17 -g -O1 -fPIC -I"$root" $(pkg-config --cflags-only-I sdl2 Qt6Gui) -DQT_CORE_LIB -DQT_GUI_LIB)
qt_core_libs=$(pkg-config --libs Qt6Core)
qt_gui_libs=$(pkg-config --libs Qt6Gui)

stale() { # object: missing, or older than anything it was built from
  local object=$1 deps=${1%.o}.d
  [ -f "$object" ] && [ -f "$deps" ] || return 0
  # shellcheck disable=SC2046 # the dependency list is words
  [ -n "$(find $(sed -e 's/^[^:]*://' -e 's/\\$//' "$deps") -newer "$object" -print -quit 2>/dev/null)" ]
}

objects=()
compile() { # mode source: mode "fuzz" instruments for the fuzzer, "plain" does not
  local mode=$1 source=$2 object
  object="$build/obj/$mode-$(echo "${source#"$root"/}" | tr '/' '_').o"
  objects+=("$object")
  stale "$object" || return 0
  local flags=("${common[@]}")
  [ "$mode" = fuzz ] && flags+=(-fsanitize=fuzzer-no-link "${sanitize[@]}")
  # Two at a time: the machine's cores are shared with the other builds.
  while [ "$(jobs -rp | wc -l)" -ge 2 ]; do wait -n || true; done
  rm -f "$object"
  clang++ "${flags[@]}" -MMD -MF "${object%.o}.d" -c "$source" -o "$object" 2>>"$build/build.log" &
}

link() { # output mode libs sources...
  local out=$1 mode=$2 libs=$3
  shift 3
  objects=()
  for source in "$@"; do compile "$mode" "$root/$source"; done
  wait || true
  for object in "${objects[@]}"; do
    [ -f "$object" ] || { tail -n 30 "$build/build.log"; echo "fuzz: $out does not build (log: $build/build.log)"; exit 2; }
  done
  local flags=()
  [ "$mode" = fuzz ] && flags=(-fsanitize=fuzzer "${sanitize[@]}")
  # shellcheck disable=SC2086 # the library flags are words
  clang++ "${flags[@]}" "${objects[@]}" $libs -o "$build/$out" 2>>"$build/build.log" \
    || { tail -n 30 "$build/build.log"; echo "fuzz: $out does not link (log: $build/build.log)"; exit 2; }
}

: >"$build/build.log"
media_sources=(platform/media/AudioOutput.cpp platform/media/DecodedSound.cpp platform/media/MediaDeviceControl.cpp
  platform/media/SdlApi.cpp platform/media/SdlFile.cpp platform/media/SdlMediaDevice.cpp
  platform/media/ReadAhead.cpp platform/media/ReadAheadMusic.cpp
  platform/media/SdlLoopingSound.cpp platform/media/WavLayout.cpp platform/media/Id3Layout.cpp platform/media/AudioOutputWatch.cpp
  platform/media/PulseOutputProbe.cpp platform/media/PipeWireOutputProbe.cpp platform/core/Timer.cpp platform/core/TimerQueue.cpp platform/core/Guard.cpp
  platform/core/ErrorText.cpp platform/core/BoundedCall.cpp platform/core/RegularFile.cpp)
for target in $targets; do
  case $target in
    jpeg)
      link jpeg_picture_fuzz fuzz "$qt_gui_libs -ljpeg" bench/fuzz/JpegPictureFuzz.cpp \
        platform/media/JpegPicture.cpp platform/core/RegularFile.cpp
      link jpeg_seeds plain "$qt_gui_libs -ljpeg" bench/fuzz/JpegSeeds.cpp testing/JpegFixtures.cpp ;;
    settings)
      link ini_file_fuzz fuzz "$qt_core_libs" bench/fuzz/IniFileFuzz.cpp platform/core/IniText.cpp \
        platform/core/IniEncoding.cpp platform/core/IntegerText.cpp ;;
    media)
      link media_fuzz fuzz "$qt_core_libs -ldl -lpthread" bench/fuzz/MediaFuzz.cpp "${media_sources[@]}" ;;
    *) echo "fuzz: no target \"$target\" (jpeg, settings, media)"; exit 2 ;;
  esac
done

# ---- Seeds: the tests' own files, and pictures as cameras and editors write them.
jpeg_seeds() {
  local dir=$1 tmp
  "$build/jpeg_seeds" "$dir"
  command -v convert >/dev/null || { echo "fuzz: no ImageMagick: only the tests' pictures as JPEG seeds"; return 0; }
  tmp=$(mktemp -d)
  convert -size 96x64 -seed 7 plasma:red-blue "$tmp/photo.ppm"
  convert -size 17x9 gradient:yellow-green "$tmp/odd.ppm"
  convert "$tmp/photo.ppm" -colorspace CMYK -quality 85 "$dir/camera-cmyk.jpg"
  convert "$tmp/photo.ppm" -interlace Plane -sampling-factor 1x1 "$dir/camera-progressive-444.jpg"
  if command -v cjpeg >/dev/null; then
    cjpeg -sample 2x2 "$tmp/photo.ppm" >"$dir/camera-420.jpg"
    cjpeg -sample 1x1 -quality 95 "$tmp/photo.ppm" >"$dir/camera-444.jpg"
    cjpeg -sample 2x1 -restart 1 "$tmp/photo.ppm" >"$dir/camera-422-restart-rows.jpg"
    cjpeg -restart 3B -progressive "$tmp/photo.ppm" >"$dir/camera-progressive-restart.jpg"
    cjpeg -arithmetic "$tmp/photo.ppm" >"$dir/camera-arithmetic.jpg"
    cjpeg -grayscale -progressive "$tmp/odd.ppm" >"$dir/odd-grey-progressive.jpg"
    cjpeg -sample 2x2 -optimize "$tmp/odd.ppm" >"$dir/odd-420.jpg"
  else
    echo "fuzz: no cjpeg (libjpeg-turbo-progs): fewer JPEG seeds"
  fi
  # A camera's EXIF block (little-endian TIFF, one tag: orientation 6) after the start of image.
  {
    printf '\xFF\xD8\xFF\xE1\x00\x22Exif\x00\x00II*\x00\x08\x00\x00\x00\x01\x00\x12\x01\x03\x00\x01\x00\x00\x00\x06\x00\x00\x00\x00\x00\x00\x00'
    tail -c +3 "$dir/baseline.jpg"
  } >"$dir/camera-exif.jpg"
  rm -rf "$tmp"
}

media_seeds() {
  local dir=$1
  cp "$root"/tests/fixtures/*.mp3 "$dir/"
  # Two short plain WAVs: 8-bit mono at 8 kHz, and float stereo at 44.1 kHz with a LIST chunk
  # before its samples. The fuzzer varies the header's fields itself.
  {
    printf 'RIFF\x44\x01\x00\x00WAVEfmt \x10\x00\x00\x00\x01\x00\x01\x00\x40\x1F\x00\x00\x40\x1F\x00\x00\x01\x00\x08\x00'
    printf 'data\x20\x01\x00\x00'
    head -c 288 /dev/zero | tr '\0' '\200'
  } >"$dir/short-u8.wav"
  {
    printf 'RIFF\x72\x00\x00\x00WAVEfmt \x12\x00\x00\x00\x03\x00\x02\x00\x44\xAC\x00\x00\x20\x62\x05\x00\x08\x00\x20\x00\x00\x00'
    printf 'LIST\x04\x00\x00\x00INFO'
    printf 'data\x40\x00\x00\x00'
    head -c 64 /dev/zero
  } >"$dir/float-stereo-with-list.wav"
}

settings_seeds() {
  local dir=$1
  printf '[tool]\nedit1=\nlabel7=1\n[Form7]\nColor=-16777187\n[Form7Panel1.]\nColor=15780518\n' >"$dir/first-run.ini"
  printf '\xEF\xBB\xBF; mine\r\n[Tool]\r\n  EDIT1 = "calm" \r\nlabel7=$10\r\n\r\n[form7]\rColor=0x0000FF\r' >"$dir/mixed.ini"
  printf ' -$FF00001D' >"$dir/integer.txt"
}

# ---- Runs.
export SDL_AUDIODRIVER=dummy
export LSAN_OPTIONS="suppressions=$here/fuzz/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# A freed block waits in the quarantine until 16 MB more were freed (not 256): use after free
# is still caught within an input, and the allocator reuses warm pages instead of faulting in
# new ones, which triples the inputs per second.
export ASAN_OPTIONS=quarantine_size_mb=16
media_dir=$(mktemp -d "$( [ -w /dev/shm ] && echo /dev/shm || echo "${TMPDIR:-/tmp}")/mirvane-fuzz.XXXXXX")
trap 'rm -rf "$media_dir"' EXIT
export MIRVANE_FUZZ_DIR=$media_dir

found=0
printf '%-9s %10s %7s %9s %8s\n' target inputs cov findings time
for target in $targets; do
  case $target in
    jpeg) binary=jpeg_picture_fuzz; memory=(-malloc_limit_mb=256); target_asan= ;;
    settings) binary=ini_file_fuzz; memory=(); target_asan= ;;
    # Not after every input: a sound's decoder thread frees its last blocks after the input
    # ends, which makes libFuzzer stop the world for a leak check nearly every time. Leaks
    # are still found, once, when the run ends.
    #
    # SDL reserves a WAV chunk's size as its header claims before reading it: 4 GB for a
    # 45-byte file. On a desktop that costs nothing (the pages are never touched: 11 MB
    # resident, 1 ms), but AddressSanitizer poisons shadow memory for the whole block, seconds
    # per input, which ends in timeouts. So here a block over 64 MB is refused, as a system
    # short of memory would, and the decoders' out-of-memory paths are fuzzed instead. The
    # most an input of the fuzzer's size (up to some 34 KB) can rightly need is about 52 MB:
    # SDL's buffer for a 4-bit WAV at 1 kHz made 48 kHz stereo floats, as sdlCanConvertWhole
    # reckons it. Memory really used stays bounded by -rss_limit_mb.
    #
    # And SDL_mixer's MIDI synthesizer is left out: it loads a whole sound font for every
    # input that starts "MThd", half a second under the sanitizers (0.1 s without), which
    # once the corpus holds a few such inputs is most of the run. It is a library's path,
    # not the program's: its tracks and sounds are MP3 and WAV.
    media) binary=media_fuzz; memory=(-detect_leaks=0)
      target_asan=allocator_may_return_null=1:max_allocation_size_mb=64
      export SDL_MIXER_DISABLE_FLUIDSYNTH=1 ;;
  esac
  seeds=$build/seeds-$target corpus=$build/corpus-$target findings=$build/findings/$target
  rm -rf "$seeds"
  mkdir -p "$seeds" "$corpus" "$findings"
  "${target}_seeds" "$seeds"
  log=$build/$target.log
  before=$(find "$findings" -type f | wc -l)
  start=$(date +%s%N)
  status=0
  ASAN_OPTIONS=$ASAN_OPTIONS${target_asan:+:$target_asan} "$build/$binary" -max_total_time="$seconds" -runs="$inputs" -timeout=5 -rss_limit_mb=2048 "${memory[@]}" \
    -print_final_stats=1 -artifact_prefix="$findings/" "$corpus" "$seeds" >"$log" 2>&1 || status=$?
  elapsed=$((($(date +%s%N) - start) / 1000000000))
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || true)
  [ -n "$runs" ] || runs=$(grep -Eo '^#[0-9]+' "$log" | tail -n 1 | tr -d '#' || true)
  cov=$(grep -Eo 'cov: [0-9]+' "$log" | tail -n 1 | grep -o '[0-9]*' || true)
  new=$(($(find "$findings" -type f | wc -l) - before))
  if [ "$status" -ne 0 ] && [ "$new" -eq 0 ]; then new=1; fi
  printf '%-9s %10s %7s %9s %7ss\n' "$target" "${runs:-?}" "${cov:-?}" "$new" "$elapsed"
  if [ "$status" -ne 0 ]; then
    found=1
    grep -E 'ERROR|invariant broken|SUMMARY|Test unit written' "$log" | head -n 8 | sed 's/^/  /'
    echo "  (exit $status; log: $log; inputs: $findings/)"
  fi
done
exit $found
