/*
 * Checks typed passwords against salted key records in the registry, and copies whole drawing
 * files between the central file and the instruction drawing with the current version banner on
 * the copy. Making a record and checking an entry both run through DeriveKey, so the two sides
 * fold letter case and derive keys alike. CAdminPassDlg picks its record by
 * QxMaintenance.AdminPasswordChoice, so a caller sets that before DoModal and learns the outcome
 * from the dialog result. Both copy directions share CopyWithBanner, which commits its replacement
 * file as the last step.
 */
#include "app/commands/maintenance.h"

#include <openssl/evp.h>
#include <openssl/opensslv.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "app/commands/about_dialog.h"
#include "core/folders.h"
#include "core/messages.h"
#include "platform/fs/fs.h"
#include "platform/sys/sys.h"
#include "platform/ui/data_exchange.h"
#include "store/drawing_reader.h"
#include "store/record_buffers.h"

MaintenanceState QxMaintenance;
void ResetMaintenanceState() { QxMaintenance = {}; }

namespace {

namespace ui = plat::ui;

// The first field of a record. PasswordMatches compares it exactly, so changing this text makes
// the records already stored unusable.
constexpr std::string_view kScheme = "pbkdf2-sha256";
// The length of a SHA-256 digest: a stored key is therefore 64 hex digits.
constexpr size_t kKeyBytes = 32;
constexpr size_t kBannerBytes = 128;

// Folds ASCII letters only; other bytes pass unchanged, so an accented letter keeps its case in a
// password.
std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

// High half first: byte 0x2d gives "2d". The digits must stay lower case, since FromHex refuses A
// to F.
std::string Hex(const unsigned char* bytes, size_t n) {
  static const char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (size_t i = 0; i < n; ++i) {
    hex += kDigits[bytes[i] >> 4];
    hex += kDigits[bytes[i] & 15];
  }
  return hex;
}

// Appends to `bytes`; what was decoded before a bad digit stays there, so the result counts only
// when this returns true. "2d" gives 2 * 16 + 13 = 45, and an empty text succeeds with no bytes.
bool FromHex(std::string_view hex, std::vector<unsigned char>* bytes) {
  if (hex.size() % 2 != 0) return false;
  auto digit = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  for (size_t i = 0; i < hex.size(); i += 2) {
    const int high = digit(hex[i]), low = digit(hex[i + 1]);
    if (high < 0 || low < 0) return false;
    bytes->push_back(static_cast<unsigned char>(high * 16 + low));
  }
  return true;
}

// OpenSSL's crypto library, loaded by the first password check rather than at every start;
// its file carries the interface version of the headers built against.
template <typename F>
F CryptoFunction(const char* name) {
  static const std::string library = "libcrypto.so." + std::to_string(OPENSSL_SHLIB_VERSION);
  // The cast is unchecked: F must be the exact C signature of the named function.
  return reinterpret_cast<F>(plat::sys::SharedLibraryFunction(library.c_str(), name));
}

// Writes kKeyBytes bytes to `key`. When the library or one of its functions cannot be found it
// returns false, and then no record can be made and no password matches.
bool DeriveKey(std::string_view password, const std::vector<unsigned char>& salt, int iterations,
               unsigned char* key) {
  using Pbkdf2 = int (*)(const char*, int, const unsigned char*, int, int, const EVP_MD*, int,
                         unsigned char*);
  using Sha256 = const EVP_MD* (*)();
  const auto pbkdf2 = CryptoFunction<Pbkdf2>("PKCS5_PBKDF2_HMAC");
  const auto sha256 = CryptoFunction<Sha256>("EVP_sha256");
  if (pbkdf2 == nullptr || sha256 == nullptr) return false;
  const std::string lower = Lower(password);
  // OpenSSL reports success here as 1, not as 0.
  return pbkdf2(lower.data(), static_cast<int>(lower.size()), salt.data(), static_cast<int>(salt.size()),
                iterations, sha256(), static_cast<int>(kKeyBytes), key) == 1;
}

// Whether two keys are equal, in a time that does not depend on where they differ.
bool SameKey(const unsigned char* a, const unsigned char* b) {
  using Compare = int (*)(const void*, const void*, size_t);
  const auto compare = CryptoFunction<Compare>("CRYPTO_memcmp");
  // A comparison function that cannot be loaded counts as a difference, so the password is
  // refused.
  return compare != nullptr && compare(a, b, kKeyBytes) == 0;
}

// The version banner as the 128-byte field at the start of a central file.
void WriteBanner(FILE* f) {
  // Zero-filled and written at full length, so nothing of a longer earlier banner remains behind
  // the new text.
  char banner[kBannerBytes] = {};
  std::snprintf(banner, sizeof banner, "%s", kVersionBanner);
  // The copy left the stream at its end; the banner belongs at the start.
  std::fseek(f, 0, SEEK_SET);
  std::fwrite(banner, 1, sizeof banner, f);
}

std::string InstructionDrawingPath() {
  char path[kMaxPath];
  WorkFolderPath(path, kInstructionDrawingName);
  return path;
}

// The instruction drawing to show: the work folder's, else the one shipped in the program
// folder (a work folder chosen by the user starts without one).
std::string ShownInstructionDrawingPath() {
  // When neither folder has the file, the work folder's path comes back, and the caller's open
  // fails and reports it.
  std::string path = InstructionDrawingPath();
  if (plat::fs::IsFile(path)) return path;
  char shipped[kMaxPath];
  ProgramFolderPath(shipped, kInstructionDrawingName);
  return plat::fs::IsFile(shipped) ? std::string(shipped) : path;
}

// Copies the central file `from` whole into a new `to` with the version banner; false
// when `to` cannot be written (nothing of it is left then).
bool CopyWithBanner(FILE* from, const std::string& to) {
  plat::fs::ReplacementFile out;
  if (!out.Open(to, "w+b")) return false;
  if (!plat::fs::CopyStreamBytes(from, out.get(), -1)) return false;
  // Must follow the copy, which brings the source's own banner into the first 128 bytes.
  WriteBanner(out.get());
  return out.Commit() == 0;
}

ui::DialogTemplate AdminPassTemplate() {
  return {204, "管理者用", 150, 64, {"ＭＳ Ｐゴシック", 9}, {
      ui::Label(ui::kStaticId, "パスワードを入力", {10, 8, 130, 10}),
      ui::Edit(kAdminPasswordEdit, {10, 22, 130, 13}, ui::kPassword | ui::kCenter | ui::kAutoHScroll),
      ui::Button(ui::kIdOk, "OK", {22, 42, 50, 14}, ui::kDefaultButton),
      ui::Button(ui::kIdCancel, "キャンセル", {78, 42, 50, 14}),
  }};
}

ui::DialogTemplate MaintenanceTemplate() {
  return {207, "管理用", 170, 76, {"ＭＳ Ｐゴシック", 9}, {
      ui::Button(kMakeInstructionDrawing, "取扱説明画面データ生成", {10, 8, 150, 16}),
      ui::Button(kMakeRegistryFile, "レジストリ初期化ファイル生成", {10, 30, 150, 16}),
      ui::Button(ui::kIdOk, "OK", {60, 54, 50, 14}, ui::kDefaultButton),
  }};
}

}  // namespace

