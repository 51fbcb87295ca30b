/*
 * Drives the progress window through starts, steps and status texts, and checks both its
 * properties and the events reaching a recording sink. The fixture sets up a client installation
 * and attaches the sink while the form is still hidden; the first StartProgress then shows the
 * form, applies language file and conversion, and sets the gauge. A derived form marks converted
 * texts, so that a repeated conversion would be visible. Tests without the fixture cover naming
 * under an owner, the fonts of an English user interface, and a standard error that is no
 * terminal.
 */
#include "ui/StatusForm.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "fixtures/TestPaths.h"
#include "tests/ui/ClientInstallation.h"

using namespace mcost;

namespace {

using Events = std::vector<TProgressEvent>;

// Joins the events into one line for failure messages and for comparing a whole sequence as text;
// each event is followed by "; ", the last one too.
std::string Describe(const Events& events) {
  std::string text;
  for (const TProgressEvent& event : events) text += ToString(event) + "; ";
  return text;
}

// A progress window drawn into a recording sink, in an installation without
// language files unless the test writes them.
class StatusFormTest : public testing::Test {
 protected:
  StatusFormTest() : installation_("statusform") { form_.SetProgressSink(&sink_); }

  // Declaration order matters: the installation exists before the form is made, and the form is
  // destroyed first, while its sink and installation are still alive.
  ClientInstallation installation_;
  TRecordingProgressSink sink_;
  TfrmStatus form_{nullptr};
};

// Checks the state before any start. The captions are still the unconverted defaults, and making
// the form sends no event to the sink.
TEST_F(StatusFormTest, IsMadeHiddenWithItsStoredSettings) {
  EXPECT_FALSE(form_.Visible());
  EXPECT_EQ(form_.Name(), "frmStatus");
  EXPECT_EQ(form_.Caption, "批处理进度显示");
  EXPECT_EQ(form_.BorderStyle, TFormBorderStyle::bsSingle);
  EXPECT_EQ(form_.BorderIcons, std::set<TBorderIcon>{TBorderIcon::biSystemMenu});
  EXPECT_EQ(form_.ClientWidth, 424);
  EXPECT_EQ(form_.ClientHeight, 55);
  EXPECT_EQ(form_.Font, (TFont{"宋体", -11, clWindowText, DEFAULT_CHARSET}));
  EXPECT_EQ(form_.Position, TPosition::poScreenCenter);
  EXPECT_TRUE(form_.KeyPreview);
  EXPECT_TRUE(form_.ShowHint);
  EXPECT_FALSE(form_.TextsConverted());
  EXPECT_TRUE(form_.TranslateOnShow());

  // The base form's converter and language controller come first.
  ASSERT_EQ(form_.ComponentCount(), 5);
  EXPECT_EQ(form_.Components(0), form_.KvConverter);
  EXPECT_EQ(form_.Components(1), form_.LangController);
  EXPECT_EQ(form_.Components(2), &form_.Bevel1());
  EXPECT_EQ(form_.Components(3), &form_.StatusBar());
  EXPECT_EQ(form_.Components(4), &form_.Label1());
  EXPECT_EQ(form_.FindComponent("StatusBar"), &form_.StatusBar());

  // Comparing the four bounds as one vector shows all of them when a single one is off.
  const TBevel& bevel = form_.Bevel1();
  EXPECT_EQ((std::vector<int>{bevel.Left, bevel.Top, bevel.Width, bevel.Height}), (std::vector<int>{10, 10, 405, 37}));
  const TGauge& gauge = form_.StatusBar();
  EXPECT_EQ((std::vector<int>{gauge.Left, gauge.Top, gauge.Width, gauge.Height}), (std::vector<int>{17, 22, 389, 18}));
  EXPECT_EQ(gauge.BackColor, clWindow);
  EXPECT_EQ(gauge.ForeColor, clBlue);
  EXPECT_EQ(gauge.Font, (TFont{"宋体", -13, clBlue, DEFAULT_CHARSET}));
  EXPECT_EQ(gauge.Progress(), 0);
  const TLabel& label = form_.Label1();
  EXPECT_EQ(label.Left, 17);
  EXPECT_EQ(label.Top, 3);
  EXPECT_EQ(label.Caption, "批处理处理进度");
  EXPECT_EQ(label.Font, (TFont{"宋体", -13, clWindowText, DEFAULT_CHARSET}));
  EXPECT_TRUE(sink_.Events().empty()) << Describe(sink_.Events());
}

TEST_F(StatusFormTest, KindChoosesTheTexts) {
  struct Case {
    const char* kind;
    const char* caption;
    const char* label;
  };
  // B and R are recognised in either case, but only as the whole kind: "BR" is not read as B, it
  // goes in front of the general text like X does. An empty kind leaves that text with nothing in
  // front.
  const Case cases[] = {
      {"B", "批处理进度显示", "批处理处理进度-[Q1]"},     {"b", "批处理进度显示", "批处理处理进度-[Q1]"},
      {"R", "报表作业进度显示", "报表作业处理进度-[Q1]"}, {"r", "报表作业进度显示", "报表作业处理进度-[Q1]"},
      {"T", "审核作业进度显示", "审核作业处理进度-[Q1]"}, {"X", "X作业进度显示", "X作业处理进度-[Q1]"},
      {"x", "x作业进度显示", "x作业处理进度-[Q1]"},  // another kind is put in front as given
      {"BR", "BR作业进度显示", "BR作业处理进度-[Q1]"},    {"", "作业进度显示", "作业处理进度-[Q1]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("kind \"") + c.kind + "\"");
    // One form serves all cases, so each start must replace the texts of the one before.
    // StartProgress takes the maximum before the minimum, while the started event holds the
    // minimum first: 10, 0 here becomes 0, 10 below.
    form_.StartProgress(c.kind, "Q1", 10, 0);
    EXPECT_EQ(form_.Caption, c.caption);
    EXPECT_EQ(form_.Label1().Caption, c.label);
    ASSERT_FALSE(sink_.Events().empty());
    EXPECT_EQ(sink_.Events().back(), TProgressEvent::MakeStarted(c.caption, c.label, 0, 10));
  }
}

