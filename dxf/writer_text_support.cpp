/*
 * Collects what a text record needs before it is printed: its string, layer, colour, lineweight
 * group and font options. The functions take no record argument but read the shared entity,
 * header, layer and dimension buffers, the current template and the writer state, so these must be
 * filled for the text at hand first. RecordText fetches the string by record type,
 * ConvertTextWidths may then change it, and GroupValue comes last, because it makes the text fit
 * for a single DXF value line.
 */
#include "dxf/writer_text_support.h"

#include <cstring>
#include <vector>

#include "core/settings.h"
#include "core/text_utils.h"
#include "dxf/writer_output.h"
#include "dxf/writer_state.h"
#include "platform/fs/fs.h"
#include "platform/text/cp932.h"
#include "settings/output/template_store.h"
#include "store/record_buffers.h"
#include "store/text_variables.h"

namespace {

constexpr int kAuxLinePen = 9;
constexpr int kLineweightOwn = -10;  // DxfTextLineweight: each text's own lineweight
constexpr int kLineweightDefault = -3;
// Texts this long or longer are not width-converted (the conversion's buffer).
constexpr size_t kWidthConversionLimit = 255;

bool IsAuxiliaryText() {
  // Pen 9 counts only in a drawing of JWW source; AuxLineFlag marks a text from any source.
  const QxEntityRecord& e = QxRecordBuffers.entity;
  return (QxRecordBuffers.header.source_kind == kSourceJww && e.jw_pen == kAuxLinePen) ||
         QxDxfWriter.AuxLineFlag != 0;
}

bool IsPrintable(unsigned char c) {
  return (c >= 0x20 && c <= 0x7E) || (c >= 0xA1 && c <= 0xDF);
}

// The first bytes that make a text a candidate for the Jw_cad text variables.
bool MayBeVariable(const std::string& s) {
  // strchr also matches the terminating NUL, so a leading NUL would pass; PoolText cuts the text
  // at its first NUL before asking.
  return !s.empty() && std::strchr("=_^$& %", s[0]) != nullptr;
}

std::string PoolText(const QxEntityRecord& e) {
  std::string text;
  if (e.text_len <= 0 || QxDxfWriter.StringFile.ReadText(e.text_offset, e.text_len, &text) != 0) {
    return "";
  }
  const size_t nul = text.find('\0');
  if (nul != std::string::npos) text.resize(nul);
  // Drops one trailing control byte at most. A CP932 trail byte is 0x40 or higher, so no
  // double-byte character is split.
  if (!text.empty() && text.back() >= 1 && text.back() <= 31) text.pop_back();
  if (MayBeVariable(text)) ExpandTextVariables(&text);
  // Tested after the expansion, so it also covers a first byte that a variable brought in.
  if (!text.empty() && !IsPrintable(static_cast<unsigned char>(text[0])) &&
      !plat::text::IsLeadByte(text[0])) {
    text[0] = ' ';
  }
  return text;
}

std::string BlockName(int index) {
  QxBlockRecord block;
  if (index < 0 || QxDxfWriter.BlockFile.Read(QxSection::kBro, index, &block) != 0) return "";
  // strnlen bounds the read, as a name that fills its array has no terminator.
  return std::string(block.name, strnlen(block.name, sizeof block.name));
}

}  // namespace

TextFontOptions CurrentTextFontOptions() {
  const DxfTemplateRecord& t = QxTemplateStore.CurrentDxfTemplate;
  // Positional: the values must keep the member order of TextFontOptions.
  return {t.correct_text_size != 0, t.mtext_ms_gothic != 0,
          t.dtext_ms_gothic_by_height != 0 || t.dtext_ms_gothic_by_width != 0,
          t.texts_in_extfont2 != 0};
}

bool IsVerticalText() {
  return QxRecordBuffers.entity.text_kind % 10 != 0;
}

bool ChooseTextLayer(const char** layer) {
  const DxfTemplateRecord& t = QxTemplateStore.CurrentDxfTemplate;
  *layer = QxDxfWriter.DxfLayerName;
  if (!IsAuxiliaryText()) return true;
  // Leaving out wins over the gathering layer when both options are set.
  if (t.aux_lines_left_out != 0) return false;
  if (t.aux_lines_on_one_layer != 0) *layer = QxDxfWriter.AuxLineLayerName;
  return true;
}

