/*
 * Tests what a window of the library does on creation, on conversion of its texts and on
 * translation from language files. The test forms report their class names, from which the section
 * names and so the language files are found; showing a form applies those files from the topmost
 * ancestor down, so a later file can override an earlier one. Each test makes its
 * ClientInstallation before the form, because creation already reads the UI code page from it. The
 * overridden hooks count or record their calls, which lets a test see what was applied and in
 * which order.
 */
#include "ui/KVForm.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui/ClientInstallation.h"
#include "tests/ui/SampleForm.h"
#include "ui/Controls.h"

using namespace mcost;

namespace {

// Counts line breaks, so a last line without one is not counted.
int CountOfLines(const std::string& text) {
  int lines = 0;
  for (char c : text) lines += c == '\n' ? 1 : 0;
  return lines;
}

// A form of the library as a concrete window makes one: controls first, then
// the creation event. It records what reaches the converter and the language
// controller hooks instead of acting on them.
class TTestForm : public TKVForm {
 public:
  // The controls must exist before DoCreate, which changes their fonts. As it is called from this
  // constructor, virtual calls made in it reach the overrides of TTestForm, even when a
  // TTestChildForm is being built.
  explicit TTestForm(TComponent* owner = nullptr) : TKVForm(owner), label(new TLabel(this)), bevel(new TBevel(this)) {
    label->SetName("Label1");
    label->Font = TFont{"宋体", -13, clWindowText, DEFAULT_CHARSET};
    bevel->SetName("Bevel1");
    DoCreate();
  }
  // The list runs from the class itself up to its ancestors, so each class puts its own name in
  // front of its parent's list. LanguageSectionNames gives the opposite order.
  std::vector<std::string> ClassNamesBelowTForm() const override {
    std::vector<std::string> names = TKVForm::ClassNamesBelowTForm();
    names.insert(names.begin(), "TTestForm");
    return names;
  }
  using TKVForm::ApplyLanguageFile;

  TLabel* label;
  TBevel* bevel;
  int wholeFormConversions = 0;
  std::vector<std::string> appliedFiles;

 protected:
  // Only counts, so that a test can tell whether a second ConvertTexts gets this far.
  void ConvertWholeForm() override { ++wholeFormConversions; }
  void ConvertValueText(std::string& text) const override { text = "<" + text + ">"; }
  // Records the file and then hands it on, so that the texts are still changed by the base class.
  // The target has to be the form itself, which makes this form unfit for tests that translate a
  // single control.
  void ApplyLanguageFile(TComponent* target, const std::string& fileName) override {
    EXPECT_EQ(target, this);
    appliedFiles.push_back(fileName);
    TKVForm::ApplyLanguageFile(target, fileName);
  }
};

// A descendant of the test form: three levels below TForm.
class TTestChildForm : public TTestForm {
 public:
  std::vector<std::string> ClassNamesBelowTForm() const override {
    std::vector<std::string> names = TTestForm::ClassNamesBelowTForm();
    names.insert(names.begin(), "TTestChildForm");
    return names;
  }
};

TEST(KVFormTest, CreationSetsTheFlagsAndTheStoredSettings) {
  const ClientInstallation installation("kvform-create");
  const TTestForm form;
  EXPECT_FALSE(form.TextsConverted());
  EXPECT_TRUE(form.TranslateOnShow());
  EXPECT_FALSE(form.Visible());
  EXPECT_EQ(form.Font, (TFont{"宋体", -13, clWindowText, DEFAULT_CHARSET}));
  EXPECT_TRUE(form.KeyPreview);
  EXPECT_TRUE(form.ShowHint);
  EXPECT_FALSE(form.Scaled);
  EXPECT_EQ(form.Position, TPosition::poScreenCenter);
  // The code page that a ClientInstallation has when the test names none.
  EXPECT_EQ(form.UICodePage(), "936");
  EXPECT_EQ(form.ConvertKind(), 0);
  EXPECT_EQ(form.LangDesignType(), dtClient);
  EXPECT_EQ(form.ClassName(), "TTestForm");
}

TEST(KVFormTest, EnglishUserInterfaceSwitchesControlFontsOnly) {
  struct Case {
    const char* uiCodePage;
    const char* labelFontName;
    int labelCharset;
  };
  // The font name and the charset change together, and only for "437". "4370" shows that the whole
  // code page is compared, not its beginning.
  const Case cases[] = {{"437", "Tahoma", GB2312_CHARSET},
                        {"936", "宋体", DEFAULT_CHARSET},
                        {"950", "宋体", DEFAULT_CHARSET},
                        {"4370", "宋体", DEFAULT_CHARSET}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.uiCodePage);
    const ClientInstallation installation("kvform-font", c.uiCodePage);
    const TTestForm form;
    EXPECT_EQ(form.UICodePage(), c.uiCodePage);
    EXPECT_EQ(form.label->Font.Name, c.labelFontName);
    EXPECT_EQ(form.label->Font.Charset, c.labelCharset);
    EXPECT_EQ(form.label->Font.Height, -13);
    // The form's own font stays as it was in every case, even where the label's is replaced.
    EXPECT_EQ(form.Font, (TFont{"宋体", -13, clWindowText, DEFAULT_CHARSET}));
  }
}

TEST(KVFormTest, ConvertTextsConvertsOnce) {
  const ClientInstallation installation("kvform-convert");
  TTestForm form;
  form.ConvertTexts();
  form.ConvertTexts();
  EXPECT_EQ(form.wholeFormConversions, 1);
  EXPECT_TRUE(form.TextsConverted());
}

