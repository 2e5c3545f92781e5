// app/output_settings: the output settings dialogs (DXF/DWG, JWC, JWW, PDF, pens), their
// shared pieces and the dialogs behind the DXF header templates and the JWC text types.
//
// What the JWC (169) and JWW (202) write settings dialogs share: the layer-name preview, the
// naming line, the four file-name buttons, the explanation panel under the controls and the
// two long explanations (JWF generation, stroke font). The PDF dialog (214) takes the
// naming texts and the panel painting from here too.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "platform/ui/dialog.h"

namespace plat::gdi {
class Device;
}

// Owner-drawn areas of the output dialogs.
inline constexpr int kNamingLineArea = 1990;
inline constexpr int kExplanationArea = 1991;
inline constexpr int kSampleTitleArea = 1992;
inline constexpr int kLayerPreviewList = 1135;

// An explanation of one control: a title and four lines (UTF-8).
struct ControlExplanation {
  int id;
  const char* title;
  std::array<const char*, 4> lines;
};

// The same explanation under another control id.
constexpr ControlExplanation As(int id, const ControlExplanation& e) { return {id, e.title, e.lines}; }

// Explanations the output dialogs share (their ids are set by As).
inline constexpr ControlExplanation kRunExplanation = {
    0, "<<<< 変換実行 >>>>", {"現在の条件を保存して変換を開始します。", nullptr, nullptr, nullptr}};
inline constexpr ControlExplanation kCancelExplanation = {
    0, "<<<< キャンセル >>>>", {"変換を中止します。", nullptr, nullptr, nullptr}};
inline constexpr ControlExplanation kRecommendedExplanation = {
    0, "<<<< おすすめ設定 >>>>",
    {"最も一般的な設定にします。", "迷ったときはこのボタンを押してください。", nullptr, nullptr}};
inline constexpr ControlExplanation kSplitGroupExplanation = {
    0, "<<<< グループレイヤとレイヤの分解を試みる >>>>",
    {"Ordavinの規則で書かれたレイヤー名から", "グループレイヤとレイヤを作ります。",
     "例 0グループ-1レイヤ → 0-1 グループ  レイヤ", nullptr}};
inline constexpr ControlExplanation kHalfWidthExplanation = {
    0, "<<<< 全角文字を可能な限り半角にする >>>>",
    {"ＪＷ＿ＣＡＤのレイヤー名は半角８文字までです。", "全角のカタカナなどを半角にして",
     "できるだけ多くの文字を残します。", nullptr}};
inline constexpr ControlExplanation kUniqueExplanation = {
    0, "<<<< 同一のレイヤ名を作らない >>>>",
    {"文字数の制限で同じレイヤー名ができるのを防ぎます。", nullptr, nullptr, nullptr}};
inline constexpr ControlExplanation kSerialOnlyExplanation = {
    0, "<<<< 一連番号だけにする >>>>",
    {"読み込むＣＡＤでレイヤー名に不具合が出る場合に", "レイヤー名を一連番号だけにします。", nullptr,
     nullptr}};
inline constexpr ControlExplanation kColourFixExplanation = {
    0, "<<<< 線色の補正 >>>>",
    {"画面と違う線色や、自分のＪＷＦのペン色で", "出力します。先に「設定」で線色を",
     "設定してください。", nullptr}};
inline constexpr ControlExplanation kColourFixSettingsExplanation = {
    0, "<<<< 線色の設定 >>>>", {"左の線色の補正を設定します。", nullptr, nullptr, nullptr}};
inline constexpr ControlExplanation kJwfExplanation = {
    0, "<<<< レイヤー属性記述のＪＷＦ生成 >>>>",
    {"AutoCADのレイヤーの線種と線色を", "JW_CAD上で再現のためＪＷＦファイルに",
     "書き出します。詳しくは「解説」をご覧ください。", nullptr}};
inline constexpr ControlExplanation kJwfNoteExplanation = {
    0, "<<<< レイヤー属性記述のＪＷＦ生成 >>>>",
    {"AutoCADのレイヤーの線種と線色を", "JW_CAD上で再現のためＪＷＦファイルに",
     "書き出します。DWG・DXFを読み込んだ時のみ", "利用できます。"}};
inline constexpr ControlExplanation kStrokeFontExplanation = {
    0, "<<<< ストロークフォントで出力する >>>>",
    {"文字を細い線で描いて出力します。文字としては", "編集できずデータも大きくなりますが、",
     "AutoCADに近い印刷になります。", nullptr}};
inline constexpr ControlExplanation kStrokeProtectedExplanation = {
    0, "< 保護(表示のみ)レイヤーだけストロークフォントで出力 >",
    {"保護レイヤーの文字だけをストロークフォントに", "します。すべての出力に働きます。", nullptr,
     nullptr}};
inline constexpr ControlExplanation kFolderExplanation = {
    0, "<<<< 保存するフォルダを指定 >>>>",
    {"作成するファイルを保存するフォルダを指定します。", nullptr, nullptr, nullptr}};
inline constexpr ControlExplanation kNamingButtonExplanation = {
    0, "<<<< 作成するファイル名の設定 >>>>",
    {"押すたびに次の自動命名の方法に切り替わります。", nullptr, nullptr, nullptr}};
inline constexpr ControlExplanation kManualExplanation = {
    0, "<<<< 作成するファイル名を手動で設定 >>>>",
    {"保存するフォルダとファイル名を自分で指定します。", "新しいフォルダも作成できます。", nullptr,
     nullptr}};
