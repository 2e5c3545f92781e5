// The page content of the PDF writer: the primitives of output mode 3. Each turns the
// current record into content operators (user space in points, origin at the lower-left
// corner of the page): graphics into the line work file, texts into the text work file, so
// the texts follow all graphics in the stream. Colours, widths and dash patterns are
// written only when they change.
#include "export/pdf_writer.h"

#include <locale.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <string_view>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <vector>

#include "core/colour_tables.h"
#include "core/geometry.h"
#include "core/settings.h"
#include "core/text_lines.h"
#include "core/text_utils.h"
#include "platform/fs/fs.h"
#include "platform/gdi/picture_file.h"
#include "platform/text/cp932.h"
#include "store/drawing_file.h"
#include "store/layer_record.h"
#include "store/record_buffers.h"
#include "view/qx_view.h"
#include "view/view_state.h"

namespace {

constexpr double kPointsPerMm = 2.8346;
constexpr uint32_t kLockedGrey = 0x606060;
// A polyline arc never has more steps than this, however large its radius on the page: an
// arc of a far-away centre would otherwise take billions of steps.
constexpr double kMostArcSteps = 20000;

// The C locale for the formats the fast path below does not know, made once.
locale_t CLocale() {
  static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return c;
}

std::string FormatSlow(const char* format, va_list args) {
  const locale_t previous = uselocale(CLocale());
  char buffer[1024];
  va_list copy;
  va_copy(copy, args);
  const int n = std::vsnprintf(buffer, sizeof buffer, format, copy);
  va_end(copy);
  std::string out;
  if (n >= 0 && static_cast<size_t>(n) < sizeof buffer) {
    out.assign(buffer, static_cast<size_t>(n));
  } else if (n >= 0) {
    out.resize(static_cast<size_t>(n) + 1);
    std::vsnprintf(out.data(), out.size(), format, args);
    out.resize(static_cast<size_t>(n));
  }
  uselocale(previous);
  return out;
}

// Appends a number as printf's "%.Nf" writes it in the C locale (both round the exact
// binary value); PrintFixedDecimals and to_chars know no locale and are many times faster.
void AppendFixed(std::string* out, double value, int decimals) {
  char buffer[400];
  if (const char* end = PrintFixedDecimals(buffer, value, decimals)) {
    out->append(buffer, static_cast<size_t>(end - buffer));
    return;
  }
  const std::to_chars_result r =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  if (r.ec == std::errc()) {
    out->append(buffer, r.ptr);
  } else {
    const locale_t previous = uselocale(CLocale());
    std::vector<char> wide(static_cast<size_t>(std::snprintf(nullptr, 0, "%.*f", decimals, value)) + 1);
    std::snprintf(wide.data(), wide.size(), "%.*f", decimals, value);
    uselocale(previous);
    *out += wide.data();
  }
}

// An integer as "%d" with `width` (blanks, or zeros) prints it, at `to`; at most 20 bytes
// beyond the padding.
char* PrintInteger(char* to, long long value, int width, bool zeros) {
  char buffer[32];
  const std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, value);
  const int length = static_cast<int>(r.ptr - buffer);
  if (length < width) {
    std::memset(to, zeros ? '0' : ' ', static_cast<size_t>(width - length));
    to += width - length;
  }
  std::memcpy(to, buffer, static_cast<size_t>(length));
  return to + length;
}

// One conversion of the formats of the writer, read after its '%': `kind` is '%', 's',
// 'd', 'L' (for "lld"), 'f', or 0 for one FormatFast does not know. `last` is its last
// character.
struct FastSpec {
  char kind = 0;
  bool zeros = false;
  int width = 0;
  int decimals = 0;
  const char* last = nullptr;
};

FastSpec ReadFastSpec(const char* spec) {
  FastSpec s;
  if (*spec == '%' || *spec == 's') {
    s.kind = *spec;
    s.last = spec;
    return s;
  }
  s.zeros = *spec == '0' && spec[1] != '.';
  while (*spec >= '0' && *spec <= '9' && s.width < 100) s.width = s.width * 10 + (*spec++ - '0');
  if (*spec == '.' && spec[1] >= '0' && spec[1] <= '9' && spec[2] == 'f') {
    s.kind = 'f';
    s.decimals = spec[1] - '0';
    s.last = spec + 2;
  } else if (*spec == 'd' && s.width < 100) {
    s.kind = 'd';
    s.last = spec;
  } else if (spec[0] == 'l' && spec[1] == 'l' && spec[2] == 'd' && s.width < 100) {
    s.kind = 'L';
    s.last = spec + 2;
  }
  return s;
}

// The arguments of a format as the caller passed them.
struct ListedArgs {
  va_list list;
  std::string_view Text() { return va_arg(list, const char*); }
  int Int() { return va_arg(list, int); }
  long long LongLong() { return va_arg(list, long long); }
  double Double() { return va_arg(list, double); }
};

