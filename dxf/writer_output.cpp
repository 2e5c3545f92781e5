#include "dxf/writer_output.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cassert>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>

#include "core/prefault.h"
#include "core/text_utils.h"
#include "dxf/writer_state.h"

namespace {

// The buffer goes to the file once it holds this much.
constexpr size_t kFlushThreshold = 1 << 18;
// Room for any fixed-notation double: 309 integer digits, sign, point and the decimals.
constexpr int kMaxDecimals = 40;
constexpr size_t kNumberRoom = 400;

void PassDxfOutputOn();

// Where formatted text goes: gathered in a buffer of its own and appended to `out` a
// buffer at a time (and when the formatting ends); with `crlf` every "\n" becomes CR LF.
// The sink of the writer's output (`output`) hands the output buffer on once it is full.
class Sink {
 public:
  Sink(std::string* out, bool crlf, bool output = false)
      : out_(out), crlf_(crlf), output_(output) {}
  ~Sink() { Flush(); }
  Sink(const Sink&) = delete;
  Sink& operator=(const Sink&) = delete;

  // Text that may hold line ends.
  void Put(std::string_view s) {
    // Most texts (names, values) hold none and are copied as they are.
    if (!crlf_ || std::memchr(s.data(), '\n', s.size()) == nullptr) {
      PutRaw(s);
      return;
    }
    const char* from = s.data();
    size_t left = s.size();
    while (left > 0) {
      if (kRoom - used_ < 2) Flush();
      // A byte takes two places at most (LF as CR LF).
      const size_t take = std::min(left, (kRoom - used_) / 2);
      char* to = buffer_ + used_;
      for (size_t i = 0; i < take; ++i) {
        // CR stays only in front of an LF: no branch per byte.
        const char c = from[i];
        *to = '\r';
        to += c == '\n' ? 1 : 0;
        *to++ = c;
      }
      used_ = static_cast<size_t>(to - buffer_);
      from += take;
      left -= take;
    }
  }
  // Text without line ends (numbers).
  void PutRaw(std::string_view s) {
    const char* from = s.data();
    size_t left = s.size();
    while (left > 0) {
      if (used_ == kRoom) Flush();
      const size_t take = std::min(left, kRoom - used_);
      std::memcpy(buffer_ + used_, from, take);
      used_ += take;
      from += take;
      left -= take;
    }
  }
  void Fill(size_t n, char c) {
    while (n > 0) {
      if (used_ == kRoom) Flush();
      const size_t take = std::min(n, kRoom - used_);
      std::memset(buffer_ + used_, c, take);
      used_ += take;
      n -= take;
    }
  }
  // Room for `n` bytes (at most kRoom) without line ends that the caller writes in place
  // and hands over with Wrote.
  char* Room(size_t n) {
    if (kRoom - used_ < n) Flush();
    return buffer_ + used_;
  }
  void Wrote(const char* end) { used_ = static_cast<size_t>(end - buffer_); }
  // A run of a compiled format's literal text (no line ends to turn: they are CR LF
  // already), which can be read kDxfLiteralSlack bytes past its end.
  void PutLiteral(const char* s, size_t n) {
    if (n <= kDxfLiteralSlack && kRoom - used_ >= n) {
      std::memcpy(buffer_ + used_, s, kDxfLiteralSlack);  // into the slack behind the room
      used_ += n;
      return;
    }
    PutRaw(std::string_view(s, n));
  }
  void Flush() {
    out_->append(buffer_, used_);
    used_ = 0;
    if (output_ && out_->size() >= kFlushThreshold && QxDxfWriter.OutputFile != nullptr) {
      PassDxfOutputOn();
    }
  }

