/*
 * Keeps the shared values of a JWC header in two places at once: the packed header in
 * QxJwcReference and ProgramSettings. SettingsIntoHeader and HeaderIntoSettings copy between them.
 * For the fields both hold, the settings win on the way out (CurrentJwcReferenceHeader lays them
 * over the header in memory) and the header wins on the way in (TakeJwcReferenceHeader). Reading a
 * drawing or the pristine copy fills a local header, takes it and then saves it; loading for a
 * write does not save, but scales and sorts the text sizes. A failed read returns before either
 * place is touched.
 */
#include "jwcad/jwc_reference_header.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/folders.h"
#include "core/messages.h"
#include "core/settings.h"
#include "jwcad/jwc_parse.h"
#include "platform/fs/fs.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/ui.h"
#include "settings/output/output_option_record.h"
#include "store/store_state.h"

JwcReferenceState QxJwcReference;

void ResetJwcReference() {
  // Leaves an all-zero header and does not touch ProgramSettings; a save right after it writes
  // zeros into the blocks no setting covers, such as the group scales and layer states.
  QxJwcReference = JwcReferenceState{};
}

namespace {

JwcReferenceHeader& R() {
  return QxJwcReference.header;
}

// A setting kept in a field of block 1 or 2.
struct BlockSetting {
  int field;
  // One of the two pointers is set, the other null. The choice has to agree with JwcBlock1IsReal
  // or JwcBlock2IsReal for the field, since those decide how its 4 bytes are encoded.
  int32_t ProgramSettingsState::*integer;
  float ProgramSettingsState::*real;
};

using P = ProgramSettingsState;
// Fields 1-16, 19 and 31 have no setting and pass through from the header in memory.
constexpr BlockSetting kBlock1Settings[] = {
    {17, &P::s72HP, nullptr}, {18, &P::s72SP, nullptr}, {26, &P::s72EX, nullptr},
    {27, &P::s72EY, nullptr}, {28, nullptr, &P::s72DX}, {29, nullptr, &P::s72DY},
    {30, nullptr, &P::s72EB}, {32, &P::s72HO, nullptr},
};
constexpr BlockSetting kBlock2Settings[] = {
    {1, nullptr, &P::s73HA},  {2, nullptr, &P::s73HI},  {3, nullptr, &P::s73SI},
    {4, nullptr, &P::s73AN},  {5, &P::s73IC, nullptr},  {6, &P::s73CA, nullptr},
    {7, &P::s73SY, nullptr},  {8, &P::s73TA, nullptr},  {9, &P::s73TN, nullptr},
    {10, &P::s73KE, nullptr}, {11, nullptr, &P::s73YL}, {12, nullptr, &P::s73YM},
    {13, nullptr, &P::s73YR}, {14, nullptr, &P::s73TB}, {15, nullptr, &P::s73TM},
    {16, nullptr, &P::s73TU}, {17, &P::s73SE, nullptr}, {18, &P::s73YK, nullptr},
    {19, &P::s73TK, nullptr}, {20, nullptr, &P::s73UK},
};
// Block 1 fields 20-25 are 72E0-72E5, block 2 fields 21-25 73U0-73U4.
constexpr int kBlock1PrinterPens = 20;
// Element i goes to field base + i: 72E1 is field 21 of block 1, 73U4 field 25 of block 2.
constexpr int kBlock2Distances = 21;
// Rows of the text-type table in JWC order, as rows of JwTextTypeTable.
constexpr int kTextTypeRows[kJwcTextTypeRows] = {kJwTextPen, kJwTextWidth, kJwTextHeight,
                                                 kJwTextSpacing};

// Overwrites only what settings back. Memo lines, view values, binary blocks, group scales and
// layer states stay as `h` has them, so the caller passes a header that already holds them.
void SettingsIntoHeader(JwcReferenceHeader* h) {
  const ProgramSettingsState& s = ProgramSettings;
  auto put = [](void* block, const BlockSetting& b, bool real) {
    SetJwcBlockValue(block, b.field, real, b.real ? ProgramSettings.*b.real
                                                  : ProgramSettings.*b.integer);
  };
  for (const BlockSetting& b : kBlock1Settings) put(h->block1, b, JwcBlock1IsReal(b.field));
  for (const BlockSetting& b : kBlock2Settings) put(h->block2, b, JwcBlock2IsReal(b.field));
  for (int i = 0; i < 6; ++i) SetJwcBlockValue(h->block1, kBlock1PrinterPens + i, false, s.s72E[i]);
  for (int i = 0; i < 5; ++i) SetJwcBlockValue(h->block2, kBlock2Distances + i, true, s.s73U[i]);
  h->d1 = s.s74D1;
  h->d2 = s.s74D2;
  h->so = s.s74SO;
  h->ok = s.s74OK;
  h->five_t = s.s745T;
  h->dust_box = s.s74UT;
  h->e2 = s.s74E2;
  // Rows are reordered through kTextTypeRows, columns are not; column 0 is copied too, although
  // SortJwcTextSizes skips it.
  for (int row = 0; row < kJwcTextTypeRows; ++row) {
    for (int k = 0; k < kJwcTextTypeCount; ++k) {
      h->text_types[row][k] = s.JwTextTypeTable[kTextTypeRows[row]][k];
    }
  }
}

// The settings from a header; the dust box (74UT) only when `with_dust_box`.
void HeaderIntoSettings(const JwcReferenceHeader& h, bool with_dust_box) {
  ProgramSettingsState& s = ProgramSettings;
  auto take = [](const void* block, const BlockSetting& b, bool real) {
    const double v = JwcBlockValue(block, b.field, real);
    if (b.real) {
      ProgramSettings.*b.real = static_cast<float>(v);
    } else {
      ProgramSettings.*b.integer = static_cast<int32_t>(v);
    }
  };
  for (const BlockSetting& b : kBlock1Settings) take(h.block1, b, JwcBlock1IsReal(b.field));
  for (const BlockSetting& b : kBlock2Settings) take(h.block2, b, JwcBlock2IsReal(b.field));
  for (int i = 0; i < 6; ++i) {
    s.s72E[i] = static_cast<int32_t>(JwcBlockValue(h.block1, kBlock1PrinterPens + i, false));
  }
  for (int i = 0; i < 5; ++i) {
    s.s73U[i] = static_cast<float>(JwcBlockValue(h.block2, kBlock2Distances + i, true));
  }
  s.s74D1 = h.d1;
  s.s74D2 = h.d2;
  s.s74SO = h.so;
  s.s74OK = h.ok;
  s.s745T = h.five_t;
  // When skipped, the value in the settings survives, and the next SettingsIntoHeader puts it over
  // the one read from the file.
  if (with_dust_box) s.s74UT = h.dust_box;
  s.s74E2 = h.e2;
  for (int row = 0; row < kJwcTextTypeRows; ++row) {
    for (int k = 0; k < kJwcTextTypeCount; ++k) {
      s.JwTextTypeTable[kTextTypeRows[row]][k] = h.text_types[row][k];
    }
  }
}

std::string WorkPath(const char* name) {
  char path[kMaxPath];
  WorkFolderPath(path, name);
  return path;
}

bool ReadHeaderFile(const std::string& path, JwcReferenceHeader* h) {
  // A short file can leave `h` partly overwritten, so callers read into a local header. Bytes past
  // the header's size are ignored.
  plat::fs::File f = plat::fs::IsFile(path) ? plat::fs::File::Open(path, "rb") : plat::fs::File();
  return f && std::fread(h, sizeof *h, 1, f.get()) == 1;
}

void CopyMemo(char* field, size_t size, const std::string& memo) {
  // One byte is held back for the NUL: the 33-byte memo1 takes at most 32 bytes of text. Clearing
  // first keeps the tail of a longer, earlier memo out.
  std::memset(field, 0, size);
  std::memcpy(field, memo.data(), std::min(memo.size(), size - 1));
}

}  // namespace

