// The batch conversion of a folder of drawings in one run, for bench/run and bench/run_batch:
// every .dxf of IN converted in OUT through the batch engine, as the window's batch command
// runs it (without a window). Prints "JOBS CONVERTED FAILED" on standard error.
//
// Usage: bench_batch IN OUT [COUNT [FORMAT]]
//   COUNT: only the first COUNT drawings by name (0 or absent: all)
//   FORMAT: D (DXF, the default), J (JWW), C (JWC), P (PDF) or E (EMF)
//
// The program, work and settings folders are found as kelvora finds them (the sandbox's
// registry stand-in and XDG folders).
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/commands/batch_conversion.h"
#include "app/commands/batch_job_list.h"
#include "app/convert/program_folder.h"
#include "app/convert/work_folders.h"
#include "core/batch_flags.h"
#include "core/settings.h"
#include "export/metafile_output.h"
#include "platform/fs/fs.h"
#include "settings/output/output_option_record.h"
#include "store/run_files.h"

namespace {

struct Format {
  char letter;
  int batch_format;
  const char* extension;
};
constexpr Format kFormats[] = {{'D', kBatchDxf, ".dxf"},
                               {'J', kBatchJww, ".jww"},
                               {'C', kBatchJwc, ".jwc"},
                               {'P', kBatchPdf, ".pdf"},
                               {'E', kBatchEmf, ".emf"}};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: bench_batch IN OUT [COUNT [FORMAT]]\n");
    return 2;
  }
  std::string in, out;
  if (!plat::fs::FromNative(argv[1], &in) || !plat::fs::FromNative(argv[2], &out)) return 2;
  if (in.back() != '/') in.push_back('/');
  if (out.back() != '/') out.push_back('/');
  size_t count = argc > 3 ? std::strtoul(argv[3], nullptr, 10) : 0;
  if (count == 0) count = SIZE_MAX;
  const Format* format = &kFormats[0];
  if (argc > 4) {
    format = nullptr;
    for (const Format& f : kFormats) {
      if (argv[4][0] == f.letter && argv[4][1] == '\0') format = &f;
    }
    if (format == nullptr) {
      std::fprintf(stderr, "bench_batch: unknown format %s\n", argv[4]);
      return 2;
    }
  }

  LocateProgramFolder();
  SetWorkAndConverterFolders();
  ReadSettings(0);
  if (ClaimRunFiles() != 0) return 1;

  std::vector<BatchJob> jobs;
  for (const plat::fs::Entry& e : plat::fs::List(in, "*.dxf")) {
    if (jobs.size() >= count) break;
    const plat::fs::PathParts parts = plat::fs::SplitPath(e.name);
    jobs.push_back({in + e.name, out + parts.name + format->extension});
  }
  std::string bytes, too_long;
  if (!EncodeBatchJobList(jobs, &bytes, &too_long) || WriteBatchJobFile(BatchJobListPath(), bytes) != 0) {
    return 1;
  }
  QxBatch.SaveEmf = SaveEmfForBatch;
  QxJwOutputOptions.QxBatchFormat = format->batch_format;
  QxJwOutputOptions.QxBatchInputKind = kBatchInDxf;
  ProgramSettings.s1FIN = 0;
  ProgramSettings.s1FIW = 0;
  QxBatchFlags.QxBatchRunning = 1;
  QxBatchFlags.QxBatchQuietRead = 1;
  CQxView view;
  RunBatchConversion(view);
  ReleaseRunFiles();
  const BatchSummary& s = QxBatch.summary;
  std::fprintf(stderr, "%d %d %d\n", s.jobs, s.converted, s.failed);
  return 0;
}
