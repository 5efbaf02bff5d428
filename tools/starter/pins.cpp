// The pins file of the starter library: every part's lead names in the
// order of its leads (the free ends of its lines, in drawing order), its
// SPICE template where one fits, the supply symbols, and the models the
// demo and the templates name.
#include <stdexcept>
#include <string>
#include <vector>

#include "connectivity/connectivity.h"
#include "starter.h"

namespace skorvin::starter {

namespace {

struct PartPinsSource {
    const char* handle;
    std::vector<const char*> leads;  // names in lead order
    const char* spice;               // "" for none
    const char* net;                 // "" for an ordinary part
};

const std::vector<PartPinsSource>& sources() {
    static const std::vector<PartPinsSource> table = {
        // Passive
        {"R", {"1", "2"}, "R{ref} {1} {2} {value}", ""},
        {"RV", {"1", "2"}, "R{ref} {1} {2} {value}", ""},
        {"POT", {"1", "3", "W"}, "", ""},
        {"C", {"1", "2"}, "C{ref} {1} {2} {value}", ""},
        {"CP", {"+", "-"}, "C{ref} {+} {-} {value}", ""},
        {"CV", {"1", "2"}, "C{ref} {1} {2} {value}", ""},
        {"L", {"1", "2"}, "L{ref} {1} {2} {value}", ""},
        {"T", {"P1", "P2", "S1", "S2"}, "", ""},
        {"F", {"1", "2"}, "R{ref} {1} {2} 10m", ""},
        {"XTAL", {"1", "2"}, "", ""},
        // Semiconductor
        {"D", {"A", "K"}, "D{ref} {A} {K} {value}", ""},
        {"ZD", {"A", "K"}, "D{ref} {A} {K} {value}", ""},
        {"SD", {"A", "K"}, "D{ref} {A} {K} {value}", ""},
        {"LED", {"A", "K"}, "D{ref} {A} {K} {value}", ""},
        {"PD", {"A", "K"}, "D{ref} {A} {K} {value}", ""},
        {"NPN", {"B", "C", "E"}, "Q{ref} {C} {B} {E} {value}", ""},
        {"PNP", {"B", "E", "C"}, "Q{ref} {C} {B} {E} {value}", ""},
        {"NMOS", {"G", "D", "S"}, "M{ref} {D} {G} {S} {S} {value}", ""},
        {"PMOS", {"G", "S", "D"}, "M{ref} {D} {G} {S} {S} {value}", ""},
        {"JFET", {"G", "D", "S"}, "J{ref} {D} {G} {S} {value}", ""},
        // The op-amps as ideal amplifiers: a gain of 100,000 from the inputs
        // to the output, without the limits of the supplies.
        {"OPAMP", {"IN-", "IN+", "OUT"}, "E{ref} {OUT} 0 {IN+} {IN-} 100k", ""},
        {"COMP", {"IN-", "IN+", "OUT"}, "", ""},
        {"REG", {"IN", "OUT", "GND"}, "", ""},
        // Source
        {"BAT", {"+", "-"}, "V{ref} {+} {-} DC {value}", ""},
        {"CELL", {"+", "-"}, "V{ref} {+} {-} DC {value}", ""},
        {"VDC", {"+", "-"}, "V{ref} {+} {-} DC {value}", ""},
        {"VAC", {"1", "2"}, "V{ref} {1} {2} SIN(0 {value} 50)", ""},
        // The current flows up through the source: into it at the bottom.
        {"IDC", {"1", "2"}, "I{ref} {2} {1} DC {value}", ""},
        {"GND", {"1"}, "", "0"},
        {"CGND", {"1"}, "", "0"},
        {"VCC", {"1"}, "", "*"},
        // Logic
        {"AND", {"A", "B", "Y"}, "", ""},
        {"NAND", {"A", "B", "Y"}, "", ""},
        {"OR", {"A", "B", "Y"}, "", ""},
        {"NOR", {"A", "B", "Y"}, "", ""},
        {"XOR", {"A", "B", "Y"}, "", ""},
        {"NOT", {"A", "Y"}, "", ""},
        // Connector
        {"HDR2", {"1", "2"}, "", ""},
        {"HDR3", {"1", "2", "3"}, "", ""},
        {"HDR4", {"1", "2", "3", "4"}, "", ""},
        {"TP", {"1"}, "", ""},
        // Electromechanical
        {"SW", {"1", "2"}, "", ""},
        {"PB", {"1", "2"}, "", ""},
        {"RLY", {"A1", "A2", "1", "2"}, "", ""},
        {"LAMP", {"1", "2"}, "", ""},
        {"SPK", {"1", "2"}, "", ""},
        {"MIC", {"1", "2"}, "", ""},
        {"M", {"1", "2"}, "", ""},
        // Misc
        {"ANT", {"1"}, "", ""},
        {"NC", {}, "", ""},
        // Added for hobby circuits.
        {"LDR", {"1", "2"}, "R{ref} {1} {2} {value}", ""},
        {"NTC", {"1", "2"}, "R{ref} {1} {2} {value}", ""},
        {"NE555", {"GND", "TRIG", "OUT", "RESET", "CTRL", "THR", "DIS", "VCC"}, "", ""},
        {"IC8", {"1", "2", "3", "4", "5", "6", "7", "8"}, "", ""},
        {"IC14", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14"}, "", ""},
        {"OPAS", {"IN-", "IN+", "OUT", "V+", "V-"}, "E{ref} {OUT} 0 {IN+} {IN-} 100k", ""},
        {"BR", {"+", "-", "AC1", "AC2"}, "", ""},
        {"OPTO", {"A", "K", "C", "E"}, "", ""},
        {"TRIAC", {"MT2", "MT1", "G"}, "", ""},
        {"+5V", {"1"}, "V{ref} {1} 0 DC 5", "+5V"},
        {"+12V", {"1"}, "V{ref} {1} 0 DC 12", "+12V"},
        {"-12V", {"1"}, "V{ref} {1} 0 DC -12", "-12V"},
        {"LABEL", {"1"}, "", "*"},
        {"SPDT", {"COM", "A", "B"}, "", ""},
        {"BUZ", {"+", "-"}, "", ""},
    };
    return table;
}

// Models for the values the templates pass on. An LED's value names its
// colour, whose model gives the forward voltage of the usual 5 mm LED at
// 20 mA (red about 1.8 V, green about 2.1 V).
const char* const kModels[] = {
    "# BC547B: hFE about 290 at 2 mA, VCE(sat) 0.09 V at 10 mA, fT 300 MHz",
    ".model BC547 NPN(IS=1.8E-14 BF=290 NF=1 VAF=63 IKF=0.14 ISE=5E-15 NE=1.5 BR=7.5 NR=1 VAR=26 IKR=0.11 "
    "RB=10 RE=0.5 RC=0.85 CJE=11.5P VJE=0.65 MJE=0.33 CJC=4P VJC=0.4 MJC=0.3 TF=0.41N TR=10N)",
    ".model BC557 PNP(IS=1E-14 BF=250 NF=1 VAF=45 IKF=0.1 BR=5 RB=10 RE=0.6 RC=1 CJE=12P CJC=6P TF=0.6N TR=10N)",
    ".model 1N4148 D(IS=2.5N RS=0.6 N=1.75 CJO=4P M=0.33 VJ=0.5 TT=6N BV=100 IBV=0.1U)",
    ".model 1N4001 D(IS=14N RS=0.03 N=1.98 CJO=26P M=0.33 VJ=0.5 TT=5.7U BV=50 IBV=5U)",
    ".model red D(IS=1E-18 N=1.8 RS=2 CJO=40P BV=5 IBV=10U)",
    ".model green D(IS=1E-21 N=1.8 RS=2 CJO=40P BV=5 IBV=10U)",
    ".model yellow D(IS=1E-20 N=1.8 RS=2 CJO=40P BV=5 IBV=10U)",
    ".model 2N7000 NMOS(LEVEL=1 VTO=2.1 KP=0.1 LAMBDA=0.01 CGSO=20P CGDO=5P)",
    ".model BS250 PMOS(LEVEL=1 VTO=-2.5 KP=0.05 LAMBDA=0.01 CGSO=20P CGDO=5P)",
    ".model BF245 NJF(VTO=-2.5 BETA=1.1M LAMBDA=0.02 CGS=4P CGD=1.5P)",
};

}  // namespace

std::string starterPins(const Library& library) {
    std::string out =
        "# Pins of the parts in skorvinlib.skl: lead names, SPICE templates,\n"
        "# supply symbols, and the models the templates' values name.\n"
        "# Written by make_starter_data from tools/starter/pins.cpp.\n";
    for (const PartPinsSource& s : sources()) {
        const int k = findPart(library, s.handle);
        if (k == 0) throw std::logic_error(std::string("pins for ") + s.handle + ", which is not in the library");
        const std::vector<LeadEnd> leads = leadEnds(library[k]);
        if (leads.size() != s.leads.size())
            throw std::logic_error(std::string("part ") + s.handle + " has " + std::to_string(leads.size()) +
                                   " leads, the pins table names " + std::to_string(s.leads.size()));
        out += "\npart " + std::string(s.handle) + "\n";
        for (size_t i = 0; i < leads.size(); ++i)
            out += "pin " + std::string(s.leads[i]) + " " + std::to_string(leads[i].x) + " " +
                   std::to_string(leads[i].y) + "\n";
        if (*s.spice) out += "spice " + std::string(s.spice) + "\n";
        if (*s.net) out += "net " + std::string(s.net) + "\n";
    }
    for (int i = 1; i <= library.upperBound(); ++i) {
        bool named = false;
        for (const PartPinsSource& s : sources()) named = named || sameHandle(s.handle, library[i].handle);
        if (!named) throw std::logic_error("the pins table lacks part " + library[i].handle);
    }
    out += "\n";
    for (const char* m : kModels) out += std::string(m) + "\n";
    return out;
}

}  // namespace skorvin::starter
