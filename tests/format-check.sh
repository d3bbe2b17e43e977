#!/usr/bin/env bash
# Every C++ file is laid out as .clang-format says. clang-format 14 (Debian 12's) and 19
# (Debian 13's and unstable's) both keep that layout: the settings are read alike by both,
# and the few constructs the two would break differently are written the way both agree on,
# so a file either of them accepts passes with the other. The versions between are not
# checked against the code, so only these two are used.
# Usage: format-check.sh SOURCE_DIR. Lists the files a format would change and the first
# places in each; exits 77 when neither clang-format-14 nor clang-format-19 is installed.
set -euo pipefail
src="$1"
# The release's own version first (scripts/install-deps.sh installs that one), the other
# where only it is there.
release=$(. /etc/os-release 2>/dev/null && echo "${VERSION_ID:-unstable}")
case "$release" in
  12) candidates=(clang-format-14 clang-format-19) ;;
  *) candidates=(clang-format-19 clang-format-14) ;;
esac
format=
for candidate in "${candidates[@]}"; do
  if command -v "$candidate" >/dev/null; then format=$candidate; break; fi
done
[ -n "$format" ] || { echo "SKIP: neither clang-format-14 nor clang-format-19 found (scripts/install-deps.sh --test)"; exit 77; }
cd "$src"

# The files git tracks; a copy that is no git checkout (an unpacked tarball) has every file
# below it but the build folders'.
files=()
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  while IFS= read -r -d '' f; do files+=("$f"); done < <(git ls-files -z '*.h' '*.cpp')
else
  while IFS= read -r -d '' f; do files+=("${f#./}"); done < <(find . \( -name '.git' -o -path './build*' \) -prune \
    -o -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z)
fi
[ ${#files[@]} -gt 0 ] || { echo "FAIL: no C++ files found below $src"; exit 1; }

report=$(mktemp)
trap 'rm -f "$report"' EXIT
if "$format" --dry-run -Werror "${files[@]}" >"$report" 2>&1; then
  echo "format: ${#files[@]} files as .clang-format lays them out ($("$format" --version))"
  exit 0
fi
# One line a file: its name and the first lines a format would change.
unformatted=$(awk -F: '/: error: code should be clang-formatted/ {
    if (!($1 in seen)) { order[++n] = $1; seen[$1] = 1 }
    if (count[$1]++ < 5 && !(($1, $2) in line)) { line[$1, $2] = 1; lines[$1] = lines[$1] " " $2 }
  } END { for (i = 1; i <= n; i++) print order[i] ": lines" lines[order[i]] }' "$report")
if [ -z "$unformatted" ]; then
  cat "$report"
  echo "FAIL: $format did not run through"
  exit 1
fi
echo "$unformatted"
echo "FAIL: $(wc -l <<<"$unformatted") of ${#files[@]} files differ from .clang-format;" \
  "format them with: $format -i FILE..."
exit 1
