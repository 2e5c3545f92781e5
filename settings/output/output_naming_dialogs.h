// Where output files go and how they are named: the output folder dialog (132), one row per
// output format with "same folder as the source" or a folder of the user's choice, and the
// naming dialog (198) that explains the naming modes of 1FNM and picks the prefix and
// suffix characters 1FNB and 1FNT. Neither writes the settings file; the calling dialog
// does on its own OK, or the next WriteSettings does. OutputFilePath (store/output_path.h)
// reads what they set.
#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/dialog.h"

// The rows dialog 132 shows, chosen by its caller before each run.
enum OutputFolderRows : int32_t {
  kFolderRowsAll = 0,
  kFolderRowsDxf = 1,
  kFolderRowsJwc = 2,
  kFolderRowsJww = 4,
  kFolderRowsPdf = 5,  // 6 as well
  kFolderRowsEmf = 7,
};

struct OutputNamingState {
  // The rows of the next run of dialog 132; the dialog puts it back to 0 when it closes.
  int32_t QxOutputFolderRows = kFolderRowsAll;
  // Dialog 198's positions in NamingCharacters; they last for the program run.
  int prefix_cursor = 39;  // "_"
  int suffix_cursor = 35;  // "$"
};
extern OutputNamingState QxOutputNaming;
void ResetOutputNaming();

// The 41 characters a prefix or suffix may be (no U and no V).
inline constexpr char kNamingCharacters[] = "1234567890ABCDEFGHIJKLMNOPQRSTWXYZ#$%&+_@";
inline constexpr int kNamingCharacterCount = 41;

// Identifiers of dialog 132: per row the group box, the "same folder" check, the browse
// button and the folder edit.
inline constexpr int kFolderJwcCheck = 1020;
inline constexpr int kFolderDxfCheck = 1021;
inline constexpr int kFolderSfcCheck = 1022;
inline constexpr int kFolderJwwCheck = 1023;
inline constexpr int kFolderPdfCheck = 1024;
inline constexpr int kFolderEmfCheck = 1025;
inline constexpr int kFolderJwcEdit = 1009;
inline constexpr int kFolderDxfEdit = 1010;
inline constexpr int kFolderSfcEdit = 1011;
inline constexpr int kFolderJwwEdit = 1012;
inline constexpr int kFolderPdfEdit = 1013;
inline constexpr int kFolderEmfEdit = 1014;
inline constexpr int kFolderJwcBrowse = 1043;
inline constexpr int kFolderDxfBrowse = 1044;
inline constexpr int kFolderSfcBrowse = 1045;
inline constexpr int kFolderJwwBrowse = 1046;
inline constexpr int kFolderPdfBrowse = 1047;
inline constexpr int kFolderEmfBrowse = 1048;
inline constexpr int kFolderDxfGroup = 1136;
inline constexpr int kFolderJwcGroup = 1137;
inline constexpr int kFolderSfcGroup = 1138;
inline constexpr int kFolderJwwGroup = 1139;
inline constexpr int kFolderPdfGroup = 1140;
inline constexpr int kFolderEmfGroup = 1141;

class COutputFolderDlg : public plat::ui::Dialog {
 public:
  static constexpr int kRows = 6;  // JWC, JWW, DXF/DWG, PDF, EMF, SFC
  explicit COutputFolderDlg(plat::ui::Dialog* parent = nullptr);

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(plat::ui::DataExchange& dx) override;
  void OnCommand(int id) override;
  void OnFocusChange(int id, bool gained) override;
  void OnOK() override;
  void OnDestroy() override;

 private:
  // Shows the row's edit and browse button only while its check is off.
  void ShowFolderControls(int row);

  std::string folders_[kRows];      // CP932
  int same_folder_[kRows] = {};     // the checks
  std::string remembered_[kRows];   // an edit's text when it got the focus (CP932)
};

// Identifiers of dialog 198.
inline constexpr int kNamingExplanation = 1232;
inline constexpr int kNamingPrefixEdit = 1231;
inline constexpr int kNamingSuffixEdit = 1010;
inline constexpr int kNamingPrefixBack = 1119;
inline constexpr int kNamingPrefixNext = 1121;
inline constexpr int kNamingSuffixBack = 1120;
inline constexpr int kNamingSuffixNext = 1122;

class COutputNameRuleDlg : public plat::ui::Dialog {
 public:
  explicit COutputNameRuleDlg(plat::ui::Dialog* parent = nullptr);
  std::string prefix;  // CP932, one character
  std::string suffix;

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(plat::ui::DataExchange& dx) override;
  void OnCommand(int id) override;
  void OnOK() override;
};
