/*
 * Tests the controller that loads a language file and the reader that writes its attributes into
 * the properties of a form. A source is given as XML text, a file name or a package name,
 * SetActive(true) opens and parses it, and only then does GetReader hand out a reader whose
 * ReadComponent applies the elements and collects problems. The encoding tests let a form do all
 * this by itself when shown; the reader tests drive a separate controller by hand. The remaining
 * tests cover the controller's states, since a new source closes it and a failed opening leaves it
 * closed.
 */
#include "ui/LanguageController.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/ui/ClientInstallation.h"
#include "tests/ui/SampleForm.h"
#include "ui/LangReader.h"
#include "ui/PropertyAccess.h"

using namespace mcost;

namespace {

using Events = std::vector<std::string>;

// Records the controller's events as "BeforeOpen", "BeforeLoad Label1 <element>" ...
void Record(TLanguageController& controller, Events& events) {
  // The handlers keep a reference to events, so that vector must still exist whenever the
  // controller fires one.
  controller.BeforeOpen = [&events](TComponent*) { events.push_back("BeforeOpen"); };
  controller.AfterOpen = [&events](TComponent*) { events.push_back("AfterOpen"); };
  controller.BeforeClose = [&events](TComponent*) { events.push_back("BeforeClose"); };
  controller.AfterClose = [&events](TComponent*) { events.push_back("AfterClose"); };
  controller.BeforeLoadComponent = [&events](TComponent* c, const TXmlNode& n) {
    events.push_back("BeforeLoad " + c->Name() + " " + n.NodeName());
  };
  controller.AfterLoadComponent = [&events](TComponent* c, const TXmlNode& n) {
    events.push_back("AfterLoad " + c->Name() + " " + n.NodeName());
  };
}

std::string Join(const Events& events) {
  std::string text;
  for (const std::string& e : events) text += e + "\n";
  return text;
}

// A language file in one encoding: its declared name, the bytes of a text in
// it, and the same text in UTF-8.
struct Encoding {
  const char* name;
  const char* uiCodePage;
  std::string_view bytes;
  std::string_view utf8;
};

class LanguageFileEncodingTest : public testing::TestWithParam<Encoding> {};

// The sample window translated from TKVForm.Lng and TfrmSample.Lng in the
// encoding, the ancestor's file first, with nested components and indexed
// properties.
TEST_P(LanguageFileEncodingTest, AppliesTheFilesOfTheFormsSectionsInOrder) {
  const Encoding& enc = GetParam();
  const ClientInstallation installation(std::string("langctl-") + enc.name, enc.uiCodePage);
  if (std::string(enc.uiCodePage) == "950") installation.InstallConversionLibrary();
  // The bytes go into the XML unconverted and head declares their encoding, so a right result in
  // UTF-8 shows that the parser decoded them.
  const std::string t(enc.bytes);
  const std::string head = std::string("<?xml version=\"1.0\" encoding=\"") + enc.name + "\"?>\n";
  installation.WriteLangFile("TKVForm.Lng",
                             head + "<TKVForm>\n  <Label1 Caption=\"base\" Hint=\"" + t + "-base\"/>\n</TKVForm>\n");
  // The line breaks in Items.Text are written as character references because an XML parser turns
  // a literal newline inside an attribute into a space. Indices count from 0, so Lines_3 addresses
  // the fourth line.
  installation.WriteLangFile(
      "TfrmSample.Lng", head + "<TfrmSample Caption=\"" + t + "\">\n" + "  <frmSample Hint=\"" + t + "-hint\"/>\n" +
                            "  <Label1 Caption=\"" + t + "-1\" Font.Name=\"" + t + "\"/>\n" + "  <Memo1 Lines_0=\"" +
                            t + "-l0\" Lines_3=\"" + t + "-l3\"/>\n" + "  <ComboBox1 Items.Text=\"a&#10;" + t +
                            "&#10;c&#10;d\"/>\n" + "  <ListView1 Columns_1.Caption=\"" + t +
                            "-c1\" Items_1.Caption=\"" + t + "-i1\"/>\n" + "  <Label2 Caption=\"" + t +
                            "-nested\"/>\n" + "  <TreeView1 Items_1.Text=\"" + t + "-n1\"/>\n" +
                            "  <StatusBar1 Panels.Items_1.Text=\"" + t + "-p1\"/>\n" + "</TfrmSample>\n");
  TfrmSample form;
  Events events;
  // The handlers must be in place before Show, because Show opens and applies both files.
  Record(*form.LangController, events);
  form.Show();

  const std::string u(enc.utf8);
  EXPECT_EQ(form.Caption, u);
  EXPECT_EQ(form.Hint, u + "-hint");
  EXPECT_EQ(form.label1->Caption, u + "-1");  // the descendant's file overrides
  EXPECT_EQ(form.label1->Hint, u + "-base");  // what it does not set stays the ancestor's
  EXPECT_EQ(form.label1->Font.Name, u);
  // The memo starts with two lines: index 0 replaces the first, index 3 lies past the end, so an
  // empty line fills index 2.
  EXPECT_EQ(form.memo1->Lines.Lines(), (std::vector<std::string>{u + "-l0", "第二行", "", u + "-l3"}));
  EXPECT_EQ(form.combo1->Items.Lines(), (std::vector<std::string>{"a", u, "c", "d"}));
  EXPECT_EQ(form.combo1->ItemIndex(), 2);  // the reader keeps the selection
  EXPECT_EQ(form.listView1->Columns.Item(1).Caption, u + "-c1");
  EXPECT_EQ(form.listView1->Items.Item(1).Caption, u + "-i1");
  EXPECT_EQ(form.label2->Caption, u + "-nested");
  EXPECT_EQ(form.treeView1->Items.Item(1).Text, u + "-n1");  // the child of the first root
  EXPECT_EQ(form.statusBar1->Panels.Item(1).Text, u + "-p1");
  EXPECT_EQ(installation.AlertLog(kLangAlertLogName), "");

  // The ancestor's file runs through completely, from BeforeOpen to AfterClose, before the
  // descendant's is opened. In each pass the document element goes to the form first; in the
  // second the form's own element frmSample follows and makes a second pair of events for the same
  // component. Components without an element raise no event, which is why the first pass names
  // only the form and Label1.
  const Events expected = {"BeforeOpen",
                           "AfterOpen",
                           "BeforeLoad frmSample TKVForm",
                           "AfterLoad frmSample TKVForm",
                           "BeforeLoad Label1 Label1",
                           "AfterLoad Label1 Label1",
                           "BeforeClose",
                           "AfterClose",
                           "BeforeOpen",
                           "AfterOpen",
                           "BeforeLoad frmSample TfrmSample",
                           "AfterLoad frmSample TfrmSample",
                           "BeforeLoad frmSample frmSample",
                           "AfterLoad frmSample frmSample",
                           "BeforeLoad Label1 Label1",
                           "AfterLoad Label1 Label1",
                           "BeforeLoad Memo1 Memo1",
                           "AfterLoad Memo1 Memo1",
                           "BeforeLoad ComboBox1 ComboBox1",
                           "AfterLoad ComboBox1 ComboBox1",
                           "BeforeLoad ListView1 ListView1",
                           "AfterLoad ListView1 ListView1",
                           "BeforeLoad Label2 Label2",
                           "AfterLoad Label2 Label2",
                           "BeforeLoad TreeView1 TreeView1",
                           "AfterLoad TreeView1 TreeView1",
                           "BeforeLoad StatusBar1 StatusBar1",
                           "AfterLoad StatusBar1 StatusBar1"};
  EXPECT_EQ(events, expected) << Join(events);
}

// GBK and Big5 carry the same Traditional text in different bytes, so they share one expected
// UTF-8 value. The lambda makes the encoding's name the suffix of the test name; googletest allows
// only letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(
    Encodings, LanguageFileEncodingTest,
    testing::Values(Encoding{"GB2312", "936", lang_text::kSimplifiedGb2312, lang_text::kSimplifiedUtf8},
                    Encoding{"GBK", "936", lang_text::kTraditionalGbk, lang_text::kTraditionalUtf8},
                    Encoding{"Big5", "950", lang_text::kTraditionalBig5, lang_text::kTraditionalUtf8}),
    [](const testing::TestParamInfo<Encoding>& info) { return std::string(info.param.name); });

