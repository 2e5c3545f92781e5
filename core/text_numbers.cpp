// Number parsing and re-formatting in texts, always in the C locale (std::to_chars and
// std::from_chars ignore the user's locale, unlike printf and strtod).
#include "core/text_utils.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

namespace {

// ToHalfWidth converts at most this many bytes whole.
constexpr size_t kHalfWidthWhole = 253;

// The value as printf's "%0.<decimals>f" writes it in the C locale.
std::string FixedText(double value, int decimals) {
  char buffer[512];  // 309 integer digits, the point, 16 decimals and the sign fit
  const auto r =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  return r.ec == std::errc() ? std::string(buffer, r.ptr) : std::string("0");
}

// The number at the start of a text as atof reads it in the C locale (leading blanks and
// a sign allowed); 0 when there is none.
double ReadDouble(std::string_view text) {
  size_t i = text.find_first_not_of(" \t\n\v\f\r");
  if (i == std::string_view::npos) return 0.0;
  if (text[i] == '+' && i + 1 < text.size() && text[i + 1] != '-') ++i;
  double value = 0.0;
  std::from_chars(text.data() + i, text.data() + text.size(), value);
  return value;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// How many of the 8 bytes of `word` (the first in the low byte) are ASCII digits before
// the first that is not. A byte that is no digit flags its high bit; a carry out of it
// reaches only later bytes.
int LeadingDigits(uint64_t word) {
  const uint64_t x = word ^ 0x3030303030303030ULL;
  const uint64_t flagged = ((x + 0x7676767676767676ULL) | x) & 0x8080808080808080ULL;
  return flagged == 0 ? 8 : std::countr_zero(flagged) / 8;
}

// The value of eight ASCII digits, the first the most significant: pairs, then fours, then
// the two halves, each step one multiplication for all lanes.
uint32_t EightDigitsValue(uint64_t word) {
  constexpr uint64_t kLanes = 0x000000FF000000FFULL;
  word -= 0x3030303030303030ULL;
  word = word * 10 + (word >> 8);
  word = ((word & kLanes) * (100 + (1000000ULL << 32)) +
          ((word >> 16) & kLanes) * (1 + (10000ULL << 32))) >>
         32;
  return static_cast<uint32_t>(word);
}

constexpr uint64_t kPowersOfTen[] = {1ULL,
                                     10ULL,
                                     100ULL,
                                     1000ULL,
                                     10000ULL,
                                     100000ULL,
                                     1000000ULL,
                                     10000000ULL,
                                     100000000ULL,
                                     1000000000ULL,
                                     10000000000ULL,
                                     100000000000ULL,
                                     1000000000000ULL,
                                     10000000000000ULL,
                                     100000000000000ULL,
                                     1000000000000000ULL,
                                     10000000000000000ULL,
                                     100000000000000000ULL,
                                     1000000000000000000ULL,
                                     10000000000000000000ULL};

// Above this many decimals mantissa x 5^decimals no longer fits below 2^93.
constexpr int kMaxUnitDecimals = 17;

// "00", "01", ... "99".
constexpr auto kDigitPairs = [] {
  std::array<char, 200> pairs{};
  for (int i = 0; i < 100; ++i) {
    pairs[2 * i] = static_cast<char>('0' + i / 10);
    pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

}  // namespace

uint64_t PowerOfTen(int n) {
  return kPowersOfTen[n];
}

namespace {

// The units of |value| x 10^decimals rounded to the nearest, from one multiplication: off
// the exact product by half its last place at most, which rounds to the same units where
// no half unit lies that close to it. False near one, from 2^52 units on, and for a value
// that is not finite: the exact arithmetic decides those.
inline bool QuickDecimalUnits(double value, int decimals, uint64_t* units) {
  const double scaled = std::fabs(value) * static_cast<double>(kPowersOfTen[decimals]);
  if (!(scaled < 0x1p52)) return false;
  // The whole part by truncation, which is the floor of a value not below 0.
  const auto whole = static_cast<int64_t>(scaled);
  const double fraction = scaled - static_cast<double>(whole);  // exact below 2^52
  // A margin above half a place of `scaled` (2^-53 of it), and above the subnormal step.
  const double margin = scaled * 0x1p-50 + 0x1p-1000;
  if (std::fabs(fraction - 0.5) <= margin) return false;
  *units = static_cast<uint64_t>(whole) + (fraction > 0.5 ? 1 : 0);
  return true;
}

}  // namespace

bool RoundedDecimalUnits(double value, int decimals, uint64_t* units) {
  using Wide = unsigned __int128;
  if (decimals < 0 || decimals > kMaxUnitDecimals) return false;
  if (QuickDecimalUnits(value, decimals, units)) return true;
  const auto bits = std::bit_cast<uint64_t>(value);
  const auto exponent = static_cast<int>((bits >> 52) & 0x7ff);
  uint64_t mantissa = bits & ((1ULL << 52) - 1);
  if (exponent == 0x7ff) return false;
  int e2 = -1074;  // |value| = mantissa x 2^e2
  if (exponent != 0) {
    mantissa |= 1ULL << 52;
    e2 = exponent - 1075;
  }
  if (e2 > 0) return false;
  // 10^d = 5^d x 2^d, so |value| x 10^d = mantissa x 5^d x 2^(e2 + d), below 2^93 x 2^17.
  const Wide scaled = static_cast<Wide>(mantissa) * (kPowersOfTen[decimals] >> decimals);
  const int shift = e2 + decimals;
  Wide q = 0;
  if (shift >= 0) {
    q = scaled << shift;
  } else if (-shift <= 93) {
    const int s = -shift;
    q = scaled >> s;
    const Wide rest = scaled - (q << s);
    const Wide half = static_cast<Wide>(1) << (s - 1);
    if (rest > half || (rest == half && (q & 1) != 0)) ++q;
  }  // else less than half a unit: 0
  if (q > UINT64_MAX) return false;
  *units = static_cast<uint64_t>(q);
  return true;
}

char* PrintFixedDecimals(char* to, double v, int precision) {
  uint64_t units = 0;
  if (!RoundedDecimalUnits(v, precision, &units)) return nullptr;
  if (std::signbit(v)) *to++ = '-';
  // The digits of units from the last, right-aligned at `end` and zero-padded to one more
  // than the decimals. The buffer lets 24 bytes be copied from any digit on, so that the
  // copies below have a fixed size.
  char digits[72];
  char* const end = digits + 48;
  char* p = end;
  // Eight digits at a time while more remain: the four pairs of a chunk do not wait for one
  // another, as a chain of divisions by 100 would.
  while (units >= 100000000) {
    const uint64_t rest = units / 100000000;
    const auto chunk = static_cast<uint32_t>(units - rest * 100000000);
    const uint32_t high = chunk / 10000, low = chunk % 10000;
    std::memcpy(p - 8, &kDigitPairs[2 * (high / 100)], 2);
    std::memcpy(p - 6, &kDigitPairs[2 * (high % 100)], 2);
    std::memcpy(p - 4, &kDigitPairs[2 * (low / 100)], 2);
    std::memcpy(p - 2, &kDigitPairs[2 * (low % 100)], 2);
    p -= 8;
    units = rest;
  }
  auto rest = static_cast<uint32_t>(units);
  while (rest >= 100) {
    p -= 2;
    std::memcpy(p, &kDigitPairs[2 * (rest % 100)], 2);
    rest /= 100;
  }
  if (rest >= 10) {
    p -= 2;
    std::memcpy(p, &kDigitPairs[2 * rest], 2);
  } else {
    *--p = static_cast<char>('0' + rest);
  }
  while (end - p < precision + 1) *--p = '0';
  const ptrdiff_t whole = end - p - precision;  // at most 20
  std::memcpy(to, p, 24);
  to += whole;
  if (precision == 0) return to;
  *to++ = '.';
  std::memcpy(to, p + whole, 24);
  return to + precision;
}

const char* ReadPlainDecimal(const char* first, const char* last, double* value) {
  // Most digits read: below 10^19 they fit 64 bits, and every 10^n up to 10^19 (up to
  // 10^22, in fact) is an exact double.
  constexpr int kMostDigits = 19;
  const char* p = first;
  const bool negative = p < last && *p == '-';
  if (negative) ++p;
  uint64_t digits = 0;
  int count = 0;
  // Takes digits while there are some and fewer than kMostDigits are taken: up to eight at
  // a time while eight bytes can be read, then one by one. A run of fewer than eight is
  // read as the last digits of eight, with zeros put in front. Returns how many it took.
  auto take_digits = [&] {
    const int before = count;
    while (last - p >= 8) {
      uint64_t word;
      std::memcpy(&word, p, 8);
      const int take = std::min(LeadingDigits(word), kMostDigits - count);
      if (take == 0) break;
      if (take == 8) {
        digits = digits * 100000000 + EightDigitsValue(word);
      } else {
        const uint64_t padded =
            word << (8 * (8 - take)) | 0x3030303030303030ULL >> (8 * take);
        digits = digits * kPowersOfTen[take] + EightDigitsValue(padded);
      }
      p += take;
      count += take;
      if (take < 8) return count - before;  // a byte that is no digit, or the most taken
    }
    while (p < last && IsDigit(*p) && count < kMostDigits) {
      digits = digits * 10 + static_cast<uint64_t>(*p++ - '0');
      ++count;
    }
    return count - before;
  };
  if (take_digits() == 0) return nullptr;  // ".5", "inf", "-": from_chars decides
  int decimals = 0;
  if (p < last && *p == '.') {
    ++p;
    decimals = take_digits();
  }
  // More digits than are taken, or an exponent: from_chars decides.
  if (p < last && (IsDigit(*p) || *p == '.' || *p == 'e' || *p == 'E')) return nullptr;
  double magnitude;
  if (digits <= (1ULL << 53)) {
    // Both operands are exact doubles, so the one rounding of the division gives the double
    // nearest to the decimal value, as from_chars does.
    magnitude = static_cast<double>(digits) / static_cast<double>(kPowersOfTen[decimals]);
  } else if constexpr (std::numeric_limits<long double>::digits == 64) {
    // The 17 and more significant digits that shortest round-trip printing gives: exact in
    // the 64-bit significand of the x87 format, and so is 10^decimals (5^19 < 2^64). Its
    // division rounds once to 64 bits; rounding that to 53 gives the double nearest to the
    // decimal value unless it landed on the midpoint of two doubles (low 11 bits 100...0),
    // which only from_chars decides.
    const long double quotient = static_cast<long double>(digits) /
                                 static_cast<long double>(kPowersOfTen[decimals]);
    uint64_t significand;
    std::memcpy(&significand, &quotient, sizeof significand);
    if ((significand & 0x7FF) == 0x400) return nullptr;
    magnitude = static_cast<double>(quotient);
  } else {
    return nullptr;
  }
  *value = negative ? -magnitude : magnitude;
  return p;
}

namespace {

// The rounding of the values that QuickDecimalUnits cannot settle: those near a half unit,
// beyond 2^52 units, and those not finite. Kept out of line, so that the quick way sets up
// no frame for the exact one's locals.
[[gnu::noinline]] double RoundToDecimalsExactly(int decimals, double value) {
  if (!std::isfinite(value)) return value;
  const double power = static_cast<double>(kPowersOfTen[decimals]);
  uint64_t units = 0;
  if (RoundedDecimalUnits(value, decimals, &units) && units < (1ULL << 53)) {
    const double rounded = static_cast<double>(units) / power;
    return std::signbit(value) ? -rounded : rounded;
  }
  return ReadDouble(FixedText(value, decimals));
}

}  // namespace

double RoundToDecimals(int decimals, double value) {
  if (decimals < 0 || decimals > 16) decimals = 6;
  // Reading back the printed digits gives the double nearest to units / 10^decimals. When
  // both are exact doubles (below 2^53, 10^16 at most), one division rounds to that same
  // double.
  uint64_t units = 0;
  if (QuickDecimalUnits(value, decimals, &units)) {
    const double rounded = static_cast<double>(units) / static_cast<double>(kPowersOfTen[decimals]);
    return std::signbit(value) ? -rounded : rounded;
  }
  return RoundToDecimalsExactly(decimals, value);
}

double ParseScaleText(const char* text) {
  const std::string_view t(text);
  double scale;
  if (t.ends_with("/1")) {
    // "S=N/1": an enlargement; N runs from the third character up to the '/'.
    const double n = ReadDouble(t.substr(2));
    scale = n != 0.0 ? 1.0 / n : 0.0;
  } else {
    // "S=1/N"
    const size_t slash = t.find('/');
    scale = ReadDouble(slash == std::string_view::npos ? t : t.substr(slash + 1));
  }
  return scale >= 0.00001 && scale <= 100000.0 ? scale : 1.0;
}

std::string FormatWithThousands(double value, int decimals) {
  if (decimals < 0 || decimals > 6) decimals = 0;
  const std::string printed = FixedText(value, decimals);
  if (!std::isfinite(value)) return printed;
  const size_t sign = printed[0] == '-' ? 1 : 0;
  const size_t point = std::min(printed.find('.'), printed.size());
  const std::string_view digits(printed.data() + sign, point - sign);
  std::string out(printed, 0, sign);
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  out.append(printed, point);
  return out;
}

void ScaleNumberInText(char* text, size_t text_size, double multiplier, double divisor) {
  // A longer text would lose its end in the half-width step.
  const size_t length = strnlen(text, text_size);
  if (length >= text_size || length > kHalfWidthWhole) return;
  char half[kWidthTextSize];
  ToHalfWidth(text, half);
  const std::string s(half);

  const size_t start = s.find_first_of("0123456789");
  if (start == std::string::npos) return;  // nothing to rescale
  size_t end = start;
  while (end < s.size() && (IsDigit(s[end]) || s[end] == '.' || s[end] == ',')) ++end;

  std::string number = s.substr(start, end - start);
  const bool had_comma = number.find(',') != std::string::npos;
  std::erase(number, ',');
  const double value = ReadDouble(number) * (multiplier / divisor);
  if (!std::isfinite(value)) return;

  const size_t point = number.find('.');
  const size_t decimals = point == std::string::npos ? 0 : number.size() - point - 1;
  const int shown = decimals <= 6 ? static_cast<int>(decimals) : 0;
  const std::string printed = had_comma && value >= 1000.0 ? FormatWithThousands(value, shown)
                                                           : FixedText(value, shown);

  const std::string result = s.substr(0, start) + printed + s.substr(end);
  if (result.size() >= text_size) return;
  std::memcpy(text, result.c_str(), result.size() + 1);
}
