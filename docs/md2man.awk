# Turns a short Markdown text (headings, paragraphs, lists, code blocks,
# tables, `code` and **bold**) into man macros, for the LIMITS section of the
# manual. Headings of any level become subsections.
function inline(s) {
    gsub(/\\/, "\\e", s)
    while (match(s, /\*\*[^*]+\*\*/)) s = substr(s, 1, RSTART - 1) "\\fB" substr(s, RSTART + 2, RLENGTH - 4) "\\fR" substr(s, RSTART + RLENGTH)
    while (match(s, /`[^`]+`/)) s = substr(s, 1, RSTART - 1) "\\fB" substr(s, RSTART + 1, RLENGTH - 2) "\\fR" substr(s, RSTART + RLENGTH)
    if (s ~ /^[.']/) s = "\\&" s
    return s
}
BEGIN { code = 0; table = 0 }
/^```/ {
    if (code) { print ".EE"; print ".RE"; code = 0 } else { print ".PP"; print ".RS"; print ".EX"; code = 1 }
    next
}
code { line = $0; gsub(/\\/, "\\e", line); if (line ~ /^[.']/) line = "\\&" line; print line; next }
/^[ \t]*\|/ {
    if ($0 ~ /^[ \t]*\|[ \t:|-]+\|[ \t]*$/) next          # the rule under a table head
    if (!table) { print ".PP"; print ".nf"; table = 1 }
    line = $0
    sub(/^[ \t]*\|[ \t]*/, "", line); sub(/[ \t]*\|[ \t]*$/, "", line)
    gsub(/[ \t]*\|[ \t]*/, "\001", line)
    line = inline(line)
    gsub(/\001/, "  \\(br  ", line)
    print line
    next
}
table { print ".fi"; table = 0 }
/^#+[ \t]/ {
    sub(/^#+[ \t]+/, "")
    if (!headings++ && tolower($0) == "limits") next   # the section is already called LIMITS
    print ".SS " inline($0); next
}
/^[ \t]*$/ { print ".PP"; next }
/^[ \t]*[-*+][ \t]+/ { sub(/^[ \t]*[-*+][ \t]+/, ""); print ".IP \\(bu 3"; print inline($0); next }
/^[ \t]*[0-9]+[.)][ \t]+/ { n = $0; sub(/[.)].*/, "", n); sub(/^[ \t]*/, "", n); sub(/^[ \t]*[0-9]+[.)][ \t]+/, ""); print ".IP " n ". 4"; print inline($0); next }
{ sub(/^[ \t]+/, ""); print inline($0) }
END { if (code) { print ".EE"; print ".RE" } if (table) print ".fi" }
