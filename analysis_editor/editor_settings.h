// Taldrin's settings (Taldrin.CFG) and its item dictionary (_QOV_.CSV, built into the item
// index $J_KOU$.TMP that the analysis and the analysis settings dialog read).
//
// All of these files live in Taldrin's own configuration folder (EditorStartFolder()),
// never in the folder of the DXF being analysed: a Taldrin.CFG lying beside a drawing must
// not steer the program, and the program leaves no work files among the user's drawings.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fs/fs.h"

inline constexpr int kChosenItems = 10;        // KK0 ... KK9
inline constexpr size_t kFolderLimit = 259;    // FTX, FCD
inline constexpr size_t kPrefixLimit = 8;      // FHS
inline constexpr size_t kChosenItemLimit = 36; // each KK

// One field per key of Taldrin.CFG. Texts are CP932.
struct EditorSettingsRecord {
  std::string FTX;      // folder of the explanation text Taldrin.txt
  std::string FCD;      // folder of the DXF analysed last
  std::string FHS = "_";  // prefix of the analysis text name (command 32771)
  int FSM = 2;          // naming rule of the DXF made from an analysis, 0-2
  int FCO = 1;          // kept in the file only
  char KM1 = ':';       // code mark
  char KM2 = '_';       // data mark
  int KDE = 24;         // end code written after the data mark in the own form
  int KHO = 1;          // insert item names
  int KCU = 0;          // short analysis
  int KTS = 1;          // legend
  int KKS = 0;          // only the chosen items
  int KTM = 1;          // form: 0 own, 1 text, 2 C
  int KED = 0;          // stop at the end of ENTITIES
  std::string KK[kChosenItems];
  int KCS = 1;          // kept in the file only
  int TMM = 1;          // line ends of a written DXF: 1 CR LF, 2 CR, 3 LF
  int KMS = 0;          // read, never written
};
extern EditorSettingsRecord EditorSettings;

// Taldrin's own folder for its settings, dictionary, index and font file: the configuration
// folder's "Taldrin/" (CP932, trailing '/'). Empty when it has no CP932 form.
std::string EditorStartFolder();
// Makes the start folder (and the folders above it) when missing; false when it cannot.
bool MakeEditorStartFolder();
// The start folder + name.
std::string EditorFilePath(std::string_view name);

// Every field to its default; writes Taldrin.CFG and loads the dictionary.
void SetDefaultEditorSettings();
// Writes Taldrin.CFG whole; on failure shows the Part's message and keeps the memory values.
void WriteEditorSettings();
// Reads Taldrin.CFG; missing, or not a text file: the defaults (written anew). Values out of
// their range are replaced by the default of their key.
void ReadEditorSettings();
// The settings file's text for the current settings (what WriteEditorSettings writes).
std::string EditorSettingsText();
// Takes the key lines of a settings text into EditorSettings (range-checked).
void ApplyEditorSettingsText(std::string_view text);

// The built-in dictionary: 279 rows "name,comment" (CP932 comments).
struct ItemDictionaryRow {
  const char* name;
  const char* comment;  // UTF-8 in the source
};
extern const ItemDictionaryRow kItemDictionary[];
extern const int kItemDictionaryRows;

inline constexpr int kMaxIndexEntries = 300;
inline constexpr size_t kIndexRecordSize = 38;
inline constexpr size_t kIndexNameSize = 21;
inline constexpr size_t kIndexCommentSize = 17;

// Writes _QOV_.CSV from the built-in table; false when it cannot be written.
bool WriteItemDictionary();
// Rewrites _QOV_.CSV and builds $J_KOU$.TMP from it; false when either cannot be written
// (a message says which).
bool LoadItemDictionary();
// Deletes $J_KOU$.TMP.
void DeleteItemIndexFile();
// 1 when the file is a regular file that can be opened for reading, else 0.
int EditorFileExists(std::string_view path);
// Opens `path` for reading when it is a regular file: a pipe or device under a file's name
// would stop the editor in the open or the read.
plat::fs::File OpenEditorFile(std::string_view path);

// The item index as read from $J_KOU$.TMP.
struct ItemIndex {
  struct Entry {
    std::string name;     // CP932
    std::string comment;  // CP932
  };
  std::vector<Entry> entries;  // entry i of the file is entries[i - 1]
  int first_plain = 0;         // 1-based, 0 when none
};
// Reads $J_KOU$.TMP; false when it cannot be opened or is damaged.
bool ReadItemIndex(ItemIndex* index);
