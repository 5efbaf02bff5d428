/*
 * Turns a finished Circuit into four texts: the drawing check's report, a plain netlist, a SPICE
 * netlist and a parts list in CSV. Each writer only reads the circuit and returns one string,
 * following the indices from parts to pins to nets, so these must still match their vectors. The
 * SPICE writer first fixes a node name for every net and then fills each part's template from the
 * pin table with them. The small helpers above the writers adapt names and values to what each
 * format can hold.
 */
#include "connectivity/netlist.h"

#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>
#include <vector>

namespace skorvin {

namespace {

// A supply named by a text carries "*" here, so it counts as a supply too.
bool isSupply(const PlacedPart& p) { return !p.supplyNet.empty(); }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Natural order: runs of digits compare by their number (R2 before R10).
bool naturalLess(const std::string& a, const std::string& b) {
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            size_t ei = i, ej = j;
            while (ei < a.size() && isDigit(a[ei])) ++ei;
            while (ej < b.size() && isDigit(b[ej])) ++ej;
            std::string na = a.substr(i, ei - i), nb = b.substr(j, ej - j);
            // Leading zeros go, so R02 and R2 tie here; a run of zeros has no other digit, and
            // min() turns npos into its full length, leaving it empty.
            na.erase(0, std::min(na.find_first_not_of('0'), na.size()));
            nb.erase(0, std::min(nb.find_first_not_of('0'), nb.size()));
            // Without leading zeros the longer run is the larger number, so 10 beats 9 with no
            // conversion that a long run could overflow.
            if (na.size() != nb.size()) return na.size() < nb.size();
            if (na != nb) return na < nb;
            i = ei;
            j = ej;
        } else {
            const char ca = upperCase(std::string(1, a[i]))[0], cb = upperCase(std::string(1, b[j]))[0];
            if (ca != cb) return static_cast<unsigned char>(ca) < static_cast<unsigned char>(cb);
            ++i;
            ++j;
        }
    }
    // One name has run out here, so the shorter remainder goes first: R1 before R1A.
    if (a.size() - i != b.size() - j) return a.size() - i < b.size() - j;
    // Names equal but for case or leading zeros fall back to byte order, so only identical strings
    // compare as equivalent: R02 comes before R2.
    return a < b;
}

std::string replaceSpaces(std::string s) {
    std::replace(s.begin(), s.end(), ' ', '_');
    return s;
}

// A name SPICE takes: letters, digits and _ kept, + and - written as P and
// N (+5V gives P5V), any other byte as _.
std::string spiceWord(const std::string& s) {
    std::string out;
    for (char ch : s) {
        const bool keep = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || isDigit(ch) || ch == '_';
        out += keep ? ch : ch == '+' ? 'P' : ch == '-' ? 'N' : '_';
    }
    // An empty word would drop a field from the line and shift those after it.
    return out.empty() ? "_" : out;
}

std::string withoutSpaces(const std::string& s) {
    std::string out;
    for (char ch : s)
        if (ch != ' ') out += ch;
    return out;
}

// Quotes a field only if it holds a comma, quote or line break, and doubles the quotes inside: a"b
// becomes "a""b".
std::string csvField(const std::string& s) {
    if (s.find_first_of(",\"\r\n") == std::string::npos) return s;
    std::string out = "\"";
    for (char ch : s) {
        if (ch == '"') out += '"';
        out += ch;
    }
    return out + "\"";
}

}  // namespace

// One line per finding in the circuit's order, as file:x,y: reason; no findings give an empty
// string.
std::string checkReport(const Circuit& circuit, const std::string& fileName) {
    std::string out;
    for (const Finding& f : circuit.findings)
        out += fileName + ":" + std::to_string(f.x) + "," + std::to_string(f.y) + ": " + f.reason + "\n";
    return out;
}

std::string plainNetlist(const Circuit& circuit) {
    std::string out;
    for (const Net& net : circuit.nets) {
        if (net.pins.empty()) continue;
        // Blanks separate the fields of a line, so those inside names become underscores.
        out += replaceSpaces(net.name);
        for (int p : net.pins) out += " " + replaceSpaces(pinLabel(circuit, circuit.pins[static_cast<size_t>(p)]));
        out += "\n";
    }
    return out;
}

