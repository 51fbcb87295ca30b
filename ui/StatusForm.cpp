/*
 * Builds the progress window in code and reports each change to a progress sink. StartProgress
 * chooses the texts by kind, sets the gauge's range and announces the start through Repaint;
 * StepProgress then moves the gauge and passes on its new position. The gauge and label hold the
 * current state, and Repaint reads from them. The sink pointer is never null, because the window's
 * own terminal sink stands in when no other is set.
 */
#include "ui/StatusForm.h"

#include <utility>

#include "platform/AsciiText.h"
#include "ui/TerminalProgressSink.h"

namespace mcost::inline ui {

namespace {

struct KindTexts {
  const char* kind;  // upper-cased; nullptr for any other kind
  const char* captionKey;
  const char* captionDefault;
  const char* labelKey;
  const char* labelDefault;
};

constexpr KindTexts kKindTexts[] = {
    {"B", "CaptionB", "批处理进度显示", "LblB", "批处理处理进度"},
    {"R", "CaptionR", "报表作业进度显示", "LblR", "报表作业处理进度"},
    {"T", "CaptionT", "审核作业进度显示", "LblT", "审核作业处理进度"},
};
// The null kind tells StartProgress to put the given kind in front. This row stays out of the
// table above, because the search compares a string with each kind there.
constexpr KindTexts kOtherKindTexts = {nullptr, "CaptionO", "作业进度显示", "LblO", "作业处理进度"};

const KindTexts& TextsOfKind(const std::string& upperKind) {
  for (const KindTexts& texts : kKindTexts) {
    if (upperKind == texts.kind) return texts;
  }
  return kOtherKindTexts;
}

// The stored name "frmStatus"; a second window of the same owner is named
// "frmStatus_1", and so on, as a form read a second time is.
std::string UniqueFormName(const TComponent* owner) {
  std::string base = "frmStatus";
  if (owner == nullptr || owner->FindComponent(base) == nullptr) return base;
  // Takes the lowest free number: with "frmStatus" and "frmStatus_1" present the result is
  // "frmStatus_2".
  for (int i = 1;; ++i) {
    std::string name = base + "_" + std::to_string(i);
    if (owner->FindComponent(name) == nullptr) return name;
  }
}

TFont SongTi13(TColor color = clWindowText) { return TFont{"宋体", -13, color, DEFAULT_CHARSET}; }

}  // namespace

// terminal_ has to be declared before sink_ in the class, since members are initialised in that
// order and sink_ takes its pointer.
TfrmStatus::TfrmStatus(TComponent* owner, BatchEdition edition)
    : TKVForm(owner, edition),
      bevel1_(new TBevel(this)),
      statusBar_(new TGauge(this)),
      label1_(new TLabel(this)),
      terminal_(std::make_unique<TTerminalProgressSink>()),
      sink_(terminal_.get()) {
  SetName(UniqueFormName(owner));
  Caption = "批处理进度显示";
  BorderStyle = TFormBorderStyle::bsSingle;
  BorderIcons = {TBorderIcon::biSystemMenu};
  ClientWidth = 424;
  ClientHeight = 55;
  Font = TFont{"宋体", -11, clWindowText, DEFAULT_CHARSET};
  Position = TPosition::poScreenCenter;
  OnDestroy = [this](TComponent* sender) { FormDestroy(sender); };

  bevel1_->SetName("Bevel1");
  bevel1_->SetBounds(10, 10, 405, 37);

  statusBar_->SetName("StatusBar");
  statusBar_->SetBounds(17, 22, 389, 18);
  statusBar_->BackColor = clWindow;
  statusBar_->ForeColor = clBlue;
  statusBar_->Font = SongTi13(clBlue);
  statusBar_->SetProgress(0);

  label1_->SetName("Label1");
  label1_->Left = 17;
  label1_->Top = 3;
  label1_->Caption = "批处理处理进度";
  label1_->Font = SongTi13();

  // Comes last, when all parts exist and OnDestroy is set.
  DoCreate();
}

// DoDestroy runs in the destructor's body, while the parts' pointers and the sink are still
// usable.
TfrmStatus::~TfrmStatus() { DoDestroy(); }

void TfrmStatus::FormDestroy(TComponent* /*sender*/) {}

std::vector<std::string> TfrmStatus::ClassNamesBelowTForm() const {
  std::vector<std::string> names = TKVForm::ClassNamesBelowTForm();
  names.insert(names.begin(), "TfrmStatus");
  return names;
}

void TfrmStatus::StartProgress(const std::string& kind, const std::string& text, int max, int min) {
  // The window's own texts are converted once and then translated from the
  // language files (already in the user's language), before the texts of
  // this start are set: translation never overwrites them, and no text is
  // converted twice.
  if (!TextsConverted()) ConvertTexts();
  if (!Visible()) Show();

  const KindTexts& texts = TextsOfKind(UpperAscii(kind));
  std::string caption;
  std::string label;
  if (!FindLangText(kStatusFormLangFile, texts.captionKey, caption)) {
    caption = texts.captionDefault;
    ConvertCaptionRuleText(caption);
  }
  if (!FindLangText(kStatusFormLangFile, texts.labelKey, label)) {
    label = texts.labelDefault;
    ConvertValueText(label);
  }
  // Inserted after the conversion, so the kind itself is not converted.
  if (texts.kind == nullptr) {
    caption.insert(0, kind);
    label.insert(0, kind);
  }
  Caption = std::move(caption);
  // With the text "Q7" the label ends in "-[Q7]".
  label1_->Caption = label + "-[" + text + "]";

  statusBar_->SetMinValue(min);
  statusBar_->SetMaxValue(max);
  statusBar_->SetProgress(0);
  // Must follow the new texts and range, which it reads back for the sink.
  Repaint();
}

void TfrmStatus::StepProgress() {
  statusBar_->Step();
  Sink().Stepped(statusBar_->Progress());
}

void TfrmStatus::SetStatusText(const std::string& text) {
  if (text == statusText_) return;
  statusText_ = text;
  Sink().StatusChanged(statusText_);
}

void TfrmStatus::Repaint() {
  // Sends Started without the gauge's position, so a repaint in the middle of a job looks like a
  // new start to the sink.
  Sink().Started(Caption, label1_->Caption, statusBar_->MinValue(), statusBar_->MaxValue());
}

// The new sink is told nothing yet: it learns of the caption, range or status text only from later
// calls.
void TfrmStatus::SetProgressSink(TProgressSink* sink) { sink_ = sink != nullptr ? sink : terminal_.get(); }

void TfrmStatus::DoShow() {
  // The sink hears of the showing before the base class does its part.
  Sink().Shown();
  TKVForm::DoShow();
}

}  // namespace mcost::inline ui
