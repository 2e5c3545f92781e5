/*
 * Edits the program's general settings on three pages that share a single dialog. All controls of
 * all pages exist from the start, hidden, and ShowPage switches between them and fills a page the
 * first time it appears. Values travel from ProgramSettings into the members, through
 * DoDataExchange to the controls and back, and OnDestroy returns them to ProgramSettings and
 * writes the file. The command handlers take a shorter way for some settings and change
 * ProgramSettings at the click. The page_made_ flags tie this together: a page that was never
 * shown is neither read from its controls nor stored.
 */
#include "settings/input/basic_settings_dialog.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/messages.h"
#include "core/settings.h"
#include "platform/text/cp932.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/data_exchange.h"
#include "settings/input/colour_palette_dialog.h"

BasicSettingsState QxBasicSettings;
// Puts the two function pointers back to null as well, so they have to be set again after a reset.
void ResetBasicSettingsState() { QxBasicSettings = BasicSettingsState(); }

namespace {

namespace ui = plat::ui;
using plat::text::Cp932Literal;

constexpr int kApply = 3;
constexpr int kPages[3] = {kDisplayPage, kMousePage, kOtherPage};

// Moves a page's own number into a range of the whole dialog: D(1005) is 140 * 1000 + 1005 =
// 141005, M(1221) is 140221 and O(1020) is 212020. Numbers used on two pages, such as 1020, stay
// apart this way.
constexpr int D(int id) { return PageControl(kDisplayPage, id); }
constexpr int M(int id) { return PageControl(kMousePage, id); }
constexpr int O(int id) { return PageControl(kOtherPage, id); }

// Copied as a whole over s7DC when a background radio is clicked, so s7DC must have room for ten
// values.
constexpr int32_t kBlackPens[10] = {0,        16776960, 1703935, 65280,   65535,
                                    16711935, 16711680, 8421376, 8388863, 4210752};
constexpr int32_t kWhitePens[10] = {16777215, 12632064, 0,       49152,    49344,
                                    12583104, 16711680, 8421376, 16711935, 12632256};

// Every control of a page, placed in the page area below the tabs.
std::vector<ui::Control> DisplayControls() {
  // The last number of a radio is shared by the radios of one choice. These numbers differ across
  // the pages and from the tab row's 1, because all pages live in the same dialog. The two check
  // boxes marked kHidden share one place and stay hidden even while the page is shown.
  return {
      ui::GroupBox("画面の背景色", {8, 22, 140, 48}, D(1004)),
      ui::Radio(D(1005), "黒( 黒線は白で表示 ）", {14, 32, 130, 10}, 11),
      ui::Radio(D(1006), "白1(線色を全体的に暗くする)", {14, 44, 130, 10}, 11),
      ui::Radio(D(1007), "白2(淡色線は見にくい)", {14, 56, 130, 10}, 11),
      ui::CheckBox(D(1020), "図面枠を表示する", {8, 74, 100, 10}),
      ui::GroupBox("描画の順番", {8, 88, 140, 36}, D(1010)),
      ui::Radio(D(1008), "画像=>ソリッド=>他", {14, 98, 100, 10}, 12),
      ui::Radio(D(1009), "作図の順番とおり", {14, 110, 100, 10}, 12),
      ui::Button(D(1683), "？", {124, 98, 18, 12}),
      ui::Label(D(1011), "寸法の矢印の角度", {8, 130, 80, 9}),
      ui::Edit(D(1224), {92, 128, 30, 12}, ui::kRight),
      ui::Label(D(1012), "度", {126, 130, 20, 9}),
      ui::Label(D(1013), "寸法の矢印の長さ", {8, 144, 80, 9}),
      ui::Edit(D(1225), {92, 142, 30, 12}, ui::kRight),
      ui::Label(D(1014), "mm", {126, 144, 20, 9}),
      ui::Label(D(1015), "引出線の矢印の長さ", {8, 158, 80, 9}),
      ui::Edit(D(1227), {92, 156, 30, 12}, ui::kRight),
      ui::Label(D(1016), "mm", {126, 158, 20, 9}),
      ui::Label(D(1017), "円の滑らかさ", {8, 172, 60, 9}),
      ui::Edit(D(1619), {92, 170, 30, 12}, ui::kRight),
      ui::Label(D(1018), "滑らか 1 ～ 100　荒い", {8, 184, 100, 9}),
      ui::Label(D(1019), "(標準 20)", {108, 184, 40, 9}),
      ui::GroupBox("表示のみレイヤーの色", {156, 22, 140, 30}, D(1030)),
      ui::CheckBox(D(1680), "指定色にする", {162, 34, 64, 10}),
      ui::Button(D(1681), "設定", {228, 32, 36, 13}),
      ui::Button(D(1682), "？", {268, 32, 20, 13}),
      ui::GroupBox("起動時のウィンドウ", {156, 56, 140, 108}, D(1031)),
      ui::Label(D(1032), "X", {162, 68, 10, 9}),
      ui::Edit(D(1755), {172, 66, 36, 12}, ui::kRight),
      ui::Label(D(1033), "Y", {214, 68, 10, 9}),
      ui::Edit(D(1757), {224, 66, 36, 12}, ui::kRight),
      ui::Label(D(1034), "幅", {162, 82, 10, 9}),
      ui::Edit(D(1758), {172, 80, 36, 12}, ui::kRight),
      ui::Label(D(1035), "高さ", {210, 82, 14, 9}),
      ui::Edit(D(1759), {224, 80, 36, 12}, ui::kRight),
      ui::Radio(D(1827), "位置・サイズを記憶する", {162, 96, 120, 10}, 13),
      ui::Radio(D(1828), "サイズだけ記憶する", {162, 108, 120, 10}, 13),
      ui::Radio(D(1829), "位置だけ記憶する", {162, 120, 120, 10}, 13),
      ui::Radio(D(1830), "位置・サイズを固定する", {162, 132, 120, 10}, 13),
      ui::CheckBox(D(1021), "位置・サイズを固定する", {162, 144, 100, 10}, ui::kHidden),
      ui::CheckBox(D(1022), "前回の位置・サイズで記憶する", {162, 144, 120, 10}, ui::kHidden),
      ui::Button(D(1119), "初期化", {262, 146, 30, 13}),
      ui::CheckBox(D(1023), "起動時に前画面を表示しない", {156, 170, 140, 10}),
  };
}

std::vector<ui::Control> MouseControls() {
  return {
      ui::GroupBox("ホイールを奥に回したとき", {8, 22, 140, 40}, M(1001)),
      ui::Radio(M(1221), "拡大", {14, 34, 60, 10}, 21),
      ui::Radio(M(1222), "縮小", {14, 46, 60, 10}, 21),
      ui::GroupBox("移動と拡大縮小", {8, 68, 140, 40}, M(1002)),
      ui::Radio(M(1223), "Wドラッグ(JW_CAD風)", {14, 80, 120, 10}, 22),
      ui::Radio(M(1224), "左ドラッグだけで動作", {14, 92, 120, 10}, 22),
  };
}

// The order of the five format radios is the stored kind: DXF 0, JWW 1, JWC 2, SFC 3, PDF 4, as
// OtherCommand sets them. PDF has number 1365 because 1363 and 1364 belong to the folder's edit
// and label.
std::vector<ui::Control> OtherControls() {
  return {
      ui::GroupBox("保存するファイルの拡張子", {8, 22, 180, 40}, O(1001)),
      ui::Radio(O(1344), "小文字(dxf/dwg/jwc/jww)", {14, 34, 150, 10}, 31),
      ui::Radio(O(1345), "大文字(DXF/DWG/JWC/JWW)", {14, 46, 150, 10}, 31),
      ui::GroupBox("起動アプリケーション", {8, 66, 288, 86}, O(1002)),
      ui::CheckBox(O(1020), "この機能を使う", {14, 78, 80, 10}),
      ui::Button(O(1119), "？", {100, 76, 20, 13}),
      ui::Edit(O(1358), {14, 92, 250, 12}, ui::kReadOnly | ui::kAutoHScroll),
      ui::Button(O(1120), "・・・", {268, 92, 22, 12}),
      ui::Radio(O(1359), "DXF", {14, 108, 34, 10}, 32),
      ui::Radio(O(1360), "JWW", {50, 108, 34, 10}, 32),
      ui::Radio(O(1361), "JWC", {86, 108, 34, 10}, 32),
      ui::Radio(O(1362), "SFC", {122, 108, 34, 10}, 32),
      ui::Radio(O(1365), "PDF", {158, 108, 34, 10}, 32),
      ui::CheckBox(O(1021), "保存先フォルダを指定する", {14, 122, 120, 10}),
      ui::Label(O(1364), "保存するフォルダ", {14, 136, 60, 9}),
      ui::Edit(O(1363), {76, 134, 188, 12}, ui::kReadOnly | ui::kAutoHScroll),
      ui::Button(O(1121), "・・・", {268, 134, 22, 12}),
      ui::CheckBox(O(1023), "デバックモード", {8, 160, 80, 10}),
      ui::CheckBox(O(1025), "LOG出力", {96, 160, 60, 10}),
  };
}

// Built once, at the first call, and then shared. The list keeps the styles as written above,
// which StartsHidden relies on after the dialog's own copies have all been hidden.
const std::vector<std::vector<ui::Control>>& PageControls() {
  static const std::vector<std::vector<ui::Control>> pages = {DisplayControls(), MouseControls(),
                                                               OtherControls()};
  return pages;
}

ui::DialogTemplate BasicSettingsTemplate() {
  std::vector<ui::Control> c = {
      ui::Radio(kBasicTabFirst, "表示", {8, 4, 40, 12}, 1),
      ui::Radio(kBasicTabFirst + 1, "マウス", {52, 4, 40, 12}, 1),
      ui::Radio(kBasicTabFirst + 2, "その他", {96, 4, 40, 12}, 1),
  };
  for (const auto& page : PageControls()) {
    // Taken by value on purpose: the hidden style is added to the copy and must not reach the
    // shared list, or ShowPage would never show a control.
    for (ui::Control control : page) {
      control.style |= ui::kHidden;
      c.push_back(std::move(control));
    }
  }
  c.push_back(ui::Button(ui::kIdOk, "OK", {132, 200, 50, 15}, ui::kDefaultButton));
  c.push_back(ui::Button(ui::kIdCancel, "Cancel", {188, 200, 50, 15}));
  c.push_back(ui::Button(kApply, "適用", {244, 200, 50, 15}, ui::kDisabled));
  return {138, "基本動作設定", 302, 222, {}, std::move(c)};
}

// The original visibility of a page's controls (hidden ones stay hidden when shown).
bool StartsHidden(int page_index, int id) {
  for (const ui::Control& control : PageControls()[size_t(page_index)]) {
    if (control.id == id) return (control.style & ui::kHidden) != 0;
  }
  // A number that is not on the page counts as hidden.
  return true;
}

std::string FolderText(const char* cp932) { return plat::text::DisplayText(cp932); }

}  // namespace

