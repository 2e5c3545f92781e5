// The option panels of the view's open commands and their small dialogs. Each panel runs
// beside the system's file-open dialog (FileDialogRequest::panel) for as long as that is
// open; it copies its options from the settings when it opens and stores them back when
// it closes, on Open and on Cancel alike.
//
// - CDwgOpenSet (panel 186) and CDxfOpenSet1 (panel 187): how a DWG or DXF file is read.
// - CReadLineTypeDlg (dialog 224): the line-type names the reader recognises (6LR0-6LR8).
// - CSmallCircleDlg (dialog 245): the small-circle radius denominator (6DOS).
// - CJwcOpenSet (panel 184): the Jw_cad read options, for the JWW and JWC commands.
#pragma once

#include <string>

#include "platform/ui/dialog.h"

// What other parts of the program provide to the panels; unset hooks leave their button
// disabled.
struct OpenDialogHooks {
  // Runs the pen settings before a Jw_cad read (dialog 174) modally.
  void (*RunJwPenSetDialog)() = nullptr;
};
extern OpenDialogHooks QxOpenDialogHooks;

// The paper list of the DXF and DWG panels, in its order, and the code (6DDS) of an item's
// text: A0 0, A1 1 ... 100m 11; any other text 2.
int OpenPaperCode(const std::string& utf8);

// The ids of one of the two DXF/DWG panels (0: the panel lacks the control).
struct DxfOpenPanelIds {
  int zoom_all, zoom_all_help, hide_converter, text_size, no_sort, linetype_names,
      linetype_set, point_layer, point_help, no_utf8, utf8_help, via_r13, r13_help,
      prefer_dconvert, base_paper_read, paper_first, scale_first, aspect, text_shift,
      text_shift_help, dot_space, dot_help, hidden_aux, no_widths, inch, decimals, paper_list,
      scale_edit, zero_delete, zero_point, zero_circle, zero_keep, zero_set, zero_help,
      viewport;
};

// The common panel of the DXF and DWG open dialogs.
class CDxfOpenPanel : public plat::ui::Dialog {
 public:
  CDxfOpenPanel(bool dwg, plat::ui::Dialog* parent = nullptr);

  // Runs the file-open dialog with this panel, starting in `folder` (CP932). kIdOk with
  // the chosen path in *path (CP932), or kIdCancel.
  int RunOpenDialog(const std::string& folder, std::string* path);

 protected:
  void DoDataExchange(plat::ui::DataExchange& dx) override;
  bool OnInitDialog() override;
  void OnCommand(int id) override;
  void OnSelChange(int id) override;
  void OnEditChange(int id) override;
  void OnDestroy() override;

 private:
  bool dwg_;
  const DxfOpenPanelIds& ids_;
  int zoom_all_, hide_converter_, text_size_, no_sort_, linetype_names_, point_layer_,
      no_utf8_, via_r13_, prefer_dconvert_, base_paper_read_, paper_mode_, aspect_,
      text_shift_, dot_space_, hidden_aux_, no_widths_, inch_, zero_mode_, viewport_;
  std::string decimals_;  // the drop-down's text
  double scale_;
};

class CDwgOpenSet : public CDxfOpenPanel {
 public:
  explicit CDwgOpenSet(plat::ui::Dialog* parent = nullptr) : CDxfOpenPanel(true, parent) {}
};
class CDxfOpenSet1 : public CDxfOpenPanel {
 public:
  explicit CDxfOpenSet1(plat::ui::Dialog* parent = nullptr) : CDxfOpenPanel(false, parent) {}
};

class CReadLineTypeDlg : public plat::ui::Dialog {
 public:
  explicit CReadLineTypeDlg(plat::ui::Dialog* parent = nullptr);

 protected:
  void DoDataExchange(plat::ui::DataExchange& dx) override;
  void OnCommand(int id) override;
  void OnOK() override;

 private:
  char names_[9][65] = {};  // CP932
  int enabled_ = 0;
};

class CSmallCircleDlg : public plat::ui::Dialog {
 public:
  explicit CSmallCircleDlg(plat::ui::Dialog* parent = nullptr);

 protected:
  void DoDataExchange(plat::ui::DataExchange& dx) override;
  void OnOK() override;

 private:
  int denominator_ = 10000;
};

// Panel 184 of the JWW (QxOpenCommands.QxJwOpenIsJww 1) and JWC (0) open commands.
class CJwcOpenSet : public plat::ui::Dialog {
 public:
  explicit CJwcOpenSet(plat::ui::Dialog* parent = nullptr);

  // As CDxfOpenPanel::RunOpenDialog, with `filter` in the file dialog.
  int RunOpenDialog(const std::string& filter, const std::string& folder, std::string* path);

 protected:
  void DoDataExchange(plat::ui::DataExchange& dx) override;
  bool OnInitDialog() override;
  void OnCommand(int id) override;
  void OnDestroy() override;

 private:
  void AutoJwfClicked();
  void ChooseJwf();

  bool jww_ = true;
  std::string jwf_path_;  // CP932
  int auto_jwf_ = 0, no_thumbnails_ = 0, no_block_numbers_ = 0, split_ = 0, fixed_scale_ = 0,
      no_print_strings_ = 1;
};
