// The data-entry controls on a window of the library: the creation of an
// edition 9 window doubles the glyphs of their image buttons, and the GB/Big5
// conversion of a window reaches the selection panel's texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui/ClientInstallation.h"
#include "tests/ui/ControlTestSupport.h"
#include "ui/GSpeedButton.h"
#include "ui/KVForm.h"
#include "ui/KvDBEdit.h"
#include "ui/SelectPanel.h"

namespace {

// Made as a concrete window is: controls first, then the creation event.
class TControlsForm : public TKVForm {
 public:
  explicit TControlsForm(BatchEdition edition = BatchEdition::Edition9)
      : TKVForm(nullptr, edition),
        edit(new TKvBtnDBEdit(this)),
        speed(new TGSpeedButton(this)),
        f2(new TF2Button(this)),
        panel(new TSelectPanel(this)) {
    speed->SetGlyphIndex(47);
    panel->Caption = "品号";
    panel->ListView()->Columns.Item(0).Caption = "编号";
    panel->AddItem("项目");
    DoCreate();
  }
  TKvBtnDBEdit* edit;
  TGSpeedButton* speed;
  TF2Button* f2;
  TSelectPanel* panel;
};

class ControlsOnFormTest : public ControlTest {};

TEST_F(ControlsOnFormTest, Edition9DoublesTheGlyphsOfTheControlsButtons) {
  const ClientInstallation installation("controls-glyphs");
  const struct {
    BatchEdition edition;
    int numGlyphs, width;
  } cases[] = {{BatchEdition::Edition9, 2, 32}, {BatchEdition::Edition7, 1, 16}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.edition == BatchEdition::Edition7 ? "edition 7" : "edition 9");
    const TControlsForm form(c.edition);
    for (const TGlyphButton* button : std::vector<const TGlyphButton*>{
             form.edit->Button(), form.speed, form.f2, form.panel->ListButton(), form.panel->DeleteButton()}) {
      EXPECT_EQ(button->NumGlyphs, c.numGlyphs) << button->Name();
      EXPECT_EQ(button->Glyph.Width(), c.width) << button->Name();
    }
    // The clear button has two images already; the range buttons are not
    // among the panel's list buttons.
    EXPECT_EQ(form.panel->ClearButton()->NumGlyphs, 2);
    EXPECT_EQ(form.panel->ClearButton()->Glyph.Width(), 32);
    EXPECT_EQ(form.panel->StartButton()->NumGlyphs, 1);
  }
}

TEST_F(ControlsOnFormTest, TheConversionOfAWindowReachesTheSelectionPanel) {
  const ClientInstallation installation("controls-convert950", "950");
  installation.InstallConversionLibrary();
  TControlsForm form;
  form.panel->SetBeginWords(TStrings(std::vector<std::string>{"开始", "起始"}));
  form.ConvertTexts();
  TSelectPanel& panel = *form.panel;
  EXPECT_EQ(panel.Caption, "品號");
  EXPECT_EQ(panel.HintWord(), "區間選擇");
  EXPECT_EQ(panel.CheckBox()->Caption(), "區間選擇");
  EXPECT_EQ(panel.BeginWords().Lines(), (std::vector<std::string>{"開始", "起始"}));
  EXPECT_EQ(panel.StartLabel()->Caption, "開始");  // written back through the setter
  EXPECT_EQ(panel.ChildHints()[5], "多選-己選擇的信息");
  EXPECT_EQ(panel.ListView()->Hint, "多選-己選擇的信息");
  EXPECT_EQ(panel.ClearButton()->Hint, "多選-刪除己選信息");
  EXPECT_EQ(panel.Columns().Item(0).Caption, "編號");
  EXPECT_EQ(panel.Items().Item(0).Caption, "項目");
}

}  // namespace