// Copies the settings into the members before any control is filled. Values of a page that is
// never opened stay in the members and are not written back, so only pages the user has seen can
// change their settings.
CBasicSettingsDlg::CBasicSettingsDlg(ui::Dialog* parent) : Dialog(BasicSettingsTemplate(), parent) {
  const ProgramSettingsState& s = ProgramSettings;
  arrow_angle_ = s.s6ALA;
  arrow_length_ = s.s6ALL;
  leader_arrow_ = s.s6ALH;
  frame_ = s.sKSWA;
  smoothness_ = s.sKEBU;
  window_x_ = s.sKDWX;
  window_y_ = s.sKDWY;
  window_w_ = s.sKDWW;
  window_h_ = s.sKDWH;
  no_previous_ = s.sCDIN;
  // The setting counts from 1 and the radio group from 0: a stored 4 becomes 3, the radio 1830.
  // OnDestroy adds the 1 again.
  placement_mode_ = s.sKDWM - 1;
  locked_colour_on_ = s.s6LGN;
  upper_case_ = s.s6SKA;
  application_ = FolderText(s.sNAPP);
  application_kind_ = s.sNAPK;
  application_on_ = s.sNAPM;
  save_folder_ = FolderText(s.sNAPF);
  save_folder_on_ = s.sNAPG;
  debug_ = s.sKDEB;
  log_ = s.sKDLG;
}