bool TextLayerLocked() {
  return TestFlagBit(static_cast<uint32_t>(QxRecordBuffers.layer.flags), kLayerLockedBit) != 0;
}

int TextColour() {
  const ProgramSettingsState& s = ProgramSettings;
  int colour = QxDxfWriter.DxfCurrentColour;
  // Later lines override earlier ones: a nonzero s6SCS replaces even the block's 0, and the locked
  // layer colour replaces both.
  if (QxDxfWriter.InDimensionBlock != 0) colour = 0;
  if (s.s6SCS != 0) colour = s.s6SCS;
  if (s.s6LGM != 0 && TextLayerLocked()) colour = s.s6LGC;
  return colour;
}

std::string TextLineweightGroup() {
  const int32_t choice = QxTemplateStore.DxfTextLineweight;
  if (!DxfIs2000() || choice == 0) return "";
  int value = choice;
  if (choice == kLineweightOwn) {
    // The record stores the lineweight plus 100: 125 gives 25, while 0 gives -100 and is raised to
    // -3.
    value = QxRecordBuffers.entity.text_lineweight - 100;
    if (value < kLineweightDefault) value = kLineweightDefault;
  }
  return FormatDxf("370\n%d\n", value);
}

void ConvertTextWidths(std::string* text) {
  const DxfTemplateRecord& t = QxTemplateStore.CurrentDxfTemplate;
  if (text->size() >= kWidthConversionLimit) return;
  char converted[kWidthTextSize];
  if (t.texts_half_to_full != 0) {
    ToFullWidth(text->c_str(), converted);
    *text = converted;
  }
  // With both options on, this works on the result of the first conversion.
  if (t.texts_full_to_half != 0) {
    ToHalfWidthAlnum(text->c_str(), converted);
    *text = converted;
  }
}

bool RecordText(std::string* text) {
  const QxEntityRecord& e = QxRecordBuffers.entity;
  switch (e.type) {
    case kEntDim:
    case kEntDim2: {
      const QxDimRecord& d = QxRecordBuffers.dim;
      *text = std::string(d.text, strnlen(d.text, sizeof d.text));
      break;
    }
    case kEntText:
      *text = PoolText(e);
      break;
    case kEntLabelLayer: {
      const QxLayerRecord& layer = QxRecordBuffers.layer;
      *text = e.layer == 0 ? std::string("NoName")
                           : std::string(layer.name, strnlen(layer.name, sizeof layer.name));
      break;
    }
    case kEntLabelFrame: {
      const QxDrawingHeader& h = QxRecordBuffers.header;
      const plat::fs::PathParts p = plat::fs::SplitPath(
          std::string_view(h.source_path, strnlen(h.source_path, sizeof h.source_path)));
      *text = p.name + p.ext;
      break;
    }
    // For a block label, align_h holds the index of the block, not an alignment.
    case kEntLabelBlock:
      *text = BlockName(e.align_h);
      break;
    default:
      // The text is left untouched and WriteDxfText writes nothing; an empty string from a known
      // type still returns true.
      return false;
  }
  return true;
}

std::string GroupValue(const std::string& text) {
  std::string value;
  value.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const char next = i + 1 < text.size() ? text[i + 1] : '\0';
    // Both bytes are copied together because a CP932 trail byte can be 0x5E, which alone would be
    // taken for a caret.
    if (plat::text::IsLeadByte(c) && next != '\0') {
      value += c;
      value += text[++i];
    } else if (c == '\r' || c == '\n') {
      value += ' ';
    } else if (c > 0 && c < ' ') {
      // Control characters in their caret form ("^I" a tab).
      value += '^';
      // A tab, 9, plus 64 gives 73, the letter I.
      value += static_cast<char>(c + '@');
    } else if (c == '^') {
      // A caret of the text ("^" alone reads as a caret form with what follows it).
      value += "^ ";
    } else {
      value += c;
    }
  }
  return value;
}

