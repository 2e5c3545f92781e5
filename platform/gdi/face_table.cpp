/*
 * Looks up a requested face name in a fixed table and gives back the installed face, or an empty
 * view after a miss. StandInFace walks the table in order and returns at the first match,
 * comparing bytes with only ASCII letters folded. Spaces and full-width letters must therefore
 * match exactly, so spellings with and without the space have separate entries. Results view
 * string literals and stay valid for the whole run.
 */
#include "platform/gdi/face_table.h"

#include <algorithm>
#include <array>
#include <utility>

namespace plat::gdi {
namespace {

constexpr std::string_view kGothic = "IPAGothic";
constexpr std::string_view kPGothic = "IPAPGothic";
constexpr std::string_view kMincho = "IPAMincho";
constexpr std::string_view kPMincho = "IPAPMincho";

// Fixed-pitch faces map to the fixed-pitch IPA faces, proportional ("P", "UI", "S") ones
// to the proportional IPA faces; brush and round gothic designs fall to the nearest
// family.
constexpr std::array<std::pair<std::string_view, std::string_view>, 25> kFaces{{
    {"ＭＳ ゴシック", kGothic},     {"ＭＳゴシック", kGothic},      {"MS Gothic", kGothic},
    {"ＭＳ Ｐゴシック", kPGothic},  {"ＭＳＰゴシック", kPGothic},   {"MS PGothic", kPGothic},
    {"MS UI Gothic", kPGothic},     {"ＭＳ 明朝", kMincho},         {"ＭＳ明朝", kMincho},
    {"MS Mincho", kMincho},         {"ＭＳ Ｐ明朝", kPMincho},      {"ＭＳＰ明朝", kPMincho},
    {"MS PMincho", kPMincho},       {"HGｺﾞｼｯｸE", kGothic},          {"HGPｺﾞｼｯｸE", kPGothic},
    {"HGSｺﾞｼｯｸE", kPGothic},        {"HG丸ｺﾞｼｯｸM-PRO", kGothic},    {"HG創英角ｺﾞｼｯｸUB", kGothic},
    {"HGP創英角ｺﾞｼｯｸUB", kPGothic}, {"HGS創英角ｺﾞｼｯｸUB", kPGothic}, {"HG創英角ﾎﾟｯﾌﾟ体", kGothic},
    {"HGP創英角ﾎﾟｯﾌﾟ体", kPGothic}, {"HGS創英角ﾎﾟｯﾌﾟ体", kPGothic}, {"HG正楷書体-PRO", kMincho},
    {"Terminal", kGothic},
}};

// Independent of the locale; bytes of multibyte UTF-8 characters lie outside A-Z and pass
// unchanged.
char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The size test must come first, as std::equal takes b's length on trust.
bool SameFace(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return Lower(x) == Lower(y); });
}

}  // namespace

std::string_view StandInFace(std::string_view face_utf8) {
  for (const auto& [name, installed] : kFaces) {
    if (SameFace(name, face_utf8)) return installed;
  }
  return {};
}

}  // namespace plat::gdi
