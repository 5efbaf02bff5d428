#!/usr/bin/env bash
# scripts/check-layers on a copy of the tree: an include of a higher layer
# added to a file of src/model is reported at its file and line, with exit
# status 1; so is an include of a folder missing from the layer table.
#   tests/scripts/check_layers_test.sh ROOT
set -euo pipefail
root=$1
copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT
cp -R "$root/README.md" "$root/src" "$copy/"

fail() { echo "FAILED: $*"; echo "--- output:"; echo "$out"; exit 1; }

# The copy passes as the tree does.
out=$("$root/scripts/check-layers" "$copy") || fail "the unchanged copy does not pass"

file=$(cd "$copy" && find src/model -name '*.h' | sort | head -n1)
echo '#include "schematic/sheet.h"' >>"$copy/$file"
line=$(wc -l <"$copy/$file")
set +e
out=$("$root/scripts/check-layers" "$copy")
rc=$?
set -e
[ "$rc" -eq 1 ] || fail "exit status $rc for an include of a higher layer, not 1"
grep -qxF "$file:$line: model includes schematic/sheet.h, a layer above it" <<<"$out" ||
  fail "no report of $file:$line"

# A folder the table does not name, and an include of it.
mkdir "$copy/src/extra"
echo '#include "extra/extra.h"' >"$copy/src/main.cpp"
set +e
out=$("$root/scripts/check-layers" "$copy")
rc=$?
set -e
[ "$rc" -eq 1 ] || fail "exit status $rc for a folder missing from the table, not 1"
grep -qxF "src/extra: a folder missing from the layer table of README.md" <<<"$out" ||
  fail "no report of src/extra"
grep -qxF "src/main.cpp:1: main.cpp includes extra/extra.h, a folder not in the layer table of README.md" \
  <<<"$out" || fail "no report of src/main.cpp:1"
echo "check-layers reports the upward include at $file:$line and the folder missing from the table"