TEST_F(StatusFormTest, LanguageFileOverridesTheDefaults) {
  // The form already exists when this file is written, so the test also shows that the language
  // file is read at the start and not when the form is made.
  installation_.WriteLangFile(
      "TfrmStatus.Lng",
      ClientInstallation::LangDocument("TfrmStatus", ClientInstallation::Entry("CaptionB", "成本计算进度") +
                                                         ClientInstallation::Entry("LblB", "月结成本计算")));
  // A lower-case kind finds the keys ending in B as well, and the caller's text is still appended
  // in brackets to the file's label.
  form_.StartProgress("b", "Q7 1/3", 100, 0);
  EXPECT_EQ(form_.Caption, "成本计算进度");
  EXPECT_EQ(form_.Label1().Caption, "月结成本计算-[Q7 1/3]");
  // Keys the file does not hold keep their defaults.
  form_.StartProgress("R", "Q7", 100, 0);
  EXPECT_EQ(form_.Caption, "报表作业进度显示");
  EXPECT_EQ(form_.Label1().Caption, "报表作业处理进度-[Q7]");
}

TEST_F(StatusFormTest, ALanguageFileThatCannotBeLoadedLeavesTheDefaults) {
  // CaptionB is never closed, so the document is not well-formed XML. The start has to go on with
  // its defaults and leave the file's name in the alert log.
  installation_.WriteLangFile("TfrmStatus.Lng", "<TfrmStatus><CaptionB Msg=\"broken\"></TfrmStatus>");
  EXPECT_NO_THROW(form_.StartProgress("B", "Q1", 10, 0));
  EXPECT_EQ(form_.Caption, "批处理进度显示");
  EXPECT_EQ(form_.Label1().Caption, "批处理处理进度-[Q1]");
  EXPECT_TRUE(form_.Visible());
  const std::string log = installation_.AlertLog(kLangAlertLogName);
  EXPECT_NE(log.find("TfrmStatus.Lng"), std::string::npos) << log;
}

