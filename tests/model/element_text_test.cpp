// The text of an element: out of line and only when there is one, with the
// value semantics of the strings it replaces.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>
#include <utility>

#include "model/model.h"

namespace skorvin {
namespace {

// An empty text must cost no storage, whether it was never set, assigned from a literal, or
// assigned from a default string_view, whose data pointer is null. Setting and clearing the kind
// code must leave nothing behind either.
TEST(ElementText, HoldsNothingWithoutAText) {
    Element e;
    EXPECT_EQ(e.text.heldBytes(), 0u);
    e.text = "";
    EXPECT_EQ(e.text.heldBytes(), 0u);
    e.text = std::string(40, 'x');
    EXPECT_GT(e.text.heldBytes(), 40u);
    e.text = std::string_view();
    EXPECT_EQ(e.text.heldBytes(), 0u);
    e.setOtherKind("zz");
    e.setOtherKind("");
    EXPECT_EQ(e.text.heldBytes(), 0u);
}

// Changing the text of the copy must neither reach the original nor lose the copy's own kind code.
// After the move only c is read, since b has given up its text.
TEST(ElementText, CopiesAreDeepAndMovesTakeTheText) {
    Element a;
    a.kind = ElementKind::Other;
    a.text = "R1 10k";
    a.setOtherKind("zz");
    Element b = a;
    EXPECT_EQ(b, a);
    b.text = "R2";
    EXPECT_EQ(a.text, "R1 10k");
    EXPECT_EQ(b.otherKind(), "zz");
    Element c = std::move(b);
    EXPECT_EQ(c.text, "R2");
    EXPECT_EQ(c.otherKind(), "zz");
    a = c;
    EXPECT_EQ(a, c);
}

TEST(ElementText, ElementsDifferingOnlyInTheirKindCodeDiffer) {
    Element a, b;
    a.kind = b.kind = ElementKind::Other;
    a.setOtherKind("zz");
    b.setOtherKind("zy");
    EXPECT_NE(a, b);
    b.setOtherKind("zz");
    EXPECT_EQ(a, b);
    // A text emptied again equals one never set.
    Element c, d;
    c.text = "x";
    c.text = "";
    EXPECT_EQ(c, d);
}

// The text is three characters long: R, a double quote and 1. Comparison covers the whole text, so
// the prefix R is unequal.
TEST(ElementText, ReadsAsAString) {
    Element e{ElementKind::Text, 1, 2, 0, 0, 0.0f, 0.0f, 0, "R\"1"};
    const std::string& s = e.text;
    EXPECT_EQ(s, "R\"1");
    EXPECT_EQ(std::string_view(e.text), "R\"1");
    EXPECT_EQ(e.text.size(), 3u);
    EXPECT_EQ(e.text[1], '"');
    EXPECT_TRUE(e.text == std::string("R\"1"));
    EXPECT_TRUE(std::string("R\"1") == e.text);
    EXPECT_FALSE(e.text == "R");
    EXPECT_EQ("<" + e.text + ">", "<R\"1>");
    std::ostringstream os;
    os << e.text;
    EXPECT_EQ(os.str(), "R\"1");
    EXPECT_TRUE(Element().text.empty());
    // EXPECT_STREQ tells a null pointer from an empty string, so c_str() has to return a real
    // terminated string even when nothing is held.
    EXPECT_STREQ(Element().text.c_str(), "");
}

}  // namespace
}  // namespace skorvin