bool JwcBlock1IsReal(int number) {
  return number == 10 || number == 15 || number == 16 || (number >= 28 && number <= 30);
}

bool JwcBlock2IsReal(int number) {
  return (number >= 1 && number <= 4) || (number >= 11 && number <= 16) ||
         (number >= 20 && number <= 28);
}

// The blocks lie unaligned inside the packed header: their values are copied, never
// accessed in place.
double JwcBlockValue(const void* block, int number, bool real) {
  uint32_t raw;
  // Fields count from 1, so field 10 starts at byte 36.
  std::memcpy(&raw, static_cast<const char*>(block) + 4 * (number - 1), sizeof raw);
  if (real) {
    float f;
    std::memcpy(&f, &raw, sizeof f);
    return f;
  }
  return static_cast<int32_t>(raw);
}

void SetJwcBlockValue(void* block, int number, bool real, double value) {
  uint32_t raw;
  if (real) {
    const auto f = static_cast<float>(value);
    std::memcpy(&raw, &f, sizeof raw);
  } else {
    // Fractions are cut towards zero, 2.9 to 2. Going through int32_t first lets negative values
    // read back unchanged.
    raw = static_cast<uint32_t>(static_cast<int32_t>(value));
  }
  std::memcpy(static_cast<char*>(block) + 4 * (number - 1), &raw, sizeof raw);
}

