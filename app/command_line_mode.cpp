#include "app/command_line_mode.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "app/convert_single.h"
#include "app/dwg_converters.h"
#include "app/pdf_handoff.h"
#include "app/program_folder.h"
#include "app/work_folders.h"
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
  if (args.unusable[0]) return ReportNoSource(args, options);
  const std::string requested = source;  // the drawing asked for, also of a DWG source
  if (HasDwgExtension(source) && FileExists(source) == 1) {
    // A DWG becomes a DXF through the outside converter before anything else; the folders
    // and settings come first, so that a converter set by hand is used and the converter's
    // folders lie in the converter folder. A failed conversion leaves no DXF, which the
    // existence check then reports.
    LocateProgramFolder();
    SetWorkAndConverterFolders();
    ReadSettings(0);
    ConvertDwgOnCommandLine(source);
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
    ShowErrorBox("出力ファイル名を扱えません\n(%s)", shown.c_str());
    return kExitFailed;
  }
  if (options.show_paths) ShowInfoBox("%s => %s", source, output);

  // Another run at work in the same folders (a window, a batch, a second command line)
  // keeps its central file and work files; this run then works on a private set.
  if (ClaimRunFiles() != 0) return kExitFailed;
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
  ReleaseRunFiles();
  return result;
}
