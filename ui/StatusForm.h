#pragma once
// TfrmStatus: the progress window of batch runs. The batch run makes it
// hidden, with the data module as owner; each job starts it with a kind, a
// text (the queue id, maybe with a step mark) and a range, then steps it once
// per item. It shows itself at the first start.
//
// The window: caption "批处理进度显示", single border with a system menu,
// client area 424 x 55 at the screen centre, font "宋体" -11; Bevel1 at
// (10, 10) 405 x 37; the gauge StatusBar at (17, 22) 389 x 18, blue on the
// window colour; Label1 at (17, 3), "批处理处理进度".
//
// What it shows goes to a progress sink: the terminal (standard error, when
// that is a terminal) unless another sink is set.
#include <memory>
#include <string>
#include <vector>

#include "ui/Controls.h"
#include "ui/Gauge.h"
#include "ui/KVForm.h"
#include "ui/ProgressSink.h"

namespace mcost::inline ui {

class TTerminalProgressSink;

// The language file of the window's texts (the keys CaptionB, LblB, ...).
inline constexpr const char* kStatusFormLangFile = "TfrmStatus";

class TfrmStatus : public TKVForm {
 public:
  // edition: the edition of the batch that makes the window (TKVForm).
  explicit TfrmStatus(TComponent* owner, BatchEdition edition = BatchEdition::Edition9);
  ~TfrmStatus() override;

  // The first start converts the window's own texts (GB/Big5, once) and shows
  // it, which translates it from its language files. Then it labels the
  // window by kind and resets the gauge to min..max, and draws it. By
  // upper-cased kind, the caption and the label text come from the keys
  // CaptionB/LblB, CaptionR/LblR, CaptionT/LblT of the language file
  // TfrmStatus as they stand there, or else from the built-in defaults,
  // converted (the caption by the caption rule, the label by the converter's
  // kind); any other kind takes CaptionO/LblO with the kind, as given, in
  // front. Label1 shows the label text + "-[" + text + "]".
  // The gauge takes the minimum before the maximum: a min above the gauge's
  // current maximum raises EInvalidOperation (the texts are set by then). A
  // language file that cannot be used leaves the window's texts (an alert
  // line says why).
  void StartProgress(const std::string& kind, const std::string& text, int max, int min);
  // Progress + 1 (staying at the maximum), then draws the step.
  void StepProgress();
  void FormDestroy(TComponent* sender);

  // The status text: why the run stands still (a wait for a database lock:
  // which database, how long at most, which setting), empty while it goes
  // on. Setting a different text tells the sink at once; the same text
  // again does nothing.
  void SetStatusText(const std::string& text);
  const std::string& StatusText() const { return statusText_; }

  // Draws the whole window to the sink: caption, label and gauge range.
  void Repaint() override;

  // Where the window is drawn; nullptr goes back to the terminal. The sink is
  // not owned and must outlive its use by the window.
  void SetProgressSink(TProgressSink* sink);

  TBevel& Bevel1() { return *bevel1_; }
  TGauge& StatusBar() { return *statusBar_; }
  TLabel& Label1() { return *label1_; }
  const TGauge& StatusBar() const { return *statusBar_; }
  const TLabel& Label1() const { return *label1_; }

  std::vector<std::string> ClassNamesBelowTForm() const override;

 protected:
  void DoShow() override;

 private:
  TProgressSink& Sink() { return *sink_; }

  TBevel* bevel1_;     // owned as a component
  TGauge* statusBar_;  // owned as a component
  TLabel* label1_;     // owned as a component
  std::unique_ptr<TTerminalProgressSink> terminal_;
  TProgressSink* sink_;
  std::string statusText_;
};

}  // namespace mcost::inline ui
