// The schematic, library and configuration files: layouts byte for byte,
// removed records, damaged files and saves that must not lose the old file.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cmath>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "files/files.h"
#include "files/items.h"
#include "model/frame.h"
#include "support/files.h"
#include "support/frame_schematics.h"
#include "support/elements.h"

namespace skorvin {
namespace {

namespace fs = std::filesystem;

// A fresh directory per test, removed afterwards.
class FilesTest : public ::testing::Test {
protected:
    std::string path(const std::string& name) const { return temp.file(name); }
    // Uses EXPECT because the ASSERT macros need a function returning void. After a failed read
    // the test goes on with whatever bytes holds.
    std::string contents(const std::string& name) const {
        std::string bytes;
        EXPECT_EQ(readFileBytes(path(name), bytes), FileRead::Ok) << name;
        return bytes;
    }
    // Writes through the program's own atomic save. A failed ASSERT here returns only from put,
    // not from the test that called it.
    void put(const std::string& name, const std::string& bytes) const {
        ASSERT_TRUE(writeFileAtomically(path(name), bytes));
    }
    // Counts what lies directly in the test directory, so that a temporary file left by a save
    // shows up as one entry too many.
    int entries() const {
        int n = 0;
        for (auto it = fs::directory_iterator(dir); it != fs::directory_iterator(); ++it) ++n;
        return n;
    }
    testing::TempDir temp;
    // Must stay below temp: members are initialised in the order of their declaration, and this
    // one calls temp.path().
    const fs::path& dir = temp.path();
};

// Builds an element from its file code, first point and text. An empty code gives a removed
// element, which sampleLibrary uses.
Element make(const std::string& kind, int32_t x1, int32_t y1, const std::string& text = "") {
    Element e = testing::element(kind.c_str(), x1, y1);
    e.text = text;
    return e;
}

// The new schematic on the default worksheet: header and the eight frame
// elements.
const char* const kDefaultSchematic = testing::kFrame1920x1200;

TEST_F(FilesTest, NewDefaultSchematicIsWrittenByteForByte) {
    Editor editor;
    editor.schematicFile = path("testcircuit.sks");
    buildWorksheetFrame(editor);
    ASSERT_TRUE(writeSchematic(editor));
    EXPECT_EQ(contents("testcircuit.sks"), kDefaultSchematic);
    EXPECT_EQ(entries(), 1);  // no temporary file left behind
}

// The frame takes slots 1 to 8 and sets only the fields it needs there. Slot 9 must come through
// untouched, and a schematic with fewer than eight elements must grow to hold the frame.
TEST_F(FilesTest, FrameKeepsOtherElementsAndFields) {
    Schematic s;
    for (int i = 1; i <= 9; ++i) s.append(make("t", 500 + i, 600, "keep"));
    s[1].x2 = 77;
    buildWorksheetFrame(s, 992, 688);
    // Still nine: the frame is written over the first eight slots, not appended or inserted.
    EXPECT_EQ(s.upperBound(), 9);
    EXPECT_EQ(s[1].kind, ElementKind::Arc);
    EXPECT_EQ(s[1].x2, 77);          // arcs do not use x2
    EXPECT_EQ(s[1].text, "keep");    // text is never set
    // The frame's far points follow from the worksheet size: 992 - 18 = 974 and 688 - 18 = 670,
    // and in slot 8 below 992 - 2 = 990.
    EXPECT_EQ(s[3].x1, 974);
    EXPECT_EQ(s[3].y1, 670);
    EXPECT_EQ(s[8].x1, 990);
    EXPECT_EQ(s[8].y2, 670);
    EXPECT_EQ(s[9], make("t", 509, 600, "keep"));

    Schematic few;
    few.append(make("l", 1, 1));
    buildWorksheetFrame(few, INT32_MIN, INT32_MIN);  // wraps, never overflows
    EXPECT_EQ(few.upperBound(), 8);
    // INT32_MIN - 18 wraps: the first step down gives INT32_MAX, the other 17 give INT32_MAX - 17.
    EXPECT_EQ(few[3].x1, INT32_MAX - 17);
}

TEST_F(FilesTest, RemovedElementsAreSkippedAndTheCountMatches) {
    Editor editor;
    editor.schematicFile = path("twelve.sks");
    for (int i = 1; i <= 12; ++i) editor.schematic.append(make("l", i, i * 10));
    // Removing only marks the slot, so in memory the schematic still has twelve elements. It is
    // the writer that leaves them out.
    for (int i : {2, 7, 12}) editor.schematic[i].kind = ElementKind::Removed;
    ASSERT_TRUE(writeSchematic(editor));

    std::string bytes = contents("twelve.sks");
    // The count in the header is that of the records written, 12 - 3 = 9, not the upper bound in
    // memory. A count of 12 would promise records that are not there.
    EXPECT_EQ(bytes.substr(0, bytes.find("\r\n")), "1920,1200,9");
    // One header line and nine records.
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 10);

