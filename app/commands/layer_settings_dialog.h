// Dialog 171 "レイヤー設定": one layer of the loaded drawing, opened by a right click on its
// cell in the layer thumbnails. It reads the layer record at
// QxLayerDialog.CurrentLayerRecordOffset of the thumbnail copy into QxRecordBuffers.layer
// and, on OK, writes it at that place into both the thumbnail copy and the central file.
// From here the whole layer table is saved to and loaded from layer settings files (.WQP),
// layer colours and line types are read from a Jw_cad environment file (JWC drawings), and
// ByLayer is set for all layers (dialog 223). Colours 10-255 are picked from the colour
// palette's grid drawn on the dialog; a hint panel explains the control under the mouse.
#pragma once

#include <string>

#include "platform/ui/dialog.h"

class CLayerSetDlg : public plat::ui::Dialog {
 public:
  explicit CLayerSetDlg(plat::ui::Dialog* parent = nullptr);

  bool grid_shown() const { return grid_shown_; }

 protected:
  void DoDataExchange(plat::ui::DataExchange& dx) override;
  bool OnInitDialog() override;
  void OnCommand(int id) override;
  void OnOK() override;
  void OnMouse(const plat::ui::MouseEvent& event) override;
  void OnPaint(int id, plat::gdi::Device& device) override;
  std::string OnToolTipText(int id) override;

 private:
  void SaveLayerSettingsFile();
  void LoadLayerSettingsFile();
  void ReadJwf();
  void PaintSwatch(plat::gdi::Device& device) const;
  void PaintGrid(plat::gdi::Device& device) const;
  void PaintHints(plat::gdi::Device& device) const;
  void ShowGrid();

  int locked_ = 0;
  int hidden_ = 0;
  std::string name_;  // CP932
  int colour_choice_ = -1;
  int bylayer_colour_ = -1;
  int text_colour_excluded_ = 0;
  int bylayer_linetype_ = -1;
  int linetype_choice_ = -1;
  int weight_ = 0;
  // The grid was drawn in this run: only then do clicks on its place pick a colour.
  bool grid_shown_ = false;
  int hint_ = -1;  // the control whose hint the panel shows; -1 the default hint
};

// Runs dialog 171 for the layer record at `layer_position` of the thumbnail copy (the
// view's right click on a layer cell).
void OpenLayerSettingsDialog(int64_t layer_position);
