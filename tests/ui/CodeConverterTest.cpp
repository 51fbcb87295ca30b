/*
 * Tests the conversion between simplified and traditional Chinese from the bottom up: first the
 * translator that binds the conversion library, then the converter that applies it to variants,
 * fonts and whole forms. Each test that depends on code pages first builds a client installation,
 * because the UI and system code pages set there decide the convert kind, and the client folder is
 * where the library must lie. The installation therefore has to exist before a translator,
 * converter or form is made, and has to outlive it. Failures are checked through exceptions or
 * through the alert log in that same folder.
 */
#include "ui/CodeConverter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "fixtures/ScopedEnvironment.h"
#include "tests/ui/ClientInstallation.h"
#include "tests/ui/SampleForm.h"
#include "ui/Translator.h"

using namespace mcost;

#ifndef MCOST_NOENTRY_PLUGIN_PATH
#error "MCOST_NOENTRY_PLUGIN_PATH names a library without the conversion entries"
#endif

namespace {

// The sample texts in their simplified and traditional forms.
struct SampleText {
  const char* simplified;
  const char* traditional;
};
// The last pair mixes Chinese with digits and Latin letters, which must come through both
// directions unchanged.
constexpr SampleText kSamples[] = {
    {"资料无效", "資料無效"},
    {"批处理进度显示", "批處理進度顯示"},
    {"报表作业处理进度", "報表作業處理進度"},
    {"审核作业进度显示", "審核作業進度顯示"},
    {"成本计算 202612 Q1", "成本計算 202612 Q1"},
};

TEST(TranslatorTest, ConvertsTheSampleTextsBothWays) {
  const ClientInstallation installation("translator-samples", "950");
  installation.InstallConversionLibrary();
  const TTranslator translator(installation.ClientFolder());
  EXPECT_EQ(translator.LibraryPath(), installation.ClientFolder() + "Daduzovize.so");
  for (const SampleText& sample : kSamples) {
    SCOPED_TRACE(sample.simplified);
    // The same string takes both results, so each conversion has to replace what the previous one
    // left there and not append to it.
    std::string text;
    translator.GBToBig5(sample.simplified, text);
    EXPECT_EQ(text, sample.traditional);
    translator.Big5ToGB(sample.traditional, text);
    EXPECT_EQ(text, sample.simplified);
  }
  // Source and target are the same object here, so the call has to cope with aliasing as well as
  // with an empty text.
  std::string same = "";
  translator.GBToBig5(same, same);
  EXPECT_EQ(same, "");
  // A text that is not UTF-8 is refused, naming it, never altered silently.
  std::string out;
  EXPECT_THROW(translator.GBToBig5(std::string("\xd7\xca\xc1\xcf"), out), std::runtime_error);
}

TEST(TranslatorTest, TheLibraryIsLookedForInTheClientFolderOnly) {
  const ClientInstallation installation("translator-where", "950");
  // The library lies in the current folder and on the library search path,
  // but not in the client folder: it is not found.
  const std::string elsewhere = MakeTestDir("translator-elsewhere");
  std::filesystem::copy_file(MCOST_CONVERSION_LIBRARY_PATH, elsewhere + "/Daduzovize.so");
  const ScopedCurrentDir cwd(elsewhere);
  const ScopedEnvironment searchPath("LD_LIBRARY_PATH", elsewhere.c_str());
  try {
    const TTranslator translator(installation.ClientFolder());
    FAIL() << "loaded from elsewhere";
  } catch (const ELoadLibraryError& e) {
    // The message carries the full path that was tried, which proves that the client folder was
    // used and not the current folder.
    EXPECT_EQ(std::string(e.what()), "Load Library " + installation.ClientFolder() + "Daduzovize.so Error!");
  }
  // Neither an empty nor a relative client folder is accepted. The message then holds only the
  // bare file name, and the reason points to the ClientPath setting that has to be corrected.
  for (const char* folder : {"", "client/"}) {
    SCOPED_TRACE(folder);
    try {
      const TTranslator translator(folder);
      FAIL() << "loaded without a client folder";
    } catch (const ELoadLibraryError& e) {
      EXPECT_STREQ(e.what(), "Load Library Daduzovize.so Error!");
      EXPECT_NE(e.Reason().find("ClientPath"), std::string::npos) << e.Reason();
    }
  }
}

TEST(TranslatorTest, ALibraryWithoutTheConversionsIsRefused) {
  const ClientInstallation installation("translator-noentry", "950");
  // The other library is copied under the expected file name, so the file is found and the failure
  // comes later, when the entry is looked up. That is why the message differs from the one for a
  // missing file, and the reason names the entry.
  std::filesystem::copy_file(MCOST_NOENTRY_PLUGIN_PATH, installation.ClientFolder() + "Daduzovize.so");
  try {
    const TTranslator translator(installation.ClientFolder());
    FAIL() << "bound a library without GBtoBIG5";
  } catch (const ELoadLibraryError& e) {
    EXPECT_STREQ(e.what(), "Get Library Procedure Address Error!");
    EXPECT_NE(e.Reason().find("GBtoBIG5"), std::string::npos) << e.Reason();
  }
}

// UI code page 936 without a Big5 system gives kind 0. No library is installed, so an attempt to
// load one would fail and leave a line in the alert log; the empty log at the end shows that none
// was made. The font must also keep its Chinese name, which the other kinds replace with SimSun.
TEST(CodeConverterTest, KindZeroLoadsNothingAndConvertsNothing) {
  const ClientInstallation installation("converter-kind0", "936");  // no library installed
  TfrmSample form;
  const TCodeConverter& converter = *form.KvConverter;
  EXPECT_EQ(converter.ConvertKind(), 0);
  EXPECT_FALSE(converter.HasTranslator());
  form.ConvertTexts();
  EXPECT_EQ(form.label1->Caption, "标签");
  EXPECT_EQ(form.label1->Font, (TFont{"宋体", -13}));
  EXPECT_EQ(installation.AlertLog(kConversionAlertLogName), "");
}

TEST(CodeConverterTest, AMissingLibraryRaisesButTheWindowComesUpUnconverted) {
  const ClientInstallation installation("converter-missing", "950");
  // The inner handler checks the message and rethrows, so that EXPECT_THROW still sees the
  // exception and its type. A converter made on its own passes the load error to its caller.
  EXPECT_THROW(
      {
        try {
          const TCodeConverter converter(nullptr);
        } catch (const ELoadLibraryError& e) {
          EXPECT_EQ(std::string(e.what()), "Load Library " + installation.ClientFolder() + "Daduzovize.so Error!");
          throw;
        }
      },
      ELoadLibraryError);
  // Making the form must not throw although the same library is missing. The kind stays 2, but
  // without a translator ConvertTexts leaves the simplified caption as it was.
  TfrmSample form;
  EXPECT_EQ(form.ConvertKind(), 2);
  EXPECT_FALSE(form.KvConverter->HasTranslator());
  form.ConvertTexts();
  EXPECT_EQ(form.label1->Caption, "标签");
  const std::string log = installation.AlertLog(kConversionAlertLogName);
  EXPECT_NE(log.find("Load Library " + installation.ClientFolder() + "Daduzovize.so Error!"), std::string::npos) << log;
  // One line in all, although both the lone converter and the form went without the library and
  // the form was converted afterwards.
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
}

TEST(CodeConverterTest, ConvertVariantConvertsTextsOnly) {
  const ClientInstallation installation("converter-variant", "950");
  installation.InstallConversionLibrary();
  const TCodeConverter converter(nullptr);
  ASSERT_TRUE(converter.HasTranslator());
  Variant result;
  // The kind passed in decides the direction, whatever the converter's own kind is: 2 gives
  // traditional, 1 gives simplified, and 4 leaves the text alone. ConvertValue takes no kind and
  // uses the converter's own.
  converter.ConvertVariant(2, Variant("资料无效"), result);
  EXPECT_EQ(result, Variant("資料無效"));
  converter.ConvertVariant(1, Variant("資料無效"), result);
  EXPECT_EQ(result, Variant("资料无效"));
  converter.ConvertVariant(4, Variant("资料无效"), result);
  EXPECT_EQ(result, Variant("资料无效"));
  converter.ConvertValue(Variant("报表"), result);  // the converter's own kind, 2
  EXPECT_EQ(result, Variant("報表"));

  // Numbers, dates, booleans, empty and null keep their type and value.
  for (const Variant& value : {Variant(12), Variant(1.5), Variant::Date(46000.25), Variant(true), Variant(),
                               Variant::Null(), Variant::Currency(3.25)}) {
    SCOPED_TRACE(VarTypeName(value.Type()));
    converter.ConvertVariant(2, value, result);
    EXPECT_EQ(result.Type(), value.Type());
    // Null has a clause of its own, so the check does not depend on two nulls comparing equal.
    EXPECT_TRUE(result == value || (value.IsNull() && result.IsNull()));
  }

  // Arrays are converted element by element and to any depth tested here: the text inside the
  // inner array changes, while the number 7 beside it stays a number.
  const Variant nested = Variant::ArrayOf({Variant("资料"), Variant(7), Variant::ArrayOf({Variant("无效")})});
  converter.ConvertVariant(2, nested, result);
  EXPECT_EQ(result[0], Variant("資料"));
  EXPECT_EQ(result[1], Variant(7));
  EXPECT_EQ(result[2][0], Variant("無效"));
  // The arguments are pairs of low and high bounds, so the first index runs from 0 to 1 and the
  // second is only 0. The grid has two cells, one text and one number.
  Variant grid = Variant::Array2(0, 1, 0, 0);
  grid.At(0, 0) = Variant("报表");
  grid.At(1, 0) = Variant(2.5);
  converter.ConvertVariant(2, grid, result);
  EXPECT_EQ(result.At(0, 0), Variant("報表"));
  EXPECT_EQ(result.At(1, 0), Variant(2.5));
}

TEST(CodeConverterTest, FixFontChoosesTheCharsetByKind) {
  for (std::uint8_t kind : {0, 1, 2, 3, 4}) {
    TFont font{"宋体", -12};
    TCodeConverter::FixFont(kind, &font);
    EXPECT_EQ(font.Name, "SimSun");
    // Kinds 2 and 3 get the Big5 charset, and 0, 1 and 4 the GB one. The face becomes SimSun for
    // each kind and the height is kept.
    EXPECT_EQ(font.Charset, kind == 2 || kind == 3 ? CHINESEBIG5_CHARSET : GB2312_CHARSET) << int(kind);
    EXPECT_EQ(font.Height, -12);
  }
  // A null font must be accepted without a crash; there is no result to check.
  TCodeConverter::FixFont(2, nullptr);
}

// A form converted for a Big5 user interface (UI code page 950) on a GB
// system: every text of its components in traditional characters, the
// fonts switched, the form's caption left by the caption rule.
TEST(CodeConverterTest, AFormIsConvertedForUiCodePage950) {
  const ClientInstallation installation("converter-form950", "950");
  installation.InstallConversionLibrary();
  TfrmSample form;
  TfrmSample other;  // another window of the process
  // A plain drop-down style and index 3 are set first, so the checks below can tell that
  // conversion switched the combo box to owner drawing and kept the selection while its items were
  // converted.
  form.combo1->Style = TComboBoxStyle::csDropDown;
  form.combo1->SetItemIndex(3);
  form.ConvertTexts();

  EXPECT_EQ(form.Caption, "样本");  // the caption rule: the system code page is not 950
  EXPECT_EQ(form.Hint, "窗口提示");
  EXPECT_EQ(form.label1->Caption, "標籤");
  EXPECT_EQ(form.label1->Hint, "提示");
  EXPECT_EQ(form.label1->Font, (TFont{"SimSun", -13, clWindowText, CHINESEBIG5_CHARSET}));
  EXPECT_EQ(form.memo1->Lines.Lines(), (std::vector<std::string>{"第一行", "第二行"}));
  EXPECT_EQ(form.combo1->Items.Lines(), (std::vector<std::string>{"一", "二", "三", "四"}));
  EXPECT_EQ(form.combo1->Style, TComboBoxStyle::csOwnerDrawFixed);
  EXPECT_EQ(form.combo1->ItemIndex(), 3);
  EXPECT_EQ(form.listView1->Columns.Item(0).Caption, "編號");
  EXPECT_EQ(form.listView1->Columns.Item(1).Caption, "名稱");
  EXPECT_EQ(form.listView1->Columns.Item(2).Caption, "數量");
  EXPECT_EQ(form.listView1->Items.Item(0).Caption, "項目");
  EXPECT_EQ(form.listView1->Items.Item(0).SubItems.Lines(), std::vector<std::string>{"簡體"});
  EXPECT_EQ(form.listView1->Items.Item(1).SubItems.Lines(), (std::vector<std::string>{"標準", "數據"}));
  EXPECT_EQ(form.listView1->Font.Charset, CHINESEBIG5_CHARSET);
  EXPECT_EQ(form.treeView1->Items.Item(0).Text, "根");
  EXPECT_EQ(form.treeView1->Items.Item(1).Text, "枝");
  EXPECT_EQ(form.treeView1->Items.Item(2).Text, "葉");
  EXPECT_EQ(form.statusBar1->Panels.Item(0).Text, "狀態");
  EXPECT_EQ(form.statusBar1->Panels.Item(1).Text, "就緒");
  EXPECT_EQ(form.tabSet1->Tabs.Lines(), (std::vector<std::string>{"總覽", "明細"}));
  EXPECT_EQ(form.tabSet1->TabIndex, 1);
  EXPECT_TRUE(form.popup1->OwnerDraw);
  EXPECT_EQ(form.navigator1->Hints.Lines(), (std::vector<std::string>{"第一筆", "上一筆"}));
  EXPECT_EQ(form.grid1->Cells(1, 1), "單價");
  // Hints and fonts that belong to single cells or columns are stored apart from the cell texts,
  // so they are checked separately from Cells.
  EXPECT_EQ(form.grid1->CellExtras(0, 1)->hint, "說明");
  EXPECT_EQ(form.grid1->ColExtras(1)->font->Name, "SimSun");
  EXPECT_EQ(form.listBox1->Style, TListBoxStyle::lbOwnerDrawFixed);
  EXPECT_EQ(form.label2->Caption, "内层");  // owned by the list view, not by the form

  // Nothing of the other window changed.
  EXPECT_EQ(other.label1->Caption, "标签");
  EXPECT_EQ(other.label1->Font, (TFont{"宋体", -13}));
  EXPECT_EQ(other.Hint, "窗口提示");
  EXPECT_FALSE(other.popup1->OwnerDraw);
}

TEST(CodeConverterTest, TreesAndGridsOnlyWhenAsked) {
  const ClientInstallation installation("converter-trees", "950");
  installation.InstallConversionLibrary();
  TfrmSample form;
  // With false as the second argument the tree and the grid keep their simplified texts, while the
  // label is still converted.
  form.KvConverter->ConvertForm(&form, false);
  EXPECT_EQ(form.treeView1->Items.Item(0).Text, "根");
  EXPECT_EQ(form.treeView1->Items.Item(2).Text, "叶");
  EXPECT_EQ(form.grid1->Cells(1, 1), "单价");
  EXPECT_EQ(form.label1->Caption, "標籤");
}

TEST(CodeConverterTest, KindFourOnABig5SystemConvertsTheCaptionOnly) {
  // The UI code page is 936 and the system code page is forced to 950, which gives kind 4. Without
  // the forced value the same UI code page gives kind 0, as in the first converter test.
  const ClientInstallation installation("converter-kind4", "936", "950");
  installation.InstallConversionLibrary();
  TfrmSample form;
  ASSERT_EQ(form.ConvertKind(), 4);
  form.combo1->Style = TComboBoxStyle::csDropDownList;
  form.ConvertTexts();
  EXPECT_EQ(form.Caption, "樣本");
  EXPECT_EQ(form.label1->Caption, "标签");
  EXPECT_EQ(form.treeView1->Items.Item(2).Text, "叶");
  // The font and the owner-draw styles change although the label's text does not, so kind 4 is not
  // the same as doing nothing.
  EXPECT_EQ(form.label1->Font, (TFont{"SimSun", -13, clWindowText, GB2312_CHARSET}));
  EXPECT_EQ(form.combo1->Style, TComboBoxStyle::csOwnerDrawFixed);
  EXPECT_EQ(form.combo1->ItemIndex(), 2);
  EXPECT_TRUE(form.popup1->OwnerDraw);
}

TEST(CodeConverterTest, FormCreationClearsInputMethodNames) {
  const ClientInstallation installation("converter-ime", "936");
  // ConvertTexts is not called, so the input method names must already be empty once the
  // constructor is done.
  const TfrmSample form;
  EXPECT_EQ(form.memo1->ImeName, "");
  EXPECT_EQ(form.combo1->ImeName, "");
}

}  // namespace