 private:
  static constexpr size_t kRoom = 4096;
  std::string* out_;
  bool crlf_;
  bool output_;
  size_t used_ = 0;
  char buffer_[kRoom + kDxfLiteralSlack];
};

using Spec = DxfConversion;

// Parses the conversion after '%' at `pos`; returns the position after it.
size_t ParseSpec(std::string_view f, size_t pos, Spec* spec) {
  for (; pos < f.size(); ++pos) {
    const char c = f[pos];
    if (c == '-')
      spec->left = true;
    else if (c == '0')
      spec->zero = true;
    else if (c == '+')
      spec->plus = true;
    else if (c == ' ')
      spec->blank = true;
    else
      break;
  }
  while (pos < f.size() && f[pos] >= '0' && f[pos] <= '9' && spec->width < 1000) {
    spec->width = spec->width * 10 + (f[pos++] - '0');
  }
  if (pos < f.size() && f[pos] == '.') {
    ++pos;
    spec->precision = 0;
    while (pos < f.size() && f[pos] >= '0' && f[pos] <= '9' && spec->precision < 1000) {
      spec->precision = spec->precision * 10 + (f[pos++] - '0');
    }
  }
  while (pos < f.size() && (f[pos] == 'l' || f[pos] == 'h')) ++pos;
  if (pos < f.size()) spec->conversion = f[pos++];
  return pos;
}

double AsDouble(const DxfArg& a) {
  assert(a.kind == DxfArg::kDouble && "a real format given a non-real argument");
  return a.kind == DxfArg::kDouble ? a.d : static_cast<double>(a.i);
}

long long AsInt(const DxfArg& a) {
  assert(a.kind == DxfArg::kInt && "an integer format given a non-integer argument");
  if (a.kind == DxfArg::kInt) return a.i;
  if (a.kind == DxfArg::kDouble && std::isfinite(a.d) && std::fabs(a.d) < 9e18) {
    return static_cast<long long>(a.d);
  }
  return 0;
}

// Appends `body` (sign included) padded to the spec's width. A numeric body holds no line
// end.
void Pad(Sink& out, std::string_view body, const Spec& spec, bool numeric) {
  auto put = [&out, numeric](std::string_view s) {
    if (numeric) {
      out.PutRaw(s);
    } else {
      out.Put(s);
    }
  };
  const size_t width = static_cast<size_t>(spec.width);
  if (body.size() >= width) {
    put(body);
    return;
  }
  const size_t fill = width - body.size();
  if (spec.left) {
    put(body);
    out.Fill(fill, ' ');
  } else if (spec.zero && numeric) {
    size_t sign = (!body.empty() && (body[0] == '-' || body[0] == '+' || body[0] == ' ')) ? 1 : 0;
    put(body.substr(0, sign));
    out.Fill(fill, '0');
    put(body.substr(sign));
  } else {
    out.Fill(fill, ' ');
    put(body);
  }
}

void AppendSign(char* buf, size_t* n, bool negative, const Spec& spec) {
  if (negative)
    buf[(*n)++] = '-';
  else if (spec.plus)
    buf[(*n)++] = '+';
  else if (spec.blank)
    buf[(*n)++] = ' ';
}

void AppendInteger(Sink& out, long long v, const Spec& spec) {
  char buf[72];
  size_t n = 0;
  const bool hex = spec.conversion == 'x' || spec.conversion == 'X';
  if (hex) {
    // printf prints the bits of an unsigned int (or long with 'l'); handles are positive.
    const auto u = static_cast<unsigned long long>(v);
    auto r = std::to_chars(buf, buf + sizeof buf, u, 16);
    n = static_cast<size_t>(r.ptr - buf);
    if (spec.conversion == 'X') {
      for (size_t k = 0; k < n; ++k) {
        if (buf[k] >= 'a' && buf[k] <= 'f') buf[k] = static_cast<char>(buf[k] - 'a' + 'A');
      }
    }
  } else {
    const bool negative = v < 0;
    AppendSign(buf, &n, negative, spec);
    const unsigned long long magnitude =
        negative ? 0ull - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    auto r = std::to_chars(buf + n, buf + sizeof buf, magnitude);
    n = static_cast<size_t>(r.ptr - buf);
  }
  if (spec.width == 0) {
    out.PutRaw(std::string_view(buf, n));  // nearly every number: nothing to pad
  } else {
    Pad(out, std::string_view(buf, n), spec, true);
  }
}

void AppendReal(Sink& out, double v, const Spec& spec) {
  char buf[kNumberRoom];
  int precision = spec.precision < 0 ? 6 : spec.precision;
  if (precision > kMaxDecimals) precision = kMaxDecimals;
  // Without width or sign flags (nearly every number) the digits go straight to the sink.
  if (spec.width == 0 && !spec.plus && !spec.blank) {
    if (const char* end = PrintFixedDecimals(out.Room(kFixedDecimalsRoom), v, precision)) {
      out.Wrote(end);
      return;
    }
  }
  size_t n = 0;
  // to_chars prints the sign of negatives (and of -0.0) itself, as printf does.
  if (!std::signbit(v)) AppendSign(buf, &n, false, spec);
  if (const char* end = PrintFixedDecimals(buf + n, v, precision)) {
    Pad(out, std::string_view(buf, static_cast<size_t>(end - buf)), spec, true);
    return;
  }
  auto r = std::to_chars(buf + n, buf + sizeof buf, v, std::chars_format::fixed, precision);
  if (r.ec != std::errc()) {
    Pad(out, "0", spec, true);
    return;
  }
  n = static_cast<size_t>(r.ptr - buf);
  Pad(out, std::string_view(buf, n), spec, std::isfinite(v));
}

// Prints argument `a` by the conversion `spec`.
void Convert(Sink& out, const Spec& spec, const DxfArg& a) {
  switch (spec.conversion) {
    case 'd':
    case 'i':
    case 'u':
    case 'x':
    case 'X':
      AppendInteger(out, AsInt(a), spec);
      break;
    case 'f':
    case 'F':
      AppendReal(out, AsDouble(a), spec);
      break;
    case 'c':
      Pad(out, std::string(1, static_cast<char>(AsInt(a))), spec, false);
      break;
    case 's': {
      assert(a.kind == DxfArg::kText && "a text format given a number");
      std::string_view s = a.s;
      if (spec.precision >= 0 && s.size() > static_cast<size_t>(spec.precision)) {
        s = s.substr(0, static_cast<size_t>(spec.precision));
      }
      if (spec.width == 0) {
        out.Put(s);  // nearly every text: nothing to pad
      } else {
        Pad(out, s, spec, false);
      }
      break;
    }
    default:
      assert(false && "unsupported conversion in a writer format");
      break;
  }
}

void Format(Sink& out, std::string_view f, const DxfArg* args, size_t count) {
  size_t next = 0;
  size_t pos = 0;
  while (pos < f.size()) {
    const size_t percent = f.find('%', pos);
    if (percent == std::string_view::npos) {
      out.Put(f.substr(pos));
      break;
    }
    out.Put(f.substr(pos, percent - pos));
    Spec spec;
    pos = ParseSpec(f, percent + 1, &spec);
    if (spec.conversion == '%') {
      out.Put("%");
      continue;
    }
    assert(next < count && "a format asks for more arguments than given");
    if (next >= count) continue;
    Convert(out, spec, args[next++]);
  }
  assert(next == count && "a format uses fewer arguments than given");
}

// Takes `f` apart into `c` as Format reads it, line ends of its literal text as CR LF.
void Compile(std::string_view f, DxfCompiledFormat* c) {
  c->format.assign(f);
  c->literals.clear();
  c->conversions.clear();
  size_t pos = 0;
  while (pos < f.size()) {
    if (f[pos] != '%') {
      if (f[pos] == '\n') c->literals += '\r';
      c->literals += f[pos++];
      continue;
    }
    Spec spec;
    pos = ParseSpec(f, pos + 1, &spec);
    if (spec.conversion == '%') {
      c->literals += '%';
      continue;
    }
    spec.literal_end = static_cast<uint32_t>(c->literals.size());
    c->conversions.push_back(spec);
  }
  c->literal_size = c->literals.size();
  c->literals.append(kDxfLiteralSlack, '\0');
}

// The last batch of queued prints formatted (or dropped): no print of it or of an earlier
// one is waiting. Batches are numbered from 1 in the order they are filled.
std::atomic<uint64_t> FormattedBatch{0};

// The slot of DxfPrinterState that holds `f` taken apart, taken apart now when none does.
// `batch` is the batch of queued prints the print goes into (0: printed at once). A slot
// whose format a batch still waiting used is given up whole, and a given-up format that
// no waiting print can read any more is taken again.
const DxfCompiledFormat& CompiledFormat(std::string_view f, uint64_t batch) {
  DxfPrinterState& p = QxDxfPrinter;
  const auto at = reinterpret_cast<uintptr_t>(f.data()) ^ (static_cast<uintptr_t>(f.size()) << 48);
  const size_t set = (at * 0x9E3779B97F4A7C15ULL >> 40) % kDxfFormatSets;
  std::unique_ptr<DxfCompiledFormat>* ways = &p.formats[set * kDxfFormatWays];
  for (size_t i = 0; i < kDxfFormatWays; ++i) {
    if (ways[i] && ways[i]->format == f) {
      if (batch != 0) p.queued_in[set * kDxfFormatWays + i] = batch;
      return *ways[i];
    }
  }
  uint8_t& next = QxDxfPrinter.next_way[set];
  const size_t slot = set * kDxfFormatWays + next;
  next = static_cast<uint8_t>((next + 1) % kDxfFormatWays);
  std::unique_ptr<DxfCompiledFormat>& c = p.formats[slot];
  const uint64_t formatted = p.queued_in[slot] != 0 ? FormattedBatch.load(std::memory_order_acquire) : 0;
  if (c && p.queued_in[slot] > formatted) {
    p.given_up.emplace_back(p.queued_in[slot], std::move(c));
    if (p.given_up.front().first <= formatted) {
      c = std::move(p.given_up.front().second);
      p.given_up.pop_front();
    }
  }
  if (!c) c = std::make_unique<DxfCompiledFormat>();
  Compile(f, c.get());
  p.queued_in[slot] = batch;
  return *c;
}

// Format with a taken-apart format, line ends as CR LF.
void FormatCompiled(Sink& out, const DxfCompiledFormat& c, const DxfArg* args, size_t count) {
  size_t next = 0;
  size_t printed = 0;  // literal text printed so far
  const char* const literals = c.literals.data();
  for (const DxfConversion& spec : c.conversions) {
    out.PutLiteral(literals + printed, spec.literal_end - printed);
    printed = spec.literal_end;
    assert(next < count && "a format asks for more arguments than given");
    if (next >= count) continue;
    Convert(out, spec, args[next++]);
  }
  out.PutLiteral(literals + printed, c.literal_size - printed);
  assert(next == count && "a format uses fewer arguments than given");
}

// Hands the buffer on to the output file. The writer's own output is written behind, by a
// thread of the file's own, while the next buffer is formatted.
void PassDxfOutputOn() {
  DxfWriterState& w = QxDxfWriter;
  std::string& out = w.OutputBuffer;
  if (w.OutputFile != nullptr && !out.empty() && !w.OutputFailed) {
    const size_t n = out.size();
    const bool behind = w.OutputFile == w.Output.get();
    if (behind ? !w.Output.WriteBehind(&out) : std::fwrite(out.data(), 1, n, w.OutputFile) != n) {
      w.OutputFailed = true;
      w.OutputErrno = errno;
    }
    w.OutputBytesFlushed += static_cast<int64_t>(n);
    // The disk writes beside the formatting rather than in the commit's fsync after it.
    if (behind && w.OutputBytesFlushed - w.OutputBytesAtFlushBehind >=
                      plat::fs::ReplacementFile::kFlushBehindBytes) {
      w.Output.FlushBehind();
      w.OutputBytesAtFlushBehind = w.OutputBytesFlushed;
    }
  }
  if (w.OutputFile != nullptr) {
    out.clear();
    out.reserve(kFlushThreshold + 4096);
  }
}

class PrintQueue;
// The queue, made by the first print to a file; a static of its own so that the process's
// end stops its thread before the writer's state and the formats it reads go.
PrintQueue* QueueMade = nullptr;

// Prints gathered for the formatting thread: their formats and arguments, in few bytes,
// texts copied (callers pass views of buffers they fill anew right after, and of
// temporaries). Batches lie on cache lines of their own.
class alignas(64) PrintBatch {
 public:
  bool empty() const { return print_count_ == 0; }
  // Room for a print of `count` arguments holding `text` bytes of texts.
  bool HasRoom(size_t count, size_t text) const {
    return print_count_ < print_room_ && arg_count_ + count <= arg_room_ &&
           text_used_ + text <= text_room_;
  }
  // Makes an empty batch hold `args` arguments and `text` bytes of texts: the room of a
  // batch is taken when it is first filled (a small output fills one), and a print larger
  // than that has more.
  void Reserve(size_t args, size_t text) {
    // The rooms are filled whole, batch after batch: their pages are taken at once.
    if (print_room_ == 0) {
      prints_ = std::make_unique_for_overwrite<Print[]>(kPrints);
      print_room_ = kPrints;
      PrefaultBytes(prints_.get(), kPrints * sizeof(Print));
    }
    if (arg_room_ < args || arg_room_ == 0) {
      arg_room_ = std::max(args, kArgs);
      values_ = std::make_unique_for_overwrite<uint64_t[]>(arg_room_);
      kinds_ = std::make_unique_for_overwrite<DxfArg::Kind[]>(arg_room_);
      PrefaultBytes(values_.get(), arg_room_ * sizeof(uint64_t));
      PrefaultBytes(kinds_.get(), arg_room_ * sizeof(DxfArg::Kind));
    }
    if (text_room_ < text || text_room_ == 0) {
      text_room_ = std::max(text, kText);
      text_ = MakePrefaultedBuffer(text_room_);
    }
  }
  // Takes the prints of `from` into this empty batch.
  void CopyFrom(const PrintBatch& from) {
    Reserve(from.arg_count_, from.text_used_);
    std::memcpy(prints_.get(), from.prints_.get(), from.print_count_ * sizeof(Print));
    std::memcpy(values_.get(), from.values_.get(), from.arg_count_ * sizeof(uint64_t));
    std::memcpy(kinds_.get(), from.kinds_.get(), from.arg_count_ * sizeof(DxfArg::Kind));
    if (from.text_used_ > 0) std::memcpy(text_.get(), from.text_.get(), from.text_used_);
    print_count_ = from.print_count_;
    arg_count_ = from.arg_count_;
    text_used_ = from.text_used_;
    serial = from.serial;
  }
  void Add(const DxfCompiledFormat& c, const DxfArg* args, size_t count) {
    prints_[print_count_++] = {&c, static_cast<uint32_t>(arg_count_), static_cast<uint32_t>(count)};
    for (size_t i = 0; i < count; ++i) {
      const DxfArg& a = args[i];
      uint64_t value;
      if (a.kind == DxfArg::kInt) {
        value = static_cast<uint64_t>(a.i);
      } else if (a.kind == DxfArg::kDouble) {
        value = std::bit_cast<uint64_t>(a.d);
      } else {
        // Where the copy lies in the text and its length.
        if (!a.s.empty()) std::memcpy(text_.get() + text_used_, a.s.data(), a.s.size());
        value = static_cast<uint64_t>(text_used_) << 32 | a.s.size();
        text_used_ += a.s.size();
      }
      kinds_[arg_count_] = a.kind;
      values_[arg_count_++] = value;
    }
  }
  void Clear() {
    print_count_ = 0;
    arg_count_ = 0;
    text_used_ = 0;
  }
  // Formats the prints into the output buffer (handing full buffers on), as DxfPrintArgs
  // does at once.
  void Format() const {
    Sink sink(&QxDxfWriter.OutputBuffer, true, true);
    FormatInto(sink);
  }
  // Formats the prints into the batch's own text, for Emit to hand on in the batch's turn.
  void FormatAside() {
    formatted_.clear();
    Sink sink(&formatted_, true, false);
    FormatInto(sink);
  }
  // Appends what FormatAside made to the output buffer, handing full buffers on.
  void Emit() {
    std::string& out = QxDxfWriter.OutputBuffer;
    out.append(formatted_);
    if (out.size() >= kFlushThreshold && QxDxfWriter.OutputFile != nullptr) PassDxfOutputOn();
  }

