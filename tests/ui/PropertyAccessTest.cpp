/*
 * Checks access to published properties by name: whether a property exists, its declared type, and
 * getting or setting its value directly or through a dotted path. Each test puts real controls
 * under a local owner, goes through the by-name functions and compares the result with the
 * control's own members. Lookups that cannot succeed are tested beside the good ones and must come
 * back as false, nullptr, an empty string or a problem text. The last test leaves names aside and
 * checks how a combo box's selection depends on its list.
 */
#include "ui/PropertyAccess.h"

#include <gtest/gtest.h>

#include <string>

#include "ui/ComCtrls.h"
#include "ui/Controls.h"
#include "ui/StdControls.h"

using namespace mcost;

namespace {

TEST(PropertyAccessTest, HasPropertyFollowsTheClassTables) {
  // The owner is declared before the controls, so it is destroyed after them.
  TComponent owner;
  TLabel label(&owner);
  TBevel bevel(&owner);
  TComboBox combo(&owner);
  EXPECT_TRUE(HasProperty(&label, "Caption"));
  EXPECT_TRUE(HasProperty(&label, "caption"));  // names ignore case
  EXPECT_TRUE(HasProperty(&label, "Hint"));     // from TControl
  EXPECT_TRUE(HasProperty(&label, "Name"));     // from TComponent
  EXPECT_TRUE(HasProperty(&label, "Font"));
  EXPECT_FALSE(HasProperty(&bevel, "Font"));
  EXPECT_FALSE(HasProperty(&label, "ImeName"));
  EXPECT_TRUE(HasProperty(&combo, "ImeName"));
  EXPECT_FALSE(HasProperty(&label, ""));
  EXPECT_FALSE(HasProperty(static_cast<TPersistent*>(nullptr), "Caption"));
  // A component of another layer publishes nothing.
  EXPECT_FALSE(HasProperty(&owner, "Name"));
}

TEST(PropertyAccessTest, StringPropertiesByName) {
  TComponent owner;
  TLabel label(&owner);
  label.Caption = "标签";
  std::string text = "stale";
  GetStrPropByName(&label, "Caption", text);
  EXPECT_EQ(text, "标签");
  // The variable still holds the caption here, so the empty result proves that a failed read
  // clears its output instead of leaving the old text.
  GetStrPropByName(&label, "Left", text);  // not a string
  EXPECT_EQ(text, "");
  GetStrPropByName(&label, "Nothing", text);
  EXPECT_EQ(text, "");

  SetStrPropByName(&label, "Caption", "新");
  EXPECT_EQ(label.Caption, "新");
  SetStrPropByName(&label, "Left", "12");  // not a string: nothing
  EXPECT_EQ(label.Left, 0);
  // Neither call has an expectation after it: an unknown name and a null target only have to
  // return quietly.
  SetStrPropByName(&label, "Nothing", "x");
  SetStrPropByName(static_cast<TPersistent*>(nullptr), "Caption", "x");
}

TEST(PropertyAccessTest, PathsSetValuesThroughObjectProperties) {
  TComponent owner;
  TLabel label(&owner);
  TComboBox combo(&owner);
  struct Case {
    TPersistent* target;
    const char* path;
    Variant value;
    bool set;
    const char* problemPart;  // for a refused path
  };
  // The rows run in order on the same two controls, so the refused ones also test that nothing is
  // half done: "reddish" must leave the clRed set by the first row, and "csNothing" and 9 must
  // leave csDropDownList.
  const Case cases[] = {
      {&label, "Font.Color", Variant("clRed"), true, ""},
      {&label, "Font.Charset", Variant(" GB2312_CHARSET "), true, ""},
      {&label, "Font.Name", Variant("Tahoma"), true, ""},
      {&label, "Font.Height", Variant("-15"), true, ""},
      {&label, "Left", Variant(7), true, ""},
      {&label, "Visible", Variant("False"), true, ""},
      {&combo, "Style", Variant("csDropDownList"), true, ""},
      {&label, "Fnt.Color", Variant("clRed"), false, "\"Fnt\""},
      {&label, "Font.Colour", Variant("clRed"), false, "\"Colour\""},
      {&label, "Font.Color", Variant("reddish"), false, "reddish"},
      {&combo, "Style", Variant("csNothing"), false, "csNothing"},
      {&combo, "Style", Variant(9), false, "9"},
      {&label, "Font", Variant("Arial"), false, "TFont"},
      {&label, "Caption.Text", Variant("x"), false, "\"Caption\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::string problem;
    EXPECT_EQ(SetPropertyByPath(c.target, c.path, c.value, &problem), c.set) << problem;
    if (!c.set) {
      // The problem must name the segment that failed, not just the path: "Font.Colour" gets past
      // Font and is refused at "Colour".
      EXPECT_NE(problem.find(c.problemPart), std::string::npos) << problem;
    }
  }
  EXPECT_EQ(label.Font.Color, clRed);
  EXPECT_EQ(label.Font.Charset, GB2312_CHARSET);
  EXPECT_EQ(label.Font.Name, "Tahoma");
  EXPECT_EQ(label.Font.Height, -15);
  EXPECT_EQ(label.Left, 7);
  EXPECT_FALSE(label.Visible);
  EXPECT_EQ(combo.Style, TComboBoxStyle::csDropDownList);
  EXPECT_FALSE(SetPropertyByPath(nullptr, "Caption", Variant("x")));
}

TEST(PropertyAccessTest, ObjectPropertiesAndDeclaredTypes) {
  TComponent owner;
  TMemo memo(&owner);
  TListView view(&owner);
  // Comparing addresses shows that the caller gets the control's own object and not a copy.
  EXPECT_EQ(GetObjectPropByName(&memo, "Lines"), &memo.Lines);
  EXPECT_EQ(GetObjectPropByName(&memo, "Font"), &memo.Font);
  EXPECT_EQ(GetObjectPropByName(&memo, "ImeName"), nullptr);  // a string
  EXPECT_EQ(GetObjectPropByName(&memo, "Nothing"), nullptr);
  EXPECT_TRUE(PropertyTypeIs(&memo, "Lines", "tstrings"));
  EXPECT_FALSE(PropertyTypeIs(&view, "Items", "TStrings"));  // a list view's items are list items
  EXPECT_TRUE(PropertyTypeIs(&view, "Columns", "TListColumns"));
}

TEST(PropertyAccessTest, AComboBoxLosesItsSelectionWhenItsListIsReplaced) {
  TComponent owner;
  TComboBox combo(&owner);
  combo.Items.SetText("a\nb\nc\n");
  combo.SetItemIndex(2);
  EXPECT_EQ(combo.ItemIndex(), 2);
  combo.SetItemIndex(3);  // outside: nothing selected
  EXPECT_EQ(combo.ItemIndex(), -1);
  combo.SetItemIndex(1);
  // The new list also has three lines, so index 1 would still be valid; the selection is lost
  // because the list was replaced, not because it became too short.
  combo.Items.SetText("x\ny\nz\n");
  EXPECT_EQ(combo.ItemIndex(), -1);
}

}  // namespace
