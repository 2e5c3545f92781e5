// The set-up wizard: three pages in one window with the wizard's buttons. Page 100 asks for
// the installation folder and shows the read-me, page 107 offers the shortcuts (skipped
// for a resident product), page 103 copies step by step with a progress bar and ends with
// Finish.
#pragma once

#include <string>

#include "platform/ui/dialog.h"

// The wizard's buttons.
inline constexpr int kIdWizardBack = 12323;
inline constexpr int kIdWizardNext = 12324;
inline constexpr int kIdWizardFinish = 12325;

class CSetupWizard : public plat::ui::Dialog {
 public:
  CSetupWizard();
  int page() const { return page_; }
  // Shows page 100, 107 or 103 as it looks when it becomes active (the copy is not started).
  void ShowPage(int page);

 protected:
  bool OnInitDialog() override;
  void OnCommand(int id) override;
  void OnOK() override {}

 private:
  void FolderPageNext();
  void Browse();
  void StartCopy();
  void CopyStep();
  void FinishCopy();
  void Finish();

  int page_ = 100;
};

// The read-me text of page 100 (CP932, CR LF): the heading, the sections of ReadMe.txt in
// the installer folder and the installation notes. `title` receives the read-me's first
// line (empty when it has none).
std::string BuildReadMeText(std::string* title);

// Runs the wizard; the result of the window (kIdOk after Finish).
int RunSetupWizard();