  void FormatInto(Sink& sink) const {
    std::vector<DxfArg> args;
    const Print* const prints = prints_.get();
    const size_t print_count = print_count_;
    for (size_t p = 0; p < print_count; ++p) {
      const Print& print = prints[p];
      args.clear();
      for (size_t i = print.first_arg; i < print.first_arg + print.count; ++i) {
        const uint64_t v = values_[i];
        if (kinds_[i] == DxfArg::kInt) {
          args.emplace_back(static_cast<long long>(v));
        } else if (kinds_[i] == DxfArg::kDouble) {
          args.emplace_back(std::bit_cast<double>(v));
        } else {
          args.emplace_back(std::string_view(text_.get() + (v >> 32), v & 0xffffffffu));
        }
      }
      FormatCompiled(sink, *print.format, args.data(), args.size());
    }
  }

  uint64_t serial = 0;

 private:
  static constexpr size_t kPrints = 4096;
  static constexpr size_t kArgs = 32768;
  static constexpr size_t kText = 128 << 10;

  struct Print {
    const DxfCompiledFormat* format;
    uint32_t first_arg;
    uint32_t count;
  };

  std::unique_ptr<Print[]> prints_;
  size_t print_room_ = 0;
  size_t print_count_ = 0;
  std::unique_ptr<uint64_t[]> values_;  // numbers as their bits; texts as offset << 32 | size
  std::unique_ptr<DxfArg::Kind[]> kinds_;
  size_t arg_room_ = 0;
  size_t arg_count_ = 0;
  std::unique_ptr<char[]> text_;
  size_t text_room_ = 0;
  size_t text_used_ = 0;
  std::string formatted_;  // FormatAside's text, kept for its room
};

// The prints of the output queued in batches and formatted by two threads of their own,
// each batch into a text of its own, handed on to the output in the batches' order. The
// prints are gathered in a batch of the printing thread's own and copied whole into a
// batch for the threads: the printing thread then never writes where a formatting thread
// has read, which would stall every store it makes behind the lines it takes back.
// Batches are reused, and only a few are in flight: the caller waits for one when the
// threads are behind. The threads start when a first batch is full (a small output is
// formatted where it is printed, when it is flushed) and end with the output.
class PrintQueue {
 public:
  PrintQueue() {
    for (PrintBatch& b : batches_) free_.push_back(&b);
    StartFilling();
    QueueMade = this;
  }
  // Also when the process ends during a write: the threads are joined, never left running.
  ~PrintQueue() {
    Stop();
    QueueMade = nullptr;
  }
  PrintQueue(const PrintQueue&) = delete;
  PrintQueue& operator=(const PrintQueue&) = delete;