// Serves both directions, members to controls and controls to members. Example: when the mouse
// page opens second, exchange_only_ is 1 and the display page is passed over, so numbers typed
// there are not overwritten. On OK it is -1 and both pages are read.
void CBasicSettingsDlg::DoDataExchange(ui::DataExchange& dx) {
  ui::DdxRadio(dx, kBasicTabFirst, tab_);
  // Only pages that were shown hold values in their controls; a page being initialised
  // is filled alone, so the edits on the other pages stay in their controls.
  auto exchanged = [&](int page) { return page_made_[page] && (exchange_only_ < 0 || exchange_only_ == page); };
  if (exchanged(0)) {
    ui::DdxRadio(dx, D(1005), background_);
    ui::DdxCheck(dx, D(1020), frame_);
    ui::DdxRadio(dx, D(1008), draw_order_);
    // The entry limits are wider than the stored range: 170 is accepted here and becomes 150 in
    // OnDestroy, while 200 is refused.
    ui::DdxInt(dx, D(1224), arrow_angle_, 1, 180);
    ui::DdxInt(dx, D(1225), arrow_length_);
    ui::DdxInt(dx, D(1227), leader_arrow_);
    ui::DdxInt(dx, D(1619), smoothness_);
    ui::DdxCheck(dx, D(1680), locked_colour_on_);
    ui::DdxInt(dx, D(1755), window_x_);
    ui::DdxInt(dx, D(1757), window_y_);
    ui::DdxInt(dx, D(1758), window_w_);
    ui::DdxInt(dx, D(1759), window_h_);
    ui::DdxRadio(dx, D(1827), placement_mode_);
    ui::DdxCheck(dx, D(1023), no_previous_);
    ui::DdxCheck(dx, D(1021), fixed_hidden_);
    ui::DdxCheck(dx, D(1022), remembered_hidden_);
  }
  if (exchanged(1)) {
    ui::DdxRadio(dx, M(1221), wheel_);
    ui::DdxRadio(dx, M(1223), drag_);
  }
  if (exchanged(2)) {
    ui::DdxRadio(dx, O(1344), upper_case_);
    ui::DdxCheck(dx, O(1020), application_on_);
    // The two paths go only from the members to the edits. The edits are read-only, and
    // OtherCommand keeps the members up to date when a path is chosen.
    if (!dx.saving()) {
      dx.dialog().SetItemText(O(1358), application_);
      dx.dialog().SetItemText(O(1363), save_folder_);
    }
    ui::DdxRadio(dx, O(1359), application_kind_);
    ui::DdxCheck(dx, O(1021), save_folder_on_);
    ui::DdxCheck(dx, O(1023), debug_);
    ui::DdxCheck(dx, O(1025), log_);
  }
}

