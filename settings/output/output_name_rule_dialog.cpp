// Dialog 198: how output file names are made, and the prefix and suffix characters.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

#include "core/settings.h"
#include "platform/text/cp932.h"
#include "platform/ui/data_exchange.h"
#include "settings/output/output_naming_dialogs.h"

namespace {

namespace ui = plat::ui;

// Edits the one-character prefix and suffix for output file names. The constructor copies them
// from ProgramSettings into members, and OnInitDialog looks up their places in kNamingCharacters.
// The arrow buttons move those places and rewrite the edits; the settings change when OnOK reads
// the edits back into the members and stores them. The two places live in the global
// QxOutputNaming, so they outlast the dialog and a Cancel does not undo a move.
constexpr const char* kBanner =
    "//////////////////////////////////////////////////////////////////////////";

// The explanation, one list line each.
constexpr const char* kExplanation[] = {
    kBanner,
    "/////////////////////　保存するファイル名の決め方　///////////////////////",
    kBanner,
    "",
    "１、大別して２つの方法があります。",
    "   1)Ordavinが決めたルールに従ってファイル名を付ける",
    "   2)「手動設定」でファイル名を入力する",
    "     (簡易保存と一括変換では「手動設定」は利用できません)",
    "",
    "   以下はOrdavinが決めるルールについての説明です。",
    "",
    "２、保存ファイル名決定のパターン",
    "   1)同一ファイル名で保存 例：Mirk.DXF→Mirk.JWC  Mirk.DXF→_Mirk.DXF",
    "     異なるファイル形式の間の変換に向いています。",
    "     同じ拡張子の間の変換では名前の前に「特定の文字」を付けます。",
    "",
    "   2)名前の前に特定の文字を付ける 例：Mirk.DXF→_Mirk.JWC",
    "     変換後のファイルがファイル一覧でまとまって表示されます。",
    "     繰り返し保存すると常に上書きになります。",
    "",
    "   3)名前の後ろに特定の文字を付ける 例：Mirk.DXF→Mirk$.JWC",
    "     元のファイルと並んでファイル一覧に表示されます。",
    "     繰り返し保存すると常に上書きになります。",
    "",
    "   4)名前の後ろに$と連番を付ける 例：Mirk.DXF→Mirk$1.JWC",
    "     １つのファイルを異なる設定で何度も変換する場合に",
    "     向いています。既存のファイルは上書きしません。",
    "",
    "   5)８文字の名前にする 例：Mirk.DXF→Mirk__$1.JWC",
    "     DOSのアプリケーションで使う場合に向いています。",
    "     重複しない８文字のファイル名を付けます。",
    "",
    "２、「特定の文字」とは",
    "     ファイル名に加える半角１文字のことです。",
    "     ファイル名の一部になるため、使える文字を限定しています。",
    "     前に付ける文字と後ろに付ける文字を別々に指定できます。",
    "     文字は次の４１文字です 1234567890ABCDEFGHIJKLMNOPQRSTWXYZ#$%&+_@",
    "",
    "     下の「←」「→」で文字を選び、ＯＫを押してください。",
    "",
    kBanner,
    "",
    "",
};
static_assert(std::size(kExplanation) == 43);

// Both edits are read-only: the user changes a character through the arrows, which keeps a new
// choice inside the table. A stored character from outside it can still be displayed.
ui::DialogTemplate NameRuleTemplate() {
  return {198, "保存するファイル名の決め方", 340, 252, {"ＭＳ ゴシック", 10}, {
      ui::List(kNamingExplanation, {7, 7, 326, 150}, ui::kVScroll),
      ui::GroupBox("ファイル名に加える「特定の文字」", {7, 162, 326, 64}),
      ui::Label(ui::kStaticId, "ファイル名の前に付ける文字", {15, 176, 140, 10}),
      ui::Button(kNamingPrefixBack, "←", {160, 174, 18, 14}),
      ui::Edit(kNamingPrefixEdit, {182, 174, 24, 14}, ui::kReadOnly | ui::kCenter),
      ui::Button(kNamingPrefixNext, "→", {210, 174, 18, 14}),
      ui::Label(ui::kStaticId, "ファイル名の後ろに付ける文字", {15, 194, 140, 10}),
      ui::Button(kNamingSuffixBack, "←", {160, 192, 18, 14}),
      ui::Edit(kNamingSuffixEdit, {182, 192, 24, 14}, ui::kReadOnly | ui::kCenter),
      ui::Button(kNamingSuffixNext, "→", {210, 192, 18, 14}),
      // The label drops the ampersand, as a label's "&" marks an access key.
      ui::Label(ui::kStaticId, "指定可能文字は・・・1234567890ABCDEFGHIJKLMNOPQRSTWXYZ#$%+_@",
                {15, 211, 310, 10}),
      ui::Button(ui::kIdOk, "ＯＫ", {209, 231, 60, 15}, ui::kDefaultButton),
      ui::Button(ui::kIdCancel, "キャンセル", {273, 231, 60, 15}),
  }};
}

// The length is bounded by the field's size, so a field filled to its last byte without a
// terminating zero is not read past its end.
std::string FieldText(const char* field, size_t size) {
  return std::string(field, strnlen(field, size));
}

// The table position of the first character of `text`, scanning the terminating zero too;
// `cursor` stays when the character is not in the table.
void FindCursor(const std::string& text, int* cursor) {
  // Empty text searches for the zero at index 41, so the cursor lands one past "@". Step copes
  // with that: forward wraps to 0, "1", and back gives 40, "@".
  const char first = text.empty() ? '\0' : text[0];
  for (int i = 0; i <= kNamingCharacterCount; ++i) {
    if (kNamingCharacters[i] == first) *cursor = i;
  }
}

// Moves one place around the ring 0 to 40; just the sign of `by` counts. From 40 forward comes 0,
// and from 0 back comes 40.
void Step(int* cursor, int by) {
  if (by > 0) {
    *cursor = *cursor >= kNamingCharacterCount - 1 ? 0 : *cursor + 1;
  } else {
    *cursor = *cursor <= 0 ? kNamingCharacterCount - 1 : *cursor - 1;
  }
}

void StoreCharacter(char (&field)[3], const std::string& text) {
  // Clearing all three bytes first and copying at most two leaves a terminating zero, and nothing
  // of a longer old value remains.
  std::memset(field, 0, sizeof field);
  std::memcpy(field, text.data(), std::min(text.size(), sizeof field - 1));
}

}  // namespace

