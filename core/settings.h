// The program's settings: several hundred process-wide values, each named by its
// four-character key in the settings file Mirk.CFG. A member is named "s" + key (sKDEB for
// KDEB, s6DDS for 6DDS), so a key found in the file is found in the code. Numbered
// families are arrays indexed from their first key (s7DC[0] is 7DC0, sNA[0] is NA01,
// s75C[0] is 75C1). Texts are CP932, NUL-terminated; a "text N" setting has N + 1 bytes.
//
// The key table (core/settings_keys.cpp) gives every key its type, default, reset group
// and line in the file; ResetProgramSettings, SetDefaultSettings, WriteSettings and
// ReadSettings all work from it, so the members below carry no defaults of their own.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/folders.h"  // kMaxPath

// Rows of JwTextTypeTable (key letters 75E, 75W, 75M, 75H, 75P); columns are the Jw_cad
// text types 1 to 11 (key suffixes 1-9, A, B).
enum JwTextTypeRow : int {
  kJwTextPen = 0,       // 75E: pen of the text type
  kJwTextWidth = 1,     // 75W: character width, 0.1 mm
  kJwTextReadSize = 2,  // 75M: size taken when text types are read, 0.1 mm
  kJwTextHeight = 3,    // 75H: character height, 0.1 mm
  kJwTextSpacing = 4,   // 75P: character spacing, 0.1 mm
};
inline constexpr int kJwTextTypeRows = 5;
inline constexpr int kJwTextTypes = 11;

// Entries of the colour maps (entry 0 is never used).
inline constexpr int kDxfToJwwEntries = 257;   // AutoCAD colour c: entry c (1-9), c + 1 (10-255)
inline constexpr int kJwwToDxfEntries = 266;   // Jw code j: entry j (1-9), 10 no colour, j - 90
inline constexpr int kLegacyColorLines = 254;  // lines 0001-0254, entry n = line n

struct ProgramSettingsState {
  // --- C: run state and internet version check.
  int8_t sCPOS = {};    // 1 while a run is in progress or after one that did not end normally
  int8_t sCDIN = {};    // 1: do not reload the previous drawing at start-up
  char sCDAT[12] = {};  // date of the last use, "%Y/%m/%d"
  int32_t sCRCN = {};   // run counter
  int32_t sCNCO = {};   // version check at start: 0 not chosen, 1 check, 2 do not
  char sCNVE[64] = {};  // newest version number fetched
  int32_t sCNVC = {};   // the newer-version notice was shown
  int32_t sCNOH = {};   // date of the newest notice already read

  // --- K: window and view behaviour.
  int32_t sKWIS = {};  // main window at start: 0 normal, 1 maximised
  int32_t sKJNP = {};  // Japanese mode
  int32_t sKSCO = {};  // background: 0 black, 1 white with darkened colours, 2 white
  int32_t sKSZO = {};  // wheel up: 0 zoom in, 1 zoom out
  int32_t sKSBO = {};  // left-button drag acts as the double-button drag
  int32_t sKSWA = {};  // show the drawing frame
  int32_t sKDWX = {};
  int32_t sKDWY = {};
  int32_t sKDWW = {};
  int32_t sKDWH = {};
  int32_t sKDWM = {};  // 1 size and position, 2 size, 3 position remembered, 4 all fixed
  int32_t sKDEB = {};  // debug mode: copy the message log to the clipboard after each message
  int32_t sKDLG = {};  // the drawing walk writes the debug entity log
  int32_t sKSFL = {};  // offer the file-list generation
  int32_t sKEBU = {};  // smoothness of drawn circles and ellipses (1-1000)