// The formats of the writer: "%%", "%s", "%d", "%lld" with an optional width ("%10d",
// "%010lld") and "%0.Nf" / "%.Nf", appended to `out`; false at the first conversion of
// any other kind (what was appended is then the caller's to drop). The text is gathered in
// a buffer on the stack and appended in pieces of some kilobytes: the writer's lines are
// short runs of numbers, millions of them.
template <typename Args>
bool FormatFast(std::string& out, const char* format, Args& args) {
  constexpr size_t kBufferBytes = 2048;
  // Room every step below may take: a literal character, a number, an integer of a width
  // below 100.
  constexpr size_t kStepRoom = 128;
  static_assert(kFixedDecimalsRoom <= kStepRoom);
  char buffer[kBufferBytes];
  char* to = buffer;
  auto flush = [&] {
    out.append(buffer, static_cast<size_t>(to - buffer));
    to = buffer;
  };
  for (const char* p = format; *p != '\0'; ++p) {
    if (to > buffer + kBufferBytes - kStepRoom) flush();
    if (*p != '%') {
      *to++ = *p;
      continue;
    }
    const FastSpec spec = ReadFastSpec(p + 1);
    switch (spec.kind) {
      case '%':
        *to++ = '%';
        break;
      case 's':
        flush();
        out += args.Text();
        break;
      case 'f': {
        const double value = args.Double();
        if (char* end = PrintFixedDecimals(to, value, spec.decimals)) {
          to = end;
        } else {
          flush();
          AppendFixed(&out, value, spec.decimals);
        }
        break;
      }
      case 'd':
        to = PrintInteger(to, args.Int(), spec.width, spec.zeros);
        break;
      case 'L':
        to = PrintInteger(to, args.LongLong(), spec.width, spec.zeros);
        break;
      default:
        return false;
    }
    p = spec.last;
  }
  flush();
  return true;
}

// Formats as printf in the C locale, appended to `target`: the formats of the writer by
// FormatFast, anything else by vsnprintf.
void FormatC(std::string* target, const char* format, va_list args) {
  const size_t start = target->size();
  ListedArgs listed;
  va_copy(listed.list, args);
  const bool done = FormatFast(*target, format, listed);
  va_end(listed.list);
  if (!done) {
    target->resize(start);
    *target += FormatSlow(format, args);
  }
}

// --- The page's lines, formatted behind the walk.
//
// While a page is walked, a line for one of its two work files is not formatted where it is
// printed: its format and arguments are copied into a batch, and two threads of the queue's
// own format the batches, each into texts of its own, which go to the files in the batches'
// order. The walk then only gathers what it prints. The bytes are those of the lines
// formatted and written one by one.

// A format of the queued lines taken apart once: the kinds of its arguments in order
// (FastSpec kinds), or `known` false when FormatFast does not know one of them.
struct QueuedFormat {
  const char* where = nullptr;  // where the caller's format lay
  std::string text;
  std::string kinds;
  bool known = true;
  size_t fixed_bytes = 0;  // of its arguments other than texts
};

// The arguments of a queued line, read back in the order they were copied.
struct CapturedArgs {
  const char* at;
  template <typename T>
  T Take() {
    T value;
    std::memcpy(&value, at, sizeof value);
    at += sizeof value;
    return value;
  }
  std::string_view Text() {
    const auto n = Take<uint32_t>();
    const std::string_view text(at, n);
    at += n;
    return text;
  }
  int Int() { return Take<int>(); }
  long long LongLong() { return Take<long long>(); }
  double Double() { return Take<double>(); }
};

class ContentQueue {
 public:
  // The work file of the graphics (0) and of the texts (1).
  ContentQueue(FILE* lines, FILE* texts) : files_{lines, texts} {
    for (Batch& b : batches_) {
      b.entries.resize(kBatchBytes + kEntryRoom);
      free_.push_back(&b);
    }
    own_.entries.resize(kBatchBytes + kEntryRoom);
  }
  ~ContentQueue() { Finish(); }
  ContentQueue(const ContentQueue&) = delete;
  ContentQueue& operator=(const ContentQueue&) = delete;

  // The file index of `f`, or -1 when the queue does not write it.
  int IndexOf(FILE* f) const { return f == files_[0] ? 0 : f == files_[1] ? 1 : -1; }

  // A line of `format` for file `file`, CR LF added.
  void Line(int file, const char* format, va_list args) {
    const QueuedFormat* f = FormatOf(format);
    if (!f->known) {
      // A format the threads do not know is formatted here.
      std::string line;
      FormatC(&line, format, args);
      line += "\r\n";
      Bytes(file, line);
      return;
    }
    Room(kEntryHead + f->fixed_bytes);
    char* to = Head(file, kFormatted);
    std::memcpy(to, &f, sizeof f);
    to += sizeof f;
    auto put = [&to](auto value) {
      std::memcpy(to, &value, sizeof value);
      to += sizeof value;
    };
    va_list copy;
    va_copy(copy, args);
    for (const char kind : f->kinds) {
      switch (kind) {
        case 'f':
          put(va_arg(copy, double));
          break;
        case 'd':
          put(va_arg(copy, int));
          break;
        case 'L':
          put(va_arg(copy, long long));
          break;
        default:  // 's'
          to = PutText(to, va_arg(copy, const char*), kEntryHead + f->fixed_bytes);
          break;
      }
    }
    va_end(copy);
    Done(to);
  }

  // Bytes for file `file`, as they stand.
  void Bytes(int file, std::string_view bytes) {
    Room(kEntryHead + sizeof(uint32_t) + bytes.size());
    Done(PutText(Head(file, kAsTheyStand), bytes, 0));
  }