bool CBasicSettingsDlg::OnInitDialog() {
  // No page is made yet, so the exchange done here touches only the tab row. ShowPage then fills
  // the first page.
  Dialog::OnInitDialog();
  ShowPage(0);
  return true;
}

std::string CBasicSettingsDlg::OnToolTipText(int id) {
  return id != 0 ? "プッシュボタン" : std::string();
}

// Hides and disables the old page, reveals the new one and fills it if this is its first showing.
// Values on the page being left stay in its controls, and later exchanges still read them there.
// At the first call shown_ is -1, so there is no old page to hide.
void CBasicSettingsDlg::ShowPage(int index) {
  if (index == shown_) return;
  if (shown_ >= 0) {
    for (const ui::Control& control : PageControls()[size_t(shown_)]) {
      EnableItem(control.id, false);
      ShowItem(control.id, false);
    }
  }
  const bool first = !page_made_[index];
  for (const ui::Control& control : PageControls()[size_t(index)]) {
    EnableItem(control.id, true);
    ShowItem(control.id, !StartsHidden(index, control.id));
  }
  shown_ = index;
  // The tab row is part of every exchange, so a stale tab_ would mark the wrong tab at the next
  // UpdateData(false).
  tab_ = index;
  CheckRadioButton(kBasicTabFirst, kBasicTabFirst + 2, kBasicTabFirst + index);
  if (first) {
    // Has to be set before the page's init method runs, because DoDataExchange skips pages that
    // are not made and the controls would stay empty.
    page_made_[index] = true;
    if (index == 0) InitDisplayPage();
    if (index == 1) InitMousePage();
    if (index == 2) InitOtherPage();
  }
}

