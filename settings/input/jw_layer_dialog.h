// Dialog 209 "レイヤー表示・編集属性の設定": the layers of a drawing read from Jw_cad shown
// as Jw_cad organises them, 16 layer groups of 16 layers, each with a display and an
// editable box and a name. The central file has no groups: the Jw_cad readers write the
// group into each layer's name as "%X%s-%X%s" (group digit, group name, layer digit, the
// layer's own name; group_prefix_len = group name length + 3) and keep the group states in
// the header. This dialog decodes that, and writes the records and the header back: the
// selected group's layers whenever another group is selected, and everything on OK.
#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/dialog.h"
#include "store/layer_record.h"

inline constexpr int kJwGroups = 16;

// The parts of an encoded layer name: group digit, group name, layer digit, own name (CP932).
struct JwLayerName {
  int group = 0;
  std::string group_name;
  bool has_group_name = false;  // character 1 is not '-'
  int slot = 0;
  std::string own_name;
};
JwLayerName SplitJwLayerName(const QxLayerRecord& record);
// Writes "%X%s-%X%s" into the record's name and group_prefix_len; the own name is cut (never
// inside a double-byte character) so that the whole name fits its field.
void ComposeJwLayerName(QxLayerRecord* record, int group, const std::string& group_name, int slot,
                        const std::string& own_name);

class CJwLayerDlg : public plat::ui::Dialog {
 public:
  explicit CJwLayerDlg(plat::ui::Dialog* parent = nullptr);

  int selected_group() const { return selected_; }

 protected:
  void DoDataExchange(plat::ui::DataExchange& dx) override;
  bool OnInitDialog() override;
  void OnCommand(int id) override;
  void OnOK() override;

 private:
  void SelectGroup(int group);
  // The selected group's slots into their layer records (names with the group's name as
  // it was before this store). False when the files cannot be opened.
  bool StoreSelectedGroup();
  void ShowState();
  void ToggleAll(bool groups, bool display);

  std::string group_names_[kJwGroups];  // CP932
  int group_shown_[kJwGroups] = {};
  int group_editable_[kJwGroups] = {};
  int64_t first_layer_[kJwGroups] = {};
  int64_t layer_count_[kJwGroups] = {};
  int selected_ = 0;
  int64_t slot_layer_[kJwGroups] = {};  // -1: no layer in the slot
  std::string slot_names_[kJwGroups];   // CP932
  int slot_shown_[kJwGroups] = {};
  int slot_editable_[kJwGroups] = {};
  bool opened_ = false;
};
