/*
 * Presents the layers of the drawing file as 16 groups of 16 slots by splitting each layer's name,
 * and writes edits back by composing the names again. Opening scans the layer section once for the
 * group names and for the run of records belonging to each group; SelectGroup then loads one
 * group's slots from its run. The slot arrays hold the selected group alone, so StoreSelectedGroup
 * has to run before another group replaces them. The group states go to the files in OnOK, which
 * also writes the name of each used group into its layers. When QxDisplayMode is 1 the thumbnail
 * file receives the same records.
 */
#include "settings/input/jw_layer_dialog.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/messages.h"
#include "core/text_utils.h"
#include "platform/text/cp932.h"
#include "platform/ui/data_exchange.h"
#include "store/drawing_reader.h"
#include "store/record_buffers.h"
#include "store/store_state.h"

namespace {

namespace ui = plat::ui;

// The four boxes of a row have adjacent ids: row 2 has 1028 to 1031. OnCommand relies on this to
// get the row and the kind of box from the id.
constexpr int kGroupShownFirst = 1020;     // + 4r
constexpr int kGroupEditableFirst = 1021;  // + 4r
constexpr int kSlotShownFirst = 1022;      // + 4r
constexpr int kSlotEditableFirst = 1023;   // + 4r
constexpr int kCurrentMarkFirst = 1117;    // + r
// Group and slot names alternate, from 1288 and 1289 in row 0 to 1318 and 1319 in row 15, just
// below the ALL buttons.
constexpr int kGroupNameFirst = 1288;      // + 2r
constexpr int kSlotNameFirst = 1289;       // + 2r
constexpr int kAllGroupsShown = 1320;
constexpr int kAllGroupsEditable = 1321;
constexpr int kAllSlotsShown = 1322;
constexpr int kAllSlotsEditable = 1323;
constexpr int kSelectedCaption = 1341;
constexpr int kCancelButton = 1342;
constexpr int kReadMe = 1343;
// Group names fit the layer name field with the two digits and the '-' around them.
constexpr size_t kMaxGroupNameBytes = sizeof(QxLayerRecord::name) - 1 - 3;

// Both the text shown in a row not in use and the marker the code tests for: a group counts as
// used when its name differs from this.
constexpr const char* kUnused = "   未使用";
constexpr const char* kRowDigits[kJwGroups] = {"０", "１", "２", "３", "４", "５", "６", "７",
                                               "８", "９", "Ａ", "Ｂ", "Ｃ", "Ｄ", "Ｅ", "Ｆ"};

// The "*" button of group row r (1326 is not used).
int SelectButton(int r) { return r < 2 ? 1324 + r : 1325 + r; }
// Searches for the inverse of SelectButton. -1 means that the id is no "*" button, so OnCommand
// goes on to its other cases.
int RowOfSelectButton(int id) {
  for (int r = 0; r < kJwGroups; ++r) {
    if (SelectButton(r) == id) return r;
  }
  return -1;
}

// Lays the grid out in dialog units with ids computed from the row, which lets the handlers turn
// an id back into a row. Row 15 lies at 34 + 13 * 15 = 229 and the ALL buttons at 244.
ui::DialogTemplate JwLayerTemplate() {
  std::vector<ui::Control> c;
  constexpr int kTop = 34;
  constexpr int kPitch = 13;
  c.push_back(ui::Label(ui::kStaticId, "表　示", {18, 22, 28, 9}));
  c.push_back(ui::Label(ui::kStaticId, "編集可", {46, 22, 28, 9}));
  c.push_back(ui::Label(ui::kStaticId, "現　在", {76, 22, 28, 9}));
  c.push_back(ui::Label(ui::kStaticId, "レイヤーグループ", {102, 22, 90, 9}));
  c.push_back(ui::Edit(kSelectedCaption, {222, 6, 160, 12}, ui::kReadOnly | ui::kCenter));
  c.push_back(ui::Label(ui::kStaticId, "表　示", {226, 22, 28, 9}));
  c.push_back(ui::Label(ui::kStaticId, "編集可", {254, 22, 28, 9}));
  c.push_back(ui::Label(ui::kStaticId, "レイヤー", {284, 22, 90, 9}));
  for (int r = 0; r < kJwGroups; ++r) {
    const int y = kTop + kPitch * r;
    c.push_back(ui::Label(ui::kStaticId, kRowDigits[r], {6, y + 2, 10, 9}));
    c.push_back(ui::CheckBox(kGroupShownFirst + 4 * r, "", {24, y + 1, 12, 10}));
    c.push_back(ui::CheckBox(kGroupEditableFirst + 4 * r, "", {52, y + 1, 12, 10}));
    c.push_back(ui::Edit(kCurrentMarkFirst + r, {78, y, 18, 12}, ui::kReadOnly | ui::kCenter));
    c.push_back(ui::Edit(kGroupNameFirst + 2 * r, {100, y, 94, 12}, ui::kAutoHScroll));
    c.push_back(ui::Button(SelectButton(r), "*", {196, y, 12, 12}));
    c.push_back(ui::Label(ui::kStaticId, kRowDigits[r], {214, y + 2, 10, 9}));
    c.push_back(ui::CheckBox(kSlotShownFirst + 4 * r, "", {232, y + 1, 12, 10}));
    c.push_back(ui::CheckBox(kSlotEditableFirst + 4 * r, "", {260, y + 1, 12, 10}));
    c.push_back(ui::Edit(kSlotNameFirst + 2 * r, {282, y, 100, 12}, ui::kAutoHScroll));
  }
  const int y = kTop + kPitch * kJwGroups + 2;
  c.push_back(ui::Button(kAllGroupsShown, "ALL", {18, y, 26, 12}));
  c.push_back(ui::Button(kAllGroupsEditable, "ALL", {46, y, 26, 12}));
  c.push_back(ui::Button(kAllSlotsShown, "ALL", {226, y, 26, 12}));
  c.push_back(ui::Button(kAllSlotsEditable, "ALL", {254, y, 26, 12}));
  c.push_back(ui::Button(kReadMe, "ReadMe", {100, y + 18, 60, 15}));
  c.push_back(ui::Button(ui::kIdOk, "OK", {282, y + 18, 60, 15}, ui::kDefaultButton));
  c.push_back(ui::Button(kCancelButton, "Cancel", {346, y + 18, 36, 15}, ui::kHidden));
  return {209, "レイヤー表示・編集属性の設定", 390, y + 40, {}, std::move(c)};
}

// The marker in CP932, the encoding of the name arrays, so that it can be compared with them
// directly.
std::string Unused() { return plat::text::Cp932Literal(kUnused); }

// strnlen stops at the end of the field, so a name without a terminating zero is not read past it.
std::string NameOf(const QxLayerRecord& r) { return std::string(r.name, strnlen(r.name, sizeof r.name)); }

}  // namespace

