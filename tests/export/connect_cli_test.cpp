// The drawing check, the netlists and the parts list from the command line:
// their output on small drawings and on the demo, bad input as the export
// has it, and the demo's SPICE deck run in ngspice when it is installed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/connect_cli.h"
#include "files/files.h"
#include "model/editor.h"
#include "model/frame.h"
#include "support/elements.h"
#include "support/files.h"

namespace skorvin {
namespace {

namespace fs = std::filesystem;
using testing::element;

const fs::path kData = SKORVIN_DATA_DIR;

// A two-lead part and its pins file, and schematics drawn with it.
class ConnectCli : public ::testing::Test {
protected:
    // Draws R in a 64 by 32 box with its leads ending at (0, 16) and (64, 16), and the pins file
    // names those same two points as pins 1 and 2. A part placed at (64, 64) therefore has its
    // pins at (64, 80) and (128, 80), which is where the tests' wires must end.
    void writeLibrary(bool withPins = true) {
        Editor ed;
        ed.libraryFile = "parts.skl";
        ed.library.clear();
        LibraryPart& r = ed.library.append();
        r.handle = "R";
        r.name = "Resistor";
        r.group = "Passive";
        r.width = 64;
        r.height = 32;
        r.elements.append(element("l", 0, 16, 16, 16));
        r.elements.append(element("l", 16, 8, 48, 8));
        r.elements.append(element("l", 48, 16, 64, 16));
        // The namespace is spelled out because the member of the same name would otherwise be
        // found first. A failed ASSERT leaves this helper only; the calling test goes on.
        ASSERT_TRUE(skorvin::writeLibrary(ed));
        // The pins file shares the library's base name, which is how it is found for parts.skl.
        if (withPins) testing::writeFile("parts.pins", "part R\npin 1 0 16\npin 2 64 16\nspice R{ref} {1} {2} {value}\n");
    }
    // Puts the worksheet frame into the drawing before the elements, so the check also meets the
    // frame's lines. The expected findings name none of them.
    void writeSchematic(const std::string& name, const std::vector<Element>& elements) {
        Editor ed;
        ed.schematicFile = name;
        ed.worksheetWidth = 320;
        ed.worksheetHeight = 320;
        buildWorksheetFrame(ed);
        for (const Element& e : elements) ed.schematic.append(e);
        ASSERT_TRUE(skorvin::writeSchematic(ed));
    }
    // Both streams are emptied first, so an expectation after a run sees the text of that run
    // alone.
    int run(const std::vector<std::string>& args) {
        out_.str("");
        err_.str("");
        return runConnectCommand(args, out_, err_);
    }