TEST_F(StatusFormTest, TheGaugeTakesTheMinimumBeforeTheMaximum) {
  form_.StartProgress("B", "Q1", 10, 0);
  form_.StartProgress("B", "Q1", 5, 0);  // a smaller range
  EXPECT_EQ(form_.StatusBar().MaxValue(), 5);
  // The new minimum 5 is checked against the old maximum 5, and equal is accepted; only then does
  // the maximum rise to 30.
  form_.StartProgress("B", "Q1", 30, 5);  // the minimum still fits below the old maximum
  EXPECT_EQ(form_.StatusBar().MinValue(), 5);
  EXPECT_EQ(form_.StatusBar().MaxValue(), 30);
  EXPECT_EQ(form_.StatusBar().Progress(), 5);  // progress 0 is pulled up to the minimum

  // Both refusals below start from the range 0 to 10. With 30, 20 the minimum 20 exceeds the old
  // maximum 10, so nothing changes. With 2, 5 the minimum 5 passes, and then the maximum 2 is
  // refused for lying below it.
  form_.StartProgress("B", "Q1", 10, 0);
  // A range wholly above the old one: the minimum comes first and is refused.
  EXPECT_THROW(form_.StartProgress("B", "Q2", 30, 20), EInvalidOperation);
  EXPECT_EQ(form_.StatusBar().MinValue(), 0);
  EXPECT_EQ(form_.StatusBar().MaxValue(), 10);
  // A maximum below the new minimum.
  EXPECT_THROW(form_.StartProgress("B", "Q3", 2, 5), EInvalidOperation);
}

TEST_F(StatusFormTest, StartResetsAndStepsStopAtTheMaximum) {
  form_.StartProgress("B", "Q1", 3, 0);
  // Five steps over a range of three: the last two leave the progress at 3, yet each still sends
  // its event, hence three stepped events with 3 in the list below.
  for (int i = 0; i < 5; ++i) form_.StepProgress();
  EXPECT_EQ(form_.StatusBar().Progress(), 3);
  EXPECT_EQ(form_.StatusBar().PercentDone(), 100);
  form_.StartProgress("B", "Q1", 2, 0);
  EXPECT_EQ(form_.StatusBar().Progress(), 0);
  form_.StepProgress();

  const std::string caption = "批处理进度显示";
  // The shown event comes once, before the first start; the second start finds the window visible
  // and sends only its started event.
  const Events expected = {
      TProgressEvent::MakeShown(),    TProgressEvent::MakeStarted(caption, "批处理处理进度-[Q1]", 0, 3),
      TProgressEvent::MakeStepped(1), TProgressEvent::MakeStepped(2),
      TProgressEvent::MakeStepped(3), TProgressEvent::MakeStepped(3),
      TProgressEvent::MakeStepped(3), TProgressEvent::MakeStarted(caption, "批处理处理进度-[Q1]", 0, 2),
      TProgressEvent::MakeStepped(1)};
  EXPECT_EQ(sink_.Events(), expected) << Describe(sink_.Events());
}

// Records the converter hooks: a whole-form conversion is counted, a caption
// conversion wraps the text in [], a value conversion in <>.
class TConvertingStatus : public TfrmStatus {
 public:
  TConvertingStatus() : TfrmStatus(nullptr) {}
  int wholeFormConversions = 0;

 protected:
  // Only counts and leaves the texts alone, so marks found on a caption or label come from the two
  // hooks below.
  void ConvertWholeForm() override { ++wholeFormConversions; }
  // The marks pile up: a caption converted twice would read [[...]] and fail the comparison.
  void ConvertCaptionRuleText(std::string& text) const override { text = "[" + text + "]"; }
  void ConvertValueText(std::string& text) const override { text = "<" + text + ">"; }
};

TEST_F(StatusFormTest, TheFormIsConvertedOnceAndEachStartsDefaultsOnce) {
  // A form of its own beside the fixture's form_, which is never started here, so the count and
  // the marks belong to this form alone.
  TConvertingStatus form;
  form.SetProgressSink(&sink_);
  form.StartProgress("T", "Q1", 10, 0);
  EXPECT_EQ(form.wholeFormConversions, 1);
  // The defaults of a start are converted once: the caption by the caption
  // rule, the label text by the value conversion; the caller's text is not.
  EXPECT_EQ(form.Caption, "[审核作业进度显示]");
  EXPECT_EQ(form.Label1().Caption, "<审核作业处理进度>-[Q1]");
  form.StartProgress("T", "Q2", 10, 0);
  // Neither a second start nor a direct call converts the whole form again; the count stays at 1.
  form.ConvertTexts();
  EXPECT_EQ(form.wholeFormConversions, 1);
  EXPECT_EQ(form.Caption, "[审核作业进度显示]");
  EXPECT_EQ(form.Label1().Caption, "<审核作业处理进度>-[Q2]");
}

