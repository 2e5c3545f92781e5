/*
 * Turns a map from CP932 code to stroke bytes into one file image in three passes: glyphs are
 * sorted into groups, the header records where each group's directory starts, and then directory
 * entries and stroke bytes are collected side by side. The header pass must come before the entry
 * pass, because stroke offsets count from the end of the last directory. The output string is
 * assigned only at the end, so a failed call leaves it as it was.
 */
#include "tools/stroke_font/font_file_builder.h"

#include <cstdio>
#include <cstring>
#include <limits>

#include "core/stroke_font.h"
#include "platform/text/cp932.h"

namespace {

// Written into the header's reserved bytes so that the file says what it is.
constexpr char kBanner[] = "KST32B stroke font (GPL v2 or later)";
static_assert(sizeof kBanner <= sizeof StrokeFontHeader{}.reserved);

std::string CodeText(uint16_t code) {
  char hex[8];
  std::snprintf(hex, sizeof hex, "%04X", code);
  return hex;
}

}  // namespace

bool BuildStrokeFontFile(const StrokeGlyphs& glyphs, std::string* file, std::string* error) {
  // Group 0 first, then one group per lead byte; std::map keeps the codes ascending.
  std::vector<uint8_t> leads = {0};
  std::vector<std::vector<std::pair<uint16_t, const std::vector<uint8_t>*>>> groups(1);
  for (const auto& [code, strokes] : glyphs) {
    // Skipped before the lead byte is looked at, so an empty glyph neither opens a group nor
    // causes an error.
    if (strokes.empty()) continue;
    if (strokes.size() > 255) {
      *error = "glyph " + CodeText(code) + " has more than 255 stroke bytes";
      return false;
    }
    const uint8_t lead = static_cast<uint8_t>(code >> 8);
    if (code > 0xFF && !plat::text::IsLeadByte(lead)) {
      *error = "code " + CodeText(code) + " does not begin with a lead byte";
      return false;
    }
    // The map yields ascending codes, so codes with the same lead byte are adjacent and comparing
    // with the last group is enough: 0x41 stays in group 0, 0x889F opens a group for 0x88 and
    // 0x88A0 joins it.
    if (code > 0xFF && leads.back() != lead) {
      leads.push_back(lead);
      groups.emplace_back();
    }
    groups.back().emplace_back(code, &strokes);
  }
  if (groups.size() > static_cast<size_t>(kStrokeFontMaxGroups)) {
    *error = std::to_string(groups.size()) + " groups, more than 100";
    return false;
  }

  StrokeFontHeader header = {};
  std::memcpy(header.reserved, kBanner, sizeof kBanner);
  header.group_count = static_cast<int32_t>(groups.size());
  size_t offset = sizeof header;
  for (size_t g = 0; g < groups.size(); ++g) {
    if (groups[g].size() > 255) {
      *error = "group " + std::to_string(g) + " has more than 255 glyphs";
      return false;
    }
    header.group_lead[g] = leads[g];
    header.group_offset[g] = static_cast<int32_t>(offset);
    header.group_size[g] = static_cast<uint8_t>(groups[g].size());
    offset += groups[g].size() * sizeof(StrokeFontEntry);
  }

  std::string strokes;
  std::string directories;
  for (const auto& group : groups) {
    for (const auto& [code, bytes] : group) {
      const size_t at = offset + strokes.size();
      // The 255 held back covers the longest glyph, so the end of its bytes fits in 32 bits as
      // well as their start.
      if (at > static_cast<size_t>(std::numeric_limits<int32_t>::max()) - 255) {
        *error = "the file would outgrow 32-bit offsets";
        return false;
      }
      StrokeFontEntry e = {};
      e.code = code;
      e.stroke_offset = static_cast<int32_t>(at);
      e.stroke_length = static_cast<uint8_t>(bytes->size());
      directories.append(reinterpret_cast<const char*>(&e), sizeof e);
      strokes.append(bytes->begin(), bytes->end());
    }
  }
  file->assign(reinterpret_cast<const char*>(&header), sizeof header);
  *file += directories;
  *file += strokes;
  return true;
}
