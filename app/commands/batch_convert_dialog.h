// The batch conversion dialog (dialog 170 "一括変換"): input folder and kind, the files to
// convert (moved from the candidate list into the selected list), the output format,
// folder and naming, and the batch options. Its OK stores the choices and writes the job
// list (app/commands/batch_job_list.h) that the batch engine runs; when the list cannot be written
// the dialog stays open with the reason.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "app/output_settings/naming_help.h"
#include "platform/ui/dialog.h"

class CBatchConvertDlg : public plat::ui::Dialog {
 public:
  explicit CBatchConvertDlg(plat::ui::Dialog* parent = nullptr);

  // Control numbers a script uses.
  enum : int {
    kInputFolder = 1009,
    kOutputFolder = 1011,
    kInJwc = 1142,
    kInDxf = 1143,
    kInDwg = 1005,
    kInJww = 1144,
    kInAll = 1145,
    kOutJwc = 1006,
    kOutDxf = 1007,
    kOutJww = 1008,
    kOutEmf = 1010,
    kOutPdf = 1012,
    kOutDwg = 1013,
    kOutJoined = 1014,
    kSortName = 1287,
    kSortDate = 1288,
    kConfirmEach = 1020,
    kConfirmOverwrite = 1021,
    kJwfWithJwc = 1022,
    kJwfWithJww = 1023,
    kZoomAll = 1024,
    kJwcJwfPath = 1403,
    kJwwJwfPath = 1404,
    kRuleText = 1118,
    kRuleExample = 1123,
    kJoinedName = 1760,
    kJoinedLabel = 1762,
    kCandidates = 1116,
    kSelected = 1117,
    kInputFolderButton = 1138,
    kOutputFolderButton = 1139,
    kSelect = 1119,
    kSelectAll = 1120,
    kDeselect = 1121,
    kDeselectAll = 1122,
    kRuleNext = 1235,
    kRuleDialog = 1229,
    kJwcJwfButton = 1140,
    kJwwJwfButton = 1146,
    kHelpPanel = 1799,
  };

  // The four lines of the help panel as last drawn (UTF-8; empty when KJNP is 0).
  const std::vector<std::string>& help() const { return help_; }
  // The entry texts of a candidate file: its name, or by date the 15-byte "yy/mm/dd HH:MM "
  // of its last write in local time before it (CP932).
  static std::string EntryText(const std::string& name, std::time_t write_time, int by_date);

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(plat::ui::DataExchange& dx) override;
  void OnOK() override;
  void OnCommand(int id) override;
  void OnDoubleClick(int id) override;
  void OnPaint(int id, plat::gdi::Device& device) override;
  std::string OnToolTipText(int id) override;

 private:
  void UpdateFolders(bool read_controls);
  void FillCandidateList();
  void ShowLists();
  void ShowNamingRule();
  void SetHelp(const char* heading, const std::string& l2, const std::string& l3,
               const std::string& l4);
  void ControlHelp(int id);
  std::string JwfPathText(const char* path) const;
  void OnInputKind(int kind);
  void OnInputFolder();
  void OnOutputFolder();
  void OnJwfCheck(int id);
  void OnJwfButton(int id);
  void MoveToSelected(int index);
  void MoveToCandidates(int index);
  bool WriteJobList();

  std::string input_folder_;   // CP932
  std::string output_folder_;  // CP932
  int input_kind_ = 0;
  int format_ = 0;
  int sort_ = 0;
  int confirm_each_ = 0;
  int confirm_overwrite_ = 0;
  int jwf_jwc_ = 0;
  int jwf_jww_ = 0;
  int zoom_all_ = 0;
  std::string jwc_jwf_;  // CP932
  std::string jww_jwf_;
  std::string rule_text_;  // UTF-8
  std::string rule_example_;
  std::string joined_name_;  // CP932
  std::string joined_label_ = "連結PDFファイル名";
  std::vector<std::string> candidates_;  // entry texts, CP932
  std::vector<std::string> selected_;
  std::vector<std::string> help_;
};
