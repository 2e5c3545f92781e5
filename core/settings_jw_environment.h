// What the settings store keeps of Jw_cad's environment files: the nine numbers of the
// S_COMM_2 line held in setting 7COM, and the path of the reference file of text variables
// named by a JWF. They live here, below the Jw_cad formats, because the settings reader
// and the defaults normalise 7COM and clear the reference path.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/folders.h"  // kMaxPath

inline constexpr int kSComm2ValueCount = 9;

struct JwEnvironmentState {
  // SComm2Values: the nine numbers of the S_COMM_2 line; entry n (1-9) is [n - 1].
  int32_t SComm2Values[kSComm2ValueCount] = {0, 100, 0, 0, 0, 0, 0, 0, 0};
  // RefFilePath: the reference file of the last JWF read; emptied by every ReadSettings.
  char RefFilePath[kMaxPath] = {};
};
extern JwEnvironmentState QxJwEnvironment;
void ResetJwEnvironmentState();

// The fixed form of an S_COMM_2 line, with its nine numbers (entry 2 is 100 and the others
// 0 where the line does not give them) left in values.
std::string NormaliseSComm2Line(std::string_view line, int32_t* values);

// Parses the nine numbers of 7COM into SComm2Values, rewrites 7COM in the fixed form
// "S_COMM_2=  %d  %d  %d  %d  %d  %d  %d  %d  %d" and sets 7WWM (1 when the second number
// is below 0: printer widths in 1/N mm). Returns 0.
int NormaliseTextTypesLine();
