// The whole editor run over key and click scripts (the editor fuzzer's
// driver): a table of fixed scripts, each a flow or a fault once found, and
// a few hundred scripts made from a fixed seed. Every run must end, and what
// it wrote must read back to what the program held.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "support/editor_script.h"

namespace skorvin {
namespace {

using editorscript::runEditorScript;

struct FixedScript {
    const char* name;
    std::string bytes;
};

void PrintTo(const FixedScript& s, std::ostream* os) { *os << s.name; }

// Bytes of the script language (see tests/support/editor_script.h); the
// first byte chooses the start files: '0' seeded, '1' none, '2' no library.
const FixedScript kFixedScripts[] = {
    {"NothingButTheEnding", "0"},
    {"AFirstStartWithoutFiles", "1l@\x40\x40@\x80\x40!"},
    {"NoLibraryFile", "2g" "R1\n@\x60\x60!" "v!i!"},
    {"EveryCommandLetterCancelledAtOnce", "0a!b!c!\n!d!f!g!\n!h!i!j!l!n!\n!o!\n!p!r!s!t!\n!u!v!w!\n!x!!"},
    {"LinesBusAndDashedLineByMouse", "0l@\x20\x20@\x60\x20@\x60\x60!b@\x80\x80@\xa0\x80%\x01\x01" "d@\x20\xa0@\x40\xa0!"},
    {"ArcCircleFillJunctionUndo", "0a@\x80\x80@\x80\x60@\x60\x80" "a@\xa0\x80\nf]\nj\n\n!u"},
    {"TextsSmallAndLarge", "0@\x30\x90t" "R2\n\n" "C\x80\n" "r\n\n"},
    {"GetPartPlacedInEveryOrientation", "0g" "R1\n" "rrrrmmmm@\x70\x70" "g" "C1\n\n" "gXX\n!"},
    {"PickMoveCopyKill", "0p@\x10\x10@\xc0\xc0m@\xe0\xe0p@\x10\x10@\xc0\xc0" "c@\x30\x30p@\x10\x10@\x40\x40k"},
    {"PickByDrag", "0p&\x10\x10\xc0\xc0m]]]\n"},
    {"SaveNewCopyOpen", "0sn" "fresh\n" "l@\x20\x20@\x60\x20!c" "copy\n" "o" "start\n"},
    {"OpenOfAFileThatDoesNotExist", "0o" "nothere\n" "l@\x20\x20@\x60\x20!"},
    {"WorksheetSizeSmallerAndNegative", "0w" "100,100\n" "w" "-64,-64\n" "xl" "w0,0\n"},
    {"ExportsAtEveryResolution", "0xlxhxfx!"},
    {"HugeWorksheetExportIsNotAttempted", "0w" "4000,4000\n" "xhxf"},
    {"ResizeTheWindowEveryWay", "0r))>>(<[]{}!r(((((<<<<<!"},
    {"ScrollWithTheCursorKeys", "0)))>>>]]]}}}(((<<<"},
    {"HelpAndLibraryScreens", "0h!i!v!!!!"},
    {"LibraryModeNewPartDrawnAndSaved",
     "0en" "Q1\n" "quad\n" "test\n" "l@\x40\x40@\x80\x40\xff!y" "l@\x40\x40@\x80\x80!sq"},
    {"LibraryModeGetCopyKillRename", "0eg" "R1\n" "c" "R2\n" "e" "R3\n" "res\n" "grp\n" "k" "y" "zzsq"},
    {"LibraryModeDrawingCommandsCancelled", "0eg" "C1\n" "a!b!d!f!j!l!p!t!u!r!i!v!h!q"},
    {"TerminationInTheMiddleOfALine", "0l@\x20\x20@\x60\x20="},
    {"TerminationAtAPrompt", "0w" "12="},
    {"TerminationInLibraryMode", "0eg" "R1\n" "l@\x40\x40@\x80\x40="},
    {"PromptEditingKeys", "0t" "abc[[~\x08##$$\x09xyz\n\n"},
    {"QuitTwiceEndsAtOnce", "0qq"},
    {"UndoPastEverythingDrawn", "0uuuuuuuuuuuuuuuuuuuu" "l@\x20\x20@\x60\x20!uuu"},
    {"LibraryModeEveryPartKilled", "0egR1\nkyegC1\nkyl@\x40\x40!a!pkq" "gR1\n!v!i!"},
    {"LibraryModeUndoAndPickInAPart", "0egR1\nyuuuuuup@\x01\x01@\xff\xffm@\x80\x80" "zp@\x01\x01@\xff\xff" "c@\x10\x10q"},
    {"LibraryModeTextAndZoom", "0egC1\nyt" "AB\n\n" "zt" "CD\nr\n\nzq"},
    {"LibraryModeNewPartWithAnEmptyOrTakenHandle", "0en\n" "nR1\n" "nr1\n" "nZ9\n\n\nsq"},
    {"LibraryModeEditFieldsToATakenHandle", "0egR1\neC1\n" "x\n" "y\n" "e\n\n\nq"},
    {"PartsPlacedThenPickedAndKilledInLibraryMode", "0gR1\n@\x60\x60gC1\n@\x90\x90" "egR1\nkyqp@\x01\x01@\xff\xffm@\x20\x20" "v!"},
    {"SchematicCopiedThenOpenedAgain", "0ccopy\nl@\x20\x20@\x60\x20!sostart\nocopy\n"},
    {"NewSchematicAtATinyWorksheet", "0w16,16\nnsmall\nl@\x20\x20@\x60\x20!xl"},
    {"UndoAndRedoOfChangesOfBothModes",
     "0l@\x20\x20@\x60\x20!\x1a" "\x19" "\x1a" "j\n\n!\x1a" "\x1a" "\x1a" "\x19" "\x19" "p@\x10\x10@\xc0\xc0s]\n\x1a" "\x19" "p@\x10\x10@\xc0\xc0k\x1a" "w100,100\n\x1a" "\x1a" "\x19" "gR1\n\n!\x1a" ""
     "egR1\nyl@\x40\x40@\x80\x40!\x1a" "\x19" "kyn\n\x1a" "\x1a" "\x1a" "\x19" "nN1\n\n\n\x1a" "q\x1a" "\x1a" "\x1a" "\x1a" "\x1a" "\x1a" "\x1a" "\x1a" "\x1a" "\x1a" "\x1a" "\x1a" "\x1a" "\x19" "\x19" ""},
    {"UndoInsideCommandsGivesThemUp", "0l@\x20\x20@\x60\x20\x1a" "\x1a" "a@\x40\x40\x1a" "t" "ab\n\x1a" "gR1\n\x1a" "p@\x10\x10@\xc0\xc0m]\x1a" "\x1a" ""},
};

class EditorScriptFixed : public ::testing::TestWithParam<FixedScript> {};

TEST_P(EditorScriptFixed, EndsAndWhatItWroteReadsBack) {
    const editorscript::RunResult r = runEditorScript(GetParam().bytes, SKORVIN_TEST_FONT_DIR);
    EXPECT_EQ(r.failure, "");
    EXPECT_EQ(r.exitStatus, 0);
}

INSTANTIATE_TEST_SUITE_P(Scripts, EditorScriptFixed, ::testing::ValuesIn(kFixedScripts),
                         [](const ::testing::TestParamInfo<FixedScript>& info) { return std::string(info.param.name); });

// The export guard: a worksheet whose high-resolution image passes the
// limit gets no H or F export, and the run still ends soundly.
TEST(EditorScript, AnExportLargerThanTheLimitIsRefused) {
    const editorscript::RunResult r = runEditorScript("0w4000,4000\nxh", SKORVIN_TEST_FONT_DIR);
    EXPECT_EQ(r.failure, "");
    EXPECT_EQ(r.exportsRefused, 1);
}

// The growth guard: a selection of everything copied again and again
// doubles the drawing each time; past the limit the keys stop reaching the
// program, the run ends at once and its files still read back.
TEST(EditorScript, ADrawingDoubledOverAndOverStopsAtTheLimit) {
    std::string bytes = "0";
    for (int k = 0; k < 16; ++k) bytes += "p@\x01\x01@\xff\xff" "c@\x08\x08!";
    const editorscript::RunResult r = runEditorScript(bytes, SKORVIN_TEST_FONT_DIR);
    EXPECT_EQ(r.failure, "");
    EXPECT_GT(r.keysRefused, 0);
    Editor back;
    decodeSchematic(r.schematic, back);
    EXPECT_GT(back.schematic.upperBound(), editorscript::kMaxDrawingElements / 2);
    EXPECT_LE(back.schematic.upperBound(), 2 * editorscript::kMaxDrawingElements + 1);
}

// The script ends even when its bytes never quit: the ending quits.
TEST(EditorScript, EveryScriptEndsWithEscapesAndQuits) {
    const std::vector<ScriptItem> s = editorscript::scriptFromBytes("0l");
    ASSERT_GE(s.size(), 3u);
    EXPECT_EQ(s.back().steps.front().kind, ScriptStep::Kind::Terminate);
    EXPECT_EQ(s[s.size() - 2].steps.front().key, 'q');
    EXPECT_EQ(s[s.size() - 3].steps.front().key, 'q');
}

// Pseudo-random scripts from a fixed seed, drawn from the tokens of the
// script language so that most bytes do something.
std::string randomScript(std::mt19937& rng) {
    static const std::vector<std::string> kTokens = {
        "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p", "r", "s", "t",
        "u", "v", "w", "x", "y", "z", "q", "R1", "C1", "0", "1", "5", "9", ",", "-", ".", " ", "\n",
        "\n", "!", "!", "[", "]", "{", "}", "(", ")", "<", ">", "~", "\x08", "\x09", "#", "$", "+",
        "\x80", "\xea", "@", "@", "%", "&", "*"};
    std::string s(1, static_cast<char>('0' + rng() % 3));
    const std::size_t length = 10 + rng() % 80;
    for (std::size_t i = 0; i < length; ++i) {
        const std::string& t = kTokens[rng() % kTokens.size()];
        s += t;
        const int coordinates = t == "&" ? 4 : (t == "@" || t == "%" || t == "*") ? 2 : 0;
        for (int c = 0; c < coordinates; ++c) s.push_back(static_cast<char>(rng() % 256));
    }
    // A termination request now and then, in the middle of whatever runs.
    if (rng() % 8 == 0) s += "=";
    return s;
}

class EditorScriptRandom : public ::testing::TestWithParam<int> {};

TEST_P(EditorScriptRandom, EndsAndWhatItWroteReadsBack) {
    std::mt19937 rng(20261222u + static_cast<unsigned>(GetParam()));
    for (int k = 0; k < 25; ++k) {
        const std::string bytes = randomScript(rng);
        const editorscript::RunResult r = runEditorScript(bytes, SKORVIN_TEST_FONT_DIR);
        ASSERT_EQ(r.failure, "") << "script " << ::testing::PrintToString(bytes);
    }
}

INSTANTIATE_TEST_SUITE_P(Seeded, EditorScriptRandom, ::testing::Range(0, 12),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Batch" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace skorvin