// The sample window read from an XML text by a controller of its own.
class ReaderTest : public testing::Test {
 protected:
  ReaderTest() : installation_("langctl-reader"), controller_(nullptr) {}

  // Applies the document to the form; the problems the reader recorded.
  std::vector<std::string> Read(const std::string& elements) {
    // New text closes an open controller, so SetActive(true) parses again and a later call does
    // not read the previous document.
    controller_.XML().SetText("<TfrmSample>" + elements + "</TfrmSample>");
    controller_.SetActive(true);
    controller_.GetReader().ReadComponent(&form_);
    return controller_.GetReader().TakeProblems();
  }

  // Members are built in this order and destroyed in reverse, so the installation is there before
  // the form and the controller and outlives them both.
  ClientInstallation installation_;
  TfrmSample form_;
  TLanguageController controller_;
};

TEST_F(ReaderTest, IndexRulesOfPropertyPaths) {
  struct Case {
    const char* element;
    const char* problem;  // part of the one problem reported; "" for none
    // Looks at the form after the read; may be null when the reported problem is all there is to
    // check.
    std::function<void(TfrmSample&)> check;
  };
  // Indices count from 0 and must name an existing item for columns, list items, nodes and panels:
  // with 3 nodes Items_2 is the last and Items_3 is refused. Lines are different, since an index
  // past the end extends the list, up to the limit the second case goes over. The checks expect a
  // refused path to leave the old value in place and to give exactly one problem.
  const Case cases[] = {
      {"<Memo1 Lines_5=\"五\"/>", "",
       [](TfrmSample& f) {
         // Index 5 on two lines fills 2, 3 and 4 with empty lines, which makes six.
         EXPECT_EQ(f.memo1->Lines.Lines(), (std::vector<std::string>{"第一行", "第二行", "", "", "", "五"}));
       }},
      {"<Memo1 Lines_100000=\"x\"/>", "more than 1024 lines past the end",
       [](TfrmSample& f) { EXPECT_EQ(f.memo1->Lines.Count(), 2); }},
      {"<Memo1 Lines_99999999999999999999=\"x\"/>", "line too large",
       [](TfrmSample& f) { EXPECT_EQ(f.memo1->Lines.Count(), 2); }},
      {"<ListView1 Columns_9.Caption=\"x\"/>", "index 9 of Columns_9 is out of range (3 items)",
       [](TfrmSample& f) { EXPECT_EQ(f.listView1->Columns.Item(2).Caption, "数量"); }},
      {"<ListView1 Items_2.Caption=\"x\"/>", "index 2 of Items_2 is out of range (2 items)",
       [](TfrmSample& f) { EXPECT_EQ(f.listView1->Items.Item(1).Caption, "单位"); }},
      {"<TreeView1 Items_3.Text=\"x\"/>", "index 3 of Items_3 is out of range (3 items)", nullptr},
      {"<TreeView1 Items_2.Text=\"x\"/>", "", [](TfrmSample& f) { EXPECT_EQ(f.treeView1->Items.Item(2).Text, "x"); }},
      {"<StatusBar1 Panels.Items_2.Text=\"x\"/>", "index 2 of Items_2 is out of range (2 items)", nullptr},
      {"<Label1 Font.Color=\"clRed\" Font.Charset=\"136\"/>", "",
       [](TfrmSample& f) {
         EXPECT_EQ(f.label1->Font.Color, clRed);
         EXPECT_EQ(f.label1->Font.Charset, 136);
       }},
      {"<Label1 Colour=\"clRed\"/>", "\"Colour\" of the path \"Colour\" names no property", nullptr},
      {"<Label1 Foo_bar.Caption=\"x\"/>", "the segment Foo_bar has an index",
       [](TfrmSample& f) { EXPECT_EQ(f.label1->Caption, "标签"); }},
      {"<Label1 Caption_1=\"x\"/>", "Caption names no list of lines",
       [](TfrmSample& f) { EXPECT_EQ(f.label1->Caption, "标签"); }},
      {"<Label1 Caption=\"a\" Nothing=\"b\" Hint=\"c\"/>", "Nothing",
       [](TfrmSample& f) {  // the attributes after a refused one still apply
         EXPECT_EQ(f.label1->Caption, "a");
         EXPECT_EQ(f.label1->Hint, "c");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.element);
    // Each case gets its own form and controller, so a change or a problem from one cannot show up
    // in the next.
    TfrmSample form;
    TLanguageController controller(nullptr);
    controller.XML().SetText(std::string("<TfrmSample>") + c.element + "</TfrmSample>");
    controller.SetActive(true);
    controller.GetReader().ReadComponent(&form);
    const std::vector<std::string> problems = controller.GetReader().TakeProblems();
    if (std::string(c.problem).empty()) {
      // The streamed part is evaluated only if the expectation fails, so front() is not called on
      // an empty vector.
      EXPECT_TRUE(problems.empty()) << problems.front();
    } else {
      // ASSERT stops the test here, because the lines after it read problems[0].
      ASSERT_EQ(problems.size(), 1u);
      EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
      EXPECT_NE(problems[0].find("of the component "), std::string::npos) << problems[0];
    }
    if (c.check) c.check(form);
  }
}

TEST_F(ReaderTest, TheFormGetsTheDocumentElementAndThenItsOwnElement) {
  EXPECT_TRUE(Read("<frmSample Caption=\"own\"/>").empty());
  EXPECT_EQ(form_.Caption, "own");
  TfrmSample other;
  TLanguageController controller(nullptr);
  // Caption is set by both elements and shows which one comes last; Hint is set only by the
  // document element and must survive the second.
  controller.XML().SetText("<TfrmSample Caption=\"root\" Hint=\"root hint\"><frmSample Caption=\"own\"/></TfrmSample>");
  controller.SetActive(true);
  controller.GetReader().ReadComponent(&other);
  EXPECT_EQ(other.Caption, "own");
  EXPECT_EQ(other.Hint, "root hint");
}

TEST_F(ReaderTest, ExcludedComponentsAreSkippedButTheirOwnedOnesAreRead) {
  // Blanks around the name and its upper case show that names in the list are trimmed and compared
  // without regard to case.
  controller_.ExcludeControls().SetText("  LISTVIEW1 \n");
  EXPECT_TRUE(Read("<ListView1 Columns_0.Caption=\"x\"/><Label2 Caption=\"y\"/>").empty());
  // Still the original caption, and Read reported no problem: an excluded component is passed over
  // silently.
  EXPECT_EQ(form_.listView1->Columns.Item(0).Caption, "编号");
  EXPECT_EQ(form_.label2->Caption, "y");
  // A change of the list reaches the open reader.
  controller_.ExcludeControls().Clear();
  // The document from Read is still open, so the same Columns_0 element takes effect now.
  controller_.GetReader().ReadComponent(&form_);
  EXPECT_EQ(form_.listView1->Columns.Item(0).Caption, "x");
}

TEST(LanguageControllerTest, NothingToLoadAndNoReaderRaise) {
  TLanguageController controller(nullptr);
  try {
    controller.SetActive(true);
    FAIL() << "opened without anything to load";
  } catch (const LanguageControllerError& e) {
    EXPECT_STREQ(e.what(), "Cannot Find File !");
  }
  EXPECT_FALSE(controller.Active());
  try {
    controller.GetReader();
    FAIL() << "a closed controller gave a reader";
  } catch (const LanguageControllerError& e) {
    EXPECT_STREQ(e.what(), "No active LanguageController!");
  }
}

TEST(LanguageControllerTest, AFileThatDoesNotParseRaisesTheParsersReason) {
  const std::string folder = MakeTestDir("langctl-parse");
  WriteFileBytes(folder + "/Bad.Lng", "<Bad><open></Bad>");
  TLanguageController controller(nullptr);
  // The first file exists but its open element is never closed; the second does not exist. Both
  // must fail in the same way, with one controller reused after its failure.
  for (const std::string& file : {folder + "/Bad.Lng", folder + "/Missing.Lng"}) {
    SCOPED_TRACE(file);
    controller.SetFileName(file);
    try {
      controller.SetActive(true);
      FAIL() << "opened";
    } catch (const LanguageControllerError& e) {
      EXPECT_NE(std::string(e.what()).find(file.substr(file.rfind('/') + 1)), std::string::npos) << e.what();
    }
    EXPECT_FALSE(controller.Active());
    EXPECT_THROW(controller.GetReader(), LanguageControllerError);
  }
}

TEST(LanguageControllerTest, OpeningTwiceLoadsOnceAndChangesClose) {
  const ClientInstallation installation("langctl-state");
  installation.WriteLangFile("TfrmSample.Lng", ClientInstallation::LangDocument("TfrmSample", ""));
  TKvLangController controller(nullptr);
  Events events;
  Record(controller, events);
  controller.SetLangPackageName("TfrmSample");
  EXPECT_EQ(controller.FileName(), installation.LangFolder() + "TfrmSample.Lng");
  controller.SetActive(true);
  // The second call finds the controller open and fires nothing, hence one pair of events.
  controller.SetActive(true);
  EXPECT_EQ(events, (Events{"BeforeOpen", "AfterOpen"}));
  controller.SetLangPackageName("TfrmSample");  // the same name: still open
  EXPECT_TRUE(controller.Active());

  // New XML text: the file name goes, the controller closes.
  controller.XML().SetText("<X/>");
  EXPECT_FALSE(controller.Active());
  EXPECT_EQ(controller.FileName(), "");
  controller.SetActive(true);
  EXPECT_EQ(controller.Document()->DocumentElement().NodeName(), "X");
  // A file name clears the XML text.
  controller.SetFileName(installation.LangFolder() + "TfrmSample.Lng");
  EXPECT_FALSE(controller.Active());
  EXPECT_EQ(controller.XML().Count(), 0);
  // Two openings and two closings; each closing was caused by a new source, not by
  // SetActive(false).
  EXPECT_EQ(events, (Events{"BeforeOpen", "AfterOpen", "BeforeClose", "AfterClose", "BeforeOpen", "AfterOpen",
                            "BeforeClose", "AfterClose"}));
}

TEST(LanguageControllerTest, WhileLoadingActiveIsRememberedUntilLoaded) {
  TLanguageController controller(nullptr);
  controller.BeginLoading();
  controller.XML().SetText("<X/>");
  // During loading this only remembers the wish: Active still reads false and Loaded does the
  // opening.
  controller.SetActive(true);
  EXPECT_FALSE(controller.Active());
  controller.Loaded();
  EXPECT_TRUE(controller.Active());
}

TEST(LanguageControllerTest, TheControllerPublishesItsSettings) {
  TKvLangController controller(nullptr);
  EXPECT_TRUE(SetPropertyByPath(&controller, "LangPackageName", Variant("TKVForm")));
  EXPECT_EQ(controller.LangPackageName(), "TKVForm");
  EXPECT_TRUE(SetPropertyByPath(&controller, "DesignType", Variant("dtServer")));
  EXPECT_EQ(controller.DesignType, dtServer);
  EXPECT_TRUE(HasProperty(&controller, "Active"));
  EXPECT_TRUE(HasProperty(&controller, "ExcludeControls"));
}

}  // namespace
