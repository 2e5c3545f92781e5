/*
 * Tells the user whether DWG conversion is possible and with which converter, and lets them set
 * the converter automatically or by hand. The state lives in ProgramSettings and QxOdaDetection,
 * not in the dialog. A button handler lets the detection code change that state, then calls
 * BuildGuideText, which composes both texts anew and pushes them into the controls through
 * DoDataExchange. A handler that changes the settings without that call would leave old text on
 * screen.
 */
#include "app/convert/oda_converter_dialog.h"

#include "app/convert/dwg_converters.h"
#include "core/messages.h"
#include "core/oda_detection.h"
#include "core/outside_programs.h"
#include "core/settings.h"
#include "platform/fs/fs.h"
#include "platform/sys/sys.h"
#include "platform/text/cp932.h"
#include "platform/ui/data_exchange.h"

namespace {

namespace ui = plat::ui;

// These numbers tie the template, DoDataExchange and OnCommand together, and the dialog's tests
// repeat them; change them in all places at once.
constexpr int kGuideEdit = 1754;
constexpr int kModeEdit = 1759;
constexpr int kAutoSetButton = 1121;
constexpr int kManualSetButton = 1120;
constexpr int kInstallHelpButton = 1119;

ui::DialogTemplate OdaConverterTemplate() {
  return {241, "DWG変換するには", 330, 282, {"ＭＳ ゴシック", 11}, {
      ui::Edit(kGuideEdit, {7, 7, 316, 196}, ui::kMultiLine | ui::kReadOnly | ui::kVScroll),
      ui::Button(kAutoSetButton, "最新のODAFileConverterを自動セットする", {7, 212, 196, 17}),
      ui::Button(kManualSetButton, "登録場所を手動でセットする", {7, 234, 196, 17}),
      ui::Button(kInstallHelpButton, "ODAFileConverterのインストールについて", {7, 256, 196, 17}),
      ui::Edit(kModeEdit, {213, 212, 110, 36}, ui::kMultiLine | ui::kReadOnly | ui::kCenter),
      ui::Button(ui::kIdOk, "OK", {243, 256, 80, 17}, ui::kDefaultButton),
  }};
}

// The places the automatic search looks in, for the remedy text.
std::string SearchPlacesText() {
  std::string places;
  // Each folder gets its own brackets with no separator: "/a/" and "/b/" give 「/a/」「/b/」. An empty
  // list gives an empty text.
  for (const std::string& folder : QxOdaDetection.OdaSearchFolders) {
    places += "「" + plat::text::DisplayText(folder) + "」";
  }
  return places;
}

}  // namespace

COdaConverterDlg::COdaConverterDlg(ui::Dialog* parent) : Dialog(OdaConverterTemplate(), parent) {}

bool COdaConverterDlg::OnInitDialog() {
  // The base class goes first, because BuildGuideText writes into the controls.
  Dialog::OnInitDialog();
  BuildGuideText();
  // Makes the next detection show its notices again.
  ProgramSettings.sNTFF = 1;
  return true;
}

void COdaConverterDlg::DoDataExchange(ui::DataExchange& dx) {
  ui::DdxText(dx, kGuideEdit, guide_);
  ui::DdxText(dx, kModeEdit, mode_);
}