// For "2ABC-5wall" with prefix length 6, character 0 gives group 2, the three characters from
// index 1 give "ABC", index 5 gives slot 5 and the rest from index 6 is "wall".
JwLayerName SplitJwLayerName(const QxLayerRecord& record) {
  const std::string name = NameOf(record);
  // An index past the end yields a zero byte, so short names and overlong prefix lengths can be
  // split too.
  auto at = [&](size_t i) { return i < name.size() ? name[i] : '\0'; };
  // The prefix length as stored, kept where its characters can lie.
  const size_t prefix = size_t(std::clamp<int>(record.group_prefix_len, 3, int(sizeof record.name) - 1));
  JwLayerName parts;
  parts.group = HexDigitValue(at(0));
  parts.has_group_name = at(1) != '-';
  // The min matters for an empty name: its character 1 is not '-' either, and substr(1) would
  // throw.
  if (parts.has_group_name) parts.group_name = name.substr(std::min<size_t>(1, name.size()), prefix - 3);
  parts.slot = HexDigitValue(at(prefix - 1));
  // The own name needs characters beyond the prefix: "F-F" with length 3 has none, and it stays
  // empty.
  if (name.size() > 3 && name.size() > prefix) parts.own_name = name.substr(prefix);
  return parts;
}

void ComposeJwLayerName(QxLayerRecord* record, int group, const std::string& group_name, int slot,
                        const std::string& own_name) {
  const size_t field = sizeof record->name - 1;
  const std::string group_part =
      group_name.substr(0, plat::text::SafeCutLength(group_name, kMaxGroupNameBytes));
  // The two zeros hold the places of the hex digits set next; the masks keep both table indexes
  // within 0-15.
  std::string name = "0" + group_part + "-0";
  name[0] = "0123456789ABCDEF"[group & 0xF];
  name[name.size() - 1] = "0123456789ABCDEF"[slot & 0xF];
  // The group part is limited to the field less 3 bytes, so this subtraction cannot wrap below
  // zero. At that limit it gives 0 and no own name is written.
  name += own_name.substr(0, plat::text::SafeCutLength(own_name, field - name.size()));
  // Clearing first removes the tail of a longer old name and leaves a terminating zero, since at
  // most the field size less one is copied.
  std::memset(record->name, 0, sizeof record->name);
  std::memcpy(record->name, name.data(), name.size());
  // Counts both digits and the '-': "XY" gives 5, from which the split finds the slot digit at
  // index 4.
  record->group_prefix_len = int16_t(group_part.size() + 3);
}

