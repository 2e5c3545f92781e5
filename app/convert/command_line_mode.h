// The command-line conversion mode of the main program: `kelvora SOURCE KIND OUTPUT
// [OPTION]` converts one drawing without a window and ends with an exit code.
//
//   SOURCE  a JWW or JWC drawing (by content), a DXF (extension .dxf) or a DWG (.dwg)
//   KIND    D DXF, J JWW, P PDF (letter case ignored)
//   OUTPUT  the file to write
//   OPTION  P show the two paths first, C PDF in colour, M PDF in monochrome, D show the
//           errors of codes 2 and 3 in a message box too
//
// Exit codes: 0 converted; 1 the drawing could not be loaded or the output not written
// (nothing is written then), also a source that exists under a name this program cannot
// take (too long, or characters CP932 cannot hold), with a message that says so; 2 the
// source does not exist or cannot be read; 3 the source
// is not a drawing of an accepted kind; 4 KIND is not D, J or P. Codes 2, 3 and 4 come
// with a fixed text on standard error; message boxes are reported there as well.
#pragma once

#include <string>

#include "core/command_line.h"

// Why a token cannot name a file of this program.
enum class TokenFault : int {
  kNone = 0,
  kTooLong,      // its CP932 form is longer than kCommandTokenMax
  kNotUtf8,      // bytes that are no UTF-8 text
  kNoCp932Form,  // characters that CP932 (and so Jw_cad's files) cannot hold
};

// The tokens of the command line: as the system delivered them (program arguments, UTF-8
// on Linux) and as the program works on them (CP932, at most 255 bytes).
struct CommandLineArguments {
  int count = 0;                          // all tokens
  CommandLineRequest request;             // tokens 1-5, CP932
  std::string given[kCommandTokenCount];  // tokens 1-5 as delivered, for the reports
  // The token has no CP932 form or is longer than kCommandTokenMax: it cannot name a file
  // of this program.
  bool unusable[kCommandTokenCount] = {};
  TokenFault fault[kCommandTokenCount] = {};
};

// The program's arguments (argv[1] on) as tokens.
CommandLineArguments ArgumentsFromArgv(int argc, const char* const* argv);

// Checks the arguments (3 tokens or more), reads the settings and converts; returns the
// exit code. The settings file is read, never written by this mode itself.
int RunCommandLineConversion(const CommandLineArguments& given);
