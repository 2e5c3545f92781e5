/*
 * Shows progress in a modeless window and handles waiting input as the bar moves: SetPos and
 * StepIt first pump messages, then move the bar and refresh the percent label. Handlers reached
 * from that pump may ask the stop question and set the shared cancel flag, so the flag can change
 * during either call. Create and DestroyWindow share owner_disabled_, which records whether this
 * dialog disabled the main window.
 */
#include "core/progress_dialog.h"

#include <string>

#include "core/batch_flags.h"
#include "core/messages.h"
#include "platform/text/cp932.h"
#include "platform/ui/dialog_backend.h"

namespace {

namespace ui = plat::ui;

constexpr int kBar = 1003;
constexpr int kPercent = 1004;
constexpr int kStatus = 1005;
constexpr int32_t kDefaultCaptionId = 106;

ui::DialogTemplate ProgressTemplate() {
  return {105, "", 240, 56, {"ＭＳ Ｐゴシック", 9}, {
      ui::ProgressBar(kBar, {10, 10, 190, 12}),
      ui::Label(kPercent, " 0 %", {206, 12, 28, 10}),
      ui::Label(kStatus, "", {10, 30, 220, 18}, ui::kCenter),
  }};
}

// The caption strings the dialog can be given; only the default exists. It shows until
// the caller sets its own title.
std::string CaptionString(int32_t id) {
  return id == kDefaultCaptionId ? "Ordavin 処理中" : "";
}

}  // namespace

CBatchProgressDlg::CBatchProgressDlg(int32_t caption_id)
    : Dialog(ProgressTemplate()), caption_id_(caption_id != 0 ? caption_id : kDefaultCaptionId) {}

CBatchProgressDlg::~CBatchProgressDlg() {
  if (HasWindow()) DestroyWindow();
}

int CBatchProgressDlg::Create(ui::Dialog*) {
  ui::DialogBackend& backend = ui::CurrentDialogBackend();
  if (backend.MainWindowEnabled()) {
    backend.EnableMainWindow(false);
    owner_disabled_ = 1;
  }
  if (Dialog::Create()) return 1;
  if (owner_disabled_) {
    backend.EnableMainWindow(true);
    owner_disabled_ = 0;
  }
  return 0;
}

int CBatchProgressDlg::DestroyWindow() {
  // Clearing the flag keeps a second call, such as one from the destructor, from enabling the main
  // window again.
  if (owner_disabled_) {
    ui::CurrentDialogBackend().EnableMainWindow(true);
    owner_disabled_ = 0;
  }
  bool had_window = HasWindow();
  Dialog::DestroyWindow();
  return had_window ? 1 : 0;
}

bool CBatchProgressDlg::OnInitDialog() {
  Dialog::OnInitDialog();
  SetRange(kBar, lower_, upper_);
  SetStep(kBar, step_);
  // The base call skips the override, which would pump input during set-up and replace the
  // template's " 0 %".
  Dialog::SetPos(kBar, lower_);
  SetWindowText(CaptionString(caption_id_));
  return true;
}

void CBatchProgressDlg::SetStatus(std::string_view cp932) {
  SetItemText(kStatus, plat::text::DisplayText(cp932));
}

int CBatchProgressDlg::SetPos(int32_t pos) {
  PumpMessages();
  int previous = Dialog::SetPos(kBar, pos);
  UpdatePercentText(pos);
  return previous;
}

int CBatchProgressDlg::StepIt() {
  PumpMessages();
  int previous = Dialog::StepIt(kBar);
  UpdatePercentText(previous + step_);
  return previous;
}

// Position 100 would show only 99%, as upper_ is 101.
void CBatchProgressDlg::SetComplete() { SetPos(upper_); }

void CBatchProgressDlg::PumpMessages() { ui::PumpMessages(); }

std::string CBatchProgressDlg::PercentText(int32_t pos, int32_t lower, int32_t upper) {
  if (upper == lower) return "0%";
  // Widened to 64 bits before multiplying. On 0 to 101, position 150 gives 15000 / 101 = 148,
  // shown as 48%.
  int64_t n = (static_cast<int64_t>(pos) - lower) * 100 / (upper - lower);
  if (n != 100) n %= 100;
  return std::to_string(n) + "%";
}

void CBatchProgressDlg::UpdatePercentText(int32_t pos) {
  std::string text = PercentText(pos, lower_, upper_);
  // Neighbouring positions can share a percentage, such as 0 and 1, and then the label is left
  // alone.
  if (ItemText(kPercent) != text) SetItemText(kPercent, text);
}

void CBatchProgressDlg::AskToStop() {
  if (AskYesNo("一括変換を中止しますか？") == ui::kIdYes) QxBatchFlags.QxBatchCancel = 1;
}

void CBatchProgressDlg::OnCancel() { AskToStop(); }

void CBatchProgressDlg::OnKeyDown(int) { AskToStop(); }

void CBatchProgressDlg::OnMouse(const ui::MouseEvent& event) {
  // Only the press counts, so its release does not ask a second time.
  if (event.action == ui::MouseAction::kDown && event.button == ui::MouseButton::kRight) {
    AskToStop();
  }
}