// The pages take the settings as they stand in memory (changes not yet written included).
void CBasicSettingsDlg::InitDisplayPage() {
  ProgramSettingsState& s = ProgramSettings;
  background_ = s.sKSCO;
  // The limits are applied to the settings themselves, not just to the members: an angle of 0 in
  // ProgramSettings becomes 5 as soon as the page opens.
  s.s6ALA = std::clamp<int32_t>(s.s6ALA, 5, 150);
  s.s6ALL = std::clamp<int32_t>(s.s6ALL, 1, 10);
  s.s6ALH = std::clamp<int32_t>(s.s6ALH, 1, 10);
  arrow_angle_ = s.s6ALA;
  arrow_length_ = s.s6ALL;
  leader_arrow_ = s.s6ALH;
  fixed_hidden_ = remembered_hidden_ = 0;
  FillPage(0);
}

void CBasicSettingsDlg::InitMousePage() {
  // Reduces any nonzero setting to 1, so the value is a valid index into a group of two radios.
  wheel_ = ProgramSettings.sKSZO != 0 ? 1 : 0;
  drag_ = ProgramSettings.sKSBO != 0 ? 1 : 0;
  FillPage(1);
}

void CBasicSettingsDlg::InitOtherPage() {
  upper_case_ = ProgramSettings.s6SKA != 0 ? 1 : 0;
  FillPage(2);
  // ShowPage has just revealed every control of the page, so the folder's edit, label and button
  // are hidden again here when the option is off. The call follows FillPage and uses the same
  // save_folder_on_ that the check box shows.
  ShowSaveFolder(save_folder_on_ != 0);
}

// Fills the controls of one page and leaves the others alone. exchange_only_ must return to -1
// afterwards, or OK would read back only this page.
void CBasicSettingsDlg::FillPage(int index) {
  exchange_only_ = index;
  UpdateData(false);
  exchange_only_ = -1;
}

void CBasicSettingsDlg::ShowSaveFolder(bool show) {
  for (int id : {O(1363), O(1364), O(1121)}) ShowItem(id, show);
}