  // Formats and writes what is queued and ends the threads; the first failed write's errno,
  // or 0.
  int Finish() {
    if (own_.used > 0) {
      if (threads_[0].joinable()) {
        HandOver();
      } else {
        // A small page: no thread for it.
        Format(&own_);
        Write(&own_);
        own_.used = 0;
      }
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      ending_ = true;
    }
    work_.notify_all();
    for (std::thread& t : threads_) {
      if (t.joinable()) t.join();
    }
    return error_;
  }

 private:
  static constexpr char kFormatted = 0;
  static constexpr char kAsTheyStand = 1;
  static constexpr size_t kEntryHead = 2 + sizeof(void*);
  static constexpr size_t kBatchBytes = 128 << 10;
  // Room beyond kBatchBytes: a line's fixed arguments always fit behind the last one.
  static constexpr size_t kEntryRoom = 16 << 10;
  static constexpr size_t kThreads = 2;

  struct Batch {
    std::string entries;  // its size is the room; `used` bytes hold entries
    size_t used = 0;
    std::string out[2];
    uint64_t serial = 0;
  };

  // The format taken apart, by where it lies (the walk's formats are constants), checked
  // against its text.
  const QueuedFormat* FormatOf(const char* format) {
    const auto at = reinterpret_cast<uintptr_t>(format);
    const QueuedFormat*& recent = recent_[(at >> 3 ^ at >> 11) % recent_.size()];
    if (recent != nullptr && recent->where == format &&
        std::strcmp(recent->text.c_str(), format) == 0) {
      return recent;
    }
    const auto it = formats_.find(format);
    if (it != formats_.end()) {
      if (std::strcmp(it->second->text.c_str(), format) == 0) {
        recent = it->second;
        return recent;
      }
      // A format whose text changes where it lies (a buffer, not a constant) is formatted
      // here from then on: taking it apart anew each time would gather a copy per line.
      it->second = &kFormattedHere;
      return &kFormattedHere;
    }
    auto f = std::make_unique<QueuedFormat>();
    f->where = format;
    f->text = format;
    for (const char* p = format; f->known && *p != '\0'; ++p) {
      if (*p != '%') continue;
      const FastSpec spec = ReadFastSpec(p + 1);
      if (spec.kind == 0) {
        f->known = false;
        break;
      }
      if (spec.kind != '%') {
        f->kinds += spec.kind;
        f->fixed_bytes += spec.kind == 'd' ? sizeof(int) : spec.kind == 's' ? sizeof(uint32_t) : 8;
      }
      p = spec.last;
    }
    // Formats with too many arguments for the room are formatted here.
    if (f->fixed_bytes > kEntryRoom / 2) f->known = false;
    const QueuedFormat* made = f.get();
    // An older one stays: a queued line may still read it.
    owned_.push_back(std::move(f));
    formats_[format] = made;
    recent = made;
    return made;
  }

  // Room for `bytes` more in the batch being filled (a larger entry grows it).
  void Room(size_t bytes) {
    if (own_.used > 0 && own_.used + bytes > kBatchBytes + kEntryRoom) HandOver();
    if (own_.used + bytes > own_.entries.size()) {
      own_.entries.resize(own_.used + bytes);
    }
  }
  // `text`, its length first, at `to` in the entries being gathered, which grow when it and
  // `after` more bytes do not fit. Where the entry goes on.
  char* PutText(char* to, std::string_view text, size_t after) {
    const size_t at = static_cast<size_t>(to - own_.entries.data());
    const size_t end = at + sizeof(uint32_t) + text.size();
    if (end + after > own_.entries.size()) own_.entries.resize(end + after);
    to = own_.entries.data() + at;
    const auto n = static_cast<uint32_t>(text.size());
    std::memcpy(to, &n, sizeof n);
    std::memcpy(to + sizeof n, text.data(), text.size());
    return to + sizeof n + text.size();
  }
  char* Head(int file, char kind) {
    char* to = own_.entries.data() + own_.used;
    to[0] = static_cast<char>(file);
    to[1] = kind;
    return to + 2;
  }
  void Done(const char* end) {
    own_.used = static_cast<size_t>(end - own_.entries.data());
    if (own_.used >= kBatchBytes) HandOver();
  }