  void Add(std::string_view format, const DxfArg* args, size_t count) {
    size_t text = 0;
    for (size_t i = 0; i < count; ++i) {
      if (args[i].kind == DxfArg::kText) text += args[i].s.size();
    }
    if (!filling_.HasRoom(count, text)) {
      if (!filling_.empty()) HandOver();
      filling_.Reserve(count, text);
    }
    filling_.Add(CompiledFormat(format, filling_.serial), args, count);
  }

  // Returns once every queued print is formatted and handed on; with `end`, the threads
  // end too.
  void Drain(bool end) {
    if (!filling_.empty()) {
      if (Running()) {
        HandOver();
      } else {
        FormatHere(&filling_);  // a small output: no thread for it
        StartFilling();
      }
    }
    std::unique_lock<std::mutex> lock(mutex_);
    room_.wait(lock, [this] { return full_.empty() && busy_ == 0; });
    lock.unlock();
    if (end) EndThreads();
    QxDxfPrinter.given_up.clear();
  }

  // Drops what is queued and ends the threads.
  void Stop() {
    EndThreads();
    std::unique_lock<std::mutex> lock(mutex_);
    for (PrintBatch* b : full_) {
      b->Clear();
      free_.push_back(b);
    }
    full_.clear();
    lock.unlock();
    FormattedBatch.store(serial_, std::memory_order_release);
    StartFilling();
    QxDxfPrinter.given_up.clear();
  }

