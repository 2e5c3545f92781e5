// Dialog 237 "DXF･DWG <=> JWW変換時の色変換設定": edits the two colour maps one direction
// at a time (ColorDialogDirection 0: ColorMapDxfToJww, 1: ColorMapJwwToDxf). Most of it is
// painted: the AutoCAD colours on the left, the Jw colour codes on the right, a block arrow
// for the direction, the selected colours, and two clickable direction labels. The user
// picks a source colour, sees where it goes now, picks a target and registers the pair.
//
// The hit tests and cell positions are plain functions of client pixels, so the painting
// and the clicks can be checked against each other.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/gdi/gdi_types.h"
#include "platform/ui/dialog.h"

// What a click at client pixel (x, y) lands on.
struct ColourConvHit {
  enum Kind { kNothing, kDirectionToJww, kDirectionToDxf, kAci, kJw, kBeep } kind = kNothing;
  int value = 0;  // the ACI (kAci) or the Jw colour code (kJw)
  bool operator==(const ColourConvHit&) const = default;
};
// The panels: AutoCAD bars and grid, Jw bars and grid, and the direction labels. Grid
// positions without a colour (ACI 256 and above, Jw code 100 or above 355) answer kBeep.
ColourConvHit ColourConvHitTest(int x, int y);
// Painted cells in client pixels: the bar of ACI 1-9 or the 12 x 12 square of ACI 10-255;
// the bar of pen 1-9 or the square of code 100-355. Empty for others.
plat::gdi::Rect AciCellRect(int aci);
plat::gdi::Rect JwCellRect(int code);

// The editor's state, kept for the whole run of the program and shared by its openings.
struct ColourConvEditorState {
  int32_t selected_aci = 0;     // 1-255
  int32_t selected_jw = 0;      // Jw colour code 1-9 or 101-355
  bool aci_framed = false;      // a side counts as selected while its frame is shown
  bool jw_framed = false;
  bool aci_block = false;       // the selected-colour blocks are filled
  bool jw_block = false;
  bool aci_block_pen = false;   // the AutoCAD block shows the pen's screen colour
  std::array<uint8_t, 285> updated = {};  // "UpDate" marks by ACI or by slot
  int32_t changed = 0;          // ColorConvChanged: a map changed in this run
};
extern ColourConvEditorState QxColourConvEditor;
void ResetColourConvEditor();

inline constexpr int kColourConvList = 1802;
inline constexpr int kColourConvDirectionText = 1806;
inline constexpr int kColourConvRegister = 1661;
inline constexpr int kColourConvAll = 1663;
inline constexpr int kColourConv25 = 1666;
inline constexpr int kColourConv9 = 1667;
inline constexpr int kColourConvLegacy = 1668;
inline constexpr int kColourConvHelpAci = 1803;
inline constexpr int kColourConvHelpJw = 1804;
inline constexpr int kColourConvHelpPresets = 1807;
inline constexpr int kColourConvHelpLegacy = 1809;
inline constexpr int kColourConvWebPage = 1662;
inline constexpr int kColourConvClose = 1664;
inline constexpr int kColourConvArea = 1810;  // the painted client area

// The list of the current map as edit 1802 shows it (UTF-8, lines ending in CR LF).
std::string ColourConvListText();

class CColorConvDlg : public plat::ui::Dialog {
 public:
  explicit CColorConvDlg(plat::ui::Dialog* parent = nullptr);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCommand(int id) override;
  void OnMouse(const plat::ui::MouseEvent& event) override;
  void OnPaint(int id, plat::gdi::Device& device) override;

 private:
  int Direction() const;
  void SetDirection(int direction);
  void PickAci(int aci);
  void PickJw(int code);
  void Register();
  void ApplyWholeMap(int id);
  void LoadLegacy();
  void ShowHelp(int id);
  void Rebuild();
  void ShowDirection();
  void PaintPanels(plat::gdi::Device& device) const;
  void PaintDirection(plat::gdi::Device& device) const;
  void PaintSelection(plat::gdi::Device& device) const;
};