  void HandOver() {
    if (!threads_[0].joinable()) {
      try {
        for (std::thread& t : threads_) t = std::thread([this] { Run(); });
      } catch (const std::system_error&) {
        // No thread to be had: this thread formats what the others would have.
      }
    }
    if (!threads_[0].joinable()) {
      Format(&own_);
      Write(&own_);
      own_.used = 0;
      return;
    }
    // The entries are copied whole into a batch of the threads': this thread never writes
    // where a formatting thread has read, which would stall its stores on the lines taken
    // back.
    Batch* b;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      room_.wait(lock, [this] { return !free_.empty(); });
      b = free_.back();
      free_.pop_back();
    }
    if (b->entries.size() < own_.used) b->entries.resize(own_.used);
    std::memcpy(b->entries.data(), own_.entries.data(), own_.used);
    b->used = own_.used;
    b->serial = next_serial_++;
    own_.used = 0;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      full_.push_back(b);
    }
    work_.notify_one();
  }

  void Run() {
    for (;;) {
      Batch* b;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        work_.wait(lock, [this] { return ending_ || !full_.empty(); });
        if (full_.empty()) return;
        b = full_.front();
        full_.pop_front();
      }
      Format(b);
      std::unique_lock<std::mutex> lock(mutex_);
      turn_.wait(lock, [this, b] { return written_ == b->serial; });
      Write(b);
      ++written_;
      free_.push_back(b);
      lock.unlock();
      turn_.notify_all();
      room_.notify_one();
    }
  }

  // The batch's texts, one per file.
  static void Format(Batch* b) {
    for (std::string& o : b->out) o.clear();
    const char* at = b->entries.data();
    const char* const end = at + b->used;
    while (at < end) {
      std::string& out = b->out[static_cast<unsigned char>(at[0])];
      CapturedArgs args{at + 2};
      if (at[1] == kAsTheyStand) {
        out += args.Text();
      } else {
        const auto* f = args.Take<const QueuedFormat*>();
        FormatFast(out, f->text.c_str(), args);
        out += "\r\n";
      }
      at = args.at;
    }
  }

  // Writes the batch's texts; a failed write is kept and ends the writing.
  void Write(Batch* b) {
    for (size_t i = 0; i < 2; ++i) {
      const std::string& o = b->out[i];
      if (error_ == 0 && !o.empty() && std::fwrite(o.data(), 1, o.size(), files_[i]) != o.size()) {
        error_ = errno != 0 ? errno : EIO;
      }
    }
  }

  FILE* files_[2];
  static inline const QueuedFormat kFormattedHere = [] {
    QueuedFormat f;
    f.known = false;
    return f;
  }();
  std::unordered_map<const char*, const QueuedFormat*> formats_;
  std::array<const QueuedFormat*, 256> recent_ = {};  // of formats_, by where they lie
  std::vector<std::unique_ptr<QueuedFormat>> owned_;
  std::array<Batch, 6> batches_;
  Batch own_;  // the entries being gathered, this thread's alone
  std::mutex mutex_;
  std::condition_variable work_, turn_, room_;
  std::vector<Batch*> free_;
  std::deque<Batch*> full_;
  uint64_t next_serial_ = 0;
  uint64_t written_ = 0;
  bool ending_ = false;
  int error_ = 0;
  std::array<std::thread, kThreads> threads_;  // last: they end before the rest goes
};

std::unique_ptr<ContentQueue> Queued;

PdfWriterState& W() {
  return QxPdfWriter;
}
QxEntityRecord& E() {
  return QxRecordBuffers.entity;
}
const ProgramSettingsState& S() {
  return ProgramSettings;
}

bool IsJwSource() {
  return W().source_kind == kSourceJwc || W().source_kind == kSourceJww;
}
bool IsDxfSource() {
  return W().source_kind == kSourceDxf || W().source_kind == kSourceDwg;
}
bool PrinterWidths() {
  return S().sPDPR != 0 || S().sPJPR != 0;
}
bool WidthSource() {
  return IsJwSource() || IsDxfSource();
}
bool GreyPen() {
  return S().sPCOL != 0 && QxPenState.pen_colour == kLockedGrey;
}
// The record takes the grey marker when locked layers are drawn grey.
void MarkGrey() {
  if (S().sPCOL != 0 && S().sPCOG != 0 && QxPenState.pen_colour == kLockedGrey) {
    E().colour = static_cast<int32_t>(kLockedGrey);
  }
}

FILE* LineFile() {
  return W().line_file.get();
}
FILE* TextFile() {
  return W().text_file.get();
}

// The printer pen of the record: its own Jw_cad pen, else the pen of its colour.
int PenNumber() {
  int pen = E().jw_pen;
  if (pen < 1 || pen > 9) {
    uint32_t rgb = 0;
    AciToPenAndColour(E().colour, &pen, &rgb, {true, false});
  }
  return pen >= 0 && pen <= 9 ? pen : 0;
}

double BaseWidth() {
  return S().sPLIW / 100.0;
}

// The width of the three cases, before the point factor.
double WidthOfRecord() {
  const int pen = PenNumber();
  if (IsDxfSource() && S().sPDPR != 0) {
    double w = S().s7WW[pen];
    if (w > 9) w /= 10;
    const double f = std::max(E().pen_width, 1);
    return BaseWidth() * (w / 2 * f);
  }
  if (IsJwSource() && S().sPJPR != 0) return BaseWidth() * S().s7WW[pen];
  return BaseWidth();
}

void WriteRgb(FILE* f, const int c[3], const char* op) {
  PdfPutLine(f, "%0.3f %0.3f %0.3f %s", c[0] / 255.0, c[1] / 255.0, c[2] / 255.0, op);
}
void WriteGrey(FILE* f, const char* op) {
  const int grey[3] = {196, 196, 196};
  WriteRgb(f, grey, op);
}

void SetStrokeStyle(int kind, uint32_t colour) {
  PdfStyleMemory& m = W().style;
  if (W().QxPdaMode != 0) return;
  if (colour == m.last_stroke && kind == m.last_kind && !PrinterWidths()) return;
  m.last_kind = kind;
  if (PrinterWidths() && WidthSource()) PdfPutLine(LineFile(), "%0.3f w", PdfLineWidth());
  if (GreyPen()) {
    WriteGrey(LineFile(), "RG");
    m.last_stroke = kLockedGrey;
    return;
  }
  m.last_stroke = colour;
  if (S().sPCOL == 0) return;
  int c[3];
  PdfElementColour(static_cast<int>(colour), c);
  WriteRgb(LineFile(), c, "RG");
}