TEST(KVFormTest, LanguageSectionsRunFromTheTopmostAncestor) {
  const ClientInstallation installation("kvform-sections");
  const TTestChildForm child;
  using Names = std::vector<std::string>;
  // The first flag asks for the ancestors, the second leaves out the base window. Without
  // ancestors the second flag makes no difference, as the last two checks show.
  EXPECT_EQ(TKVForm::LanguageSectionNames(child, true, false), (Names{"TKVForm", "TTestForm", "TTestChildForm"}));
  EXPECT_EQ(TKVForm::LanguageSectionNames(child, true, true), (Names{"TTestForm", "TTestChildForm"}));
  EXPECT_EQ(TKVForm::LanguageSectionNames(child, false, false), (Names{"TTestChildForm"}));
  EXPECT_EQ(TKVForm::LanguageSectionNames(child, false, true), (Names{"TTestChildForm"}));
}

TEST(KVFormTest, ShowingTranslatesFromTheFilesThatExist) {
  const ClientInstallation installation("kvform-show");
  // Found ignoring letter case, as the installation's files always were.
  installation.WriteLangFile("tkvform.lng", ClientInstallation::LangDocument("TKVForm", ""));
  // There is no file for TTestForm, the class between the two. Of the three sections only two have
  // a file, and the gap must not stop the later one.
  installation.WriteLangFile("TTestChildForm.Lng", ClientInstallation::LangDocument("TTestChildForm", ""));
  TTestChildForm form;
  form.Show();
  ASSERT_EQ(form.appliedFiles.size(), 2u);
  // The path carries the spelling found on disk, not the one built from the class name.
  EXPECT_EQ(form.appliedFiles[0], installation.LangFolder() + "tkvform.lng");
  EXPECT_EQ(form.appliedFiles[1], installation.LangFolder() + "TTestChildForm.Lng");
  // Visible already: no second translation.
  form.Show();
  EXPECT_EQ(form.appliedFiles.size(), 2u);

  form.appliedFiles.clear();
  // Called directly, as the form is already visible and Show would do nothing. The base window's
  // file exists but is left out.
  form.ApplyLanguageExceptBase(&form, true);
  EXPECT_EQ(form.appliedFiles, std::vector<std::string>{installation.LangFolder() + "TTestChildForm.Lng"});
}

TEST(KVFormTest, WithoutLanguageFilesShowingChangesNothing) {
  const ClientInstallation installation("kvform-nofiles");
  TTestForm form;
  form.label->Caption = "built-in";
  form.Show();
  EXPECT_TRUE(form.Visible());
  EXPECT_TRUE(form.appliedFiles.empty());
  EXPECT_EQ(form.label->Caption, "built-in");
}

TEST(KVFormTest, ALanguageFileThatCannotBeLoadedLeavesTheFormsTextsAndIsLogged) {
  const ClientInstallation installation("kvform-badfile");
  // The tag is never closed, so the document cannot be parsed. This file comes second, after that
  // of TKVForm, which is why the caption from the base file is what remains.
  installation.WriteLangFile("TTestForm.Lng", "<TTestForm><unclosed></TTestForm>");
  installation.WriteLangFile("TKVForm.Lng", "<TKVForm><Label1 Caption=\"from the base file\"/></TKVForm>");
  TTestForm form;
  form.label->Caption = "built-in";
  EXPECT_NO_THROW(form.Show());
  EXPECT_TRUE(form.Visible());
  // The file before it still applies; the broken one changes nothing.
  EXPECT_EQ(form.label->Caption, "from the base file");
  const std::string log = installation.AlertLog(kLangAlertLogName);
  EXPECT_NE(log.find(installation.LangFolder() + "TTestForm.Lng"), std::string::npos) << log;
  // One failure makes one line in the log, so the report is neither repeated nor spread over
  // several lines.
  EXPECT_EQ(CountOfLines(log), 1) << log;
}

TEST(KVFormTest, ApplyLanguageTakesAnyComponent) {
  const ClientInstallation installation("kvform-target");
  installation.WriteLangFile("TLabel.Lng", "<TLabel><Label1 Caption=\"from TLabel\"/></TLabel>");
  TfrmSample form;
  // Ancestors are asked for, but a label has just the section of its own class.
  EXPECT_EQ(TKVForm::LanguageSectionNames(static_cast<const TComponent&>(*form.label1), true, false),
            std::vector<std::string>{"TLabel"});
  // The form is never shown, so the new caption can come only from this call. The other label
  // keeps its text, as the translation is limited to the target.
  form.ApplyLanguage(form.label1, true);
  EXPECT_EQ(form.label1->Caption, "from TLabel");
  EXPECT_EQ(form.label2->Caption, "内层");
  // A null target is refused with an exception, unlike a missing language file, which is passed
  // over quietly.
  EXPECT_THROW(form.ApplyLanguage(nullptr, false), std::invalid_argument);
}

TEST(KVFormTest, GetLangTextTakesTheFileOrTheDefault) {
  const ClientInstallation installation("kvform-langtext");
  installation.WriteLangFile(
      "TTestForm.Lng", ClientInstallation::LangDocument("TTestForm", ClientInstallation::Entry("sFound", "找到")));
  // The form need not be shown: GetLangText reads the file for the section it is given.
  const TTestForm form;
  struct Case {
    const char* key;
    bool convertDefault;
    const char* expected;
  };
  // The test form's value conversion wraps a text in <>: a found text is never converted.
  const Case cases[] = {{"sFound", false, "找到"},
                        {"sFound", true, "找到"},
                        {"sMissing", false, "default"},
                        {"sMissing", true, "<default>"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + (c.convertDefault ? " converted" : ""));
    // Filled beforehand to prove that the result is replaced in every case, also when the key is
    // missing.
    std::string text = "stale";
    form.GetLangText("TTestForm", c.key, "default", c.convertDefault, text);
    EXPECT_EQ(text, c.expected);
  }
}

}  // namespace