// Component names are unique within an owner, so the second window gets a suffix instead of
// failing on the taken name.
TEST(StatusFormOwnerTest, SecondWindowOfOneOwnerGetsAnotherName) {
  const ClientInstallation installation("statusform-owner");
  TComponent owner;
  auto* first = new TfrmStatus(&owner);
  auto* second = new TfrmStatus(&owner);
  EXPECT_EQ(first->Name(), "frmStatus");
  EXPECT_EQ(second->Name(), "frmStatus_1");
  // A form deleted by hand must leave its owner's list, otherwise the owner would free it a second
  // time at the end of the test.
  delete first;
  EXPECT_EQ(owner.ComponentCount(), 1);
  // The owner frees the other.
}

TEST(StatusFormFontTest, EnglishUserInterfaceSwitchesTheControlFonts) {
  const ClientInstallation installation("statusform-english", "437");
  // Making the form is enough to switch the fonts, no start is needed. Label and gauge change face
  // and character set but keep size and colour; the form's own font stays as stored.
  const TfrmStatus form(nullptr);
  EXPECT_EQ(form.Label1().Font, (TFont{"Tahoma", -13, clWindowText, GB2312_CHARSET}));
  EXPECT_EQ(form.StatusBar().Font, (TFont{"Tahoma", -13, clBlue, GB2312_CHARSET}));
  EXPECT_EQ(form.Font, (TFont{"宋体", -11, clWindowText, DEFAULT_CHARSET}));
}

// Standard error pointed at a file for the lifetime of the object.
class ScopedStderrToFile {
 public:
  // A duplicate of the old descriptor is kept, because dup2 closes what standard error pointed at.
  explicit ScopedStderrToFile(const std::string& path) : saved_(::dup(STDERR_FILENO)) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // If the file cannot be opened, standard error stays where it was.
    if (fd >= 0) {
      ::dup2(fd, STDERR_FILENO);
      ::close(fd);
    }
  }
  // Not copyable: each copy would restore and close the same saved descriptor.
  ScopedStderrToFile(const ScopedStderrToFile&) = delete;
  ScopedStderrToFile& operator=(const ScopedStderrToFile&) = delete;
  ~ScopedStderrToFile() {
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
  }

 private:
  int saved_;
};

TEST(StatusFormTerminalTest, NothingIsWrittenWhenStandardErrorIsNoTerminal) {
  const ClientInstallation installation("statusform-quiet");
  const std::string file = MakeTestDir("statusform-stderr") + "/stderr.txt";
  {
    // The inner block ends the redirection before the file is read back.
    const ScopedStderrToFile redirect(file);
    ASSERT_EQ(::isatty(STDERR_FILENO), 0);
    // No sink is set here, so the form works with whatever output it has by default.
    auto form = std::make_unique<TfrmStatus>(nullptr);
    form->StartProgress("B", "Q1", 1000, 0);
    for (int i = 0; i < 1000; ++i) form->StepProgress();
    // The form goes while standard error still points at the file, so that anything written on its
    // destruction would be caught too.
    form.reset();
  }
  EXPECT_EQ(ReadFileBytes(file), "");
}

// The status text (a wait for a database lock) reaches the sink when it
// changes, and its clearing too; the gauge is left as it was.
TEST_F(StatusFormTest, TheStatusTextGoesToTheSinkWhenItChanges) {
  form_.StartProgress("B", "Q1", 10, 0);
  form_.StepProgress();
  // Drops the events of the start and the step, leaving only status events to compare.
  sink_.Clear();
  const std::string waiting = "Waiting for the write lock of the company database '/srv/co.db'";
  form_.SetStatusText(waiting);
  EXPECT_EQ(form_.StatusText(), waiting);
  form_.SetStatusText(waiting);  // the same text again: nothing new to show
  form_.SetStatusText("");
  form_.SetStatusText("");
  EXPECT_EQ(form_.StatusText(), "");
  // Four calls give two events: the repeated text and the second clearing are silent.
  EXPECT_EQ(Describe(sink_.Events()), "status(" + waiting + "); status(); ");
  EXPECT_EQ(form_.StatusBar().Progress(), 1);
}

}  // namespace