void SetFillStrokeStyle(int kind, uint32_t colour) {
  PdfStyleMemory& m = W().style;
  if (colour == m.last_fill && kind == m.last_kind) return;
  if (GreyPen()) {
    WriteGrey(LineFile(), "rg");
    WriteGrey(LineFile(), "RG");
    m.last_fill = kLockedGrey;
    return;
  }
  m.last_fill = colour;
  if (S().sPCOL == 0) return;
  m.last_kind = kind;
  int c[3];
  PdfElementColour(static_cast<int>(colour), c);
  WriteRgb(LineFile(), c, "rg");
  WriteRgb(LineFile(), c, "RG");
}

void SetTextColour(int kind, uint32_t colour) {
  PdfStyleMemory& m = W().style;
  if (S().sPCOL == 0) return;
  if (S().sVMON != 0) {
    PdfPutLine(TextFile(), "0 0 0 rg");
    return;
  }
  if (colour == m.last_text && kind == m.last_kind) return;
  m.last_text = colour;
  if (GreyPen()) {
    WriteGrey(TextFile(), "rg");
    return;
  }
  m.last_kind = kind;
  int c[3];
  PdfElementColour(static_cast<int>(colour), c);
  WriteRgb(TextFile(), c, "rg");
}

// The dash pattern of the record's line type, when it differs from the last one.
void SetDash() {
  PdfStyleMemory& m = W().style;
  int code = E().linetype;
  if (m.last_linetype >= 0 && m.last_linetype == code) return;
  if (code < 1 || code > 9) code = 1;
  PdfPutLine(LineFile(), "%s", PdfDashOperator(code).c_str());
  m.last_linetype = E().linetype;
}

// The two Bezier curves of a full circle; `end` closes the path ("S" or "B").
void WriteCircle(double cx, double cy, double r, const char* end) {
  FILE* f = LineFile();
  PdfPutLine(f, "%0.3f %0.3f m", cx - r, cy);
  PdfPutLine(f, "%0.3f %0.3f %0.3f %0.3f %0.3f %0.3f c", cx - 0.93 * r, cy + 1.3333333 * r,
             cx + 0.93 * r, cy + 1.3333333 * r, cx + r, cy);
  PdfPutLine(f, "%0.3f %0.3f %0.3f %0.3f %0.3f %0.3f c %s", cx + 0.93 * r, cy - 1.3333333 * r,
             cx - 0.93 * r, cy - 1.3333333 * r, cx - r, cy, end);
}

// The show operator of a CP932 text: "<hex> Tj". Blanks are written as a move of half an
// em inside a TJ array instead: the CMap takes the half-width blank to a character that
// the Japanese system fonts a reader substitutes for the font often lack, and it would
// show as a box.
std::string ShowText(const std::string& text) {
  std::string out;
  if (text.find(' ') == std::string::npos) {
    out += '<';
    out += PdfHexText(text);
    out += "> Tj";
    return out;
  }
  out += '[';
  std::string run;
  auto flush = [&] {
    if (!run.empty()) {
      out += '<';
      out += PdfHexText(run);
      out += '>';
    }
    run.clear();
  };
  for (size_t i = 0; i < text.size(); ++i) {
    if (plat::text::IsLeadByte(text[i]) && i + 1 < text.size()) {
      run += text.substr(i, 2);
      ++i;
    } else if (text[i] == ' ') {
      flush();
      out += " -500 ";
    } else {
      run += text[i];
    }
  }
  flush();
  out += "] TJ";
  return out;
}

int Dash(int setting) {
  return static_cast<int>(setting / 5.0 + 0.5);
}

}  // namespace

std::string PdfFormat(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string out;
  FormatC(&out, format, args);
  va_end(args);
  return out;
}

void PdfAppend(std::string* out, const char* format, ...) {
  va_list args;
  va_start(args, format);
  FormatC(out, format, args);
  va_end(args);
}

void PdfPutLine(FILE* f, const char* format, ...) {
  va_list args;
  va_start(args, format);
  if (const int file = Queued != nullptr && f != nullptr ? Queued->IndexOf(f) : -1; file >= 0) {
    Queued->Line(file, format, args);
    va_end(args);
    return;
  }
  // One line at a time, in a buffer that keeps its room from line to line.
  thread_local std::string line;
  line.clear();
  FormatC(&line, format, args);
  va_end(args);
  line += "\r\n";
  // The writer's streams are written by its own thread alone.
  if (f == nullptr || fwrite_unlocked(line.data(), 1, line.size(), f) != line.size()) {
    NotePdfWriteFailure();
  }
}

void PdfBeginQueuedLines() {
  PdfEndQueuedLines();
  Queued = std::make_unique<ContentQueue>(W().line_file.get(), W().text_file.get());
}

void PdfEndQueuedLines() {
  if (Queued == nullptr) return;
  const int err = Queued->Finish();
  Queued.reset();
  if (err != 0) {
    errno = err;
    NotePdfWriteFailure();
  }
}

void NotePdfWriteFailure() {
  PdfWriterState& w = QxPdfWriter;
  if (!w.write_failed) w.write_errno = errno;
  w.write_failed = true;
}

