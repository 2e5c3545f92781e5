#include "dxf/writer_output.h"

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>

#include "core/text_utils.h"
#include "dxf/writer_state.h"

namespace {

// The buffer goes to the file once it holds this much.
constexpr size_t kFlushThreshold = 1 << 18;
// A flush of the output to the disk starts each time this much more reached the file, so
// that the disk writes beside the formatting rather than in the commit's fsync after it.
constexpr int64_t kFlushBehindStep = 8 << 20;
// Room for any fixed-notation double: 309 integer digits, sign, point and the decimals.
constexpr int kMaxDecimals = 40;
constexpr size_t kNumberRoom = 400;

// Where formatted text goes: gathered in a buffer of its own and appended to `out` a
// buffer at a time (and when the formatting ends); with `crlf` every "\n" becomes CR LF.
class Sink {
 public:
  Sink(std::string* out, bool crlf) : out_(out), crlf_(crlf) {}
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
  }

 private:
  static constexpr size_t kRoom = 4096;
  std::string* out_;
  bool crlf_;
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

// The slot of DxfPrinterState that holds `f` taken apart, taken apart now when none does.
const DxfCompiledFormat& CompiledFormat(std::string_view f) {
  const auto at = reinterpret_cast<uintptr_t>(f.data()) ^ (static_cast<uintptr_t>(f.size()) << 48);
  const size_t set = (at * 0x9E3779B97F4A7C15ULL >> 40) % kDxfFormatSets;
  DxfCompiledFormat* ways = &QxDxfPrinter.formats[set * kDxfFormatWays];
  for (size_t i = 0; i < kDxfFormatWays; ++i) {
    if (ways[i].format == f) return ways[i];
  }
  uint8_t& next = QxDxfPrinter.next_way[set];
  DxfCompiledFormat& c = ways[next];
  next = static_cast<uint8_t>((next + 1) % kDxfFormatWays);
  Compile(f, &c);
  return c;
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
    if (behind && w.OutputBytesFlushed - w.OutputBytesAtFlushBehind >= kFlushBehindStep) {
      w.Output.FlushBehind();
      w.OutputBytesAtFlushBehind = w.OutputBytesFlushed;
    }
  }
  if (w.OutputFile != nullptr) {
    out.clear();
    out.reserve(kFlushThreshold + 4096);
  }
}

}  // namespace

void AppendFormatted(std::string* out, std::string_view format, const DxfArg* args, size_t count) {
  Sink sink(out, false);
  Format(sink, format, args, count);
}

DxfPrinterState QxDxfPrinter;

void ResetDxfPrinterState() {
  QxDxfPrinter = DxfPrinterState();
}

void DxfPrintArgs(std::string_view format, const DxfArg* args, size_t count) {
  std::string& out = QxDxfWriter.OutputBuffer;
  {
    Sink sink(&out, true);
    FormatCompiled(sink, CompiledFormat(format), args, count);
  }
  if (out.size() >= kFlushThreshold && QxDxfWriter.OutputFile != nullptr) PassDxfOutputOn();
}

void StartDxfOutput(FILE* file) {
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
  return QxDxfWriter.OutputBytesFlushed + static_cast<int64_t>(QxDxfWriter.OutputBuffer.size());
}

bool FlushDxfOutput() {
  DxfWriterState& w = QxDxfWriter;
  PassDxfOutputOn();
  if (w.OutputFile != nullptr && w.OutputFile == w.Output.get()) {
    if (const int err = w.Output.DrainWrites(); err != 0) {
      if (!w.OutputFailed) w.OutputErrno = err;
      w.OutputFailed = true;
    }
  }
  return !w.OutputFailed;
}
