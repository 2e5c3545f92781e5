// What the text emitters share: the template's font options, the layer and colour of a
// text, its lineweight group and the text of a record.
#pragma once

#include <string>

#include "core/caret_codes.h"

struct TextFontOptions {
  bool correction;    // "AutoCAD用に文字サイズを補正する"
  bool gothic_mtext;  // "ﾏﾙﾁﾃｷｽﾄMSｺﾞｼｯｸ出力"
  bool gothic_text;   // either "DﾃｷｽﾄMSｺﾞｼｯｸ出力" option
  bool extfont2;      // "ExtFont2.shxで出力"
  bool any_gothic() const { return gothic_mtext || gothic_text; }
};
TextFontOptions CurrentTextFontOptions();

// Vertical writing: the ones digit of the text kind is not 0.
bool IsVerticalText();
// The layer of the text in the entity buffer: the gathering layer for Jw_cad construction
// texts, else the current layer. False when such texts are left out.
bool ChooseTextLayer(const char** layer);
// The colour of a TEXT or MTEXT: the current colour, 0 inside a dimension block, 6SCS when
// set, 6LGC for locked layers with 6LGM.
int TextColour();
bool TextLayerLocked();
// The group 370 of a text for the 2000 dialect by DxfTextLineweight; else empty.
std::string TextLineweightGroup();

// The text of the record in the entity buffer by its type (string pool, with the Jw_cad
// text variables expanded; dimension text; layer, file or block name). False for a type
// that has no text of its own.
bool RecordText(std::string* text);
// The width conversions of the template ("半角文字=>全角", "全角文字=>半角") for texts
// shorter than 255 bytes.
void ConvertTextWidths(std::string* text);
// The text as a group value: a CR or LF inside would end the value early and break the
// file, so each becomes a blank; other control characters take their caret form ("^I"),
// and a caret is written "^ " (the reader decodes both).
std::string GroupValue(const std::string& text);