COutputNameRuleDlg::COutputNameRuleDlg(ui::Dialog* parent)
    : Dialog(NameRuleTemplate(), parent),
      prefix(FieldText(ProgramSettings.s1FNB, sizeof ProgramSettings.s1FNB)),
      suffix(FieldText(ProgramSettings.s1FNT, sizeof ProgramSettings.s1FNT)) {}

void COutputNameRuleDlg::DoDataExchange(ui::DataExchange& dx) {
  ui::DdxCp932(dx, kNamingPrefixEdit, prefix, 2);
  ui::DdxCp932(dx, kNamingSuffixEdit, suffix, 2);
}

bool COutputNameRuleDlg::OnInitDialog() {
  Dialog::OnInitDialog();
  // A character missing from the table leaves its cursor where the previous run left it, so the
  // arrows continue from there.
  FindCursor(prefix, &QxOutputNaming.prefix_cursor);
  FindCursor(suffix, &QxOutputNaming.suffix_cursor);
  for (const char* line : kExplanation) AddString(kNamingExplanation, line);
  return true;
}

void COutputNameRuleDlg::OnCommand(int id) {
  int* cursor = nullptr;
  int edit = 0;
  int by = 0;
  switch (id) {
    case kNamingPrefixBack: cursor = &QxOutputNaming.prefix_cursor; edit = kNamingPrefixEdit; by = -1; break;
    case kNamingPrefixNext: cursor = &QxOutputNaming.prefix_cursor; edit = kNamingPrefixEdit; by = 1; break;
    case kNamingSuffixBack: cursor = &QxOutputNaming.suffix_cursor; edit = kNamingSuffixEdit; by = -1; break;
    case kNamingSuffixNext: cursor = &QxOutputNaming.suffix_cursor; edit = kNamingSuffixEdit; by = 1; break;
    default:
      Dialog::OnCommand(id);
      return;
  }
  // The step changes the global cursor and the edit's text, not `prefix` or `suffix`; those wait
  // for the UpdateData call in OnOK.
  Step(cursor, by);
  SetItemText(edit, std::string(1, kNamingCharacters[*cursor]));
}

void COutputNameRuleDlg::OnOK() {
  // A failed exchange returns before anything is stored and leaves the dialog open.
  if (!UpdateData(true)) return;
  StoreCharacter(ProgramSettings.s1FNB, prefix);
  StoreCharacter(ProgramSettings.s1FNT, suffix);
  EndDialog(ui::kIdOk);
}