  // --- N: folders, outside programs, reading options, colour names.
  char sNTLD[kMaxPath] = {};  // folder of the DXF analysis editor
  char sNDCV[kMaxPath] = {};  // folder of DCONVERT
  char sNDGC[kMaxPath] = {};  // source folder of the DwgCvt down-conversion
  char sNDGV[kMaxPath] = {};  // folder of DwgCvt
  int32_t sNDCF = {};         // DCONVERT looked for in: 0 the work folder, 1 NDCV
  int32_t sNEDW = {};         // use of ODAFileConverter (DwgConverterRoute)
  char sNTFC[kMaxPath] = {};  // full path of ODAFileConverter
  int32_t sNTFF = {};         // show the ODA converter message once at start-up
  char sNJWW[kMaxPath] = {};  // folder of JW_WIN
  char sNJWC[kMaxPath] = {};  // folder of Jw_cad
  char sNBRO[kMaxPath] = {};  // folder for reading block attributes
  char sNAPP[kMaxPath] = {};  // launch application (program path)
  char sNAPF[kMaxPath] = {};  // launch application: save folder
  int32_t sNAPG = {};         // launch application: save into NAPF
  int32_t sNAPK = {};         // launch application: output kind
  int32_t sNAPM = {};         // launch application mode
  int32_t sNAPS = {};         // read-only media: 1 no save-folder change notice
  char sNAED[kMaxPath] = {};  // text editor program
  char sNDCU[kMaxPath] = {};  // download address of the DCONVERT archive
  int32_t sNDVE = {};         // DWG version code
  char sNRVE[64] = {};        // DXF version name used when reading DWG
  int32_t sNR13 = {};         // convert DWG to DXF R13 for reading
  int32_t sNRSK = {};         // solid-area tally: decimals (mod 100), +100 option box
  int32_t sNRSM = {};         // solid-area tally source: JWW 0, DWG 1, DXF 2
  int32_t sNRSL = {};         // solid-area tally: hidden layers too
  char sNRSO[kMaxPath] = {};  // solid-area tally: reading folder
  char sNJ[48][7] = {};       // NJ00-NJ47: names of the Jw_cad solid palette colours
  char sNA[9][7] = {};        // NA01-NA09: names of the AutoCAD colours 1-9
  char sNRJP[kMaxPath] = {};  // last folders of reading: JPG, DWG, DXF, JWC, JWW, JWK, SFC, JWF
  char sNRDW[kMaxPath] = {};
  char sNRDX[kMaxPath] = {};
  char sNRJC[kMaxPath] = {};
  char sNRWW[kMaxPath] = {};
  char sNRJK[kMaxPath] = {};
  char sNRJS[kMaxPath] = {};
  char sNRJF[kMaxPath] = {};
  char sNRJG[kMaxPath] = {};  // JWF read automatically with JWC
  char sNRJH[kMaxPath] = {};  // JWF read automatically with JWW
  int32_t sNRAG = {};         // read NRJG after JWC reads
  int32_t sNRAH = {};         // read NRJH after JWW reads
  int32_t sNRAI = {};         // JWF recognition
  int32_t sNRNO = {};         // no layer thumbnails after reading a JWF
  int32_t sNRNB = {};         // no serial suffix on block names when reading JWW
  int32_t sNRNP = {};         // do not read the print-setting texts of JWW
  char sNRAL[kMaxPath] = {};  // folder for reading all kinds
  char sNRCR[kMaxPath] = {};  // current reading folder
  char sNWJF[kMaxPath] = {};  // font face of screen texts and of JWW and EMF saving
  char sNWDX[kMaxPath] = {};  // save folders: DXF, JWC, JWW, DWG, SFC, PDF, handheld PDF, EMF
  char sNWJC[kMaxPath] = {};
  char sNWJW[kMaxPath] = {};
  char sNWDW[kMaxPath] = {};
  char sNWSF[kMaxPath] = {};
  char sNWPD[kMaxPath] = {};
  char sNWPA[kMaxPath] = {};
  char sNWEM[kMaxPath] = {};
  int32_t sNDEC = {};  // DWG converter state
  int32_t sNDEV = {};  // DWG converter state