CJwLayerDlg::CJwLayerDlg(ui::Dialog* parent) : Dialog(JwLayerTemplate(), parent) {
  for (int r = 0; r < kJwGroups; ++r) {
    // Record 0 is a real layer, so the zeros from the class definition cannot mean "none"; -1 has
    // to replace them.
    slot_layer_[r] = -1;
    first_layer_[r] = -1;
  }
}

// Exchanges the boxes and names of both halves of the screen. The slot limit is the whole name
// field, so a name accepted here may still be cut once the prefix is composed in front of it.
void CJwLayerDlg::DoDataExchange(ui::DataExchange& dx) {
  for (int r = 0; r < kJwGroups; ++r) {
    ui::DdxCheck(dx, kGroupShownFirst + 4 * r, group_shown_[r]);
    ui::DdxCheck(dx, kGroupEditableFirst + 4 * r, group_editable_[r]);
    ui::DdxCp932(dx, kGroupNameFirst + 2 * r, group_names_[r], kMaxGroupNameBytes);
    ui::DdxCheck(dx, kSlotShownFirst + 4 * r, slot_shown_[r]);
    ui::DdxCheck(dx, kSlotEditableFirst + 4 * r, slot_editable_[r]);
    ui::DdxCp932(dx, kSlotNameFirst + 2 * r, slot_names_[r], sizeof(QxLayerRecord::name) - 1);
  }
}