// Returns true when the click is dealt with; false makes OnCommand hand it on to the base class.
bool CBasicSettingsDlg::DisplayCommand(int id) {
  ProgramSettingsState& s = ProgramSettings;
  switch (id - D(0)) {
    case 1005:
      std::copy(std::begin(kBlackPens), std::end(kBlackPens), s.s7DC);
      return true;
    case 1006:
      std::copy(std::begin(kWhitePens), std::end(kWhitePens), s.s7DC);
      return true;
    case 1681: {
      // QxPalette.PaletteColor carries the colour both ways: it holds the present one when the
      // palette opens and the chosen one after it closes.
      QxPalette.PaletteColor = s.s6LGV;
      CColorPaletteDlg palette(this);
      palette.DoModal();
      // Only 1 to 255 is taken over; with any other value, such as 0, the old colour stays.
      if (QxPalette.PaletteColor >= 1 && QxPalette.PaletteColor <= 255) s.s6LGV = QxPalette.PaletteColor;
      return true;
    }
    case 1682:
      ShowInfoBox("%s", Cp932Literal("表示のみ(Lock)のレイヤーのデータはグレーで表示されます。\n\n"
                                     "このグレーを変えるには「指定色にする」にチェックを入れ、\n"
                                     "「設定」で色を選んでください。\n\n"
                                     "指定した色はＰＤＦ・ＥＭＦ保存とカラーコピーで使われます。").c_str());
      return true;
    case 1683:
      ShowInfoBox("%s", Cp932Literal("画像(JWWのみ対応)・ソリッド(塗り潰し)・その他\n"
                                     "の順で描画します。(線や文字が必ず上になります。)").c_str());
      return true;
    case 1119: {
      if (AskYesNo("表示画面設定を初期化してよろしいですか？") != ui::kIdYes) return true;
      // Reads the pages first, since the UpdateData(false) below rewrites every control and would
      // otherwise put old values over what the user has typed.
      UpdateData(true);
      int screen = QxBasicSettings.ScreenWidth ? QxBasicSettings.ScreenWidth() : 0;
      if (screen <= 0) screen = 1920;
      // Two start sizes, chosen by screen width: 1280 gives 995 x 725, and 1440 or more gives 1230
      // x 891. An unknown width counts as 1920 and so takes the larger size.
      window_w_ = screen >= 1440 ? 1230 : 995;
      window_h_ = screen >= 1440 ? 891 : 725;
      window_x_ = window_y_ = 50;
      UpdateData(false);
      QxBasicSettings.PlacementResetPending = 1;
      ShowInfoBox("画面のサイズと位置を初期値としました。\n\nOrdavinを再起動してください。");
      return true;
    }
    default:
      return false;
  }
}

// Same contract as DisplayCommand. The application's path, kind and switch and the folder path are
// stored here at the click, and OnDestroy does not write them again.
bool CBasicSettingsDlg::OtherCommand(int id) {
  ProgramSettingsState& s = ProgramSettings;
  switch (id - O(0)) {
    case 1120: {
      ui::FileDialogRequest request;
      request.title = "起動させるアプリケーションを指定します";
      request.filter = "全てのﾌｧｲﾙ(*.*)|*.*|ｱﾌﾟﾘｹｰｼｮﾝﾌｧｲﾙ(*.EXE)|*.EXE||";
      ui::FileDialogResult result;
      if (ui::RunFileDialog(request, &result) != ui::kIdOk || result.paths.empty()) return true;
      // A path longer than the field is cut to fit. The text shown is made from the stored field,
      // so the user sees what was really kept.
      std::snprintf(s.sNAPP, sizeof s.sNAPP, "%s", result.paths[0].c_str());
      application_ = FolderText(s.sNAPP);
      SetItemText(O(1358), application_);
      return true;
    }
    case 1119:
      ShowInfoBox("%s", Cp932Literal("例えばＡｕｔｏＣＡＤでＪＷＷは読めません。\n\n"
                                     "この機能を使うと、ファイルマネージャでクリックした図面を\n"
                                     "読み込めるアプリケーションの形式に変換して、\n"
                                     "そのアプリケーションで開きます。").c_str());
      return true;
    // Setting and member change together; the member alone would be lost, as OnDestroy does not
    // store it.
    case 1359: s.sNAPK = 0; application_kind_ = 0; return true;
    case 1360: s.sNAPK = 1; application_kind_ = 1; return true;
    case 1361: s.sNAPK = 2; application_kind_ = 2; return true;
    case 1362: s.sNAPK = 3; application_kind_ = 3; return true;
    case 1365: s.sNAPK = 4; application_kind_ = 4; return true;
    case 1020:
      application_on_ = Check(O(1020));
      s.sNAPM = application_on_;
      // The function cannot be switched on without an application. Setting, member and check box
      // all go back to 0, so that the next exchange does not bring the tick back.
      if (application_on_ != 0 && s.sNAPP[0] == '\0') {
        ShowInfoBox("まず、起動するアプリケーションをセットしてください。");
        application_on_ = s.sNAPM = 0;
        SetCheck(O(1020), 0);
      }
      return true;
    case 1121: {
      // The chooser gets the folder without its closing slashes and one is added again afterwards:
      // "/data/out/" goes in as "/data/out" and is stored as "/data/out/". A lone "/" is kept, so
      // the root does not turn into an empty path.
      std::string folder = s.sNAPF;
      while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
      if (!ui::ChooseFolder(&folder, "保存先のフォルダを指定してください")) return true;
      if (folder.empty() || folder.back() != '/') folder += '/';
      std::snprintf(s.sNAPF, sizeof s.sNAPF, "%s", folder.c_str());
      save_folder_ = FolderText(s.sNAPF);
      SetItemText(O(1363), save_folder_);
      return true;
    }
    case 1021:
      // Changes only what is visible. The option itself is read from the check box by the next
      // exchange and stored as sNAPG in OnDestroy.
      ShowSaveFolder(Check(O(1021)) != 0);
      return true;
    case 1023:
      ShowInfoBox("ポップアップで表示されるメッセージ\nをクリップボードに記録します");
      return true;
    case 1025: {
      // Every click asks for the maintainer password; the log stays on only when it is given.
      s.sKDLG = log_ = 0;
      // Everything is off before the question is asked, so a wrong answer needs no step of its
      // own; the tick made by the click itself is removed here too.
      SetCheck(O(1025), 0);
      if (QxBasicSettings.AskLogPassword != nullptr && QxBasicSettings.AskLogPassword()) {
        s.sKDLG = log_ = 1;
        SetCheck(O(1025), 1);
      }
      return true;
    }
    default:
      return false;
  }
}

