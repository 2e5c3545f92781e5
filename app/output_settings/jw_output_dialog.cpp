/*
 * Supplies what the output settings dialogs share: working out the output path, explaining the
 * naming mode, painting the owner-drawn areas and previewing the layer mapping. The path lives in
 * the global QxOutputPath; a button handler rebuilds or replaces it, then ShowOutputPath copies it
 * into the box and derives the naming line and panel from it and s1FNM. Those texts are kept as
 * CP932 members and drawn when their invalidated areas are repainted. For the preview,
 * RefreshPreview stores the controls, rebuilds the layer map and lists source layers, or samples
 * in batch mode, with their target slots.
 */
#include "app/output_settings/jw_output_dialog.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/output_settings/naming_help.h"
#include "core/batch_flags.h"
#include "core/folders.h"
#include "core/font_choice.h"
#include "core/messages.h"
#include "core/settings.h"
#include "core/text_dialogs.h"
#include "core/text_lines.h"
#include "core/text_utils.h"
#include "jwcad/layer_map.h"
#include "jwcad/layer_names.h"
#include "platform/fs/fs.h"
#include "platform/gdi/device.h"
#include "platform/text/cp932.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_units.h"
#include "settings/output/output_naming_dialogs.h"
#include "store/drawing_reader.h"
#include "store/layer_record.h"
#include "store/output_path.h"
#include "store/output_target.h"
#include "store/record_buffers.h"

namespace {

namespace ui = plat::ui;
using plat::text::Cp932Literal;

constexpr plat::gdi::ColorRef kButtonFace = 0xF0F0F0;
constexpr plat::gdi::ColorRef kWindowText = 0x000000;
// Read by bytes, this is blue 0xD1, green 0xB4 and red 0x99, a light blue.
constexpr plat::gdi::ColorRef kActiveCaption = 0xD1B499;  // 0x00BBGGRR
// At 6 pixels each, 58 positions make a line of 348 pixels. A double-byte character takes two
// positions, so the byte count of a CP932 line serves as its width.
constexpr int kPanelPositions = 58;
constexpr int kCharWidth = 6;  // pixels of one single-byte position of the Terminal font
// The page the stroke-font explanation points to.
constexpr const char* kStrokeFontPage = "https://www.ordavin.example/strokefont.html";

// Reads a fixed-size character array up to its first NUL or its end, so a completely filled field
// without a terminator is still read correctly.
std::string Field(const char* field, size_t size) { return std::string(field, strnlen(field, size)); }

plat::gdi::Font TerminalFont() {
  plat::gdi::Font font;
  font.face = "Terminal";
  font.height = 13;
  return font;
}

}  // namespace

// The length shown counts CP932 bytes, so a name of three kanji gives 6. A mode outside 0 to 4
// gives an empty line, which PaintTextLine shows as a blank strip.
std::string NamingRuleLine(int mode, std::string_view output_path) {
  const std::string name = plat::fs::SplitPath(output_path).name;
  const int length = static_cast<int>(name.size());
  const ProgramSettingsState& s = ProgramSettings;
  const std::string prefix = Field(s.s1FNB, sizeof s.s1FNB);
  const std::string suffix = Field(s.s1FNT, sizeof s.s1FNT);
  switch (mode) {
    case 0: return Cp932Printf("原則同一名にする        (文字数=%d \"%s\")", length, name.c_str());
    case 1: return Cp932Printf("前に %s を付ける         (文字数=%d \"%s\")", prefix.c_str(), length, name.c_str());
    case 2: return Cp932Printf("後ろに %s を付ける       (文字数=%d \"%s\")", suffix.c_str(), length, name.c_str());
    case 3: return Cp932Printf("後ろに $ と連番を付ける (文字数=%d \"%s\")", length, name.c_str());
    case 4: return Cp932Printf("DOS8.3形式 ８文字にする (文字数=%d \"%s\")", length, name.c_str());
    default: return {};
  }
}