JwcReferenceHeader CurrentJwcReferenceHeader() {
  JwcReferenceHeader h = R();
  SettingsIntoHeader(&h);
  return h;
}

void TakeJwcReferenceHeader(const JwcReferenceHeader& header) {
  R() = header;
  HeaderIntoSettings(header, true);
}

int SaveJwcReferenceHeader() {
  const std::string path = WorkPath(kJwcReferenceFileName);
  const JwcReferenceHeader h = CurrentJwcReferenceHeader();
  // Memory gets the merged header before the file is opened, so it matches the settings even when
  // the write fails.
  R() = h;
  plat::fs::ReplacementFile out;
  if (!out.Open(path, "wb") || std::fwrite(&h, sizeof h, 1, out.get()) != 1 ||
      out.Commit() != 0) {
    ShowErrorBox("%sを開けない1121", path.c_str());
    return -1;
  }
  return 0;
}

int ResetJwcReferenceHeader() {
  const std::string path = WorkPath(kJwcPristineReferenceFileName);
  JwcReferenceHeader h;
  if (!ReadHeaderFile(path, &h)) {
    ShowErrorBox("%sを開けない", path.c_str());
    return -1;
  }
  // Taken before the save, because the save builds its header from the settings: in the other
  // order the old settings would overwrite the pristine values.
  TakeJwcReferenceHeader(h);
  return SaveJwcReferenceHeader();
}

int ChooseJwcReferenceFile() {
  plat::ui::FileDialogRequest request;
  request.title = "基準とするＪＷ_ＣＡＤのデータファイルを指定します";
  request.filter = "JWCﾌｧｲﾙ(*.JWC)|*.JWC|全てのﾌｧｲﾙ(*.*)|*.*||";
  request.folder = ProgramSettings.sNRJC;
  plat::ui::FileDialogResult result;
  if (plat::ui::RunFileDialog(request, &result) != plat::ui::kIdOk || result.paths.empty()) {
    return -1;
  }
  const std::string& path = result.paths.front();
  const int read = ReadJwcReferenceFile(path.c_str());
  // ReadJwcReferenceFile shows its own errors, so a failure adds no second box here.
  if (read == 0) ShowInfoBox("%sを読取りました", path.c_str());
  return read;
}