void COdaConverterDlg::BuildGuideText() {
  const ProgramSettingsState& s = ProgramSettings;
  // Stays for every NEDW other than 3 (automatic) and 4 (by hand).
  mode_ = "ODAFileConverter\r\nを\r\n検出できません";
  if (s.sNEDW == 3) mode_ = "現在のモード\r\nODAFileConverter等を\r\n【自動検索】";
  if (s.sNEDW == 4) mode_ = "現在のモード\r\nODAFileConverter等を\r\n(手動セット)";

  const int mode = QxOdaDetection.OdaConverterMode;
  // A converter set by hand counts as possible whatever the detection found: kOdaNothing with NEDW
  // 4 gives false, with NEDW 3 true. The program's existence is not checked here.
  const bool impossible = (mode == kOdaNothing || mode == kOdaNewNoRuntime) && s.sNEDW != 4;
  const bool needs_runtime = ParseVersionNumber(s.sNTFC) >= kNewOdaConverterVersion;
  std::string t;
  // The break goes in front of the text, so the guide does not end in an empty line. The first
  // line is assigned directly and gets no break.
  auto line = [&t](const std::string& text) { t += "\r\n" + text; };
  t = "■ＤＷＧ変換にはODAFileConverterが必要です";
  line("[ODAFileConverterのインストールについて]ボタンで解説を開きます。");
  line("");
  line("■【自動検索】は常に最新のODAFileConverterを検索します");
  line("【自動検索】モードの時はOrdavin起動時に最新のODAFileConverterを検索・セットします。");
  line("");
  line(impossible ? "ＤＷＧ変換可否　　　　　　　　　　　ＤＷＧ変換可能　　◎ＤＷＧ変換不可"
                  : "ＤＷＧ変換可否　　　　　　　　　　◎ＤＷＧ変換可能　　　ＤＷＧ変換不可");
  line("");
  line(s.sNEDW == 4 ? "ODAFileConverter等セットモード　　　自動検索　　　　　◎手動セット"
                    : "ODAFileConverter等セットモード　　◎自動検索　　　　　　手動セット");
  line("");
  line(plat::sys::ConverterRuntimePresent()
           ? "vcruntime140_1.dllの有無　　　　　◎runtime140有り　　　runtime140無し"
           : "vcruntime140_1.dllの有無　　　　　　runtime140有り　　◎runtime140無し");
  line("");
  line(needs_runtime ? "vcruntime140_1.dllの併用　　　　　◎runtime140必須　　　runtime140不要"
                     : "vcruntime140_1.dllの併用　　　　　　runtime140必須　　◎runtime140不要");
  line("");
  line("");
  if (impossible) {
    line("■ODAFileConverter等を自動認識しない時の対処方法");
    line("");
    line("お使いのパソコンが記載されたフォルダ以外にODAFileConverter等がインストールされている時は"
         "[登録場所を手動でセットする]を実行してください。");
    line("");
    line("Ordavinは【自動検索】モード(初期状態)の時、ODAFileConverterとTeighaFileConverterを" +
         SearchPlacesText() +
         "のフォルダ内と、PATHの通ったフォルダから検索します。検索できなかった時は【ＤＷＧ変換不可】"
         "表示されます。");
  } else {
    // "/tools/ODAFileConverter" is shown as "/tools/" and "ODAFileConverter". An empty path leaves
    // the headings with nothing but the indent below them.
    const plat::fs::PathParts p = plat::fs::SplitPath(s.sNTFC);
    line("■使用中のＤＷＧ変換用コンバータについて");
    line("");
    line("収納フォルダ");
    t += "\r\n　　　" + plat::text::DisplayText(p.drive + p.folder);
    line("");
    line("使用するコンバーター(手動でODAFileConverter以外を指定可能)");
    t += "\r\n　　　" + plat::text::DisplayText(p.name + p.ext);
  }
  guide_ = t;
  // false moves the members into the controls; true would read the controls back over the new
  // texts.
  UpdateData(false);
}

void COdaConverterDlg::OnCommand(int id) {
  switch (id) {
    case kAutoSetButton:
      OnAutoSet();
      break;
    case kManualSetButton:
      OnManualSet();
      break;
    case kInstallHelpButton:
      OnInstallHelp();
      break;
    default:
      // The base class handles the remaining ids, OK among them.
      Dialog::OnCommand(id);
  }
}

void COdaConverterDlg::OnAutoSet() {
  ProgramSettingsState& s = ProgramSettings;
  // Already automatic: the stored converter is reported and no search runs.
  if (s.sNEDW == 3) {
    ShowInfoBox("すでにODAFileConvertの自動セット設定済みです。\r\n\r\n"
                "現在のODAFileConvertセット状態\r\n\r\n%s",
                s.sNTFC);
    BuildGuideText();
    return;
  }
  if (s.sNEDW > 4) return;
  DetectOdaFileConverterEverywhere();
  BuildGuideText();
  // NEDW is the search's result: 3 means found. After a failed search a hand-set 4 stays 4, so the
  // message says nothing was detected while the manual setting remains.
  if (s.sNEDW == 3) {
    ShowInfoBox("以下のODAFileConverterをセットしました。\r\n%s\r\n\r\n"
                "今後はOrdavin起動時にチェック・セットします。",
                s.sNTFC);
  } else {
    ShowInfoBox("ODAFileConverterを検出できませんでした。");
  }
}

void COdaConverterDlg::OnManualSet() {
  SetOdaConverterManually();
  // Runs after a cancelled choice too; the texts then come out as before.
  BuildGuideText();
}

void COdaConverterDlg::OnInstallHelp() { OpenWebPage(ProductPageAddress("_qov_ab_ofc.html").c_str()); }
