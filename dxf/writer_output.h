// The DXF writer's printer: group codes and values printed from the formats' literal
// strings, the way the writer's sections give them ("0\nLINE\n5\n%lx\n..."), into a
// buffer that reaches the output file in large blocks.
//
// - Every "\n" becomes CR LF: the files this writer makes are text files of the drawings'
//   home platform.
// - Numbers are formatted in the C locale, whatever the process's locale is: "%f" prints
//   6 decimals, "%0.3f" 3, "%d", "%3d", "%x" and "%lx" as printf does. Supported are the
//   flags '-', '0', '+' and blank, a width, a precision, the length letters l, ll and h
//   (ignored) and the conversions d, i, u, x, X, f, F, s, c and "%%".
// - Arguments are typed (int, double, text); a format that asks for a number where a text
//   was given (or the reverse) is a programming error, caught by an assertion in debug
//   builds and printed as the value converted in release builds.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// One printf argument of the writer's formats.
struct DxfArg {
  enum Kind : uint8_t { kInt, kDouble, kText };
  Kind kind;
  long long i = 0;
  double d = 0.0;
  std::string_view s;

  DxfArg(int v) : kind(kInt), i(v) {}
  DxfArg(long v) : kind(kInt), i(v) {}
  DxfArg(long long v) : kind(kInt), i(v) {}
  DxfArg(unsigned v) : kind(kInt), i(v) {}
  DxfArg(double v) : kind(kDouble), d(v) {}
  DxfArg(const char* v) : kind(kText), s(v ? v : "") {}
  DxfArg(const std::string& v) : kind(kText), s(v) {}
  DxfArg(std::string_view v) : kind(kText), s(v) {}
};

// Formats `format` with `args` and appends the result to `out` (line ends as they are: no
// CR LF translation here). The building block of DxfPrint, also used for names.
void AppendFormatted(std::string* out, std::string_view format, const DxfArg* args, size_t count);

template <typename... A>
std::string FormatDxf(std::string_view format, const A&... args) {
  const std::array<DxfArg, sizeof...(A)> a = {DxfArg(args)...};
  std::string out;
  AppendFormatted(&out, format, a.data(), a.size());
  return out;
}

// Prints into the output buffer of the current write (QxDxfWriter), "\n" as CR LF; while
// the output goes to a file, the print is queued and formatted behind (StartDxfOutput).
void DxfPrintArgs(std::string_view format, const DxfArg* args, size_t count);

template <typename... A>
void DxfPrint(std::string_view format, const A&... args) {
  const std::array<DxfArg, sizeof...(A)> a = {DxfArg(args)...};
  DxfPrintArgs(format, a.data(), a.size());
}

// One conversion of a format ("%0.12f"): its flags, width, precision and letter, and where
// the literal text before it ends in DxfCompiledFormat::literals.
struct DxfConversion {
  bool left = false;
  bool zero = false;
  bool plus = false;
  bool blank = false;
  int width = 0;
  int precision = -1;
  char conversion = 0;
  uint32_t literal_end = 0;
};

// A format of DxfPrint taken apart once: its literal text, line ends already CR LF, and its
// conversions in order.
struct DxfCompiledFormat {
  std::string format;  // the format as given, which a print compares whole
  // The literal text, followed by kDxfLiteralSlack NULs that are not part of it, so that a
  // short run of it can be copied as one block of fixed size.
  std::string literals;
  size_t literal_size = 0;
  std::vector<DxfConversion> conversions;
};
inline constexpr size_t kDxfLiteralSlack = 32;

// DxfPrinterState: the formats DxfPrint has taken apart, so that a format printed again (a
// million times for a million lines) is not parsed and its line ends not turned into CR LF
// again. A format goes into one of the kDxfFormatWays slots of the set chosen by where it
// lies and how long it is, and is found there by its text; a set that is full gives up its
// slots in turn. (With one slot per set, two formats of one entity that met in a slot took
// it apart anew at every print.)
//
// Prints to a file are formatted behind, on a thread of their own, from the formats they
// were given: a format given up while a queued print may still read it moves to `given_up`
// (the slot takes another), and is used again only once no queued print can read it.
inline constexpr size_t kDxfFormatSets = 64;
inline constexpr size_t kDxfFormatWays = 4;
struct DxfPrinterState {
  std::array<std::unique_ptr<DxfCompiledFormat>, kDxfFormatSets * kDxfFormatWays> formats;
  // The batch of queued prints that last used each slot's format (0: none).
  std::array<uint64_t, kDxfFormatSets * kDxfFormatWays> queued_in = {};
  std::array<uint8_t, kDxfFormatSets> next_way = {};  // the slot a set gives up next
  // Given-up formats, oldest first, each with the last batch that may still read it.
  std::deque<std::pair<uint64_t, std::unique_ptr<DxfCompiledFormat>>> given_up;
};
extern DxfPrinterState QxDxfPrinter;
void ResetDxfPrinterState();

// Where the printed text goes: `file` (null: kept in the buffer only, for tests). While it
// goes to a file, DxfPrint queues its prints (formats and copies of their arguments) and a
// thread of the output's own formats them in order into the buffer and hands the buffer on;
// without a file it formats at once. Whatever reads the output state (the buffer, the bytes
// written, a failure) first waits for the queued prints: FlushDxfOutput, DxfOutputPosition,
// and StopDxfPrinting before the state is reset.
void StartDxfOutput(FILE* file);
// Formats what is queued, writes what the buffer holds to the file and ends the formatting
// thread. False once any write to the file failed.
bool FlushDxfOutput();
// Offset in the output of the next byte printed.
int64_t DxfOutputPosition();
// Drops the prints still queued and ends the formatting thread (joined): before the output
// state or its streams go.
void StopDxfPrinting();

// `format` for the dialect: for the generic and R12 dialects without its subclass markers
// (the "100\nAcDb...\n" pairs), which R12 does not know and which make an R12 reader lose
// the groups of entities with several subclasses (DIMENSION, ATTDEF); unchanged for R13
// and 2000.
std::string DxfFormatForDialect(std::string_view format);
