// The modeless progress window of long operations (batch conversion, solid-area tally,
// converter download). It keeps the program answering by handling waiting input whenever
// its position changes, and asks "一括変換を中止しますか？" on Esc, a right click or any key;
// Yes raises QxBatchFlags.QxBatchCancel, which the operation reads between its steps. It
// stops nothing itself and never closes itself.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ui/dialog.h"

class CBatchProgressDlg : public plat::ui::Dialog {
 public:
  // caption_id 0 takes the default caption string 106.
  explicit CBatchProgressDlg(int32_t caption_id = 0);
  ~CBatchProgressDlg() override;

  // Disables the main window when it is enabled (and enables it again when it goes) and
  // opens the window; 1, or 0 when no window can be made. `owner` is null for every caller:
  // the owner is the main window.
  int Create(plat::ui::Dialog* owner = nullptr);
  // Enables the main window again when this dialog disabled it, then closes the window.
  int DestroyWindow();
  // Status line text (CP932).
  void SetStatus(std::string_view cp932);
  // Handles waiting input, moves the bar and updates the percent text; returns the
  // previous position.
  int SetPos(int32_t pos);
  int StepIt();
  // Moves the bar to its end (100 %): the work is done, before what follows its end is
  // shown.
  void SetComplete();

  // The percent text for `pos` on a bar from `lower` to `upper` ("%d%c" of the per cent,
  // wrapped below 100 except for exactly 100).
  static std::string PercentText(int32_t pos, int32_t lower, int32_t upper);

 protected:
  bool OnInitDialog() override;
  void OnOK() override {}  // Enter must not close the window
  void OnCancel() override;
  void OnKeyDown(int key) override;
  void OnMouse(const plat::ui::MouseEvent& event) override;

 private:
  void PumpMessages();
  void UpdatePercentText(int32_t pos);
  void AskToStop();

  int32_t caption_id_;
  int32_t lower_ = 0;
  int32_t upper_ = 101;
  int32_t step_ = 1;
  int32_t owner_disabled_ = 0;
};
