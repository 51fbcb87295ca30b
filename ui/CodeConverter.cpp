/*
 * Converts the texts, fonts and control styles of a window between GB and Big5, as the client
 * profile directs. The constructors read the profile once, and whether translator_ is set then
 * decides if anything is converted. ConvertForm handles the form itself, then passes each owned
 * component to ConvertComponent, which first runs the steps driven by published property names and
 * then those of the component's class. Texts all end in ConvertText, which calls the library for
 * kinds 1 and 2 only; under another kind with a library loaded, fonts and styles still change
 * while the texts pass through, apart from the form's caption, which follows the system code page.
 */
#include "ui/CodeConverter.h"

#include "common/TressimerIni.h"
#include "ui/ComCtrls.h"
#include "ui/Grids.h"
#include "ui/PropertyAccess.h"
#include "ui/SelectPanel.h"
#include "ui/StdControls.h"

namespace mcost::inline ui {

namespace {

constexpr std::uint8_t kBig5ToGb = 1;
constexpr std::uint8_t kGbToBig5 = 2;

// Gives null unless the property is declared as TStrings and the object really is one, so callers
// can try a name on any component.
TStrings* StringsProperty(TPersistent* component, const char* name) {
  if (!PropertyTypeIs(component, name, "TStrings")) return nullptr;
  return dynamic_cast<TStrings*>(GetObjectPropByName(component, name));
}

}  // namespace

// The table is built on the first call and chained to the component properties, which supply the
// inherited entries.
const TPropertyTable& TCodeConverter::ClassProperties() {
  static const TPropertyTable table(
      &ComponentProperties(),
      {EnumProp<TCodeConverter>("DesignType", "TDesignType", &TCodeConverter::DesignType, {"dtClient", "dtServer"})});
  return table;
}

// ReadProfile must come first, since it sets both the kind tested here and the folder the library
// is loaded from. If TTranslator throws, no converter exists and its destructor does not run.
TCodeConverter::TCodeConverter(TComponent* owner) : TComponent(owner) {
  ReadProfile();
  if (kind_ != 0) translator_ = new TTranslator(clientFolder_);
}

// kind_ still holds the profile's value here, so HasTranslator, not ConvertKind, tells whether
// conversion takes place.
TCodeConverter::TCodeConverter(TComponent* owner, WithoutLibrary) : TComponent(owner) { ReadProfile(); }

TCodeConverter::~TCodeConverter() { delete translator_; }

void TCodeConverter::ReadProfile() {
  // The design type at creation is dtClient: stored properties come later.
  const TTressimerIniC profile;
  sysCodePage_ = profile.SysCodePage;
  uiCodePage_ = profile.UICodePage;
  kind_ = profile.UIConvertKind;
  clientFolder_ = profile.BasePath;
}

// An empty text, a missing library and a kind other than 1 or 2 all return the text itself without
// a library call.
std::string TCodeConverter::ConvertText(std::uint8_t kind, const std::string& text) const {
  std::string result;
  if (translator_ == nullptr || text.empty()) return text;
  if (kind == kBig5ToGb) {
    translator_->Big5ToGB(text, result);
  } else if (kind == kGbToBig5) {
    translator_->GBToBig5(text, result);
  } else {
    return text;
  }
  return result;
}

void TCodeConverter::ConvertVariant(std::uint8_t kind, const Variant& value, Variant& result) const {
  // Copying first gives result the same array shape and bounds, so the loops below only overwrite
  // elements in place, and every early return leaves an unchanged copy.
  result = value;
  if (kind == 0 || translator_ == nullptr || value.IsEmptyOrNull()) return;
  if (value.IsArray()) {
    // Each element goes through this method again, so an array nested in an element is walked too,
    // and the loops follow the array's own bounds, which need not start at 0.
    if (value.DimCount() == 1) {
      for (int i = value.LowBound(); i <= value.HighBound(); ++i) {
        ConvertVariant(kind, value[i], result[i]);
      }
    } else {
      for (int i = value.LowBound(1); i <= value.HighBound(1); ++i) {
        for (int j = value.LowBound(2); j <= value.HighBound(2); ++j)
          ConvertVariant(kind, value.At(i, j), result.At(i, j));
      }
    }
    return;
  }
  // Only texts are converted: a number or a date keeps its type and value.
  if (value.IsString()) result = Variant(ConvertText(kind, value.AsString()));
}

void TCodeConverter::ConvertValue(const Variant& value, Variant& result) const { ConvertVariant(kind_, value, result); }

// The system code page decides here, not kind_: with "950" and kind 4 the text is still converted
// to Big5. Kind 0 loads no library, so the text then stays as it is.
std::string TCodeConverter::CaptionRuleText(const std::string& text) const {
  if (sysCodePage_ != "950" || translator_ == nullptr) return text;
  return ConvertText(kGbToBig5, text);
}

// The guard of CaptionRuleText is repeated so that the property is not written at all when the
// rule does not apply. An empty caption is not written back either.
void TCodeConverter::ConvertCaptionRule(TPersistent* control) const {
  if (sysCodePage_ != "950" || translator_ == nullptr) return;
  std::string caption;
  GetStrPropByName(control, "Caption", caption);
  if (!caption.empty()) SetStrPropByName(control, "Caption", CaptionRuleText(caption));
}

// Only the name and charset change; size and style stay. Null is accepted because callers pass the
// results of casts and optional fonts straight in.
void TCodeConverter::FixFont(std::uint8_t kind, TFont* font) {
  if (font == nullptr) return;
  font->Name = "SimSun";
  font->Charset = kind == 2 || kind == 3 ? CHINESEBIG5_CHARSET : GB2312_CHARSET;
}

// Runs for every kind once a library is loaded. Under kind 4 the texts are written back unchanged,
// while the fonts and owner-drawn styles do change.
void TCodeConverter::ConvertPropertySteps(TPersistent* component) const {
  // 1, 2: fonts.
  for (const char* name : {"Font", "TitleFont"}) {
    if (PropertyTypeIs(component, name, "TFont"))
      FixFont(kind_, dynamic_cast<TFont*>(GetObjectPropByName(component, name)));
  }
  // 3, 4: caption and hints.
  for (const char* name : {"Caption", "Hint", "ButtonHint"}) {
    // Declared inside the loop so that the text of one property cannot carry over to the next.
    std::string text;
    GetStrPropByName(component, name, text);
    if (!text.empty()) SetStrPropByName(component, name, ConvertText(kind_, text));
  }
  // 5, 6: item lists and lines, each as one text; a combo box keeps its selection.
  auto* combo = dynamic_cast<TCustomComboBox*>(component);
  for (const char* name : {"Items", "Lines"}) {
    TStrings* list = StringsProperty(component, name);
    if (list == nullptr || list->Count() == 0) continue;
    // The index is read before SetText replaces the items and is put back only when the list is
    // the combo box's own Items.
    const int index = combo != nullptr ? combo->ItemIndex() : -1;
    list->SetText(ConvertText(kind_, list->Text()));
    if (combo != nullptr && list == &combo->Items) combo->SetItemIndex(index);
  }
  // 7: owner-drawn styles.
  if (PropertyTypeIs(component, "Style", "TComboBoxStyle") && combo != nullptr) {
    // The selection is noted before the style is assigned and restored only if it was lost.
    // csDropDown becomes csOwnerDrawVariable, which the second test does not match, so one pass
    // changes the style once.
    const int index = combo->ItemIndex();
    if (combo->Style == TComboBoxStyle::csDropDown) combo->Style = TComboBoxStyle::csOwnerDrawVariable;
    if (combo->Style == TComboBoxStyle::csDropDownList) combo->Style = TComboBoxStyle::csOwnerDrawFixed;
    if (combo->Items.Count() > 0 && combo->ItemIndex() < 0) combo->SetItemIndex(index);
  } else if (PropertyTypeIs(component, "Style", "TListBoxStyle")) {
    // Only a standard list box is switched; one that already has another style keeps it.
    if (auto* list = dynamic_cast<TListBox*>(component); list != nullptr && list->Style == TListBoxStyle::lbStandard) {
      list->Style = TListBoxStyle::lbOwnerDrawFixed;
    }
  }
  // 8: status panels.
  if (PropertyTypeIs(component, "Panels", "TStatusPanels")) {
    if (auto* panels = dynamic_cast<TStatusPanels*>(GetObjectPropByName(component, "Panels"))) {
      for (int i = 0; i < panels->Count(); ++i) panels->Item(i).Text = ConvertText(kind_, panels->Item(i).Text);
    }
  }
}

// The first column shows the item's caption, so sub-item s belongs to column s + 1. With 3 columns
// and 5 sub-items, only sub-items 0 and 1 are converted.
void TCodeConverter::ConvertListView(TListView& view) const {
  const int columns = view.Columns.Count();
  for (int c = 0; c < columns; ++c) view.Columns.Item(c).Caption = ConvertText(kind_, view.Columns.Item(c).Caption);
  for (int i = 0; i < view.Items.Count(); ++i) {
    TListItem& item = view.Items.Item(i);
    item.Caption = ConvertText(kind_, item.Caption);
    for (int s = 0; s + 1 < columns && s < item.SubItems.Count(); ++s) {
      item.SubItems.Set(s, ConvertText(kind_, item.SubItems[s]));
    }
  }
}

// The property steps come first, then the first matching class branch. Apart from menus, which
// become owner-drawn under every kind, the branches act only for kind 2. The align grid is tested
// before the plain grid so that a grid matching both casts also has its extras converted.
void TCodeConverter::ConvertComponent(TPersistent* component, bool includeTreesAndGrids) const {
  ConvertPropertySteps(component);
  const bool gbToBig5 = kind_ == kGbToBig5;
  if (auto* tabs = dynamic_cast<TTabSet*>(component)) {
    if (!gbToBig5) return;
    // Saved because SetText replaces all the tabs, then written back so the same tab stays
    // current.
    const int index = tabs->TabIndex;
    tabs->Tabs.SetText(ConvertText(kind_, tabs->Tabs.Text()));
    tabs->TabIndex = index;
  } else if (auto* menu = dynamic_cast<TMenu*>(component)) {
    menu->OwnerDraw = true;
  } else if (auto* view = dynamic_cast<TListView*>(component)) {
    if (gbToBig5) ConvertListView(*view);
  } else if (auto* panel = dynamic_cast<TSelectPanel*>(component)) {
    if (!gbToBig5) return;
    TStrings& hints = panel->ChildHints();
    for (int i = 0; i < hints.Count(); ++i) hints.Set(i, ConvertText(kind_, hints[i]));
    // Builds a new list line by line, because the panel takes its word lists through setters
    // instead of being edited in place.
    const auto convertWords = [this](const TStrings& words) {
      TStrings converted;
      for (const std::string& line : words.Lines()) converted.Add(ConvertText(kind_, line));
      return converted;
    };
    panel->SetBeginWords(convertWords(panel->BeginWords()));
    panel->SetFinalWords(convertWords(panel->FinalWords()));
    panel->SetHintWord(ConvertText(kind_, panel->HintWord()));
    // The panel's inner list view is converted here directly, without the property steps.
    ConvertListView(*panel->ListView());
  } else if (auto* combo = dynamic_cast<TCustomComboBox*>(component)) {
    if (!gbToBig5) return;
    // For kind 2 this overrides the style set by the property steps: a csDropDown box goes to
    // csOwnerDrawVariable there and ends as csOwnerDrawFixed. csSimple is left alone.
    if (combo->Style != TComboBoxStyle::csSimple) combo->Style = TComboBoxStyle::csOwnerDrawFixed;
    // A box without a selection moves to its first item, whereas the property steps only restore
    // an earlier index.
    if (combo->ItemIndex() < 0) combo->SetItemIndex(0);
  } else if (auto* navigator = dynamic_cast<TDBNavigator*>(component)) {
    if (!gbToBig5) return;
    for (int i = 0; i < navigator->Hints.Count(); ++i) navigator->Hints.Set(i, ConvertText(kind_, navigator->Hints[i]));
  } else if (auto* tree = dynamic_cast<TTreeView*>(component)) {
    if (!gbToBig5 || !includeTreesAndGrids) return;
    for (TTreeNode* node : tree->Items.AllNodes()) node->Text = ConvertText(kind_, node->Text);
  } else if (auto* alignGrid = dynamic_cast<TStringAlignGrid*>(component)) {
    if (!gbToBig5 || !includeTreesAndGrids) return;
    // Cells, columns and rows may have no extras, and extras may lack a font or an item list, so
    // each pointer is checked here or in FixFont.
    const auto convertExtras = [this](TStringAlignGrid::Extras* extras) {
      if (extras == nullptr) return;
      extras->hint = ConvertText(kind_, extras->hint);
      FixFont(kind_, extras->font.get());
      FixFont(kind_, extras->fixedFont.get());
      if (extras->items) extras->items->SetText(ConvertText(kind_, extras->items->Text()));
    };
    for (int c = 0; c < alignGrid->ColCount(); ++c) {
      for (int r = 0; r < alignGrid->RowCount(); ++r) {
        alignGrid->SetCell(c, r, ConvertText(kind_, alignGrid->Cells(c, r)));
        convertExtras(alignGrid->CellExtras(c, r));
      }
    }
    // Column and row extras are held apart from those of the cells, so they need their own passes
    // after the cell loop.
    for (int c = 0; c < alignGrid->ColCount(); ++c) convertExtras(alignGrid->ColExtras(c));
    for (int r = 0; r < alignGrid->RowCount(); ++r) convertExtras(alignGrid->RowExtras(r));
  } else if (auto* grid = dynamic_cast<TStringGrid*>(component)) {
    if (!gbToBig5 || !includeTreesAndGrids) return;
    for (int c = 0; c < grid->ColCount(); ++c) {
      for (int r = 0; r < grid->RowCount(); ++r) grid->SetCell(c, r, ConvertText(kind_, grid->Cells(c, r)));
    }
  }
}

// The caption follows the system code page but the hints follow kind_, so on a "950" system with
// kind 4 the caption is converted and the hints are not. Nothing records that a form has been
// done: a second call sends its texts through the conversion again.
void TCodeConverter::ConvertForm(TComponent* form, bool includeTreesAndGrids) const {
  if (translator_ == nullptr || form == nullptr) return;
  TPersistent* published = PublishedOf(form);
  ConvertCaptionRule(published);
  for (const char* name : {"Hint", "ButtonHint"}) {
    std::string text;
    GetStrPropByName(published, name, text);
    if (!text.empty()) SetStrPropByName(published, name, ConvertText(kind_, text));
  }
  // The screen's icon, hint and menu fonts are the host's: they are left as
  // they are, so that no other window changes.
  for (int i = 0; i < form->ComponentCount(); ++i) {
    // Only direct components of the form are visited, not what they own in turn; one without a
    // published side is skipped.
    if (TPersistent* component = PublishedOf(form->Components(i))) ConvertComponent(component, includeTreesAndGrids);
  }
}

}  // namespace mcost::inline ui
