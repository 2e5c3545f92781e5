#include "app/convert/command_line_mode.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "app/convert/convert_single.h"
#include "app/convert/dwg_converters.h"
#include "app/convert/pdf_handoff.h"
#include "app/convert/program_folder.h"
#include "app/convert/work_folders.h"
#include "core/folders.h"
#include "core/messages.h"
#include "core/settings.h"
#include "core/startup_state.h"
#include "core/text_lines.h"
#include "core/text_utils.h"
#include "platform/fs/fs.h"
#include "platform/sys/sys.h"
#include "platform/text/cp932.h"
#include "store/run_files.h"
#include "store/temp_files.h"

namespace {

enum ExitCode : int {
  kExitConverted = 0,
  kExitFailed = 1,
  kExitNoSource = 2,
  kExitWrongKind = 3,
  kExitBadLetter = 4,
};

// Whether a token is the one letter `letter`, letter case ignored.
bool IsLetter(const char* token, char letter) {
  return token[0] != '\0' && token[1] == '\0' &&
         (token[0] == letter || token[0] == letter - 'A' + 'a');
}

// The output kind of the letter; J writes JWC for a target named .jwc, else JWW.
int OutputKindOfLetter(const char* token, const char* target) {
  if (IsLetter(token, 'D')) return kSingleOutputDxf;
  if (IsLetter(token, 'J')) {
    const bool jwc = plat::fs::EqualsCaseBlind(plat::fs::SplitPath(target).ext, ".jwc");
    return jwc ? kSingleOutputJwc : kSingleOutputJww;
  }
  if (IsLetter(token, 'P')) return kSingleOutputPdf;
  return -1;
}

struct Options {
  bool show_paths = false;     // P
  bool errors_in_box = false;  // D
  int pdf_colour = -1;         // C 1, M 0, none -1
};

Options ReadOption(const char* token) {
  Options o;
  if (IsLetter(token, 'P')) o.show_paths = true;
  if (IsLetter(token, 'C')) o.pdf_colour = 1;
  if (IsLetter(token, 'M')) o.pdf_colour = 0;
  if (IsLetter(token, 'D')) o.errors_in_box = true;
  return o;
}

// The box of option D: the time stamp, the error's text and the path, shown literally.
void ShowErrorTextBox(const char* text_utf8, const char* path_cp932) {
  char stamp[kTimeStampSize];
  FormatTimeStamp(stamp);
  const std::string text =
      std::string(stamp) + plat::text::Cp932Literal(text_utf8) + "\n(" + path_cp932 + ")";
  ShowInfoBox("%s", text.c_str());
}

// The source path as the box of option D shows it: a name this program cannot take has
// no token, so it is shown with '?' for the characters without a CP932 form.
std::string ShownSource(const CommandLineArguments& args) {
  if (!args.unusable[0]) return args.request.tokens[0];
  std::string shown;
  plat::text::FromUserText(args.given[0], &shown);
  return shown;
}

int ReportWrongKind(const CommandLineArguments& args, const Options& o) {
  if (o.errors_in_box) {
    ShowErrorTextBox("\nerror03-JWWもしくはJWCデータではありません", ShownSource(args).c_str());
  }
  std::fprintf(stderr, "error03-JWWもしくはJWCデータではありません\n(%s)\n", args.given[0].c_str());
  return kExitWrongKind;
}

// What is wrong with a name that cannot be taken, UTF-8.
const char* NameFaultText(TokenFault fault) {
  switch (fault) {
    case TokenFault::kTooLong:
      return "ファイル名が長すぎます(フォルダを含めて255バイトまで)";
    case TokenFault::kNotUtf8:
      return "ファイル名に文字として読めないバイトがあります";
    default:
      return "ファイル名にJw_cadのファイルが扱えない文字(Shift-JISにない文字)があります";
  }
}

// A source that is there under a name this program cannot take: said so, code 1.
int ReportUnusableSource(const CommandLineArguments& args, const Options& o) {
  const std::string text = std::string(NameFaultText(args.fault[0]));
  if (o.errors_in_box) ShowErrorTextBox(("\n" + text).c_str(), ShownSource(args).c_str());
  std::fprintf(stderr, "%s(%s)\n", text.c_str(), args.given[0].c_str());
  return kExitFailed;
}

int ReportNoSource(const CommandLineArguments& args, const Options& o) {
  if (o.errors_in_box) {
    ShowErrorTextBox("\nerror02-ファイルが見つかりません", ShownSource(args).c_str());
  }
  std::fprintf(stderr, "error02-ファイルが見つかりません(%s)\n", args.given[0].c_str());
  return kExitNoSource;
}

bool HasDwgExtension(const char* path) {
  return plat::fs::EqualsCaseBlind(plat::fs::SplitPath(path).ext, ".dwg");
}

// The run's claim on its central file and work files (ClaimRunFiles), given up however the
// run ends. A run leaves only what the next run or the user needs: with the claim go the
// DXF that a DWG source became, the converter's folders, the pictures the drawing carried
// and the other work files (the central file stays, as at the end of every run).
class RunClaim {
 public:
  RunClaim() = default;
  RunClaim(const RunClaim&) = delete;
  RunClaim& operator=(const RunClaim&) = delete;
  ~RunClaim() {
    if (!held_) return;
    if (!converted_dxf_.empty()) plat::fs::Remove(converted_dxf_);
    DeleteTempFiles();
    ReleaseRunFiles();
  }
  // Claims once; false after the message when neither the shared nor a private set can be
  // had.
  bool Claim() {
    if (!held_) held_ = ClaimRunFiles() == 0;
    return held_;
  }
  void RemoveAtEnd(const char* converted_dxf) { converted_dxf_ = converted_dxf; }

