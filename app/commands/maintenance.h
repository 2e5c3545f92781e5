// The maker's maintenance mode: HOME held while clicking into the view asks for the
// maintenance password (dialog 204), then offers dialog 207, whose first button stores the
// current drawing as the instruction drawing Mirk_Hlp2.QOV of the work folder; and the
// copy of that drawing over the central file (the operation guide, the first start). The
// program folder ships an instruction drawing, taken when the work folder has none.
//
// The passwords are settings of the installation, never part of the program: salted
// PBKDF2-SHA256 records in the registry stand-in (HKLM Software\Halvet\Ordavin, values
// MaintenancePassword and LogSettingPassword). Letter case does not count: the record is
// made from the password in lower case and the entered text is compared in lower case.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ui/dialog.h"
#include "view/qx_view.h"

struct MaintenanceState {
  // Which password dialog 204 accepts: 0 maintenance, 1 the log setting.
  uint8_t AdminPasswordChoice = 0;
};
extern MaintenanceState QxMaintenance;
void ResetMaintenanceState();

inline constexpr const char* kInstructionDrawingName = "Mirk_Hlp2.QOV";
inline constexpr const char* kPasswordKey = "Software\\Halvet\\Ordavin";
inline constexpr const char* kMaintenancePasswordValue = "MaintenancePassword";
inline constexpr const char* kLogSettingPasswordValue = "LogSettingPassword";

// A password record "pbkdf2-sha256$<iterations>$<salt hex>$<key hex>" for `password`.
std::string MakePasswordRecord(std::string_view password, std::string_view salt, int iterations);
// True when `entered` (any letter case) is the password of `record`; false for a record
// that is empty or not of this form.
bool PasswordMatches(std::string_view entered, std::string_view record);

// Asks the log-setting password with dialog 204 (AdminPasswordChoice 1 for the run, 0
// again afterwards); true only when it was given. No password configured: always false.
bool AskLogSettingPassword();

// Dialog 204 "管理者用": ends with kIdOk only for the password AdminPasswordChoice selects.
class CAdminPassDlg : public plat::ui::Dialog {
 public:
  explicit CAdminPassDlg(plat::ui::Dialog* parent = nullptr);

 protected:
  void DoDataExchange(plat::ui::DataExchange& dx) override;
  void OnOK() override;

 private:
  std::string entered_;
};
inline constexpr int kAdminPasswordEdit = 1263;

// Dialog 207 "管理用".
class CMaintenanceDlg : public plat::ui::Dialog {
 public:
  explicit CMaintenanceDlg(plat::ui::Dialog* parent = nullptr);

 protected:
  void OnCommand(int id) override;
};
inline constexpr int kMakeInstructionDrawing = 1119;
inline constexpr int kMakeRegistryFile = 1120;

// Dialog 204 for the maintenance password, then dialog 207.
void OpenMaintenanceMode();
// Stores the central file, with the version banner, as the instruction drawing; the
// central file itself is not changed. 0, or -1 after its message.
int SaveInstructionDrawing();
// Replaces the central file whole by the instruction drawing with the version banner.
// 0, or -1 after its message (the central file is then as it was).
int zq_copy_hlp_file();
// Command 32838: shows the instruction drawing in the view as a fresh drawing, with the
// program's name and version on the status line.
void OnHelpOperationGuide(CQxView& view);