bool CJwLayerDlg::OnInitDialog() {
  Dialog::OnInitDialog();
  const std::string unused = Unused();
  for (std::string& name : group_names_) name = unused;
  const QxDrawingHeader& h = QxRecordBuffers.header;
  // The starting group comes from the header in memory; a value outside 0-15 is moved to the
  // nearer end because it indexes the arrays.
  selected_ = std::clamp<int>(h.jw_write_group, 0, kJwGroups - 1);
  const std::string path = DrawingFilePath(kDrawingFileName);
  DrawingFile dat;
  QxDrawingHeader header;
  if (dat.Open(path, "r+b", &header) != DrawingFile::kOk) {
    // opened_ stays false here, by which OnOK later ends the dialog without storing.
    ShowErrorBox("%s をオープンできない(l_zoku_fp)", path.c_str());
    return true;
  }
  opened_ = true;
  // The header's count is held between 0 and the number of records the file reports, so the loop
  // never asks for more.
  const int64_t count = std::clamp<int64_t>(header.layer_count, 0, dat.records(QxSection::kLay));
  // No group is -1, so the first record always starts a run. Layers of groups 0, 0, 2, 2, F give
  // starts 0, 2, 4 and counts 2, 2, 1.
  int previous = -1;
  for (int64_t i = 0; i < count; ++i) {
    QxLayerRecord r;
    if (dat.Read(QxSection::kLay, i, &r) != 0) break;
    const JwLayerName parts = SplitJwLayerName(r);
    const int g = parts.group;
    if (parts.has_group_name) group_names_[g] = parts.group_name;
    // A layer without a group name makes its group used only if its use count is not 0: "F-0top"
    // with count 0 leaves group F marked unused. The name test keeps a name already found.
    if (r.use_count != 0 && group_names_[g] == unused) group_names_[g].clear();
    // Each run of one group gives that group's first layer and count; a later run wins.
    if (g != previous) {
      first_layer_[g] = i;
      layer_count_[g] = 0;
      previous = g;
    }
    ++layer_count_[g];
  }
  for (int g = 0; g < kJwGroups; ++g) {
    const bool used = group_names_[g] != unused;
    // State 0 is hidden, 1 shown, 2 shown and editable. An unused group has both boxes clear
    // whatever its state.
    group_shown_[g] = used && h.jw_group_state[g] >= 1 ? 1 : 0;
    group_editable_[g] = used && h.jw_group_state[g] >= 2 ? 1 : 0;
  }
  // Closed first, because SelectGroup opens the same file again.
  dat.Close();
  SelectGroup(selected_);
  return true;
}

// Replaces the slot arrays with the layers of one group. Edits not yet stored are lost, so the
// command handlers store first. After a failed open every slot is -1, which StoreSelectedGroup
// skips.
void CJwLayerDlg::SelectGroup(int group) {
  selected_ = group;
  const std::string unused = Unused();
  for (int k = 0; k < kJwGroups; ++k) {
    slot_layer_[k] = -1;
    slot_names_[k] = unused;
    slot_shown_[k] = slot_editable_[k] = 0;
  }
  const std::string path = DrawingFilePath(kDrawingFileName);
  DrawingFile dat;
  QxDrawingHeader header;
  if (dat.Open(path, "r+b", &header) != DrawingFile::kOk) {
    ShowErrorBox("%s をオープンできない(l_zoku_fp)", path.c_str());
    return;
  }
  // A group without layers has a first layer of -1, so the loop does not start.
  for (int64_t n = 0; first_layer_[group] >= 0 && n < layer_count_[group]; ++n) {
    const int64_t i = first_layer_[group] + n;
    QxLayerRecord r;
    if (dat.Read(QxSection::kLay, i, &r) != 0) break;
    const JwLayerName parts = SplitJwLayerName(r);
    const int k = parts.slot;
    // If two layers of the run carry the same slot digit, the later one takes the slot and is the
    // one stored from it.
    slot_layer_[k] = i;
    slot_names_[k] = parts.own_name;
    // Flags and boxes have opposite senses: a set hidden or locked bit means a clear box.
    slot_shown_[k] = TestFlagBit(uint32_t(r.flags), kLayerHiddenBit) ? 0 : 1;
    slot_editable_[k] = TestFlagBit(uint32_t(r.flags), kLayerLockedBit) ? 0 : 1;
  }
  ShowState();
}

void CJwLayerDlg::ShowState() {
  char caption[96];
  std::snprintf(caption, sizeof caption, "%X %s", selected_,
                plat::text::DisplayText(group_names_[selected_]).c_str());
  SetItemText(kSelectedCaption, caption);
  for (int r = 0; r < kJwGroups; ++r) SetItemText(kCurrentMarkFirst + r, r == selected_ ? "◆" : "");
  // Overwrites the controls from the arrays, so input not taken by UpdateData(true) before this is
  // lost.
  UpdateData(false);
}