void PdfStartPage() {
  W().style = PdfStyleMemory{};
  const ProgramSettingsState& s = S();
  auto at_least_1 = [](int v) { return std::max(v, 1); };
  std::string* t = W().PdfDashTable;
  t[0] = t[1] = "[] 0 d";
  t[2] = PdfFormat("[%d %d] 0 d", Dash(s.s6TE1), at_least_1(Dash(s.s6TE3)));
  t[3] = PdfFormat("[%d %d] 0 d", at_least_1(Dash(s.s6H11)), at_least_1(Dash(s.s6H13)));
  t[4] = PdfFormat("[%d %d] 0 d", at_least_1(Dash(s.s6H21)), at_least_1(Dash(s.s6H23)));
  const int c1 = at_least_1(Dash(s.s61S1)), c2 = at_least_1(Dash(s.s61S2)),
            c3 = at_least_1(Dash(s.s61S3));
  t[5] = PdfFormat("[%d %d %d %d] 0 d", c1, c3, c2, c3);
  const int l1 = at_least_1(Dash(s.s61T1)), l2 = at_least_1(Dash(s.s61T2)),
            l3 = at_least_1(Dash(s.s61T3));
  t[6] = PdfFormat("[%d %d %d %d] 0 d", l1, l3, l2, l3);
  const int d1 = at_least_1(Dash(s.s62S1)), d2 = at_least_1(Dash(s.s62S2)),
            d3 = at_least_1(Dash(s.s62S3));
  t[7] = PdfFormat("[%d %d %d %d %d %d] 0 d", d1, d3, d2, d3, d2, d3);
  const int e1 = at_least_1(Dash(s.s62T1)), e2 = at_least_1(Dash(s.s62T2)),
            e3 = at_least_1(Dash(s.s62T3));
  t[8] = PdfFormat("[%d %d %d %d %d %d] 0 d", e1, e3, e2, e3, e2, e3);
  t[9] = PdfFormat("[%d %d] 0 d", at_least_1(Dash(s.s6HO1)), at_least_1(Dash(s.s6HO3)));
  if (W().QxPdaMode == 0) {
    PdfPutLine(LineFile(), "%0.3f w", BaseWidth());
    PdfPutLine(LineFile(), "1 J");
    PdfPutLine(LineFile(), "1 j");
  }
  PdfPutLine(LineFile(), "0 0 0 RG ");
  PdfPutLine(LineFile(), "0 0 0 rg ");
}

const std::string& PdfDashOperator(int code) {
  if (code < 1 || code > 9) code = 1;
  return W().PdfDashTable[code];
}

void PdfElementColour(int colour, int out[3]) {
  const ProgramSettingsState& s = S();
  // Brightness in per cent; a value outside 1-100 read from the settings file is taken
  // as the nearest bound (0 would divide by zero).
  const int brightness = E().src_colour > 100 ? 100 : std::clamp(s.sVMEX, 1, 100);
  const uint32_t flags = static_cast<uint32_t>(QxRecordBuffers.layer.flags);
  uint32_t value = 0;
  int divisor = 10;
  if (TestFlagBit(flags, kLayerLockedBit) && s.s6LGN != 0) {
    if (s.s6LGV != 7) {
      int pen = 0;
      AciToPenAndColour(s.s6LGV, &pen, &value, {true, false});
    }
  } else {
    divisor = 1000 / brightness;
    if (colour != 7) {
      int pen = 0;
      AciToPenAndColour(colour, &pen, &value, {true, false});
    }
  }
  const int components[3] = {static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                             static_cast<int>((value >> 16) & 0xFF)};
  for (int i = 0; i < 3; ++i) out[i] = components[i] * 10 / divisor;
}

bool PdfIsAuxiliaryLine(bool solid) {
  if (solid && S().sPHO2 != 0) return false;
  if (!IsJwSource()) return false;
  const QxEntityRecord& e = E();
  return e.colour == S().ColorMapJwwToDxf[9] || e.jw_pen == 9 || e.linetype == 9;
}

double PdfLineWidth() {
  return WidthOfRecord();
}

double PdfPointRadius() {
  return WidthOfRecord() * (S().sPPOW / 10);
}

std::string PdfHexText(std::string_view text) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  hex.reserve(text.size() * 2);
  for (const char c : text) {
    const auto b = static_cast<unsigned char>(c);
    hex += kDigits[b >> 4];
    hex += kDigits[b & 15];
  }
  return hex;
}

void PdfLine() {
  if (PdfIsAuxiliaryLine()) return;
  QxEntityRecord& e = E();
  const double s = W().PdfPageScale;
  const double x1 = e.x1 * s, y1 = e.y1 * s, x2 = e.x2 * s, y2 = e.y2 * s;
  ResolveLayerColour();
  MarkGrey();
  SetStrokeStyle(1, static_cast<uint32_t>(e.colour));
  SetDash();
  if (W().QxPdaMode != 0) {
    PdfPutLine(LineFile(), "%0.1f %0.1f m %0.1f %0.1f l S", x1, y1, x2, y2);
  } else {
    PdfPutLine(LineFile(), "%0.3f %0.3f m %0.3f %0.3f l S", x1, y1, x2, y2);
  }
}

