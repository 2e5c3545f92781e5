// User text variables of a Jw_cad reference file. A JWF environment file may name a
// reference file (its REF_FILE line, kept in QxJwEnvironment.RefFilePath): a text file whose
// lines "%%name<TAB>value" define values for drawing texts that consist of such a name.
// WriteRefFile turns it into the fixed-record table "$QX_REF$.TMP" in the work folder, and
// the text-variable expansion looks names up in it while NRAH is on.
//
// "$QX_REF$.TMP", records of 768 bytes:
// | record | offset | size | field
// |      0 |      0 |    4 | int32 count n of variables
// |      0 |      4 |  764 | reserved
// |   1..n |      0 |  256 | name, NUL-terminated (at most 255 bytes, "%%" included)
// |   1..n |    256 |  512 | value, NUL-terminated (at most 511 bytes)
#pragma once

#include <cstdint>
#include <string>

#include "platform/fs/fs.h"

inline constexpr const char* kRefVariableFileName = "$QX_REF$.TMP";
inline constexpr size_t kRefRecordSize = 768;
inline constexpr size_t kRefNameSize = 256;
inline constexpr size_t kRefValueSize = 512;
// Bytes of a reference-file line that are looked at; the rest of a longer line is dropped.
inline constexpr size_t kRefLineLimit = 1023;
// Counts outside 1..kMaxRefVariables in record 0 mean a damaged table.
inline constexpr int32_t kMaxRefVariables = 5000;

struct RefVariableState {
  // 1 while "$QX_REF$.TMP" holds the current drawing's table; the open dispatcher clears it
  // at every load.
  int32_t QxRefTableLoaded = 0;
  // 1 while the table is open for lookups (`lookup`); the end of every drawing walk closes
  // it (CloseRefVariableLookup).
  int32_t QxJwfInUse = 0;
  plat::fs::File lookup;
};
extern RefVariableState QxRefVariables;
void ResetRefVariableState();

// Reads the reference file named by QxJwEnvironment.RefFilePath (a bare name is looked for in
// the JWW read folder NRWW) into the table. Returns the number of variables, 0 when it holds
// none, -1 when a file cannot be opened (the reference file silently; the table after
// "%sを開けない\nin WriteRefFile"). With variables, the table is loaded and opened, and the
// text-variable expansion is given the lookup.
int WriteRefFile();
// Opens the table for lookups unless it is open: 0, or -1 after "%sを開けない\nin ReadRefFile".
int ReadRefFile();
// When the whole text is the name of a variable of the loaded table (and NRAH is on),
// replaces it by the value and returns the variable's number (1-based); else 0 and the text
// unchanged. A damaged count in the table shows "REf_fileの読込みに失敗しました\n(%X)" and
// turns the lookups off until the next table is built.
int LookupRefVariable(std::string* text);
// Closes the lookup handle (the end of a drawing walk).
void CloseRefVariableLookup();