// Takes the screen into the arrays, then rewrites the selected group's layers at the record
// numbers SelectGroup noted. False comes back before any record is written, on refused input or a
// failed open, and the caller must then stay on this group.
bool CJwLayerDlg::StoreSelectedGroup() {
  // The group's name as it was before this store; a group shown as unused has none.
  std::string group_name = group_names_[selected_];
  if (group_name == Unused()) group_name.clear();
  if (!UpdateData(true)) return false;
  const std::string dat_path = DrawingFilePath(kDrawingFileName);
  const std::string sum_path = DrawingFilePath(kThumbnailFileName);
  const bool thumbnails = QxDrawingMode.QxDisplayMode == 1;
  DrawingFile dat;
  DrawingFile sum;
  QxDrawingHeader header;
  if (dat.Open(dat_path, "r+b", &header) != DrawingFile::kOk) {
    ShowErrorBox("%s をオープンできない(l_zoku_fp)", dat_path.c_str());
    return false;
  }
  if (thumbnails && sum.Open(sum_path, "r+b", &header) != DrawingFile::kOk) {
    ShowErrorBox("%s をオープンできない(sum_fp)", sum_path.c_str());
    return false;
  }
  for (int k = 0; k < kJwGroups; ++k) {
    // There is no record behind an empty slot, so text typed into its row is not stored.
    if (slot_layer_[k] < 0) continue;
    QxLayerRecord r;
    // The record is read again so that everything except name, prefix length and the two flag bits
    // stays as it was.
    if (dat.Read(QxSection::kLay, slot_layer_[k], &r) != 0) continue;
    ComposeJwLayerName(&r, selected_, group_name, k, slot_names_[k]);
    uint32_t flags = uint32_t(r.flags);
    flags = slot_editable_[k] ? ClearFlagBit(flags, kLayerLockedBit) : SetFlagBit(flags, kLayerLockedBit);
    flags = slot_shown_[k] ? ClearFlagBit(flags, kLayerHiddenBit) : SetFlagBit(flags, kLayerHiddenBit);
    r.flags = int32_t(flags);
    dat.Write(QxSection::kLay, slot_layer_[k], &r);
    // The same record number serves both files, which relies on their layers being in the same
    // order.
    if (thumbnails) sum.Write(QxSection::kLay, slot_layer_[k], &r);
  }
  return true;
}

// Sets one column of boxes for all rows in use, to the opposite of the last such row. Nothing is
// written to the files here; a later store or OK does that.
void CJwLayerDlg::ToggleAll(bool groups, bool display) {
  // What was typed or ticked so far is taken first, so that the refresh keeps it.
  if (!UpdateData(true)) return;
  const std::string unused = Unused();
  int* values = groups ? (display ? group_shown_ : group_editable_) : (display ? slot_shown_ : slot_editable_);
  int last = -1;
  for (int r = 0; r < kJwGroups; ++r) {
    const bool counts = groups ? group_names_[r] != unused : slot_layer_[r] >= 0;
    if (counts) last = r;
  }
  // Without a row in use there is nothing to toggle, and values[-1] must not be read.
  if (last < 0) return;
  // With slot 5 editable and slot 6 locked, slot 6 is last and clear, so both become editable; a
  // second click clears both.
  const int value = values[last] ? 0 : 1;
  for (int r = 0; r < kJwGroups; ++r) {
    const bool counts = groups ? group_names_[r] != unused : slot_layer_[r] >= 0;
    if (counts) values[r] = value;
  }
  ShowState();
}

void CJwLayerDlg::OnCommand(int id) {
  const int offset = id - kGroupShownFirst;
  // Id 1029 has offset 9: remainder 1 is the editable box, 9 / 4 is row 2. Remainders 2 and 3 are
  // slot boxes, which select nothing and go to the base class.
  if (offset >= 0 && offset < 4 * kJwGroups && offset % 4 <= 1) {
    // The group changes only after a successful store, since SelectGroup overwrites the slot rows.
    if (StoreSelectedGroup()) SelectGroup(offset / 4);
    return;
  }
  const int row = RowOfSelectButton(id);
  if (row >= 0) {
    if (StoreSelectedGroup()) SelectGroup(row);
    return;
  }
  switch (id) {
    case kAllGroupsShown: ToggleAll(true, true); return;
    case kAllGroupsEditable: ToggleAll(true, false); return;
    case kAllSlotsShown: ToggleAll(false, true); return;
    case kAllSlotsEditable: ToggleAll(false, false); return;
    // Stores nothing itself, but records already written by earlier group changes stay written.
    case kCancelButton: OnCancel(); return;
    case kReadMe:
      ShowInfoBox("%s", plat::text::Cp932Literal(
          "この画面はJW_CAD(Win&Dos)のレイヤー管理を\n"
          "まねて作ったものです。\n"
          "Ordavinのレイヤー構造はAutoCADに合わせてあり、\n"
          "レイヤーグループがありません。\n"
          "そのため、JW_CADの表示・非表示の操作は\n"
          "完全には再現できません。\n"
          "JW_CADをお使いの方には使いにくいところが\n"
          "あるかもしれません。").c_str());
      return;
    default: Dialog::OnCommand(id);
  }
}

