#!/usr/bin/env bash
# The manual reads as it should, as its source, as a man page and as the
# PDF's text that a reader copies from: no placeholder, the LIMITS section
# filled, ASCII where a command is meant to be pasted, and no line cut off.
#   manual_text_test.sh SOURCE_TREE BUILD_TREE
set -uo pipefail
src=$1
build=$2
status=0
fail() { echo "FAIL: $*"; status=1; }

source_page=$(groff -man -Tutf8 -ww "$src/docs/skorvin.1" 2>&1 >/dev/null)
[ -z "$source_page" ] || fail "the source formats with warnings: $source_page"
for page in "$src/docs/skorvin.1" "$build/docs/skorvin.1"; do
  if grep -n '@[A-Z]*@' "$page"; then fail "$page holds a placeholder"; fi
  if LC_ALL=C grep -n '[^[:print:][:space:]]' "$page"; then fail "$page holds a byte that is not ASCII"; fi
  text=$(groff -man -Tascii "$page" 2>/dev/null | col -b)
  limits=$(awk '/^LIMITS/{on=1; next} /^[A-Z][A-Z ]+$/{on=0} on && NF' <<<"$text" | wc -l)
  [ "$limits" -gt 10 ] || fail "$page: the LIMITS section is (nearly) empty"
  grep -q 'mkdir ~/circuits && cd ~/circuits' <<<"$text" || fail "$page: the mkdir line is not as typed"
done

pdf="$build/docs/SKORVIN.pdf"
if [ -s "$pdf" ] && command -v pdftotext >/dev/null; then
  text=$(pdftotext -layout "$pdf" -)
  grep -q 'mkdir ~/circuits && cd ~/circuits' <<<"$text" || fail "the PDF's mkdir line does not paste as typed"
  if grep -n $'\xcb\x9c\|\xc3\x82' <<<"$text"; then fail "the PDF holds a tilde accent or a stray A-circumflex"; fi
  grep -q '+-3.402823e+038\|±3.402823e+038' <<<"$text" || fail "the PDF lacks the largest single as written"
  grep -Eq '^ *cp /[^ ]+/skorvinlib\.skl \.$' <<<"$text" || fail "the PDF's cp line is cut or run together"
fi
exit $status
