/*
 * Appends formatted record lines to one optional text log held in shared state. Opening closes any
 * earlier log, creates the file and writes two header lines. Each later line is built from the
 * entity buffer and the text drawer's buffer as they stand at that moment, so both must be filled
 * before logging. If the file could not be created the state stays empty and logging does nothing.
 */
#include "view/debug_log.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "core/folders.h"
#include "core/messages.h"
#include "core/text_utils.h"
#include "platform/sys/sys.h"
#include "store/record_buffers.h"
#include "view/view_state.h"

DebugLogState QxDebugLog;

void ResetDebugLogState() {
  QxDebugLog = DebugLogState();
}

namespace {

// Does not test for an open log: OpenDebugLog and LogEntityRecord check that before they call it.
void WriteLine(const std::string& line) {
  FILE* f = QxDebugLog.DebugLogFile.get();
  fwrite(line.data(), 1, line.size(), f);
  fputs("\r\n", f);
}

}  // namespace

std::string DebugTypeLabel(int32_t type) {
  switch (type) {
    case 1:
      return "01 LINE  ";
    case 2:
      return "02 CIRCLE";
    case 3:
      return "03 POINT ";
    case 4:
      return "04 LEADER";
    case 5:
      return "05 TEXT  ";
    case 6:
      return "06 BLOCK ";
    case 7:
      return "07 DIM   ";
    case 8:
      return "08 SOLID ";
    case 9:
      return "09 TXT LA";
    case 10:
      return "10 TXT FA";
    case 11:
      return "11 TXT BL";
    case 13:
      return "13 SPLINE";
    case 15:
      return "15 JPG   ";
    case 16:
      return "16 IMG   ";
    case 17:
      return "17 SOLID2";
    case 18:
      return "18 XLINE ";
    case 20:
      return "20 DIM   ";
    default: {
      char label[32];
      // The number is left-aligned in two places so that the label keeps its nine characters: type
      // 0 gives "0" and two blanks before the question marks.
      snprintf(label, sizeof label, "%-2d ???   ", type);
      return label;
    }
  }
}

std::string FormatDebugLogLine(const QxEntityRecord& e, int64_t file_position, int32_t step,
                               const char* text) {
  // The last set bit of the three wins.
  const char* flag = "    ";
  if (TestFlagBit(e.flags, 0)) flag = "READ";
  if (TestFlagBit(e.flags, 1)) flag = "LOCK";
  if (TestFlagBit(e.flags, 2)) flag = "HIDE";
  const bool is_text = e.type == kEntText || e.type == kEntLabelLayer || e.type == kEntLabelFrame ||
                       e.type == kEntLabelBlock;
  char head[256];
  // Only the low 16 bits of the position are printed, so 0x12345 appears as 2345 and the column
  // keeps its width.
  snprintf(head, sizeof head,
           "%s %s add=%-6X step=%-5d color(%3d/%3d) %6.0f,%6.0f(xy1) %6.0f,%6.0f(xy2) %5.0f(r) ",
           flag, DebugTypeLabel(e.type).c_str(),
           static_cast<unsigned>(static_cast<uint64_t>(file_position) & 0xFFFF), step, e.colour,
           static_cast<int>(e.src_colour), e.x1, e.y1, e.x2, e.y2, e.radius);
  std::string line = head;
  // The text is appended outside the fixed buffer, so a long one is not cut at its size.
  if (is_text && text != nullptr) line += text;
  return line;
}

void OpenDebugLog() {
  CloseDebugLog();
  // Beside the central file, in the folder as the program found it; it is not changed here.
  // Without one there is no place for the log.
  char path[kMaxPath];
  DrawingFolderPath(path, kDebugLogFileName);
  if (DrawingFolder()[0] != '\0') {
    QxDebugLog.DebugLogFile = plat::fs::File::Open(path, "wb");
  }
  if (!QxDebugLog.DebugLogFile) {
    ShowMessageByType(3, "%s%sを作成できませんでした(278)", DrawingFolder(), kDebugLogFileName);
    return;
  }
  const std::tm t = plat::sys::LocalTime(plat::sys::Now());
  char stamp[64];
  strftime(stamp, sizeof stamp, "%Y/%m/%d %H:%M", &t);
  WriteLine(std::string("Debugging log file(") + stamp + ")");
  const QxDrawingHeader& h = QxRecordBuffers.header;
  // strnlen stops at the end of the field, so a path that fills it without a terminating zero is
  // not read past.
  WriteLine("<< " + std::string(h.source_path, strnlen(h.source_path, sizeof h.source_path)) +
            " >>");
}

void LogEntityRecord(int64_t file_position, int32_t step) {
  if (!QxDebugLog.DebugLogFile) return;
  WriteLine(FormatDebugLogLine(QxRecordBuffers.entity, file_position, step,
                               QxTextDraw.text_buffer.c_str()));
}

void CloseDebugLog() {
  QxDebugLog.DebugLogFile.Close();
}