// Lines a mode does not need stay empty, and PaintExplanation skips them. The prefix and suffix
// are read from the settings on each call, so a panel built earlier goes stale when they change
// until ShowNamingRule builds it again.
PanelLines NamingRuleExplanation(int mode, const char* ext) {
  const ProgramSettingsState& s = ProgramSettings;
  const std::string prefix = Field(s.s1FNB, sizeof s.s1FNB);
  const std::string suffix = Field(s.s1FNT, sizeof s.s1FNT);
  const char* p = prefix.c_str();
  const char* t = suffix.c_str();
  switch (mode) {
    case 0:
      return {Cp932Printf("<< 同じ名前にする(1)･･Mirk.dxf→Mirk%s >>", ext),
              Cp932Literal("異なるファイルタイプ(拡張子)の場合は同一の名前"),
              Cp932Literal("にします。同じ拡張子間の変換の場合は名前の前に"),
              Cp932Printf("「%s」を付加します。", p), ""};
    case 1:
      return {Cp932Printf("<< 前に %s を付ける･････Mirk.dxf→%sMirk%s >>", p, p, ext),
              Cp932Printf("変換後のファイル名の前に %s を付けます。", p),
              Cp932Literal("変換後のファイル一覧をまとめる効果があります。"),
              Cp932Literal("付加する文字を変更するには「名前設定」の右側に"),
              Cp932Literal("ある「？」をクリックしてください。")};
    case 2:
      return {Cp932Printf("<< 後ろに %s を付ける･･･Mirk.dxf→Mirk%s%s >>", t, t, ext),
              Cp932Printf("変換後のファイル名の後ろに %s を付けます。", t),
              Cp932Literal("付加する文字を変更するには「名前設定」の右側に"),
              Cp932Literal("ある「？」をクリックしてください。"), ""};
    case 3:
      return {Cp932Printf("<<後ろに$と連番を付ける･Mirk.dxf→Mirk$1%s>>", ext),
              Cp932Literal("変換前のファイル名の後に「$」記号を付け、同一の"),
              Cp932Literal("ファイル名を作成しないように連番を付加します"), "", ""};
    case 4:
      return {Cp932Printf("<< ８文字にする･････Mirk.dxf→Mirk__$1%s >>", ext),
              Cp932Literal("ＪＷ＿ＣＡＤに適したモードです"),
              Cp932Literal("ファイル名を重複しない８文字にします。"),
              Cp932Literal("８文字以上のファイルについても補正します。"), ""};
    default:
      return {};
  }
}

// The first entry with the id wins. Without a match *lines is left as it was.
bool FindExplanation(std::span<const ControlExplanation> table, int id, PanelLines* lines) {
  for (const ControlExplanation& e : table) {
    if (e.id != id) continue;
    (*lines)[0] = Cp932Literal(e.title);
    // Index 0 holds the title, so line i goes to i + 1; a null line becomes an empty string.
    for (int i = 0; i < 4; ++i) (*lines)[i + 1] = e.lines[i] ? Cp932Literal(e.lines[i]) : "";
    return true;
  }
  return false;
}

void PaintExplanation(plat::gdi::Device& device, int x, int y, int w, int h,
                      const PanelLines& lines) {
  // The fill comes before the sKJNP test, so old text is erased even when no new text is drawn.
  device.FillRect({x, y, x + w, y + h}, kButtonFace);
  if (ProgramSettings.sKJNP == 0) return;
  device.SetFont(TerminalFont());
  device.SetBkMode(plat::gdi::BkMode::kOpaque);
  device.SetBkColor(kButtonFace);
  for (int i = 0; i < 5; ++i) {
    const std::string& line = lines[i];
    if (line.empty()) continue;
    // Centres by whole positions: a 46-byte line gets (58 - 46) / 2 = 6 positions, or 36 pixels. A
    // line longer than 58 bytes would give a negative shift, so it starts at the left edge
    // instead.
    const int shift = std::max(0, (kPanelPositions - static_cast<int>(line.size())) / 2) * kCharWidth;
    device.SetTextColor(i == 0 ? kActiveCaption : kWindowText);
    device.TextOut(x + 4 + shift, y + 4 + i * 19, line);
  }
}

void PaintTextLine(plat::gdi::Device& device, int x, int y, int w, int h, std::string_view cp932) {
  device.FillRect({x, y, x + w, y + h}, kButtonFace);
  // The strip is already filled here, which is how BlankNamingLine erases the former text.
  if (cp932.empty()) return;
  device.SetFont(TerminalFont());
  device.SetBkMode(plat::gdi::BkMode::kOpaque);
  device.SetBkColor(kButtonFace);
  device.SetTextColor(kWindowText);
  device.TextOut(x, y + 1, cp932);
}

