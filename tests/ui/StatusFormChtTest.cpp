// The progress window on a Big5 user interface (a CHT client profile on a
// Big5 system): its texts in traditional characters, each converted once,
// and the language file's texts (already in the language) taken as they
// stand, never overwriting the texts of a start.
#include <gtest/gtest.h>

#include <string>

#include "tests/ui/ClientInstallation.h"
#include "ui/StatusForm.h"

using namespace mcost;

#ifndef MCOST_MARKING_CONVERSION_LIBRARY_PATH
#error "MCOST_MARKING_CONVERSION_LIBRARY_PATH names the marking stand-in conversion library"
#endif

namespace {

class StatusFormChtTest : public testing::Test {
 protected:
  StatusFormChtTest() : installation_("statusform-cht", "950", "950") {}

  void InstallMarkingLibrary() const {
    std::filesystem::copy_file(MCOST_MARKING_CONVERSION_LIBRARY_PATH, installation_.ClientFolder() + "Daduzovize.so",
                               std::filesystem::copy_options::overwrite_existing);
  }

  ClientInstallation installation_;
  TRecordingProgressSink sink_;
};

TEST_F(StatusFormChtTest, TheWindowShowsTraditionalTexts) {
  installation_.InstallConversionLibrary();
  TfrmStatus form(nullptr);
  form.SetProgressSink(&sink_);
  form.StartProgress("B", "Q1 1/3", 10, 0);
  EXPECT_EQ(form.Caption, "批處理進度顯示");
  EXPECT_EQ(form.Label1().Caption, "批處理處理進度-[Q1 1/3]");
  EXPECT_EQ(form.StatusBar().Font, (TFont{"SimSun", -13, clBlue, CHINESEBIG5_CHARSET}));
  form.StartProgress("R", "Q1", 10, 0);
  EXPECT_EQ(form.Caption, "報表作業進度顯示");
  EXPECT_EQ(form.Label1().Caption, "報表作業處理進度-[Q1]");
  ASSERT_EQ(sink_.Events().size(), 3u);
  EXPECT_EQ(sink_.Events()[1], TProgressEvent::MakeStarted("批處理進度顯示", "批處理處理進度-[Q1 1/3]", 0, 10));
}

TEST_F(StatusFormChtTest, EachTextIsConvertedOnceAndTranslationNeverOverwritesAStart) {
  InstallMarkingLibrary();  // wraps each converted text in « »
  installation_.WriteLangFile("TfrmStatus.Lng",
                              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                              "<TfrmStatus Caption=\"檔案標題\">\n"
                              "  <Label1 Caption=\"檔案標籤\"/>\n"
                              "  <StatusBar Hint=\"進度\"/>\n"
                              "  <CaptionR Msg=\"報表進度\"/>\n"
                              "</TfrmStatus>\n");
  TfrmStatus form(nullptr);
  form.SetProgressSink(&sink_);
  form.StartProgress("B", "Q1", 10, 0);
  // The start's own texts: the defaults, converted once; the caller's text is not converted.
  EXPECT_EQ(form.Caption, "«批处理进度显示»");
  EXPECT_EQ(form.Label1().Caption, "«批处理处理进度»-[Q1]");
  // A text of the language file is in the user's language: never converted.
  EXPECT_EQ(form.StatusBar().Hint, "進度");
  form.StartProgress("R", "Q2", 10, 0);
  EXPECT_EQ(form.Caption, "報表進度");
  EXPECT_EQ(form.Label1().Caption, "«报表作业处理进度»-[Q2]");
  form.StartProgress("B", "Q3", 10, 0);
  EXPECT_EQ(form.Caption, "«批处理进度显示»");
  EXPECT_EQ(form.StatusBar().Hint, "進度");
  EXPECT_EQ(installation_.AlertLog(kLangAlertLogName), "");
}

TEST_F(StatusFormChtTest, WithoutTheLibraryTheWindowStillStartsAndSaysWhatIsMissing) {
  installation_.WriteLangFile("TfrmStatus.Lng", "<TfrmStatus><broken></TfrmStatus>");
  TfrmStatus form(nullptr);
  form.SetProgressSink(&sink_);
  EXPECT_NO_THROW(form.StartProgress("B", "Q1", 10, 0));
  EXPECT_EQ(form.Caption, "批处理进度显示");
  EXPECT_EQ(form.Label1().Caption, "批处理处理进度-[Q1]");
  EXPECT_NE(installation_.AlertLog(kConversionAlertLogName).find("Daduzovize.so Error!"), std::string::npos);
  EXPECT_NE(installation_.AlertLog(kLangAlertLogName).find("TfrmStatus.Lng"), std::string::npos);
}

}  // namespace