int ReadJwcReferenceFile(const char* path) {
  std::string bytes;
  plat::fs::File f = plat::fs::IsFile(path) ? plat::fs::File::Open(path, "rb") : plat::fs::File();
  if (f) {
    // Asks for the float form of the header, whose 16 group scales take 4 bytes each instead of 2,
    // then shrinks to what was really read so that the size check below sees the true length.
    bytes.resize(kJwcFloatHeaderSize);
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f.get()));
  }
  if (!f) {
    ShowErrorBox("%sを開けない", path);
    return -1;
  }
  const JwcKind kind = JwcKindOf(bytes);
  if (kind == JwcKind::kNone) {
    ShowErrorBox("ＪＷ_ＣＡＤのファイルではない(%s)", path);
    return -1;
  }
  if (kind == JwcKind::kSymbol) {
    ShowErrorBox("ＪＷ_ＣＡＤのシンボルファイルは基準にできません(%s)", path);
    return -1;
  }
  const bool float_scales = kind == JwcKind::kFloatDrawing;
  const size_t header = float_scales ? kJwcFloatHeaderSize : kJwcHeaderSize;
  // Measured against the header size of the file's own kind; the fixed offsets used below rely on
  // it.
  if (bytes.size() < header) {
    ShowErrorBox("%sを開けない", path);
    return -1;
  }
  // The file supplies only part of the header. Block 1 fields 1-16 and 19, block 2 fields 26-28
  // and all of block 3 keep their current values.
  JwcReferenceHeader h = CurrentJwcReferenceHeader();
  const std::string_view b(bytes);
  auto memo = [&b](size_t at) {
    const std::string_view field = b.substr(at, kJwcMemoSize);
    // A memo that fills its field has no NUL to stop at, hence the bounded length.
    return std::string(field.substr(0, strnlen(field.data(), field.size())));
  };
  CopyMemo(h.memo1, sizeof h.memo1, memo(kJwcMemo1At));
  CopyMemo(h.memo2, sizeof h.memo2, memo(kJwcMemo2At));
  const auto f1 = SplitJwcTextBlock(b.substr(kJwcBlock1At, kJwcTextBlockSize));
  for (int field = 17; field <= 32; ++field) {
    if (field == 19) continue;
    const bool real = JwcBlock1IsReal(field);
    SetJwcBlockValue(h.block1, field, real,
                     real ? JwcFieldReal(f1, field) : static_cast<double>(JwcFieldInt(f1, field)));
  }
  const auto f2 = SplitJwcTextBlock(b.substr(kJwcBlock2At, kJwcTextBlockSize));
  for (int field = 1; field <= 25; ++field) {
    const bool real = JwcBlock2IsReal(field);
    SetJwcBlockValue(h.block2, field, real,
                     real ? JwcFieldReal(f2, field) : static_cast<double>(JwcFieldInt(f2, field)));
  }
  std::memcpy(h.binary1, b.data() + kJwcBinary1At, kJwcBinary1Size);
  std::memcpy(h.binary2, b.data() + kJwcBinary2At, kJwcBinary2Size);
  std::memcpy(h.text_types, b.data() + kJwcTextTypesAt, kJwcTextTypesSize);
  for (int g = 0; g < 16; ++g) {
    if (float_scales) {
      std::memcpy(&h.group_scales[g], b.data() + kJwcGroupScalesAt + 4 * g, 4);
    } else {
      int16_t v;
      std::memcpy(&v, b.data() + kJwcGroupScalesAt + 2 * g, 2);
      h.group_scales[g] = v;
    }
  }
  // The layer states close the header, so their place is counted back from its end and moves with
  // the width of the group scales.
  std::memcpy(h.states, b.data() + header - kJwcLayerStatesSize, kJwcLayerStatesSize);
  // Set for both kinds, since `h` began with the flag of the previous reference.
  h.float_scales = float_scales ? 1 : 0;
  TakeJwcReferenceHeader(h);
  return SaveJwcReferenceHeader();
}

int LoadJwcReferenceHeader() {
  const std::string path = WorkPath(kJwcReferenceFileName);
  JwcReferenceHeader h;
  if (!ReadHeaderFile(path, &h)) {
    ShowErrorBox("%sを開けない1306", path.c_str());
    return -1;
  }
  if (QxJwOutputOptions.JwcTextTypesUnscaled == 0) {
    const double factor = QxDrawingMode.QxTextSizeFactor;
    // Row 0 holds pens, which are not sizes. Adding 0.5 before the cut rounds: 25 at factor 1.5
    // gives 38, at factor 1 it stays 25. The file is not rewritten here, so two loads in a row do
    // not compound the factor.
    for (int row = 1; row < kJwcTextTypeRows; ++row) {
      for (int k = 0; k < kJwcTextTypeCount; ++k) {
        const int16_t v = h.text_types[row][k];  // a copy: the field lies unaligned
        h.text_types[row][k] = static_cast<int16_t>(static_cast<int32_t>(v * factor + 0.5));
      }
    }
  }
  R() = h;
  HeaderIntoSettings(h, false);
  // Sorts the settings' table, so it has to follow the copy above; the header in memory keeps the
  // unsorted sizes until the settings are merged in again.
  SortJwcTextSizes();
  return 0;
}

void SortJwcTextSizes() {
  if (QxJwOutputOptions.JwcTextSizeMode != 0) return;
  auto& t = ProgramSettings.JwTextTypeTable;
  // An exchange sort whose inner loop runs over all ten types. Pass 1 brings the largest height to
  // slot 1; after pass i, slots 1 to i ascend and slot i holds the largest. With 50, 25, 35: pass
  // 2 gives 25, 50, 35 and pass 3 gives 25, 35, 50. Starting j at i + 1 with this comparison would
  // sort descending.
  for (int i = 1; i <= 10; ++i) {
    for (int j = 1; j <= 10; ++j) {
      if (t[kJwTextHeight][i] < t[kJwTextHeight][j]) {
        std::swap(t[kJwTextHeight][i], t[kJwTextHeight][j]);
      }
    }
  }
  for (int k = 1; k <= 10; ++k) t[kJwTextWidth][k] = t[kJwTextHeight][k];
}
