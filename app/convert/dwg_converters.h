// The outside DWG converter programs. DWG files are read and written only through them:
// the ODA File Converter (or its older name, Teigha File Converter) and EveryDWG, which
// convert whole folders and share one command-line form, and the DCONVERT family
// (DconvertCon, DCONVERT, DevConv), which converts one named file.
//
// Every converter is started from an argument vector by its full path (a program named
// without a folder is never looked for in the current folder), and its result is judged
// by what it wrote: the expected file must exist and begin as a DXF or DWG file does. A
// conversion that fails, or a converter that does not end within the time limit (it is
// then ended), is reported with the system's message and a failure result, and leaves no
// output behind; the user's source is only ever read, and a DWG is handed to its target
// only whole.
//
// The folder converters work in two folders of the converter folder, "temp$TFC_i$" (input)
// and "temp$TFC_o$" (output); files copied there get sanitised names (dots and blanks of
// the base name become underscores), so the converter's output has the sanitised name.
#pragma once

#include <chrono>
#include <cstdint>

#include "core/folders.h"  // kMaxPath

struct DwgConverterState {
  // Which DCONVERT program was found: 0 none; 1 DconvertCon in NDCV, 2 DCONVERT in NDCV,
  // 3 and 4 DconvertCon in the OpenDWG example folders of the work folder, 5 DCONVERT and
  // 6 DconvertCon in the work folder.
  int32_t DconvertKind = 0;
  char DconvertProgram[kMaxPath] = {};  // its full path
  // The open option "through R13": DWG files are converted into release 13 DXF (not saved).
  int32_t QxReadViaR13 = 1;
  // How long a converter may run before it is ended, and how often the DCONVERT waits look
  // for its output (the questions come after counts of looks). Tests shorten both.
  std::chrono::milliseconds TimeLimit{std::chrono::minutes(10)};
  std::chrono::milliseconds PollInterval{std::chrono::seconds(1)};
  // The installation question that FindOdaConverter left for later (the window start asks
  // it once the drawing is on the screen).
  bool InstallQuestionDue = false;
};
extern DwgConverterState QxDwgConverters;
void ResetDwgConverterState();

// The two folders of the folder converters, in the converter folder (RemoveOdaTempFolders,
// store/temp_files.h, removes them when they are empty).
inline constexpr const char* kConverterInputFolder = "temp$TFC_i$";
inline constexpr const char* kConverterOutputFolder = "temp$TFC_o$";

// 1 when an ODA or Teigha File Converter is set by hand (NEDW 4, NTFC present) or found by
// the detection in its places, else 0 after offering the installation page (with NTFF,
// which the question clears: it is asked once). With `defer_question` the offer is left
// for OfferOdaConverterInstall.
int FindOdaConverter(bool defer_question = false);
// Asks the installation question that FindOdaConverter left for later; nothing when none
// is due.
void OfferOdaConverterInstall();
// Lets the user choose the converter program in a file dialog: 1 when it was stored (NTFC,
// NEDW := 4), 0 for a program of another name, -1 on Cancel.
int SetOdaConverterManually();

// DWG to DXF (direction 0) or DXF to DWG (direction 1) through the folder converter of the
// route NEDW (1 EveryDWG, 2-4 the ODA File Converter NTFC). Direction 0 leaves the DXF in the
// output folder and puts its path into `converted` (260 bytes); direction 1 hands the DWG
// whole to `target` (its extension made ".DWG" unless it is ".dwg" in some case), and
// `option` ("-acad12" ... "-acad2000") chooses the release. 0, or -1 after the message.
int RunOdaConverter(int direction, const char* source, const char* option, const char* target,
                    char* converted);

// The DWG step of the command-line conversion: FindOdaConverter, the ODA route, and the DWG
// converted hidden into release 13 DXF. `path` (260 bytes) becomes the DXF's path in the
// output folder, also when the conversion failed (the file is then missing, after the
// message). 0 or -1.
int ConvertDwgOnCommandLine(char* path);

// The release year that the DWG file's version code (offsets 4 and 5 of "AC10nn") stands
// for: 1-14 as they are, 2000, 2004, 2007, 2010, and 2011 for codes above 24; -1 for other
// codes, and for a file that cannot be read (after "Open Error %s").
int ReadDwgVersionYear(const char* path);
// The name of the release of version code `code` for the user ("2004", "2013"), or
// "AC10nn" for a code without a release.
const char* DwgReleaseName(int code, char* buffer);

// Which DCONVERT program is there (DconvertKind, stored), 0-6; 6 without storing while a
// folder converter is set (NEDW not 0).
int FindDconvert();
// DWG to DXF through the DCONVERT family: `source` and `target` are file names in the work
// folder; `wait` 1 polls for the target with questions after 60 and then every 20 looks.
// 0, or -1 after the message.
int dconvertcon_run(int wait, const char* source, const char* target);
// Copies the DWG `path` into the work folder (CopyDwgToWorkFolder), converts the copy with
// dconvertcon_run (polling when 6DCV is on) and deletes it; `path` (260 bytes) becomes the
// DXF's path in the work folder. 0 or -1.
int zqd_RunDconvert(char* path);
// The copy's name: the source's base name with blanks made underscores (and an underscore
// appended when the source is in the work folder already), and its extension; `copy` (260
// bytes) receives its path. 1 when copied, 0 after "%s\nコピー失敗1" or "コピー失敗2".
int CopyDwgToWorkFolder(const char* source, char* copy);

// DXF to DWG of a save: `dxf_path` (260 bytes) becomes the intermediate DXF that the DXF
// writer wrote in DWG mode (DwgStagingDxfPath), which the route's converter turns into the
// DWG `dwg_path`; `option` "-acad12" ... "-acad15" chooses the release. `wait` 1 polls the
// DCONVERT output with questions after 80 and then every 40 looks. 0, or -1 after the
// message (the file at `dwg_path` is then as it was).
int ConvertDxfToDwg(int wait, char* dxf_path, const char* dwg_path, const char* option);

// 0 when a converter route is available (NEDW not 0, or a DCONVERT program found), else -1.
int CheckDwgConverterReady();

// The open dispatcher's DWG steps: converts the DWG `path` by the route (the folder
// converters when NEDW is set and 6DDC is off, else the DCONVERT family after its version
// check) and puts the DXF to read into `dxf` (260 bytes).
enum DwgLoadResult : int {
  kDwgConverted = 0,
  kDwgNotConverted = -1,  // the conversion failed (reported); the file is still listed
  kDwgRefused = -2,       // not opened or refused before the conversion (reported)
};
int ConvertDwgForLoad(const char* path, char* dxf);
// After the DXF of a converted DWG was read: the EveryDWG route empties its output folder.
void FinishDwgLoad();