 private:
  static constexpr size_t kBatches = 4;
  static constexpr size_t kThreads = 2;

  bool Running() const { return threads_[0].joinable(); }

  // Ends the threads once each has put its batch back (formatted and handed on, or
  // dropped on a stop).
  void EndThreads() {
    std::unique_lock<std::mutex> lock(mutex_);
    stop_ = true;
    work_.notify_all();
    turn_.notify_all();
    lock.unlock();
    for (std::thread& t : threads_) {
      if (t.joinable()) t.join();
    }
    lock.lock();
    stop_ = false;
  }

  // The batch being filled starts anew, with the next number.
  void StartFilling() {
    filling_.Clear();
    filling_.serial = ++serial_;
  }

  // Queues a copy of the batch being filled for the threads, started by the first batch;
  // waits for a free batch while the threads format all the others.
  void HandOver() {
    PrintBatch* b;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      room_.wait(lock, [this] { return !free_.empty(); });
      b = free_.back();
      free_.pop_back();
    }
    b->CopyFrom(filling_);
    StartFilling();
    if (!Running()) {
      // One thread is enough to go on with when the second cannot be had.
      try {
        for (std::thread& t : threads_) t = std::thread([this] { Run(); });
      } catch (const std::system_error&) {
        if (!Running()) {
          FormatHere(b);  // no thread to be had: formatted here, as without a file
          std::lock_guard<std::mutex> lock(mutex_);
          free_.push_back(b);
          return;
        }
      }
    }
    std::lock_guard<std::mutex> lock(mutex_);
    full_.push_back(b);
    work_.notify_one();
  }

