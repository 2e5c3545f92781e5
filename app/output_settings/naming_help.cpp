/*
 * Gives the batch and easy-save dialogs their shared text work: formatting in CP932, the wording
 * and stepping of the naming mode, shortening of long paths and painting of the help panel. The
 * mode lives in ProgramSettings, so a step made by one dialog is what the next NamingRuleText call
 * describes.
 */
#include "app/output_settings/naming_help.h"

#include <cstdarg>

#include "core/settings.h"
#include "platform/text/cp932.h"

BatchDialogHooks QxBatchDialogHooks;

namespace {
constexpr uint32_t kActiveCaption = 0xD1B499;  // 0xBBGGRR
}

std::string Cp932Printf(const char* format, ...) {
  std::string out;
  va_list args;
  va_start(args, format);
  // A failed conversion may leave part of the text in the buffer; callers get an empty string
  // instead.
  if (!FormatCp932(&out, 1024, format, args)) out.clear();
  va_end(args);
  return out;
}

std::string NamingRuleText() {
  const ProgramSettingsState& s = ProgramSettings;
  switch (s.s1FNM) {
    case 1: return Cp932Printf("前に %s を付ける", s.s1FNB);
    case 2: return Cp932Printf("後ろに %s を付ける", s.s1FNT);
    case 3: return plat::text::Cp932Literal("後ろに $ と連番を付ける");
    case 4: return plat::text::Cp932Literal("DOS8.3形式 ８文字にする");
    default: return plat::text::Cp932Literal("原則同一名にする");
  }
}

void NextNamingMode() {
  int32_t& mode = ProgramSettings.s1FNM;
  // 3 becomes 4 and 4 becomes 0; a stored value outside 0 to 4 also returns to 0.
  mode = mode >= 4 || mode < 0 ? 0 : mode + 1;
}

void RunNamingRuleDialog() {
  if (QxBatchDialogHooks.NamingRuleDialog != nullptr) QxBatchDialogHooks.NamingRuleDialog();
}

std::string CutMiddle(const std::string& cp932, size_t limit, size_t head, const char* marker,
                      size_t tail) {
  if (cp932.size() <= limit) return cp932;
  const size_t first = plat::text::SafeCutLength(cp932, head);
  // Texts within the limit have already returned, so the subtraction cannot wrap as long as limit
  // is at least tail. With 20 bytes and a tail of 8 the tail starts at byte 12, or one later if 12
  // is a trail byte.
  size_t last = cp932.size() - tail;
  // The tail starts on a character: past a trail byte the cut would leave alone.
  while (last < cp932.size() && plat::text::SafeCutLength(cp932, last) != last) ++last;
  return cp932.substr(0, first) + marker + cp932.substr(last);
}

void DrawHelpLines(plat::gdi::Device& device, const plat::ui::PixelRect& r,
                   const std::vector<std::string>& lines, int width, int row) {
  device.FillRect({r.x, r.y, r.x + r.w, r.y + r.h}, kDialogFace);
  plat::gdi::Font font;
  font.face = "Terminal";
  font.height = 13;
  device.SetFont(font);
  device.SetBkMode(plat::gdi::BkMode::kOpaque);
  device.SetBkColor(kDialogFace);
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string line;
    // A skipped line still takes its row, because y is computed from the index; an empty entry
    // therefore works as a spacer.
    if (!plat::text::FromUserText(lines[i], &line) || line.empty()) continue;
    const int bytes = static_cast<int>(line.size());
    // The division comes first, so the text stays on the 6-pixel grid: 35 bytes in a width of 60
    // give 12 columns, or 72 pixels, after the margin of 6.
    const int x = r.x + 6 + (bytes < width ? (width - bytes) / 2 : 0) * 6;
    device.SetTextColor(i == 0 ? kActiveCaption : 0x000000);
    device.TextOut(x, r.y + 6 + static_cast<int>(i) * row, line);
  }
}
