/*
 * Writes the header's handle seed early and corrects it once the handles have been counted.
 * WriteDxfHandleSeed notes the offset and length of the digits in the shared writer state, and
 * FinishDxfHandleSeed uses them to patch the buffer, overwrite the file in place or copy it with a
 * longer number.
 */
#include "dxf/writer_handle_seed.h"

#include <cstdio>
#include <string>

#include "dxf/writer_output.h"
#include "dxf/writer_state.h"

namespace {

// The output written anew with `digits` in place of the seed's old digits.
int RewriteWithSeed(const std::string& digits) {
  DxfWriterState& w = QxDxfWriter;
  FILE* old = w.Output.get();
  plat::fs::ReplacementFile copy;
  if (old == nullptr || !copy.Open(w.OutputPath, "w+b")) return -1;
  FILE* to = copy.get();
  // With a 5-digit seed at offset 100 and 6 new digits, this copies bytes 0 to 99, writes the 6
  // digits and resumes at old byte 105. A failure leaves the old output in place.
  if (std::fflush(old) != 0 || fseeko(old, 0, SEEK_SET) != 0 ||
      !plat::fs::CopyStreamBytes(old, to, w.HandleSeedOffset) ||
      std::fwrite(digits.data(), 1, digits.size(), to) != digits.size() ||
      fseeko(old, w.HandleSeedOffset + w.HandleSeedDigits, SEEK_SET) != 0 ||
      !plat::fs::CopyStreamBytes(old, to, -1)) {
    return -1;
  }
  w.Output = std::move(copy);  // the old temporary file goes
  w.OutputFile = w.Output.get();
  w.OutputBytesFlushed += static_cast<int64_t>(digits.size()) - w.HandleSeedDigits;
  return 0;
}

}  // namespace

void WriteDxfHandleSeed(int64_t seed) {
  DxfWriterState& w = QxDxfWriter;
  DxfPrint("9\n$HANDSEED\n5\n");
  w.HandleSeedOffset = DxfOutputPosition();
  const std::string digits = FormatDxf("%x", static_cast<long long>(seed));
  w.HandleSeedDigits = static_cast<int32_t>(digits.size());
  w.HandleSeed = seed;
  DxfPrint("%s\n", digits);
}

int FinishDxfHandleSeed() {
  DxfWriterState& w = QxDxfWriter;
  const int64_t next = w.DxfHandleCounter;
  // A negative offset means there is no seed to correct. A seed equal to the counter is kept,
  // since that handle is still free.
  if (w.HandleSeedOffset < 0 || next <= w.HandleSeed) return 0;
  const std::string digits = FormatDxf("%x", static_cast<long long>(next));
  if (w.OutputFile == nullptr) {
    // Kept in the buffer only (no file): the digits are replaced there.
    w.OutputBuffer.replace(static_cast<size_t>(w.HandleSeedOffset),
                           static_cast<size_t>(w.HandleSeedDigits), digits);
  } else if (!FlushDxfOutput()) {
    return -1;
  } else if (digits.size() != static_cast<size_t>(w.HandleSeedDigits)) {
    if (RewriteWithSeed(digits) != 0) return -1;
  } else {
    // Ends back at the end of the file, so that later output is appended.
    FILE* f = w.OutputFile;
    if (fseeko(f, w.HandleSeedOffset, SEEK_SET) != 0 ||
        std::fwrite(digits.data(), 1, digits.size(), f) != digits.size() ||
        fseeko(f, 0, SEEK_END) != 0) {
      return -1;
    }
  }
  w.HandleSeedDigits = static_cast<int32_t>(digits.size());
  w.HandleSeed = next;
  return 0;
}