// The salt is taken as raw bytes and stored in hex, so a '$' in it cannot split the record. Salt
// "salt-1" with 1000 iterations gives "pbkdf2-sha256$1000$73616c742d31$" and then the key. An
// iteration count below 1 or a failed derivation gives the empty text, which PasswordMatches
// refuses.
std::string MakePasswordRecord(std::string_view password, std::string_view salt, int iterations) {
  const std::vector<unsigned char> salt_bytes(salt.begin(), salt.end());
  unsigned char key[kKeyBytes];
  if (iterations < 1 || !DeriveKey(password, salt_bytes, iterations, key)) return {};
  return std::string(kScheme) + "$" + std::to_string(iterations) + "$" + Hex(salt_bytes.data(), salt_bytes.size()) +
         "$" + Hex(key, kKeyBytes);
}

bool PasswordMatches(std::string_view entered, std::string_view record) {
  std::vector<std::string_view> parts;
  for (size_t at = 0;;) {
    const size_t dollar = record.find('$', at);
    // Empty parts are kept: a trailing '$' adds a fifth part and an empty record gives a single
    // one, and both fail the count of four.
    parts.push_back(record.substr(at, dollar == std::string_view::npos ? std::string_view::npos : dollar - at));
    if (dollar == std::string_view::npos) break;
    at = dollar + 1;
  }
  if (parts.size() != 4 || parts[0] != kScheme) return false;
  int iterations = 0;
  for (const char c : parts[1]) {
    // The limit is tested before the next digit is added, so the count can reach at most 10000000
    // * 10 + 9 = 100000009, which fits an int. An empty field leaves 0, refused below.
    if (c < '0' || c > '9' || iterations > 10000000) return false;
    iterations = iterations * 10 + (c - '0');
  }
  std::vector<unsigned char> salt, expected;
  // The key length must be checked here, because SameKey reads kKeyBytes bytes from both sides.
  if (iterations < 1 || !FromHex(parts[2], &salt) || !FromHex(parts[3], &expected) || expected.size() != kKeyBytes) {
    return false;
  }
  unsigned char key[kKeyBytes];
  return DeriveKey(entered, salt, iterations, key) && SameKey(key, expected.data());
}

