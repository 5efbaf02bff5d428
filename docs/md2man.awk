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
    line = $0
    sub(/^[ \t]*\|[ \t]*/, "", line); sub(/[ \t]*\|[ \t]*$/, "", line)
    n = split(line, cell, /[ \t]*\|[ \t]*/)
    # The head names the columns; each row after it becomes a tagged
    # paragraph (its first cell as the tag), which stays readable in an
    # 80-column terminal where a wide table would not.
    if (!table) {
        table = 1
        for (i = 1; i <= n; i++) head[i] = cell[i]
        next
    }
    print ".TP"
    print inline(cell[1])
    body = ""
    for (i = 2; i <= n; i++) body = body (i > 2 ? "\n.br\n" "\\fI" inline(head[i]) ":\\fR " : "") inline(cell[i])
    print body
    next
}
table { table = 0 }
/^#+[ \t]/ {
    sub(/^#+[ \t]+/, "")
    if (!headings++ && tolower($0) == "limits") next   # the section is already called LIMITS
    print ".SS " inline($0); next
}
/^[ \t]*$/ { print ".PP"; next }
/^[ \t]*[-*+][ \t]+/ { sub(/^[ \t]*[-*+][ \t]+/, ""); print ".IP \\(bu 3"; print inline($0); next }
/^[ \t]*[0-9]+[.)][ \t]+/ { n = $0; sub(/[.)].*/, "", n); sub(/^[ \t]*/, "", n); sub(/^[ \t]*[0-9]+[.)][ \t]+/, ""); print ".IP " n ". 4"; print inline($0); next }
{ sub(/^[ \t]+/, ""); print inline($0) }
END { if (code) { print ".EE"; print ".RE" } }