void PdfArc() {
  if (PdfIsAuxiliaryLine()) return;
  QxEntityRecord& e = E();
  double rotation = std::fmod(e.angle, 360.0);
  if (!std::isfinite(rotation)) rotation = 0;
  if (rotation < 0) rotation += 360;
  const double ratio = e.x2;
  if (W().source_kind == kSourceJwc && ratio == 1) rotation = 0;
  double start = e.start_angle, end = e.end_angle;
  if (!std::isfinite(start) || !std::isfinite(end) || !std::isfinite(e.radius)) return;
  if (start >= 360) {
    const double turns = std::floor(start / 360);
    start -= turns * 360;
    end -= turns * 360;
  }
  SetDash();
  ResolveLayerColour();
  MarkGrey();
  SetStrokeStyle(2, static_cast<uint32_t>(e.colour));
  const double s = W().PdfPageScale;
  const double cx = e.x1 * s, cy = e.y1 * s, r = e.radius * s;
  if (end <= start) end += 360 * (std::floor((start - end) / 360) + 1);
  const bool pda = W().QxPdaMode != 0;
  if (!pda && ratio == 1 && end - start == 360) {
    WriteCircle(cx, cy, r, "S");
    return;
  }
  const double a0 = start * kDegreesToRadians, a1 = end * kDegreesToRadians;
  double step = W().PdfPageSize[0] * kPointsPerMm / std::fabs(r) / 800;
  if (pda) step *= 5;
  if (!(step <= 0.8)) step = 0.8;
  if (pda && step < 0.5) step = 0.5;
  step = std::max(step, (a1 - a0) / kMostArcSteps);
  const double rot = rotation * kDegreesToRadians, cr = std::cos(rot), sr = std::sin(rot);
  auto point = [&](double a, double* x, double* y) {
    const double u = r * std::cos(a), v = ratio * r * std::sin(a);
    *x = cx + u * cr - v * sr;
    *y = cy + u * sr + v * cr;
  };
  const char* move = pda ? "%0.1f %0.1f m" : "%0.3f %0.3f m";
  const char* to = pda ? "%0.1f %0.1f l" : "%0.3f %0.3f l";
  double x, y;
  point(a0, &x, &y);
  PdfPutLine(LineFile(), move, x, y);
  for (double a = a0; a < a1;) {
    a = std::min(a + step, a1);
    point(a, &x, &y);
    PdfPutLine(LineFile(), to, x, y);
  }
  PdfPutLine(LineFile(), "S");
}

void PdfFilledCircle() {
  QxEntityRecord& e = E();
  if (PdfIsAuxiliaryLine() || e.text_offset != 0 || W().QxPdaMode != 0) return;
  const double s = W().PdfPageScale;
  const double cx = e.x1 * s, cy = e.y1 * s;
  if (PrinterWidths() && WidthSource()) PdfPutLine(LineFile(), "%0.3f w", PdfLineWidth());
  ResolveLayerColour();
  const double r = PdfPointRadius();
  MarkGrey();
  SetFillStrokeStyle(3, static_cast<uint32_t>(e.colour));
  WriteCircle(cx, cy, r, "B");
}

void PdfText(int kind, double height, double angle, double x, double y, std::string_view text) {
  if (PdfIsAuxiliaryLine()) return;
  QxEntityRecord& e = E();
  std::string printable(text);
  std::vector<char> buffer(printable.size() * kMaxTabBlanks + 2);
  ExpandTabsPrintable(printable.c_str(), buffer.data(), buffer.size());
  printable = buffer.data();
  const double s = W().PdfPageScale;
  const double h = height * s;
  const double a = angle * kDegreesToRadians;
  double px = x * s + h * std::sin(a);
  const double py = y * s + h * std::cos(a);
  int tz = 100;
  const double width_factor = e.width_factor > 0 ? e.width_factor : 1.0;
  if (e.width_factor > 0) tz = static_cast<int>(std::lround(e.width_factor * 100));
  const char* font = "F1";
  if (kind % 10 != 0) {
    font = "F2";
    angle += 90;
    px += h / 2 * width_factor;
  }
  ResolveLayerColour();
  MarkGrey();
  if (S().s6SCS != 0) e.colour = S().s6SCS;
  SetTextColour(5, static_cast<uint32_t>(e.colour));
  const std::string show = ShowText(printable);
  const double size = h / 0.3528 / kPointsPerMm;
  FILE* f = TextFile();
  if (angle == 0) {
    if (W().QxPdaMode != 0) {
      PdfPutLine(f, " %d Tz BT /%s %0.2f Tf %0.1f %0.1f Td %s ET", tz, font, size, px, py,
                 show.c_str());
    } else {
      PdfPutLine(f, " %d Tz BT /%s %0.3f Tf %0.3f %0.3f Td %s ET", tz, font, size, px, py,
                 show.c_str());
    }
    return;
  }
  const double t = angle * kDegreesToRadians;
  // A cosine or sine that rounds to nothing is written as 0, not "-0.0000".
  auto four = [](double v) { return std::fabs(v) < 0.00005 ? 0.0 : v; };
  const double cos_t = four(std::cos(t)), sin_t = four(std::sin(t));
  PdfPutLine(f, "%d Tz BT /%s %0.3f Tf 0 0 Td", tz, font, size);
  PdfPutLine(f, "%0.4f %0.4f %0.4f %0.4f %0.3f %0.3f Tm", cos_t, sin_t, four(-sin_t), cos_t, px,
             py);
  PdfPutLine(f, "%s ET", show.c_str());
}