  // --- P: PDF output.
  int32_t sPDUM = {};    // insert title, author and subtitle
  char sPDAU[256] = {};  // author
  char sPDSU[256] = {};  // subtitle
  int32_t sPFNM = {};    // PDF save folder: 0 same, 1 given
  int32_t sPFNE = {};    // EMF save folder: 0 same, 1 given
  int32_t sPDPR = {};    // apply DXF/DWG line widths
  int32_t sPJPR = {};    // apply JWW print settings
  int32_t sPLIW = {};    // line width 1-200
  int32_t sPPOW = {};    // point size 1-400
  int32_t sPLIM = {};
  int32_t sPCOL = {};
  int32_t sPSFC = {};
  int32_t sPCOG = {};
  int32_t sPPDA = {};
  int32_t sPPSI = {};  // fixed paper: 0 no, 1 A4, 2 A3
  int32_t sPFON = {};  // font 0-3
  int32_t sPMEN = {};
  int32_t sPARI = {};
  int32_t sPHOJ = {};
  int32_t sPHO2 = {};
  int32_t sPIKN = {};

  // --- V: view and output details.
  int32_t sVDDM = {};  // dimension display mode
  int32_t sVDDO = {};
  int32_t sVDLI = {};
  int32_t sVDST = {};
  int32_t sVDRM = {};  // leader display mode
  int32_t sVMET = {};  // metafile width size index 0-9
  int32_t sVMEZ = {};
  int32_t sVMEX = {};  // metafile brightness per cent (1-100)
  int32_t sVMEC = {};
  int32_t sVMEF = {};
  int32_t sVMCM = {};
  int32_t sVSSC = {};
  int32_t sVSTF = {};
  int32_t sVSTP = {};
  int32_t sVSTE = {};
  int32_t sVSTJ = {};
  int32_t sVSTD = {};
  int32_t sVSTL = {};
  int32_t sVMON = {};
  int8_t sVJSL = {};   // fix the scale on JWW output
  double sVNSL = {};   // the fixed scale
  int32_t sVTAB = {};  // number of blanks that replace a TAB
  int8_t sVATL = {};   // split arcs and ellipses into lines on JWW output

  // --- 1F: naming and batch; 8, 9: DWG and SFC save folders.
  int32_t s1FNM = {};  // naming rule 0-5
  char s1FNB[3] = {};  // put before a generated name
  char s1FNT[3] = {};  // put after a generated name
  int32_t s1FIK = {};
  int32_t s1FIN = {};
  int32_t s1FIW = {};
  int32_t s1FJC = {};
  int32_t s1FJW = {};
  char s1FRN[65] = {};  // name of the joined file
  int32_t s1FRK = {};   // batch input kind
  int32_t s1FWK = {};   // batch output kind
  int32_t s8FNM = {};
  int32_t s9FNM = {};