  static void FormatHere(PrintBatch* b) {
    b->Format();
    FormattedBatch.store(b->serial, std::memory_order_release);
    b->Clear();
  }

  // Takes the oldest queued batch, formats it, and hands it on once every earlier batch
  // is handed on. The batch is put back when handed on or dropped.
  void Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      work_.wait(lock, [this] { return stop_ || !full_.empty(); });
      if (stop_) return;
      PrintBatch* b = full_.front();
      full_.erase(full_.begin());
      ++busy_;
      lock.unlock();
      b->FormatAside();
      lock.lock();
      turn_.wait(lock, [this, b] {
        return stop_ || FormattedBatch.load(std::memory_order_relaxed) + 1 == b->serial;
      });
      if (!stop_) {
        // Only the batch whose turn it is touches the output: the next waits for this one.
        lock.unlock();
        b->Emit();
        lock.lock();
        FormattedBatch.store(b->serial, std::memory_order_release);
      }
      b->Clear();
      --busy_;
      free_.push_back(b);
      room_.notify_all();
      turn_.notify_all();
    }
  }

  PrintBatch filling_;  // the caller's alone
  uint64_t serial_ = 0;  // of the batch being filled
  std::array<PrintBatch, kBatches> batches_;
  std::mutex mutex_;
  std::condition_variable work_;  // a batch was queued, or the threads are to end
  std::condition_variable room_;  // a batch was handed on or dropped
  std::condition_variable turn_;  // a batch was handed on: the next one's turn
  std::vector<PrintBatch*> full_;  // queued, oldest first
  std::vector<PrintBatch*> free_;
  int busy_ = 0;  // batches the threads have taken from full_ and not put back
  bool stop_ = false;
  std::array<std::thread, kThreads> threads_;  // last: end before the rest goes
};