void CJwLayerDlg::OnOK() {
  if (!opened_) {
    EndDialog(ui::kIdOk);
    return;
  }
  // Has to come first: it takes the screen into the arrays and writes the slot names, which the
  // renaming loop below reads back from the records.
  if (!StoreSelectedGroup()) return;
  const std::string dat_path = DrawingFilePath(kDrawingFileName);
  const std::string sum_path = DrawingFilePath(kThumbnailFileName);
  const bool thumbnails = QxDrawingMode.QxDisplayMode == 1;
  DrawingFile dat;
  DrawingFile sum;
  // Each file's own header is read and written back, so the two keep their differences outside the
  // group states.
  QxDrawingHeader dat_header;
  QxDrawingHeader sum_header;
  if (dat.Open(dat_path, "r+b", &dat_header) != DrawingFile::kOk) {
    ShowErrorBox("%s をオープンできない(l_zoku_fp)", dat_path.c_str());
    return;
  }
  if (thumbnails && sum.Open(sum_path, "r+b", &sum_header) != DrawingFile::kOk) {
    ShowErrorBox("%s をオープンできない(sum_fp)", sum_path.c_str());
    return;
  }
  uint8_t states[kJwGroups];
  for (int g = 0; g < kJwGroups; ++g) {
    // The reverse of the decoding in OnInitDialog. A group not shown becomes 0 even if its
    // editable box is ticked.
    states[g] = uint8_t(group_shown_[g] ? (group_editable_[g] ? 2 : 1) : 0);
  }
  if (thumbnails) {
    std::memcpy(sum_header.jw_group_state, states, sizeof states);
    sum.WriteHeader(sum_header);
  }
  std::memcpy(dat_header.jw_group_state, states, sizeof states);
  dat.WriteHeader(dat_header);
  // The header in memory has to follow, because OnInitDialog takes the states from there and not
  // from the file.
  std::memcpy(QxRecordBuffers.header.jw_group_state, states, sizeof states);
  // Every group's layers take their group's name as it stands now, not only the selected
  // group's: a group renamed while another was selected keeps its new name too.
  const std::string unused = Unused();
  for (int g = 0; g < kJwGroups; ++g) {
    if (group_names_[g] == unused) continue;
    for (int64_t n = 0; first_layer_[g] >= 0 && n < layer_count_[g]; ++n) {
      const int64_t i = first_layer_[g] + n;
      QxLayerRecord r;
      if (dat.Read(QxSection::kLay, i, &r) != 0) break;
      const JwLayerName parts = SplitJwLayerName(r);
      // Slot and own name are kept while group name and prefix length change: "0-0base" in a group
      // now called "G0" becomes "0G0-0base" with length 5.
      ComposeJwLayerName(&r, g, group_names_[g], parts.slot, parts.own_name);
      dat.Write(QxSection::kLay, i, &r);
      if (thumbnails) sum.Write(QxSection::kLay, i, &r);
    }
  }
  // The dialog ends only after the files report a successful close; otherwise it stays open with
  // its edits.
  if (dat.Close() != 0 || (thumbnails && sum.Close() != 0)) {
    ShowErrorBox("%s をオープンできない(l_zoku_fp)", dat_path.c_str());
    return;
  }
  EndDialog(ui::kIdOk);
}