    testing::TempWorkDir dir_;
    std::ostringstream out_, err_;
};

Element resistor(int32_t x, int32_t y) { return element("p", x, y, x + 64, y + 32, 1, 0, 0, "R"); }
// The box is worked out at 7 units a character and 13 high: "R1 1k" at (70, 44) reaches to (105,
// 57), just above the part at (64, 64) that takes R1 as its reference.
Element text(int32_t x, int32_t y, const std::string& s) {
    return element("t", x, y, x + 7 * static_cast<int32_t>(s.size()), y + 13, 0, 0, 0, s);
}

// The first wire ends on pin 1 and the second starts on pin 2, so their outer ends at x 32 and 192
// dangle. The third starts in the middle of the second, at (160, 80), with no junction there, and
// its far end dangles too. Findings are expected by row and then by column, which puts (160, 160)
// last, and on standard output, since they are results and not errors.
TEST_F(ConnectCli, TheCheckPrintsEachFindingWithItsPositionAndExitsOne) {
    writeLibrary();
    writeSchematic("a.sks", {resistor(64, 64), element("l", 32, 80, 64, 80), element("l", 128, 80, 192, 80),
                             element("l", 160, 80, 160, 160), text(70, 44, "R1 1k")});
    EXPECT_EQ(run({"--check", "a.sks", "--library", "parts.skl"}), 1);
    EXPECT_EQ(out_.str(),
              "a.sks:32,80: wire end touches nothing\n"
              "a.sks:160,80: wires join without a dot\n"
              "a.sks:192,80: wire end touches nothing\n"
              "a.sks:160,160: wire end touches nothing\n");
    EXPECT_EQ(err_.str(), "");
}

TEST_F(ConnectCli, ACleanDrawingChecksWithNothingToSayAndExitsZero) {
    writeLibrary();
    // Both leads on one closed loop of wire: nothing dangles.
    writeSchematic("a.sks", {resistor(64, 64), text(70, 44, "R1 1k"), element("l", 64, 80, 32, 80),
                             element("l", 32, 80, 32, 160), element("l", 32, 160, 160, 160),
                             element("l", 160, 160, 160, 80), element("l", 160, 80, 128, 80)});
    EXPECT_EQ(run({"--check", "a.sks", "--library", "parts.skl"}), 0);
    EXPECT_EQ(out_.str(), "");
    EXPECT_EQ(run({"--netlist", "plain", "a.sks", "--library", "parts.skl"}), 0);
    // The loop shorts the resistor, so both of its pins belong to a single net.
    EXPECT_EQ(out_.str(), "N1 R1.1 R1.2\n");
}

TEST_F(ConnectCli, BadInputIsToldAsTheExportTellsItWithStatusTwo) {
    writeLibrary();
    writeSchematic("a.sks", {resistor(64, 64)});
    // A directory under the name of the pins file: it exists but cannot be read, which has to be
    // an error. A pins file that is absent is accepted, as the next test shows.
    fs::create_directory("dir.pins");
    fs::copy_file("parts.skl", "dir.skl");
    fs::copy_file("parts.skl", "bad.skl");
    // The coordinates on the second line are no numbers, and the message must name that line.
    testing::writeFile("bad.pins", "part R\npin 1 x y\n");
    // The first six cases fail on a file or a format and give one line. The others are wrong
    // argument lists, whose message repeats the usage of the command and adds the hint about
    // --help.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--check", "none.sks", "--library", "parts.skl"}, "skorvin: the schematic file none.sks could not be read\n"},
        {{"--check", "a.sks", "--library", "none.skl"}, "skorvin: the library file none.skl could not be read\n"},
        {{"--check", "a.sks", "--library", "dir.skl"}, "skorvin: the pins file dir.pins could not be read\n"},
        {{"--bom", "a.sks", "--library", "bad.skl"},
         "skorvin: the pins file bad.pins could not be read (line 2: pin needs a name and two whole numbers)\n"},
        {{"--netlist", "verilog", "a.sks"}, "skorvin: unknown netlist format \"verilog\": use plain or spice\n"},
        {{"--netlist", "plain", "a.sks", "--library", "parts.skl", "-o", "no/such/dir/out.net"},
         "skorvin: no/such/dir/out.net could not be written\n"},
        {{"--check"}, "skorvin: --check needs SCHEMATIC [--library FILE]\nTry 'skorvin --help'.\n"},
        {{"--check", "a.sks", "-o", "x"}, "skorvin: --check needs SCHEMATIC [--library FILE]\nTry 'skorvin --help'.\n"},
        {{"--check", "a.sks", "b.sks"}, "skorvin: --check needs SCHEMATIC [--library FILE]\nTry 'skorvin --help'.\n"},
        {{"--netlist"},
         "skorvin: --netlist needs plain|spice SCHEMATIC [--library FILE] [-o FILE]\nTry 'skorvin --help'.\n"},
        {{"--bom", "a.sks", "--library"},
         "skorvin: --bom needs SCHEMATIC [--library FILE] [-o FILE]\nTry 'skorvin --help'.\n"},
    };
    for (const auto& [args, message] : cases) {
        // Some cases hold one argument only, so the label must not read args[1] without looking at
        // the size.
        EXPECT_EQ(run(args), 2) << args[0] << " " << (args.size() > 1 ? args[1] : "");
        EXPECT_EQ(err_.str(), message);
        EXPECT_EQ(out_.str(), "");
    }
}

// A part without a template becomes a comment line in the deck and the run still exits 0. So does
// the wire end dangling at (32, 80): the netlist does not fail on what --check would report.
TEST_F(ConnectCli, WithoutAPinsFileLeadsAreNumberedAndNoPartHasATemplate) {
    writeLibrary(false);
    writeSchematic("a.sks", {resistor(64, 64), text(70, 44, "R1 1k"), element("l", 32, 80, 64, 80)});
    EXPECT_EQ(run({"--netlist", "spice", "a.sks", "--library", "parts.skl", "-o", "a.cir"}), 0) << err_.str();
    EXPECT_EQ(out_.str(), "");
    EXPECT_EQ(testing::readFile("a.cir"), "* a.sks, drawn with SKORVIN\n* no template: R1 (R)\n.end\n");
}

// --- the demo ----------------------------------------------------------------

std::vector<std::string> demoArgs(const char* command, std::vector<std::string> more = {}) {
    // The extra arguments go between the command and the schematic, because --netlist takes its
    // format first: {"plain"} gives --netlist plain SCHEMATIC --library FILE.
    std::vector<std::string> args = {command};
    args.insert(args.end(), more.begin(), more.end());
    args.push_back((kData / "testcircuit.sks").string());
    args.push_back("--library");
    args.push_back((kData / "skorvinlib.skl").string());
    return args;
}

TEST_F(ConnectCli, TheDemoChecksCleanAndGivesItsNetlistAndPartsList) {
    EXPECT_EQ(run(demoArgs("--check")), 0) << out_.str() << err_.str();
    EXPECT_EQ(run(demoArgs("--netlist", {"plain"})), 0) << err_.str();
    EXPECT_EQ(out_.str(),
              "+9_V B1.+ R1.1 R4.1 R2.1 R3.1\n"
              "0 B1.- Q1.E Q2.E\n"
              "N1 R1.2 LED1.A\n"
              "N2 LED1.K Q1.C C1.+\n"
              "N3 R4.2 LED2.A\n"
              "N4 LED2.K Q2.C C2.+\n"
              "N5 R2.2 Q1.B C2.-\n"
              "N6 R3.2 Q2.B C1.-\n");
    // Rows are grouped by value and part together: R1 and R4 share a row at 470, while the two
    // LEDs differ in value and get a row each. Lines end in CR LF.
    EXPECT_EQ(run(demoArgs("--bom")), 0) << err_.str();
    EXPECT_EQ(out_.str(),
              "Reference,Value,Part,Count\r\n"
              "B1,9 V,BAT,1\r\n"
              "C1 C2,10u,CP,2\r\n"
              "LED1,red,LED,1\r\n"
              "LED2,green,LED,1\r\n"
              "Q1 Q2,BC547,NPN,2\r\n"
              "R1 R4,470,R,2\r\n"
              "R2 R3,56k,R,2\r\n");
    EXPECT_EQ(run(demoArgs("--netlist", {"spice"})), 0) << err_.str();
    const std::string deck = out_.str();
    // The deck must describe the nets of the plain list above. Q1 has its collector on N2, its
    // base on N5 and its emitter on 0, hence "QQ1 N2 N5 0". The net +9_V is written P9_V, and the
    // value "9 V" loses its blank. Each line is searched for by itself, so their order in the deck
    // is left open.
    for (const char* line : {"VB1 P9_V 0 DC 9V\n", "RR1 P9_V N1 470\n", "DLED1 N1 N2 red\n", "QQ1 N2 N5 0 BC547\n",
                             "QQ2 N4 N6 0 BC547\n", "CC1 N2 N6 10u\n", "CC2 N4 N5 10u\n", "\n.end\n"})
        EXPECT_NE(deck.find(line), std::string::npos) << line;
    EXPECT_NE(deck.find("\n.model BC547 NPN("), std::string::npos);
}

// The demo's deck with a transient run appended runs in ngspice, and the
// two LEDs' currents (those of their series resistors) take turns at about
// 1.5 Hz, as its title block says.
TEST_F(ConnectCli, TheDemoBlinksInNgspiceAtAboutOneAndAHalfHertz) {
    if (std::system("command -v ngspice >/dev/null 2>&1") != 0) GTEST_SKIP() << "ngspice is not installed";
    ASSERT_EQ(run(demoArgs("--netlist", {"spice", "-o", "demo.cir"})), 0) << err_.str();
    std::string deck = testing::readFile("demo.cir");
    ASSERT_FALSE(deck.empty());
    // Simulates 6 seconds in steps of 1 ms. R1 feeds LED1 and R4 feeds LED2, so the resistor
    // currents stand for the light of the LEDs.
    deck += ".save @rr1[i] @rr4[i]\n.tran 1m 6\n.control\nrun\nwrdata currents.txt @rr1[i] @rr4[i]\nquit\n.endc\n";
    testing::writeFile("run.cir", deck);
    ASSERT_EQ(std::system("ngspice -b run.cir >ngspice.log 2>&1"), 0) << testing::readFile("ngspice.log");
    const std::string log = testing::readFile("ngspice.log");
    // Without its first letter the word matches both "Error" and "error". The log is searched as
    // well as the exit status.
    EXPECT_EQ(log.find("rror"), std::string::npos) << log;

    std::ifstream in("currents.txt");
    std::vector<double> t, led1, led2;
    // wrdata writes the time again before each vector, so a row reads time, LED1, time, LED2, and
    // c is dropped.
    for (double a, b, c, d; in >> a >> b >> c >> d;) {
        t.push_back(a);
        led1.push_back(b);
        led2.push_back(d);
    }
    ASSERT_GT(t.size(), 100u);
    // After the first second: one LED lit (over 5 mA) while the other is
    // dark (under 1 mA) most of the time, and LED1 lights again at the rate
    // the title block gives.
    std::vector<double> risings;
    int apart = 0, samples = 0;
    for (size_t i = 1; i < t.size(); ++i) {
        if (t[i] < 1.0) continue;
        ++samples;
        if ((led1[i] > 5e-3 && led2[i] < 1e-3) || (led2[i] > 5e-3 && led1[i] < 1e-3)) ++apart;
        // A rising edge is a sample at or above 7.5 mA whose predecessor was below it, so a long
        // lit phase counts once.
        if (led1[i - 1] < 7.5e-3 && led1[i] >= 7.5e-3) risings.push_back(t[i]);
    }
    EXPECT_GT(apart, samples * 8 / 10);
    ASSERT_GE(risings.size(), 3u);
    // Edges enclose one period fewer than their number: edges at 1.2, 1.9 and 2.6 s give 2 / 1.4
    // s, about 1.43 Hz. The three edges demanded above keep the time span from being zero.
    const double frequency = static_cast<double>(risings.size() - 1) / (risings.back() - risings.front());
    EXPECT_NEAR(frequency, 1.5, 0.3);
}

}  // namespace
}  // namespace skorvin