 private:
  bool held_ = false;
  std::string converted_dxf_;
};

}  // namespace

CommandLineArguments ArgumentsFromArgv(int argc, const char* const* argv) {
  CommandLineArguments args;
  args.count = argc > 1 ? argc - 1 : 0;
  for (int i = 0; i < kCommandTokenCount && i < args.count; ++i) {
    const std::string_view given = argv[i + 1];
    args.given[i] = std::string(given);
    std::string token;
    if (!plat::fs::FromNative(given, &token) || token.size() > kCommandTokenMax) {
      args.unusable[i] = true;
      const plat::text::CodecError error = plat::text::Utf8ToCp932Exact(given).error;
      args.fault[i] = error == plat::text::CodecError::kUnmappable ? TokenFault::kNoCp932Form
                      : error != plat::text::CodecError::kNone     ? TokenFault::kNotUtf8
                                                                   : TokenFault::kTooLong;
      continue;
    }
    std::memcpy(args.request.tokens[i], token.c_str(), token.size() + 1);
  }
  return args;
}

int RunCommandLineConversion(const CommandLineArguments& given) {
  CommandLineArguments args = given;  // token 1 becomes the DXF of a DWG source
  char* const source = args.request.tokens[0];
  const char* const letter = args.request.tokens[1];
  const char* const output = args.request.tokens[2];
  const Options options = args.count >= 4 ? ReadOption(args.request.tokens[3]) : Options();

  // The checks, in this order: the kind (code 3), the existence (code 2), the letter
  // (code 4). A source that cannot be opened passes the first and fails the second.
  if (args.unusable[0]) {
    return plat::fs::NativeExists(args.given[0]) ? ReportUnusableSource(args, options)
                                                 : ReportNoSource(args, options);
  }
  const std::string requested = source;  // the drawing asked for, also of a DWG source
  RunClaim claim;
  if (HasDwgExtension(source) && FileExists(source) == 1) {
    // A DWG becomes a DXF through the outside converter before anything else; the folders
    // and settings come first, so that a converter set by hand is used, and the run's claim,
    // so that the converter's folders are the run's own (runs at once never share them). A
    // failed conversion leaves no DXF, which the existence check then reports; the DXF goes
    // again at the end of the run.
    LocateProgramFolder();
    SetWorkAndConverterFolders();
    ReadSettings(0);
    if (!claim.Claim()) return kExitFailed;
    ConvertDwgOnCommandLine(source);
    claim.RemoveAtEnd(source);
    args.given[0] = plat::text::DisplayText(source);
  }
  const int kind = OutputKindOfLetter(letter, output);
  LocateProgramFolder();
  if (SniffDrawingFileType(source) == kSniffOther) return ReportWrongKind(args, options);
  if (FileExists(source) == 0) return ReportNoSource(args, options);
  if (kind < 0) {
    std::fprintf(stderr, "error04-出力モード指定文字が登録がおかしいですD:DXF J:JWW P:PDF(%s)\n",
                 args.given[1].c_str());
    return kExitBadLetter;
  }

  SetWorkAndConverterFolders();
  ReadSettings(0);
  ProgramSettingsState& s = ProgramSettings;
  s.sVMON = 1;
  if (options.pdf_colour >= 0) s.sPCOL = options.pdf_colour;

  if (args.unusable[2]) {
    std::string shown;  // characters without a CP932 form show as '?'
    plat::text::FromUserText(args.given[2], &shown);
    ShowErrorBox("出力ファイル名を扱えません: %s\n(%s)",
                 plat::text::Cp932Literal(NameFaultText(args.fault[2])).c_str(), shown.c_str());
    return kExitFailed;
  }
  if (options.show_paths) ShowInfoBox("%s => %s", source, output);

  // Another run at work in the same folders (a window, a batch, a second command line)
  // keeps its central file and work files; this run then works on a private set.
  if (!claim.Claim()) return kExitFailed;
  QxStartup.QxRunContext = 2;
  int result = ConvertSingleFile(kind, source, output);
  // The hand-off of a five-token start runs once the writer is done, so it never cuts the
  // writer short; it ends the run with 1.
  if (QxStartup.QxCmdBatchFlag != 0 && result == 0) {
    QxStartup.QxCmdBatchFlag = 0;
    SaveAsPdfAndShow(requested.c_str(), options.pdf_colour == 0);
    result = kExitFailed;
  }
  QxStartup.QxRunContext = 0;
  return result;
}