  // --- 6: DXF output and input, line types, text styles, drawing options.
  int32_t s6FNM = {};
  int32_t s6TEN = {};
  int32_t s6LST = {};
  int32_t s6LAD = {};
  int32_t s6LDM = {};
  int32_t s6LZU = {};
  int32_t s6BBU = {};
  int32_t s6PWA = {};
  int32_t s6FFI = {};
  int32_t s6FDA = {};
  int32_t s6DBR = {};
  int32_t s6DBU = {};
  int32_t s6SMO = {};
  int32_t s6LNM = {};
  char s6LN[9][65] = {};  // line-type names written, by Jw_cad line type
  int32_t s6LNR = {};
  char s6LR[9][65] = {};  // line-type names recognised on reading
  int32_t s6DOS = {};
  int32_t s6LGM = {};
  int32_t s6LGN = {};
  int32_t s6LGC = {};
  int32_t s6LGV = {};
  int32_t s6LPI = {};
  int32_t s6LPM = {};
  int32_t s6ABU = {};
  int32_t s6EBU = {};
  int32_t s6PMO = {};
  double s6TXS = {};
  double s6TYS = {};
  double s6TSX = {};
  double s6TSY = {};
  double s6DSA = {};  // write at this scale denominator (0: off)
  int32_t s6TMO = {};
  int32_t s6COL = {};
  int32_t s6VER = {};
  int32_t s6SEV = {};
  // Line-pattern lengths, 0.1 mm: dash, (dot,) gap per line type.
  int32_t s6TE1 = {};
  int32_t s6TE3 = {};
  int32_t s6H11 = {};
  int32_t s6H13 = {};
  int32_t s6H21 = {};
  int32_t s6H23 = {};
  int32_t s61S1 = {};
  int32_t s61S2 = {};
  int32_t s61S3 = {};
  int32_t s61T1 = {};
  int32_t s61T2 = {};
  int32_t s61T3 = {};
  int32_t s62S1 = {};
  int32_t s62S2 = {};
  int32_t s62S3 = {};
  int32_t s62T1 = {};
  int32_t s62T2 = {};
  int32_t s62T3 = {};
  int32_t s6HO1 = {};
  int32_t s6HO3 = {};
  // Text-size history (FormatZoomCaption): the slot filled last (0-9) and the ten slots.
  int32_t s6SIN = {};
  char s6SI0[64] = {};
  char s6SI1[64] = {};
  char s6SI2[64] = {};
  char s6SI3[64] = {};
  char s6SI4[64] = {};
  char s6SI5[64] = {};
  char s6SI6[64] = {};
  char s6SI7[64] = {};
  char s6SI8[64] = {};
  char s6SI9[64] = {};
  char s6DIM[32] = {};  // dimension style name
  char s6STA[32] = {};  // text style names: vertical, dimensions, gothic, vertical gothic
  char s6SDI[32] = {};
  char s6SGT[32] = {};
  char s6STG[32] = {};
  int32_t s6LTS = {};  // global line-type scale, 0 automatic
  int32_t s6STB = {};
  int32_t s6SU2 = {};
  int32_t s6RHD = {};
  int32_t s6RPL = {};
  int32_t s6DDL = {};
  int32_t s6DDC = {};
  int32_t s6DMO = {};
  int32_t s6DDO = {};
  int32_t s6DDS = {};  // base paper size on reading, 0-11
  int32_t s6DDD = {};
  double s6DSC = {};  // base scale on reading
  int32_t s6DAS = {};
  int32_t s6DVP = {};
  int32_t s6DLS = {};
  int32_t s6DLP = {};
  int32_t s6REK = {};
  int32_t s6RWK = {};
  int32_t s6DUN = {};
  int32_t s6DKI = {};
  int32_t s6JNY = {};
  int32_t s6ALA = {};
  int32_t s6ALL = {};
  int32_t s6ALH = {};
  int32_t s6DHI = {};
  int32_t s6SCD = {};
  int32_t s6SCS = {};
  int32_t s6SCB = {};
  int32_t s6DCV = {};
  int32_t s6SKA = {};
  int32_t s6HPI = {};  // hatch pitch per cent
  int32_t s6HCO = {};
  int32_t s6ZOO = {};
  int32_t s6ZOA = {};
  int32_t s6DNA = {};