inline constexpr ControlExplanation kFileBoxExplanation = {
    0, "<<<< 作成されるファイル名 >>>>",
    {"作成されるファイル名です。", "ファイル名は自動的に設定されます。", nullptr, nullptr}};

// Five lines of the panel (CP932): the title, then four lines.
using PanelLines = std::array<std::string, 5>;

// The naming line for naming mode `mode` (1FNM) and the output path (CP932).
std::string NamingRuleLine(int mode, std::string_view output_path);
// The panel's explanation of naming mode `mode`; `ext` is the output's lower-case extension
// with its dot (".jwc", ".jww", ".pdf").
PanelLines NamingRuleExplanation(int mode, const char* ext);
// The explanation of control `id` from `table`, or false when it has none.
bool FindExplanation(std::span<const ControlExplanation> table, int id, PanelLines* lines);
// Paints the panel lines into area `rect` (dialog pixels): blanked, the title in the
// active-caption colour and the other lines in the window-text colour, each centred in 58
// single-byte positions, 19 pixels apart, in the Terminal font 13 pixels high. Nothing when
// Japanese mode (KJNP) is off.
void PaintExplanation(plat::gdi::Device& device, int x, int y, int w, int h,
                      const PanelLines& lines);
// Paints a line of text (CP932) on a blanked strip, in the window-text colour.
void PaintTextLine(plat::gdi::Device& device, int x, int y, int w, int h,
                   std::string_view cp932);
// The pixel rectangle of control `id` of `dialog`.
struct AreaPixels {
  int x = 0, y = 0, w = 0, h = 0;
};
AreaPixels AreaOf(const plat::ui::Dialog& dialog, int id);

// Rebuilds QxOutputPath with OutputFilePath(1FNM, ext, source path of the drawing).
void RebuildOutputPath(const char* ext);
// Runs dialog 132 for `rows` and 198 (see output_naming_dialogs.h).
void RunOutputFolderDialog(plat::ui::Dialog* parent, int rows);
void RunOutputNameRuleDialog(plat::ui::Dialog* parent);
// The manual file choice of the output dialogs: an open-style file dialog with `filter`,
// `default_ext`, `title` (UTF-8) in `folder` (CP932 setting, 260 bytes). On OK the chosen
// path with the extension `new_ext` (".JWC", ".jww", ".pdf") becomes QxOutputPath and the
// chosen folder, without a final '/', the setting `folder`. True when a file was chosen.
bool ChooseOutputFileByHand(plat::ui::Dialog* parent, const char* filter, const char* default_ext,
                            const char* title, char* folder, const char* new_ext);

// Fills combo `id` with the font list file, rewritten with the fixed list first; the fixed
// list itself when the file cannot be read.
void FillFontCombo(plat::ui::Dialog& dialog, int id);

// The JWF explanation for the output file `output_path` (CP932), shown in an information
// box; and the stroke-font explanation, shown in the long-text dialog 203.
void ShowJwfExplanation(std::string_view output_path);
void ShowStrokeFontExplanation(plat::ui::Dialog* parent, bool for_pdf);

// What the output settings dialogs (169, 202, 214) share: the file-name box with its naming
// line, and the explanation panel that the tool-tip request fills.
class COutputSettingsDlgBase : public plat::ui::Dialog {
 public:
  // What the panel shows now, and the naming line (CP932).
  const PanelLines& panel() const { return panel_; }
  const std::string& naming_line() const { return naming_line_; }

 protected:
  // `ext`: the output's lower-case extension with its dot, as the naming explanations show
  // it; `box`: the file-name box.
  COutputSettingsDlgBase(plat::ui::DialogTemplate dialog_template, const char* ext, int box,
                         std::span<const ControlExplanation> explanations, plat::ui::Dialog* parent);

  // QxOutputPath into the file-name box, then the naming line and panel.
  void ShowOutputPath();
  void ShowNamingRule();
  // A name chosen by hand follows no naming mode: the naming line goes blank.
  void BlankNamingLine();

  std::string OnToolTipText(int id) override;
  void OnPaint(int id, plat::gdi::Device& device) override;

  std::string output_path_;  // the file-name box (CP932)

 private:
  const char* ext_;
  int box_;
  std::span<const ControlExplanation> explanations_;
  PanelLines panel_;
  std::string naming_line_;
};

// The common body of dialogs 169 and 202.
class CJwOutputDlgBase : public COutputSettingsDlgBase {
 public:
  // The ids of the file-name box and the four file-name buttons.
  struct FileNameIds {
    int box;
    int label;
    int folder;
    int naming;
    int help;
    int manual;
  };

 protected:
  CJwOutputDlgBase(plat::ui::DialogTemplate dialog_template, bool jww, FileNameIds ids,
                   std::span<const ControlExplanation> explanations, plat::ui::Dialog* parent);

  // Controls into the option values and settings, and back.
  virtual void StoreControls() = 0;
  virtual void ShowOptions() = 0;

  // Rebuilds the layer map and the preview: StoreControls, BuildJwLayerMap, ShowOptions,
  // then the list.
  void RefreshPreview();
  void FillLayerPreview();
  // The file-name buttons; true when `id` was one of them.
  bool HandleFileNameButton(int id);
  void OnPaint(int id, plat::gdi::Device& device) override;

 private:
  bool jww_;
  FileNameIds ids_;
};