void PdfSolid(plat::gdi::ColorRef colour) {
  if (W().QxPdaMode != 0) return;
  const QxEntityRecord& e = E();
  const bool dimension_part =
      QxWalk.arrowhead_active != 0 || QxDimDraw.QxDimensionActive != 0;
  const bool monochrome = S().sPCOL == 0;
  if (monochrome && dimension_part) colour = 0;
  const double red = (colour & 0xFF) / 255.0, green = ((colour >> 8) & 0xFF) / 255.0,
               blue = ((colour >> 16) & 0xFF) / 255.0;
  const double s = W().PdfPageScale;
  FILE* f = LineFile();
  PdfPutLine(f, "%0.3f %0.3f %0.3f rg", red, green, blue);
  PdfPutLine(f, "%0.3f %0.3f %0.3f RG", red, green, blue);
  PdfPutLine(f, "  %0.3f %0.3f m %0.3f %0.3f l %0.3f %0.3f l B", e.x1 * s, e.y1 * s, e.x2 * s,
             e.y2 * s, e.x3 * s, e.y3 * s);
  if (monochrome || dimension_part) {
    PdfPutLine(f, "0 0 0 RG ");
    PdfPutLine(f, "0 0 0 rg ");
  }
  W().style.last_kind = 8;
}

void PdfPlaceImage() {
  // Joined pages carry no image objects (the batch refuses drawings with pictures): a
  // picture there would name a resource that does not exist.
  if (W().QxJoinedPdfMode != 0) return;
  const QxEntityRecord& e = E();
  const std::string& path = QxPictureDraw.record_path;
  int width = 0, height = 0, components = 0;
  // A picture that no PDF reader could show is left out.
  std::vector<uint8_t> jpeg;
  if (!ReadJpegFile(path.c_str(), &jpeg, &width, &height, &components)) return;
  const plat::fs::PathParts parts = plat::fs::SplitPath(path);
  const std::string resource = PdfHexText(parts.name + parts.ext);
  if (resource.size() >= sizeof PdfImageRecord::resource || path.size() >= sizeof PdfImageRecord::path) {
    return;
  }
  // One image object per file, however often it is placed.
  bool known = false;
  for (const PdfImageRecord& r : W().images) known = known || resource == r.resource;
  if (!known) {
    PdfImageRecord r = {};
    r.file_size = static_cast<int32_t>(jpeg.size());
    r.shown_width = static_cast<int32_t>(e.x3);
    r.shown_height = static_cast<int32_t>(e.y3);
    r.pixel_width = width;
    r.pixel_height = height;
    std::snprintf(r.path, sizeof r.path, "%s", path.c_str());
    std::snprintf(r.resource, sizeof r.resource, "%s", resource.c_str());
    W().images.push_back(r);
  }
  const double s = W().PdfPageScale;
  FILE* f = LineFile();
  PdfPutLine(f, "1 0 0 1 %0.3f %0.3f cm", e.x1 * s, e.y1 * s);
  PdfPutLine(f, "1 0 0 1 0 0 cm");
  PdfPutLine(f, "q");
  PdfPutLine(f, "%0.3f 0 0 %0.3f 0 0 cm", e.x3 * s, e.y3 * s);
  PdfPutLine(f, "/%s Do", resource.c_str());
  PdfPutLine(f, "Q");
  PdfPutLine(f, "1 0 0 1 0 0 cm");
  PdfPutLine(f, "1 0 0 1 %0.3f %0.3f cm", -e.x1 * s, -e.y1 * s);
  W().style.last_kind = 15;
}

bool ReadJpegFrame(std::span<const uint8_t> jpeg, int* width, int* height, int* components) {
  size_t at = 0;
  auto next = [&]() -> int { return at < jpeg.size() ? jpeg[at++] : EOF; };
  if (next() != 0xFF || next() != 0xD8) return false;
  for (;;) {
    int c = next();
    while (c == 0xFF) c = next();  // fill bytes
    if (c == EOF) return false;
    const int marker = c;
    if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;
    const int hi = next(), lo = next();
    if (hi == EOF || lo == EOF) return false;
    const int length = (hi << 8) | lo;
    if (length < 2) return false;
    // Frame headers of the baseline, extended, progressive and lossless processes.
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
                       marker != 0xCC;
    if (frame) {
      if (length < 8 || jpeg.size() - at < 6) return false;
      const uint8_t* b = jpeg.data() + at;
      *height = (b[1] << 8) | b[2];
      *width = (b[3] << 8) | b[4];
      *components = b[5];
      return b[0] == 8 && *width > 0 && *height > 0 &&
             (*components == 1 || *components == 3 || *components == 4);
    }
    if (marker == 0xD9 || marker == 0xDA) return false;  // no frame before the data
    if (jpeg.size() - at < static_cast<size_t>(length - 2)) return false;
    at += static_cast<size_t>(length - 2);
  }
}

bool ReadJpegFile(const char* path, std::vector<uint8_t>* bytes, int* width, int* height,
                  int* components) {
  return plat::gdi::ReadPictureBytes(path, bytes) == plat::gdi::PictureStatus::kRead &&
         bytes->size() <= static_cast<size_t>(INT32_MAX) &&
         ReadJpegFrame(*bytes, width, height, components);
}
