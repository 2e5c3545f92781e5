// The batch conversion: the job list of the batch dialog converted file after file, through
// the same load path and writers as the single conversions, with a progress window that can
// stop the run between jobs. Every job ends converted, failed (not loaded, refused, or its
// writer failed: the reader or writer shows its own message) or passed over at the user's
// word; the closing message gives the counts and names the drawings that failed.
//
// A job never writes over its own source, and an existing output is replaced only by a
// complete file (the writers write under a temporary name); a read-only one is left alone
// and counts as failed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "view/qx_view.h"

// Output formats (QxBatchFormat) and input kinds (QxBatchInputKind).
enum BatchFormat : int {
  kBatchJwc = 0,
  kBatchDxf = 1,
  kBatchJww = 2,
  kBatchEmf = 3,
  kBatchPdf = 4,
  kBatchDwg = 5,
  kBatchJoinedPdf = 6,
};
enum BatchInputKind : int {
  kBatchInJwc = 0,
  kBatchInDxf = 1,
  kBatchInDwg = 2,
  kBatchInJww = 3,
  kBatchInAll = 4,
};

struct BatchSummary {
  int jobs = 0;       // in the list
  int converted = 0;  // written
  int failed = 0;     // not loaded, refused or not written
  int passed = 0;     // the user said No (confirm each, overwrite question)
  bool stopped = false;  // the user stopped the run, or a joined PDF could not go on
  std::vector<std::string> failed_sources;  // CP932, in job order
};

struct BatchConversionState {
  BatchSummary summary;  // of the last run
  // The output settings dialog of a format (dialog number 169, 167, 202, 238 or 214), run
  // before the jobs: its result (kIdOk to go on). Null: the stored settings are used.
  int (*OutputSettingsDialog)(int idd) = nullptr;
  // The silent EMF save of the loaded drawing from `view` to QxOutputPath (the program
  // sets SaveEmfForBatch of export/metafile_output.h): 0, or -1 after its message. Null:
  // the format is not offered.
  int (*SaveEmf)(CQxView& view) = nullptr;
};
extern BatchConversionState QxBatch;
void ResetBatchConversion();

// Whether the batch can write `format` here (EMF needs its writer).
bool BatchFormatOffered(int format);

// Command 32835: the batch dialog, and on its OK the run.
void OnFileBatchConvert(CQxView& view);
// Runs the job list the batch dialog wrote (BatchJobListPath) in the format
// QxJwOutputOptions.QxBatchFormat; the counts go to QxBatch.summary.
void RunBatchConversion(CQxView& view);

// The closing text of a run (CP932): "一括変換を終了しました", the counts, and the drawings
// that failed (the first ten, then how many more).
std::string BatchSummaryText(const BatchSummary& summary);