  // --- 7: Jw_cad formats. 7LC0-7LC9 and 7S00-7S15 are cells of ColorMapJwwToDxf and the
  // 75E/75W/75M/75H/75P keys the rows of JwTextTypeTable; neither has a member of its own.
  int32_t s7FNM = {};
  int32_t s7GNM = {};
  int32_t s7TEN = {};
  int32_t s7SHN = {};
  int32_t s7WEK = {};
  int32_t s7PSC = {};
  int32_t s7DC[10] = {};  // screen: 0 background, 1-8 line kinds, 9 auxiliary line (RGB)
  int32_t s7DW[10] = {};  // screen line widths
  int32_t s7WC[10] = {};  // printer colours of kinds 1-10 (RGB)
  int32_t s7WW[10] = {};  // printer line widths
  int32_t s7WWM = {};     // printer widths in millimetres
  int32_t s7WWP = {};
  int32_t s7WWS = {};
  double s7WP[10] = {};  // printer point radii
  char s7COM[256] = {};  // the jwf's S_COMM_2 line, normalised
  int32_t s7ACD = {};
  int32_t s7APB = {};
  int32_t s7BBK = {};
  // JWC header values.
  int32_t s72HP = {};
  int32_t s72SP = {};
  int32_t s7LW[10] = {};  // line widths of pens 1-10
  int32_t s72E[6] = {};
  int32_t s72EX = {};
  int32_t s72EY = {};
  float s72DX = {};
  float s72DY = {};
  float s72EB = {};
  int32_t s72HO = {};
  float s73HA = {};
  float s73HI = {};
  float s73SI = {};
  float s73AN = {};
  int32_t s73IC = {};
  int32_t s73CA = {};
  int32_t s73SY = {};
  int32_t s73TA = {};
  int32_t s73TN = {};
  int32_t s73KE = {};
  float s73YL = {};
  float s73YM = {};
  float s73YR = {};
  float s73TB = {};
  float s73TM = {};
  float s73TU = {};
  int32_t s73SE = {};
  int32_t s73YK = {};
  int32_t s73TK = {};
  float s73UK = {};
  float s73U[5] = {};
  float s74D1 = {};
  float s74D2 = {};
  float s74SO = {};
  int32_t s74OK = {};
  int32_t s745T = {};
  int32_t s74UT = {};  // dust box: 1 on, anything else off
  int32_t s74E2 = {};
  int32_t s75LK = {};
  int32_t s75CF = {};  // change the line colour per pen when saving
  int32_t s75CM = {};
  int32_t s75C[10] = {};  // save-time pens of pens 1-10

  // --- Tables among the settings.
  int16_t JwTextTypeTable[kJwTextTypeRows][kJwTextTypes] = {};
  uint16_t ColorMapDxfToJww[kDxfToJwwEntries] = {};
  uint16_t ColorMapJwwToDxf[kJwwToDxfEntries] = {};
  int8_t LegacyColorBytes[kLegacyColorLines + 1] = {};  // entry n (1-254) = line n
  int8_t ColorDialogDirection = {};                     // line 2000: 0 DWG/DXF=>JWW, 1 JWW=>DWG/DXF

  // Held beside the settings, without a key: the DXF written before a DWG conversion,
  // rebuilt by every SetDefaultSettings.
  char DwgStagingDxfPath[kMaxPath] = {};
};
extern ProgramSettingsState ProgramSettings;

// Start defaults of the Jw_cad screen pen colours 7DC0-7DC9 and printer pen colours
// 7WC0-7WC9 (red in the low byte); the pen dialog's reset puts them back.
extern const int32_t kDefaultScreenPenColours[10];
extern const int32_t kDefaultPrinterPenColours[10];

// Every setting back to its start-up default, as at process start (for tests).
void ResetProgramSettings();

// Sets the reset group to its defaults; flag 0 also the folder group (folder and program
// paths). Also ends the work folder with '/' and rebuilds DwgStagingDxfPath.
void SetDefaultSettings(int flag);
// All of JwTextTypeTable to its defaults.
void SetDefaultTextTypes();

// Writes ProgramSettings into Mirk.CFG in the work folder. Flag 0: a run is in progress
// (CPOS written as 1); flag 1: the run ends normally (CPOS 0). Nothing is written while
// QxCmdBatchFlag is set.
void WriteSettings(int flag);
// Loads the defaults and then Mirk.CFG from the work folder (writing a file of defaults
// when there is none). Flag 1 also takes CPOS and CRCN from the file.
void ReadSettings(int flag);