// Template rectangles are in dialog units, whose pixel size depends on the dialog's font, hence
// the conversion. An unknown id gives a rectangle of zeros.
AreaPixels AreaOf(const ui::Dialog& dialog, int id) {
  const ui::Control* c = dialog.FindControl(id);
  if (c == nullptr) return {};
  const ui::PixelRect r = ui::ToPixels(c->rect, ui::BaseUnitsOf(dialog.dialog_template().font));
  return {r.x, r.y, r.w, r.h};
}

void RebuildOutputPath(const char* ext) {
  // The zeroed buffer and the copy of one byte less than its size keep the path terminated even if
  // the header field is full.
  char source[kMaxPath] = {};
  std::memcpy(source, QxRecordBuffers.header.source_path, kMaxPath - 1);
  OutputFilePath(ProgramSettings.s1FNM, ext, source, QxOutputTarget.QxOutputPath);
}

void RunOutputFolderDialog(ui::Dialog* parent, int rows) {
  // The rows reach the dialog through this global, not through an argument, so they are set before
  // it is constructed.
  QxOutputNaming.QxOutputFolderRows = rows;
  COutputFolderDlg dialog(parent);
  dialog.DoModal();
}

void RunOutputNameRuleDialog(ui::Dialog* parent) {
  COutputNameRuleDlg dialog(parent);
  dialog.DoModal();
}

// Cancelling, an empty result or an overlong path returns false and leaves both the output path
// and the folder setting unchanged.
bool ChooseOutputFileByHand(ui::Dialog* parent, const char* filter, const char* default_ext,
                            const char* title, char* folder, const char* new_ext) {
  (void)parent;
  ui::FileDialogRequest request;
  request.title = title;
  request.filter = filter;
  request.folder = Field(folder, kMaxPath);
  request.default_ext = default_ext;
  ui::FileDialogResult result;
  if (ui::RunFileDialog(request, &result) != ui::kIdOk || result.paths.empty()) return false;
  plat::fs::PathParts parts = plat::fs::SplitPath(result.paths.front());
  // Whatever extension was picked or typed is replaced: plan.dxf with ".jww" becomes plan.jww.
  parts.ext = new_ext;
  const std::string path = plat::fs::JoinPath(parts);
  // The loop below turns "/data/out/" into "/data/out" but keeps a lone "/", because it stops at
  // one character.
  std::string chosen_folder = parts.drive + parts.folder;
  while (chosen_folder.size() > 1 && chosen_folder.back() == '/') chosen_folder.pop_back();
  // Both lengths are checked before either buffer is cleared, so one cannot change without the
  // other. A length of exactly kMaxPath is refused too, as it would leave no byte for the
  // terminator.
  if (path.size() >= kMaxPath || chosen_folder.size() >= kMaxPath) return false;
  std::memset(QxOutputTarget.QxOutputPath, 0, kMaxPath);
  std::memcpy(QxOutputTarget.QxOutputPath, path.data(), path.size());
  std::memset(folder, 0, kMaxPath);
  std::memcpy(folder, chosen_folder.data(), chosen_folder.size());
  return true;
}

// Names are added without emptying the combo, so calling this twice on one combo would list them
// twice.
void FillFontCombo(ui::Dialog& dialog, int id) {
  WriteFontTable();
  char list[kMaxPath];
  WorkFolderPath(list, kFontListFileName);
  plat::fs::File f = plat::fs::File::Open(list, "rb");
  if (!f) {
    for (const char* name : kFixedFontNames) dialog.AddString(id, name);
    return;
  }
  char record[kFontRecordSize];
  // The file is read in blocks of kFontRecordSize bytes, without separators; a shorter rest at the
  // end stops the loop and is ignored.
  while (std::fread(record, 1, sizeof record, f.get()) == sizeof record) {
    const std::string name(record, strnlen(record, sizeof record));
    if (!name.empty()) dialog.AddString(id, plat::text::DisplayText(name));
  }
}