PrintQueue& Queue() {
  static PrintQueue queue;
  return queue;
}

}  // namespace

void AppendFormatted(std::string* out, std::string_view format, const DxfArg* args, size_t count) {
  Sink sink(out, false);
  Format(sink, format, args, count);
}

DxfPrinterState QxDxfPrinter;

void ResetDxfPrinterState() {
  StopDxfPrinting();
  QxDxfPrinter = DxfPrinterState();
}

void DxfPrintArgs(std::string_view format, const DxfArg* args, size_t count) {
  if (QxDxfWriter.OutputFile != nullptr) {
    Queue().Add(format, args, count);
  } else {
    Sink sink(&QxDxfWriter.OutputBuffer, true, true);
    FormatCompiled(sink, CompiledFormat(format, 0), args, count);
  }
}

void StopDxfPrinting() {
  if (QueueMade != nullptr) QueueMade->Stop();
}

void StartDxfOutput(FILE* file) {
  StopDxfPrinting();
  // The output buffer reaches the file in blocks of kFlushThreshold and more: a stream
  // buffer would only split each of them in two writes.
  if (file != nullptr) setvbuf(file, nullptr, _IONBF, 0);
  QxDxfWriter.OutputBuffer.clear();
  QxDxfWriter.OutputBuffer.reserve(kFlushThreshold + 4096);
  QxDxfWriter.OutputFile = file;
  QxDxfWriter.OutputFailed = false;
  QxDxfWriter.OutputErrno = 0;
  QxDxfWriter.OutputBytesFlushed = 0;
  QxDxfWriter.OutputBytesAtFlushBehind = 0;
}