std::string spiceNetlist(const Circuit& circuit, const PinTable& pins, const std::string& title) {
    // Node names, unique after the bytes SPICE cannot take are replaced.
    std::vector<std::string> node(circuit.nets.size());
    std::set<std::string> used;
    for (size_t n = 0; n < circuit.nets.size(); ++n) {
        // Node 0 is ground in SPICE, so a net named 0 must keep exactly that name.
        std::string name = circuit.nets[n].name == "0" ? "0" : spiceWord(circuit.nets[n].name);
        if (name == "0" && circuit.nets[n].name != "0") name = "_0";
        std::string unique = name;
        // The earlier net keeps the plain name: +5V and then P5V give P5V and P5V_2.
        for (int k = 2; used.count(unique); ++k) unique = name + "_" + std::to_string(k);
        used.insert(unique);
        node[n] = unique;
    }
    std::string out = "* " + title + "\n";
    std::string comments;
    std::set<std::string> supplyLines;
    for (const PlacedPart& part : circuit.parts) {
        if (part.libraryPart == 0) continue;
        // A supply symbol with a template (its source) is written once per
        // net, {ref} being the net's node name.
        const bool supply = isSupply(part);
        const std::string* spice = part.pinsEntry >= 0 && static_cast<size_t>(part.pinsEntry) < pins.parts.size()
                                       ? &pins.parts[static_cast<size_t>(part.pinsEntry)].spice
                                       : nullptr;
        // The tests run in this order so that pins[0] is read only when there is one; past this
        // point a supply has a valid net for its name below.
        if (supply && (!spice || spice->empty() || part.pins.empty() ||
                       circuit.pins[static_cast<size_t>(part.pins[0])].net < 0))
            continue;
        const std::string ref =
            supply ? node[static_cast<size_t>(circuit.pins[static_cast<size_t>(part.pins[0])].net)]
                   : part.reference.empty() ? "X" + std::to_string(part.element) : part.reference;
        // Parts with pins but no template are noted as comments; those without pins are left out
        // silently.
        if (!spice || spice->empty()) {
            if (!part.pins.empty()) comments += "* no template: " + ref + " (" + part.handle + ")\n";
            continue;
        }
        const std::string& t = *spice;
        std::string line;
        std::string problem;
        for (size_t i = 0; i < t.size(); ++i) {
            if (t[i] != '{') {
                line += t[i];
                continue;
            }
            const size_t close = t.find('}', i);
            if (close == std::string::npos) {
                problem = "an unclosed {";
                break;
            }
            const std::string key = t.substr(i + 1, close - i - 1);
            // The loop's own increment then steps past the closing brace.
            i = close;
            // ref and value are matched before the pins, so a pin with either name cannot be
            // reached from a template.
            if (key == "ref") {
                line += spiceWord(ref);
            } else if (key == "value") {
                line += withoutSpaces(part.value);
            } else {
                bool found = false;
                for (int p : part.pins) {
                    const Pin& pin = circuit.pins[static_cast<size_t>(p)];
                    // The first pin of that name with a net wins; if all of them have net -1, the
                    // part is reported as lacking the pin.
                    if (pin.name == key && pin.net >= 0) {
                        line += node[static_cast<size_t>(pin.net)];
                        found = true;
                        break;
                    }
                }
                if (!found) {
                    problem = "no pin " + key;
                    break;
                }
            }
        }
        // A problem discards the half-filled line and leaves a comment instead. Supply lines are
        // compared as whole text: with the template V{ref} {1} 0 5, two symbols on node P5V both
        // give VP5V P5V 0 5, written once.
        if (!problem.empty())
            comments += "* " + ref + " (" + part.handle + "): its template has " + problem + "\n";
        else if (!supply || supplyLines.insert(line).second)
            out += line + "\n";
    }
    out += comments;
    for (const std::string& s : pins.spiceLines) out += s + "\n";
    // SPICE stops reading at .end, so it must come last.
    out += ".end\n";
    return out;
}

std::string billOfMaterials(const Circuit& circuit) {
    struct Row {
        std::vector<std::string> references;
        std::string value;
        std::string part;
        int count = 0;
    };
    std::map<std::pair<std::string, std::string>, Row> rows;
    for (const PlacedPart& part : circuit.parts) {
        if (isSupply(part) || part.pins.empty()) continue;
        // Handles group without regard to case, values exactly: 10k and 10K get separate rows. The
        // first spelling of the handle is the one shown.
        Row& row = rows[{upperCase(part.handle), part.value}];
        row.value = part.value;
        if (row.part.empty()) row.part = part.handle;
        if (!part.reference.empty()) row.references.push_back(part.reference);
        // Parts without a reference count as well, so the count can exceed the references listed.
        ++row.count;
    }
    std::vector<Row> sorted;
    for (auto& [key, row] : rows) {
        std::sort(row.references.begin(), row.references.end(), naturalLess);
        sorted.push_back(row);
    }
    std::stable_sort(sorted.begin(), sorted.end(), [](const Row& a, const Row& b) {
        // Rows without references go last, and the stable sort keeps them in the map's order of
        // handle and value.
        if (a.references.empty() || b.references.empty()) return !a.references.empty() && b.references.empty();
        return naturalLess(a.references.front(), b.references.front());
    });
    std::string out = "Reference,Value,Part,Count\r\n";
    for (const Row& row : sorted) {
        std::string refs;
        for (const std::string& r : row.references) refs += (refs.empty() ? "" : " ") + r;
        out += csvField(refs) + "," + csvField(row.value) + "," + csvField(row.part) + "," + std::to_string(row.count) +
               "\r\n";
    }
    return out;
}

}  // namespace skorvin