void ShowJwfExplanation(std::string_view output_path) {
  plat::fs::PathParts parts = plat::fs::SplitPath(output_path);
  parts.ext = ".JWF";
  const std::string jwf = plat::fs::JoinPath(parts);
  const int32_t kind = QxRecordBuffers.header.source_kind;
  // Each literal is converted before it is joined, because the path added later is derived from
  // CP932 text and must not be converted again.
  std::string text = Cp932Literal(
      "　　　　　＜＜レイヤー属性記述のＪＷＦ生成について＞＞　　　　　　\n\n");
  // For other source kinds the box also says that the function does not work at present; the
  // general text follows in either case.
  if (kind != 2 && kind != 3) {
    text += Cp932Literal("====現在は機能しません。dwg･dxfを読み込んだ時のみで機能します=====\n\n");
  }
  text += Cp932Literal(
      "AutoCADのデータ(DWG・DXF)をJWW・JWCに変換する時、レイヤーごとの\n\n"
      "線種と線色をJW_CADに引き継ぐための機能です。\n\n"
      "JW_CAD上で書込みレイヤーを移動すると、そのレイヤーの線種と線色が\n\n"
      "自動的に設定されます。\n\n"
      "そのためには生成されたJWFファイルをJW_CADで読み込む必要があります。\n\n"
      "「レイヤー属性記述のＪＷＦ生成」のＯＮで次のファイルが生成されます。\n\n");
  text += jwf;
  text += Cp932Literal("\n\n（ご注意）\n\nこの機能はAutoCADが作成したDWG･DXFファイルのみで利用できます。");
  // The text contains a file path, so it is passed as an argument; as the format itself, a % in
  // the path would be misread.
  ShowInfoBox("%s", text.c_str());
}

void ShowStrokeFontExplanation(ui::Dialog* parent, bool for_pdf) {
  // The pieces are joined as UTF-8 and converted once at the end, so anything appended in between
  // must be UTF-8 as well.
  std::string text =
      "　　　　　Ordavinのストロークフォントとは\r\n"
      "\r\n"
      "文字を細い直線の集まりに分解して出力します。\r\n"
      "出力後は文字として編集できなくなり、データ量も増えますが、\r\n"
      "どの環境で開いても文字化けは起こりません。\r\n"
      "\r\n"
      "■用途\r\n"
      "　・海外へ渡す図面（日本語の文字が使えない環境）\r\n"
      "　・画面で見たとおりの正確な文字の大きさが必要な図面\r\n"
      "　・AutoCADで印刷したような仕上がりが欲しい場合\r\n"
      "\r\n"
      "■Ordavinの画面上で確認できます。\r\n"
      "　画面を右クリックして表示されるメニューの\r\n"
      "　ストロークフォントの項目で、出力される文字を画面に表示します。\r\n"
      "\r\n"
      "■２つの変換出力モードを用意しています。\r\n"
      "　(1)すべての文字をストロークフォントで出力します。\r\n"
      "　　　(JWW/JWC/DXF/DWG/PDF/EMF)\r\n"
      "　(2)全角文字や半角カナを含む文字列だけをストロークフォントにし、\r\n"
      "　　　半角英数字だけの文字列は編集できる普通の文字で出力します。\r\n";
  text += for_pdf ? "　　　(DXF/DWGのみ)【ＰＤＦ保存では利用できません】\r\n"
                  : "　　　(DXF/DWGのみ。JWCでは利用できません)\r\n";
  text +=
      "\r\n"
      "■保護(表示のみ)レイヤーだけSFで出力\r\n"
      "　保護(表示のみ)レイヤーの文字だけをストロークフォントで出力します。\r\n"
      "　この設定はすべての出力(JWC/JWW/DXF/DWG/PDF/EMF)に働きます。\r\n"
      "\r\n"
      "■Ordavinのストロークフォントについて\r\n"
      "　詳しい解説は次のページをご覧ください。\r\n"
      "　";
  text += kStrokeFontPage;
  text += "\r\n";
  // The dialog gets its text through this global, which therefore has to be filled before DoModal.
  QxTextDialogs.LongMessageText = Cp932Literal(text);
  CLongMessageDlg dialog(parent);
  dialog.DoModal();
}

// --- COutputSettingsDlgBase

COutputSettingsDlgBase::COutputSettingsDlgBase(ui::DialogTemplate dialog_template, const char* ext,
                                               int box, std::span<const ControlExplanation> explanations,
                                               ui::Dialog* parent)
    : Dialog(std::move(dialog_template), parent), ext_(ext), box_(box), explanations_(explanations) {}

