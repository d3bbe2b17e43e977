#!/usr/bin/env bash
# Every C++ file is laid out as .clang-format says, by clang-format 14 alone: other versions
# lay out the same settings differently, so a file one of them accepts may fail here.
# Usage: format-check.sh SOURCE_DIR. Lists the files a format would change and the first
# places in each; exits 77 when clang-format-14 is missing.
set -euo pipefail
src="$1"
format=clang-format-14
command -v "$format" >/dev/null || { echo "SKIP: $format not found (scripts/install-deps.sh --test)"; exit 77; }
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