void CBasicSettingsDlg::OnCommand(int id) {
  if (id >= kBasicTabFirst && id <= kBasicTabFirst + 2) {
    ShowPage(id - kBasicTabFirst);
    return;
  }
  // The mouse page's numbers, 140001 to 140224, also fall into this range. DisplayCommand sees
  // them as 1 to 224, knows none of them and returns false, so they reach the base class.
  if (id > D(0) && id < D(1000) + 1000 && DisplayCommand(id)) return;
  if (id > O(0) && id < O(1000) + 1000 && OtherCommand(id)) return;
  Dialog::OnCommand(id);
}

// OK and Cancel both keep the pages' values; a number out of range keeps the dialog open.
void CBasicSettingsDlg::OnOK() {
  if (!UpdateData(true)) return;
  EndDialog(ui::kIdOk);
}

// Differs from OnOK only in the result the caller gets; OnDestroy stores the values either way.
void CBasicSettingsDlg::OnCancel() {
  if (!UpdateData(true)) return;
  EndDialog(ui::kIdCancel);
}

// Works on the members as the last UpdateData(true) left them. Each block is guarded by its page's
// flag: if only the first page was opened, the wheel, drag and extension settings keep their
// values.
void CBasicSettingsDlg::OnDestroy() {
  ProgramSettingsState& s = ProgramSettings;
  if (page_made_[0]) {
    // Brings the index into 0 to 2, so -1, the member's value before the page is filled, would be
    // stored as 0.
    s.sKSCO = std::clamp(background_, 0, 2);
    s.sKSWA = frame_;
    s.s6ALA = std::clamp(arrow_angle_, 5, 150);
    s.s6ALL = std::clamp(arrow_length_, 1, 10);
    s.s6ALH = std::clamp(leader_arrow_, 1, 10);
    s.sKEBU = smoothness_;
    s.sKDWX = window_x_;
    // Only the upper edge is held at 0 or more: a Y of -20 is stored as 0, while X is stored as
    // typed.
    s.sKDWY = std::max(window_y_, 0);
    s.sKDWW = window_w_;
    s.sKDWH = window_h_;
    s.sCDIN = int8_t(no_previous_);
    s.sKDWM = placement_mode_ + 1;
    s.s6LGN = locked_colour_on_;
  }
  if (page_made_[1]) {
    s.sKSBO = drag_;
    s.sKSZO = wheel_;
  }
  if (page_made_[2]) {
    s.s6SKA = upper_case_;
    s.sNAPG = save_folder_on_;
    s.sKDEB = debug_;
    s.sKDLG = log_;
  }
  // One write covers all pages, so the loop stops at the first page that was made. If none was,
  // the file is left alone.
  for (bool made : page_made_) {
    if (made) {
      WriteSettings(0);
      break;
    }
  }
}