CAdminPassDlg::CAdminPassDlg(ui::Dialog* parent) : Dialog(AdminPassTemplate(), parent) {}

void CAdminPassDlg::DoDataExchange(ui::DataExchange& dx) { ui::DdxText(dx, kAdminPasswordEdit, entered_); }

// A wrong entry ends the dialog just as Cancel does, without a message or a second try.
void CAdminPassDlg::OnOK() {
  // Brings the edit's text into entered_ through DoDataExchange; without it the comparison would
  // see an empty entry.
  UpdateData(true);
  const char* value = QxMaintenance.AdminPasswordChoice == 0 ? kMaintenancePasswordValue : kLogSettingPasswordValue;
  std::string record;
  const bool right = plat::sys::RegistryRead(plat::sys::Hive::kLocalMachine, kPasswordKey, value, &record) &&
                     PasswordMatches(entered_, record);
  // The typed characters are overwritten once `right` holds the answer.
  entered_.assign(entered_.size(), '\0');
  EndDialog(right ? ui::kIdOk : ui::kIdCancel);
}

CMaintenanceDlg::CMaintenanceDlg(ui::Dialog* parent) : Dialog(MaintenanceTemplate(), parent) {}

void CMaintenanceDlg::OnCommand(int id) {
  if (id == kMakeInstructionDrawing) {
    // Handled without ending the dialog, so the button can be used again before OK.
    SaveInstructionDrawing();
    return;
  }
  if (id == kMakeRegistryFile) return;
  Dialog::OnCommand(id);
}

bool AskLogSettingPassword() {
  QxMaintenance.AdminPasswordChoice = 1;
  CAdminPassDlg password;
  const bool given = password.DoModal() == ui::kIdOk;
  // Reset on Cancel too, before the result is returned.
  QxMaintenance.AdminPasswordChoice = 0;
  return given;
}

void OpenMaintenanceMode() {
  QxMaintenance.AdminPasswordChoice = 0;
  CAdminPassDlg password;
  if (password.DoModal() != ui::kIdOk) return;
  CMaintenanceDlg maintenance;
  maintenance.DoModal();
}

int SaveInstructionDrawing() {
  QxDrawingHeader& h = QxRecordBuffers.header;
  // Bounded by the field size, since a path that fills the field has no terminator.
  const std::string source(h.source_path, strnlen(h.source_path, sizeof h.source_path));
  // Without a '/' rfind gives npos, and npos + 1 is 0, so the whole text is the name;
  // "/data/plan.dxf" gives "plan.dxf".
  const std::string name = source.substr(source.rfind('/') + 1);
  // Shortens the path in the header buffer in memory. It stays shortened after the return, also
  // when the copy fails.
  std::memset(h.source_path, 0, sizeof h.source_path);
  std::memcpy(h.source_path, name.data(), name.size());

  plat::fs::File central = plat::fs::File::Open(DrawingFilePath(), "rb");
  if (!central) {
    ShowInfoBox("失敗1");
    return -1;
  }
  const std::string target = InstructionDrawingPath();
  if (!CopyWithBanner(central.get(), target)) {
    ShowInfoBox("失敗2");
    return -1;
  }
  ShowInfoBox("%s\n!!コピー終了!!", target.c_str());
  return 0;
}

int zq_copy_hlp_file() {
  const std::string source = ShownInstructionDrawingPath();
  // Only a sound central file takes the place of the drawing.
  DrawingFile check;
  // A local header, so that the check leaves the loaded drawing's header in QxRecordBuffers alone.
  QxDrawingHeader header;
  if (check.Open(source, "rb", &header) != DrawingFile::kOk) {
    ShowInfoBox("open error zq_copy_hlp_file_00");
    return -1;
  }
  // The check ends here; the bytes are then copied through a plain stream opened anew.
  check.Close();
  plat::fs::File from = plat::fs::File::Open(source, "rb");
  if (!from) {
    ShowInfoBox("open error zq_copy_hlp_file_00");
    return -1;
  }
  if (!CopyWithBanner(from.get(), DrawingFilePath())) {
    ShowInfoBox("open error zq_copy_hlp_file_02");
    return -1;
  }
  return 0;
}

void OnHelpOperationGuide(CQxView& view) {
  // The message was already shown by the copy, and the view keeps what it displays.
  if (zq_copy_hlp_file() != 0) return;
  view.ResetViewState();
  view.RedrawAll(0);
  view.DrawStatusLine(18, kVersionBanner);
}