void COutputSettingsDlgBase::ShowOutputPath() {
  // This copy must be refreshed first, because ShowNamingRule takes the file name and its length
  // from it.
  output_path_ = Field(QxOutputTarget.QxOutputPath, kMaxPath);
  SetItemText(box_, plat::text::DisplayText(output_path_));
  ShowNamingRule();
}

// Replaces whatever the panel showed, including an explanation put there by a tool-tip request.
// The areas are only marked here; OnPaint draws them.
void COutputSettingsDlgBase::ShowNamingRule() {
  naming_line_ = NamingRuleLine(ProgramSettings.s1FNM, output_path_);
  panel_ = NamingRuleExplanation(ProgramSettings.s1FNM, ext_);
  Invalidate(kNamingLineArea);
  Invalidate(kExplanationArea);
}

void COutputSettingsDlgBase::BlankNamingLine() {
  naming_line_.clear();
  Invalidate(kNamingLineArea);
}

// The request for a tip serves as the signal to explain a control in the panel. The tip itself is
// just "?", even for a control without an entry, where the panel keeps its former text. Id 0 gets
// no tip and changes nothing.
std::string COutputSettingsDlgBase::OnToolTipText(int id) {
  if (id == 0) return {};
  PanelLines lines;
  if (FindExplanation(explanations_, id, &lines)) {
    panel_ = lines;
    Invalidate(kExplanationArea);
  }
  return "?";
}

// Draws purely from the stored texts, so a repaint needs no settings lookup for the naming mode.
// Other ids are ignored.
void COutputSettingsDlgBase::OnPaint(int id, plat::gdi::Device& device) {
  const AreaPixels a = AreaOf(*this, id);
  if (id == kNamingLineArea) {
    PaintTextLine(device, a.x, a.y, a.w, a.h, naming_line_);
  } else if (id == kExplanationArea) {
    PaintExplanation(device, a.x, a.y, a.w, a.h, panel_);
  }
}

// --- CJwOutputDlgBase

CJwOutputDlgBase::CJwOutputDlgBase(ui::DialogTemplate dialog_template, bool jww, FileNameIds ids,
                                   std::span<const ControlExplanation> explanations,
                                   ui::Dialog* parent)
    : COutputSettingsDlgBase(std::move(dialog_template), jww ? ".jww" : ".jwc", ids.box, explanations,
                             parent),
      jww_(jww),
      ids_(ids) {}

// The order matters: the preview reads the map that BuildJwLayerMap leaves in QxJwLayerMap, and
// the list is emptied first because FillLayerPreview only appends.
void CJwOutputDlgBase::RefreshPreview() {
  StoreControls();
  BuildJwLayerMap(QxBatchFlags.QxBatchSettingsMode);
  ShowOptions();
  ResetContent(kLayerPreviewList);
  FillLayerPreview();
}