    Editor back;
    back.schematicFile = editor.schematicFile;
    EXPECT_EQ(readSchematic(back), 9);
    ASSERT_EQ(back.schematic.upperBound(), 9);
    // The numbers the nine survivors had before the save. Their order is kept but the gaps close,
    // so the old element 3 comes back as element 2.
    const int kept[] = {1, 3, 4, 5, 6, 8, 9, 10, 11};
    for (int i = 1; i <= 9; ++i) EXPECT_EQ(back.schematic[i], make("l", kept[i - 1], kept[i - 1] * 10));
}

TEST_F(FilesTest, SchematicRoundTripOfTrickyValues) {
    Editor editor;
    editor.schematicFile = path("tricky.sks");
    // A negative and a zero size must pass through as they are, without being corrected on the way
    // out or in.
    editor.worksheetWidth = -32;
    editor.worksheetHeight = 0;
    Element e = make("tl", INT32_MIN, INT32_MAX, "He said \"hi\", then `left`\xea");
    e.x2 = -1;
    e.y2 = -2147483647;
    e.angle1 = -0.0f;
    e.angle2 = 6.2831855f;
    e.param = -7;
    editor.schematic.append(e);
    editor.schematic.append(make("t", 0, 0, "  blanks around  "));
    editor.schematic.append(make("t", 1, 1, ""));
    editor.schematic.append(make("p", 5, 5, "R1,\"10k\""));
    ASSERT_TRUE(writeSchematic(editor));

    std::string bytes = contents("tricky.sks");
    // A quote inside a text would end the string in the file, so it is written as byte 5 and
    // turned back into a quote on reading. Other bytes, such as the backquote and 0xEA, are
    // written unchanged.
    EXPECT_NE(bytes.find("\"He said \x05hi\x05, then `left`\xea\"\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("\"t\",1,1,0,0,0,0,0,\"\"\r\n"), std::string::npos);
    EXPECT_EQ(editor.schematic[1].text, "He said \"hi\", then `left`\xea");  // memory keeps the quote

    Editor back;
    back.schematicFile = editor.schematicFile;
    EXPECT_EQ(readSchematic(back), 4);
    EXPECT_EQ(back.worksheetWidth, -32);
    EXPECT_EQ(back.worksheetHeight, 0);
    EXPECT_EQ(back.schematic[1].x1, INT32_MIN);
    // Angles are written with seven significant digits, so 6.2831855f comes back as the nearby
    // float 6.283185f. The loss happens once: the value read back is written as the same text
    // again.
    EXPECT_EQ(back.schematic[1].angle2, 6.283185f);
    // The sign is tested by itself because -0.0f == 0.0f holds, so EXPECT_EQ would not notice a
    // lost minus.
    EXPECT_TRUE(std::signbit(back.schematic[1].angle1));
    EXPECT_EQ(back.schematic[1].text, e.text);
    EXPECT_EQ(back.schematic[2].text, "  blanks around  ");
    // The comma and the quotes inside the text must not be taken for the end of a field.
    EXPECT_EQ(back.schematic[4].text, "R1,\"10k\"");
    // Written again, the file is the same bytes.
    EXPECT_EQ(encodeSchematic(back), bytes);
}

// Every kind's code reads as its kind; a code the program does not know
// (another letter case, a longer code) is kept and written back as it was.
TEST_F(FilesTest, EveryKindCodeReadsAndAnUnknownOneIsWrittenBackAsItWas) {
    for (const char* code : {"l", "b", "d", "a", "c", "f", "j", "t", "tl", "p"}) {
        const ElementKind kind = elementKindFromCode(code);
        EXPECT_NE(kind, ElementKind::Other) << code;
        EXPECT_STREQ(elementKindCode(kind), code);
    }
    // The empty code stands for a removed element, not for an unknown kind.
    EXPECT_EQ(elementKindFromCode(""), ElementKind::Removed);
    const std::string bytes =
        "1920,1200,3\r\n\"L\",1,2,3,4,0,0,0,\"\"\r\n\"tlx\",5,6,0,0,0,0,0,\"a\"\r\n\"q\",7,8,0,0,0,0,0,\"\"\r\n";
    Editor back;
    EXPECT_EQ(decodeSchematic(bytes, back), 3);
    ASSERT_EQ(back.schematic.upperBound(), 3);
    EXPECT_EQ(back.schematic[1].kind, ElementKind::Other);
    // The kind is only Other, so the code itself has to be kept beside it; without it the file
    // could not be written back as it was.
    EXPECT_EQ(back.schematic[1].otherKind(), "L");
    EXPECT_EQ(back.schematic[2].otherKind(), "tlx");
    EXPECT_EQ(encodeSchematic(back), bytes);
}

// Here the cut is made by the writer: the file holds only kMaxWrittenString characters of the
// 6000, with the closing quote in place, so the next record starts where the reader expects it.
TEST_F(FilesTest, LongTextsAreCutAndEveryLaterItemStillReads) {
    Editor editor;
    editor.schematic.append(make("t", 1, 2, std::string(6000, 'x')));
    editor.schematic.append(make("t", 3, 4, "after"));
    std::string bytes = encodeSchematic(editor);

    Editor back;
    EXPECT_EQ(decodeSchematic(bytes, back), 2);
    ASSERT_EQ(back.schematic.upperBound(), 2);
    EXPECT_EQ(back.schematic[1].text, std::string(kMaxWrittenString, 'x'));
    EXPECT_EQ(back.schematic[2], make("t", 3, 4, "after"));
    // The text now fits the limit, so a second write cuts nothing more.
    EXPECT_EQ(encodeSchematic(back), bytes);
}

TEST_F(FilesTest, AHundredThousandByteTextWrittenByAnotherToolLeavesTheLaterElementsAsWritten) {
    // A file from outside: its first text is far beyond the string limit.
    const std::string bytes = "100,80,3\r\n"
                              "\"t\",1,2,0,0,0,0,0,\"" + std::string(100000, 'x') + "\"\r\n"
                              "\"l\",10,20,30,40,0,0,0,\"\"\r\n"
                              "\"tl\",5,6,0,0,0,0,0,\"end\"\r\n";
    // Written with a plain stream, since the program's encoder would have cut the text. The
    // unnamed stream is closed at the end of this statement, so the bytes are in the file before
    // it is read.
    std::ofstream(path("foreign.sks"), std::ios::binary) << bytes;
    Editor editor;
    editor.schematicFile = path("foreign.sks");
    EXPECT_EQ(readSchematic(editor), 3);
    ASSERT_EQ(editor.schematic.upperBound(), 3);
    // The reader keeps the first kMaxStringItem bytes and passes over the rest up to the closing
    // quote. If it stopped at the limit, the remaining x characters would be read as the next
    // fields and every later element would be shifted.
    EXPECT_EQ(editor.schematic[1].text, std::string(kMaxStringItem, 'x'));
    Element line = make("l", 10, 20);
    line.x2 = 30;
    line.y2 = 40;
    EXPECT_EQ(editor.schematic[2], line);
    EXPECT_EQ(editor.schematic[3], make("tl", 5, 6, "end"));
}

TEST_F(FilesTest, HeaderZeroKeepsElementsButTakesTheWorksheetSize) {
    Editor editor;
    editor.schematic.append(make("j", 3, 4));
    // With a count of 0 the record that follows is not read and the element already in memory
    // stays, but the width and height of the header are taken over.
    EXPECT_EQ(decodeSchematic("640,480,0\r\n\"l\",1,1,2,2,0,0,0,\"\"\r\n", editor), 0);
    EXPECT_EQ(editor.worksheetWidth, 640);
    EXPECT_EQ(editor.worksheetHeight, 480);
    ASSERT_EQ(editor.schematic.upperBound(), 1);
    EXPECT_EQ(editor.schematic[1], make("j", 3, 4));

    // A negative count is handed back as it stands and, like zero, leaves the elements alone.
    EXPECT_EQ(decodeSchematic("16,32,-5\r\n", editor), -5);
    EXPECT_EQ(editor.schematic.upperBound(), 1);
}

TEST_F(FilesTest, MissingSchematicChangesNothing) {
    Editor editor;
    editor.schematicFile = path("nowhere.sks");
    editor.worksheetWidth = 100;
    editor.schematic.append(make("c", 1, 1));
    // Starts as true so that the false below proves that readSchematic set it.
    bool opened = true;
    EXPECT_EQ(readSchematic(editor, &opened), 0);
    EXPECT_FALSE(opened);
    EXPECT_EQ(editor.worksheetWidth, 100);
    EXPECT_EQ(editor.schematic.upperBound(), 1);

    // A directory cannot be read as a schematic either.
    editor.schematicFile = dir.string();
    // The return value is 0 here just as for a header with count 0, so only opened tells the two
    // apart.
    EXPECT_EQ(readSchematic(editor, &opened), 0);
    EXPECT_FALSE(opened);
    // Neither can a device that never ends nor a pipe nobody writes to.
    editor.schematicFile = "/dev/zero";
    // A reader that went on until the end of the file would never return from /dev/zero.
    EXPECT_EQ(readSchematic(editor, &opened), 0);
    EXPECT_FALSE(opened);
    // Opening a pipe for reading normally waits until someone opens it for writing. Nobody does
    // here, so a plain blocking open would hang the test.
    ASSERT_EQ(::mkfifo(path("pipe.sks").c_str(), 0600), 0);
    editor.schematicFile = path("pipe.sks");
    EXPECT_EQ(readSchematic(editor, &opened), 0);
    EXPECT_FALSE(opened);
    EXPECT_EQ(editor.schematic.upperBound(), 1);
    EXPECT_EQ(std::string(kSchematicNotFoundMessage), "Schematic file could not be found! ");
}

TEST_F(FilesTest, ShortFileFillsTheRestWithEmptyItems) {
    Editor editor;
    editor.schematicFile = path("short.sks");
    // The header promises three records, the second breaks off after its point and the third is
    // absent. The lines also end in a bare line feed, which is accepted like CR LF.
    put("short.sks", "800,600,3\n\"l\",1,2,3,4,0,0,0,\"a\"\n\"t\",5,6");
    bool opened = false;
    // The result is the count declared in the header, not the number of elements read, so callers
    // must take the latter from upperBound().
    EXPECT_EQ(readSchematic(editor, &opened), 3);
    EXPECT_TRUE(opened);
    ASSERT_EQ(editor.schematic.upperBound(), 2);  // the third record is not in the file
    // The fields the file no longer has read as zero and as an empty text, which is what make
    // gives for fields that are not passed.
    Element partial = make("t", 5, 6);
    EXPECT_EQ(editor.schematic[2], partial);
}

TEST_F(FilesTest, HugeHeaderCountsAreBoundedByTheFile) {
    Editor editor;
    // The count is returned as declared, but memory may grow only with the records present: here
    // one element for a declared two thousand million.
    EXPECT_EQ(decodeSchematic("1920,1200,2000000000\r\n\"j\",1,1,0,0,0,0,0,\"\"\r\n", editor),
              2000000000);
    ASSERT_EQ(editor.schematic.upperBound(), 1);
    EXPECT_EQ(editor.schematic[1], make("j", 1, 1));

    // Both the number of parts and the number of elements in the part are INT32_MAX, so each of
    // the two loops has to stop at the end of the data.
    Library lib = decodeLibrary("2147483647\r\n\"R\",\"res\",\"g\",16,32,2147483647\r\n"
                                "\"l\",0,0,16,0,0,0,0,\"\"\r\n");
    ASSERT_EQ(lib.upperBound(), 1);
    EXPECT_EQ(lib[1].handle, "R");
    ASSERT_EQ(lib[1].elements.upperBound(), 1);
    EXPECT_EQ(lib[1].elements[1].x2, 16);
}

// Three parts that cover the cases of the writer: one with a removed element between two live
// ones, one removed as a whole, and one without elements or group.
Library sampleLibrary() {
    Library lib;
    LibraryPart r;
    r.handle = "R";
    r.name = "Resistor \"small\"";
    r.group = "Passive";
    r.width = 48;
    r.height = 16;
    r.elements.append(make("l", 0, 8, ""));
    r.elements.append(make("", 9, 9));  // removed
    r.elements.append(make("t", 2, 2, "R"));
    lib.append(r);
    LibraryPart gone = r;
    gone.handle = "";  // removed, with its elements
    lib.append(gone);
    LibraryPart c;
    c.handle = "C";
    c.name = "Capacitor";
    c.width = 32;
    c.height = 32;
    lib.append(c);
    return lib;
}

// The header says 2 for the three parts in memory, and the line of R says 2 for its three
// elements. Both counts must leave out what is skipped, or the reader would take the next part's
// line for an element.
TEST_F(FilesTest, LibraryLayoutSkipsRemovedPartsAndElements) {
    Editor editor;
    editor.libraryFile = path("skorvinlib.skl");
    editor.library = sampleLibrary();
    ASSERT_TRUE(writeLibrary(editor));
    EXPECT_EQ(contents("skorvinlib.skl"),
              "2\r\n"
              "\"R\",\"Resistor \x05small\x05\",\"Passive\",48,16,2\r\n"
              "\"l\",0,8,0,0,0,0,0,\"\"\r\n"
              "\"t\",2,2,0,0,0,0,0,\"R\"\r\n"
              "\"C\",\"Capacitor\",\"\",32,32,0\r\n");

    Editor back;
    back.libraryFile = editor.libraryFile;
    EXPECT_EQ(readLibrary(back), LibraryRead::Ok);
    ASSERT_EQ(back.library.upperBound(), 2);
    EXPECT_EQ(back.library[1].name, "Resistor \"small\"");
    EXPECT_EQ(back.library[1].group, "Passive");
    ASSERT_EQ(back.library[1].elements.upperBound(), 2);
    EXPECT_EQ(back.library[1].elements[2].text, "R");
    EXPECT_EQ(back.library[2].handle, "C");
    EXPECT_TRUE(back.library[2].elements.empty());
}

TEST_F(FilesTest, MissingAndUnreadableLibrariesAreTold) {
    Editor editor;
    editor.libraryFile = path("none.skl");
    EXPECT_EQ(readLibrary(editor), LibraryRead::Missing);
    EXPECT_TRUE(editor.library.empty());

    // Exists but cannot be read (a directory here): reported so the caller
    // does not write an empty library over it.
    ASSERT_TRUE(fs::create_directory(path("dir.skl")));
    editor.libraryFile = path("dir.skl");
    // Filled first, so that the empty library after the read shows that a failed read clears what
    // was there and does not merely leave it.
    editor.library = sampleLibrary();
    EXPECT_EQ(readLibrary(editor), LibraryRead::Unreadable);
    EXPECT_TRUE(editor.library.empty());
    EXPECT_FALSE(writeLibrary(editor));  // and a save over it fails without harm
    EXPECT_TRUE(fs::is_directory(path("dir.skl")));

    if (::geteuid() != 0) {  // permissions do not stop root
        // The content is a valid library, so only the missing permission can make it unreadable.
        put("locked.skl", "1\r\n\"R\",\"\",\"\",0,0,0\r\n");
        fs::permissions(path("locked.skl"), fs::perms::none);
        editor.libraryFile = path("locked.skl");
        EXPECT_EQ(readLibrary(editor), LibraryRead::Unreadable);
    }
}

// A library file that is not whole is told apart, so that the caller keeps
// a copy before the quit writes over it with what could be read.
TEST_F(FilesTest, DamagedLibrariesAreTold) {
    // The whole library from which most of the damaged cases below are cut; its header declares
    // two parts and R declares two elements.
    const std::string written =
        "2\r\n"
        "\"R\",\"Resistor\",\"Passive\",48,16,2\r\n"
        "\"l\",0,8,0,0,0,0,0,\"\"\r\n"
        "\"t\",2,2,0,0,0,0,0,\"R\"\r\n"
        "\"C\",\"Capacitor\",\"\",32,32,0\r\n";
    // Ends just before the line of C, so one of the two declared parts is there with all its
    // elements.
    const std::string firstPart = written.substr(0, written.find("\"C\""));
    // The parts column says how much must still be loaded from a damaged file. A part that lost
    // some of its elements counts too: cut before the line of "t", R remains with one element of
    // two. An empty file is not damage but a library without parts.
    const struct {
        const char* name;
        std::string bytes;
        LibraryRead expected;
        int parts;  // read all the same
    } cases[] = {
        {"as written", written, LibraryRead::Ok, 2},
        {"empty", "", LibraryRead::Ok, 0},
        {"no part", "0\r\n", LibraryRead::Ok, 0},
        {"line feeds only", "1\n\"R\",\"\",\"\",0,0,1\n\"l\",0,0,1,1,0,0,0,\"\"\n", LibraryRead::Ok, 1},
        {"NUL bytes", std::string(300, '\0'), LibraryRead::Damaged, 0},
        {"text", "this is not a library\r\n", LibraryRead::Damaged, 0},
        {"no part declared but parts follow", "0" + written.substr(1), LibraryRead::Damaged, 0},
        {"ends before its last part", firstPart, LibraryRead::Damaged, 1},
        {"ends before a part's elements", written.substr(0, written.find("\"t\"")), LibraryRead::Damaged, 1},
    };
    for (const auto& c : cases) {
        put("lib.skl", c.bytes);
        // A new editor for each case, so that no parts from the case before can be counted.
        Editor editor;
        editor.libraryFile = path("lib.skl");
        EXPECT_EQ(readLibrary(editor), c.expected) << c.name;
        EXPECT_EQ(editor.library.upperBound(), c.parts) << c.name;
    }
}

TEST_F(FilesTest, ConfigurationLayoutAndRead) {
    Editor editor;
    editor.schematicFile = "testcircuit.sks";
    ASSERT_TRUE(writeConfig(editor, path("skorvin.cfg")));
    // Only the schematic name was set; the library name and the window size are the editor's
    // defaults.
    EXPECT_EQ(contents("skorvin.cfg"), "\"testcircuit.sks\"\r\n\"skorvinlib.skl\"\r\n800,480\r\n");

    editor.schematicFile = "tst.sks";
    editor.libraryFile = "mine.skl";
    editor.windowWidth = 1024;
    editor.windowHeight = 768;
    ASSERT_TRUE(writeConfig(editor, path("skorvin.cfg")));
    // The new name is shorter than the one before. These ten bytes are the nine of the quoted name
    // and the CR, so nothing of the old line is left behind it.
    EXPECT_EQ(contents("skorvin.cfg").substr(0, 10), "\"tst.sks\"\r");

    Editor back;
    // The name of the schematic comes back through this argument, while the library name and
    // window size go straight into the editor.
    std::string previous = "testcircuit.sks";
    EXPECT_TRUE(readConfig(back, previous, path("skorvin.cfg")));
    EXPECT_EQ(previous, "tst.sks");
    EXPECT_EQ(back.libraryFile, "mine.skl");
    EXPECT_EQ(back.windowWidth, 1024);
    EXPECT_EQ(back.windowHeight, 768);
}

TEST_F(FilesTest, ConfigurationMissingOrShort) {
    Editor editor;
    std::string previous = "testcircuit.sks";
    // Without a file the defaults and the caller's name stay as they are.
    EXPECT_FALSE(readConfig(editor, previous, path("skorvin.cfg")));
    EXPECT_EQ(previous, "testcircuit.sks");
    EXPECT_EQ(editor.libraryFile, "skorvinlib.skl");
    EXPECT_EQ(editor.windowWidth, 800);

    put("skorvin.cfg", "\"only.sks\"\n");
    // A file that exists but is short counts as read, and its missing items replace the defaults
    // with an empty name and zero sizes. Callers must be ready for a window of 0 by 0.
    EXPECT_TRUE(readConfig(editor, previous, path("skorvin.cfg")));
    EXPECT_EQ(previous, "only.sks");
    EXPECT_EQ(editor.libraryFile, "");
    EXPECT_EQ(editor.windowWidth, 0);
    EXPECT_EQ(editor.windowHeight, 0);
}

TEST_F(FilesTest, FailedSaveKeepsTheOldFile) {
    Editor editor;
    editor.schematicFile = path("keep.sks");
    buildWorksheetFrame(editor);
    ASSERT_TRUE(writeSchematic(editor));
    const std::string before = contents("keep.sks");
    // Makes the new content differ from the old and far longer than the limit of 100 bytes set
    // below.
    for (int i = 0; i < 100; ++i) editor.schematic.append(make("l", i, i));

    // Let the file system refuse the bytes after the first hundred.
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // Going over the size limit raises SIGXFSZ, which by default ends the process. With the signal
    // ignored, the write fails with an error that the save can report.
    auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // Only the soft limit is lowered. The hard limit stays, so the old value can be set again
    // without special rights.
    small.rlim_cur = 100;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is kept and checked only after the limit and the signal handler are back. The
    // limit holds for the whole process, so it would also hit later file writes, the test's own
    // included.
    bool ok = writeSchematic(editor);
    ::setrlimit(RLIMIT_FSIZE, &old);
    ::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(ok);
    EXPECT_EQ(contents("keep.sks"), before);
    EXPECT_EQ(entries(), 1);  // the temporary file is gone
}

TEST_F(FilesTest, SavesReportFailure) {
    Editor editor;
    editor.schematicFile = path("no/such/dir/x.sks");
    EXPECT_FALSE(writeSchematic(editor));
    // An empty file name is a failed save like any other, not a crash or a file with an odd name.
    editor.schematicFile = "";
    EXPECT_FALSE(writeSchematic(editor));
    editor.libraryFile = path("no/such/dir/x.skl");
    EXPECT_FALSE(writeLibrary(editor));
    EXPECT_FALSE(writeConfig(editor, path("no/such/dir/skorvin.cfg")));
}

// The save goes through a symbolic link: the link has to stay a link, its target has to get the
// new bytes, and the target's permissions have to survive.
TEST_F(FilesTest, SaveKeepsPermissionsAndFollowsLinks) {
    put("real.sks", "old");
    fs::permissions(path("real.sks"), fs::perms::owner_read | fs::perms::owner_write |
                                          fs::perms::group_read);
    fs::create_symlink(path("real.sks"), path("link.sks"));

    Editor editor;
    // Renaming a new file onto this path as given would replace the link with a regular file and
    // leave real.sks with its old content.
    editor.schematicFile = path("link.sks");
    ASSERT_TRUE(writeSchematic(editor));
    EXPECT_TRUE(fs::is_symlink(path("link.sks")));
    // A schematic without elements is written as its header alone.
    EXPECT_EQ(contents("real.sks"), "1920,1200,0\r\n");
    EXPECT_EQ(fs::status(path("real.sks")).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(entries(), 2);

    // A name as long as the file system allows still saves.
    editor.schematicFile = path(std::string(251, 'n') + ".sks");
    EXPECT_TRUE(writeSchematic(editor));
    // The target, the link and the long name; no temporary file remains.
    EXPECT_EQ(entries(), 3);
}

}  // namespace
}  // namespace skorvin