std::string DxfFormatForDialect(std::string_view format) {
  if (QxDxfWriter.DxfOutputVersion > kDxfR12) return std::string(format);
  std::string out;
  size_t pos = 0;
  while (pos < format.size()) {
    size_t end = format.find('\n', pos);
    end = end == std::string_view::npos ? format.size() : end + 1;
    const std::string_view line = format.substr(pos, end - pos);
    // A marker stands at the start of a line, or after the lineweight group's "%s".
    const bool marker =
        (line == "100\n" || line == "%s100\n") && format.compare(end, 4, "AcDb") == 0;
    if (marker) {
      if (line[0] == '%') out.append("%s");
      // The marker's value line goes with it.
      const size_t value_end = format.find('\n', end);
      pos = value_end == std::string_view::npos ? format.size() : value_end + 1;
      continue;
    }
    out.append(line);
    pos = end;
  }
  return out;
}

int64_t DxfOutputPosition() {
  if (QueueMade != nullptr) QueueMade->Drain(false);
  return QxDxfWriter.OutputBytesFlushed + static_cast<int64_t>(QxDxfWriter.OutputBuffer.size());
}

bool FlushDxfOutput() {
  DxfWriterState& w = QxDxfWriter;
  if (QueueMade != nullptr) QueueMade->Drain(true);
  PassDxfOutputOn();
  if (w.OutputFile != nullptr && w.OutputFile == w.Output.get()) {
    if (const int err = w.Output.DrainWrites(); err != 0) {
      if (!w.OutputFailed) w.OutputErrno = err;
      w.OutputFailed = true;
    }
  }
  return !w.OutputFailed;
}