void CJwOutputDlgBase::FillLayerPreview() {
  const bool batch = QxBatchFlags.QxBatchSettingsMode != 0;
  const JwLayerMapState& m = QxJwLayerMap;
  const std::string blank = "    ";
  auto add = [&](int i, const std::string& hide, const std::string& lock,
                 const std::string& source) {
    // A slot packs group and layer as group * 16 + layer: slot 37 is group 2, layer 5, shown as
    // "2-5", and slot 171 shows as "A-B". The clamp keeps the table index valid whatever the map
    // holds.
    const int slot = std::clamp<int>(m.JwLayerSlotMap[i], 0, kJwSlots - 1);
    std::string layer = Field(m.JwLayerNameTable[slot], kJwNameTableField);
    std::string group = Field(m.JwGroupNameTable[slot / 16], kJwNameTableField);
    // JWC names are shortened for display to 8 for the layer and 16 for the group, matching the
    // column widths below.
    if (!jww_) {
      layer = ShortenLayerName(8, layer);
      group = ShortenLayerName(16, group);
    }
    char line[512];
    // A row longer than the buffer is cut off and still terminated.
    std::snprintf(line, sizeof line,
                  jww_ ? "%4d %s %s   %X-%X   %-16s %-16s  ( %s )"
                       : "%4d %s %s   %X-%X   %-16s %-8s  ( %s )",
                  i + 1, hide.c_str(), lock.c_str(), slot / 16, slot % 16, group.c_str(),
                  layer.c_str(), source.c_str());
    AddString(kLayerPreviewList, plat::text::DisplayText(line));
  };
  if (batch) {
    // The samples need no drawing.
    for (int i = 0; i < kLayerPreviewSampleCount; ++i) add(i, blank, blank, LayerPreviewSample(i));
    return;
  }
  const std::string path = DrawingFilePath();
  DrawingFile f;
  QxDrawingHeader h;
  if (f.Open(path, "rb", &h) != DrawingFile::kOk) {
    ShowErrorBox("%s をオープンできない", path.c_str());
    return;
  }
  // The smallest of the header's count, the records present and the map's capacity is used, so
  // neither the file nor the map is read past its end.
  const int64_t count = std::min<int64_t>({h.layer_count, f.records(QxSection::kLay), kJwMaxMappedLayers});
  for (int64_t i = 0; i < count; ++i) {
    QxLayerRecord r;
    // A failed read ends the list but keeps the rows already added.
    if (f.Read(QxSection::kLay, i, &r) != 0) break;
    // Unused layers are skipped without renumbering: if the second of three is unused, the rows
    // are numbered 1 and 3.
    if (r.use_count == 0) continue;
    const uint32_t flags = static_cast<uint32_t>(r.flags);
    // The blank is four characters wide like "Hide" and "Lock", so the columns stay aligned.
    add(static_cast<int>(i), TestFlagBit(flags, kLayerHiddenBit) ? "Hide" : blank,
        TestFlagBit(flags, kLayerLockedBit) ? "Lock" : blank, Field(r.name, sizeof r.name));
  }
}

// Each branch changes the naming inputs or the path first and calls ShowOutputPath afterwards.
// False means that the id is not one of these buttons and the caller has to handle it.
bool CJwOutputDlgBase::HandleFileNameButton(int id) {
  const char* ext = jww_ ? "JWW" : "JWC";
  if (id == ids_.folder) {
    RunOutputFolderDialog(this, jww_ ? kFolderRowsJww : kFolderRowsJwc);
    UpdateData(true);
    RebuildOutputPath(ext);
    ShowOutputPath();
    UpdateData(false);
  } else if (id == ids_.naming) {
    UpdateData(true);
    // RebuildOutputPath reads s1FNM, so the mode has to change before it runs.
    NextNamingMode();
    RebuildOutputPath(ext);
    ShowOutputPath();
  } else if (id == ids_.help) {
    UpdateData(true);
    RunOutputNameRuleDialog(this);
    RebuildOutputPath(ext);
    ShowOutputPath();
    UpdateData(false);
  } else if (id == ids_.manual) {
    UpdateData(true);
    ProgramSettingsState& s = ProgramSettings;
    if (ChooseOutputFileByHand(this, jww_ ? "JWWﾌｧｲﾙ(*.JWW)|*.JWW||" : "JWCﾌｧｲﾙ(*.JWC)|*.JWC||",
                               jww_ ? "jww" : "jwc",
                               jww_ ? "保存するＪＷＷファイルを入力します" : "保存するＪＷＣファイルを入力します",
                               jww_ ? s.sNWJW : s.sNWJC, jww_ ? ".jww" : ".JWC")) {
      ShowOutputPath();
    }
    // ShowOutputPath writes the naming line again, so the blanking has to come after it.
    BlankNamingLine();
    UpdateData(false);
  } else {
    return false;
  }
  return true;
}

void CJwOutputDlgBase::OnPaint(int id, plat::gdi::Device& device) {
  const AreaPixels a = AreaOf(*this, id);
  // The title area is handled here and never passed to the base class; outside batch mode nothing
  // is painted in it.
  if (id != kSampleTitleArea) {
    COutputSettingsDlgBase::OnPaint(id, device);
  } else if (QxBatchFlags.QxBatchSettingsMode != 0) {
    device.FillRect({a.x, a.y, a.x + a.w, a.y + a.h}, kButtonFace);
    plat::gdi::Font font;
    font.face = "Terminal";
    font.height = 33;
    device.SetFont(font);
    device.SetBkMode(plat::gdi::BkMode::kOpaque);
    device.SetBkColor(kButtonFace);
    // Red, since the lowest byte is the red one.
    device.SetTextColor(0x0000FF);
    device.TextOut(a.x, a.y, Cp932Literal("レイヤー変換サンプル"));
  }
}
