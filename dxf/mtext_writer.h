// MTEXT formatting codes on the writing side: where a plain TEXT would look wrong in the
// consumer, the DXF text output wraps symbols in a Japanese Gothic font, writes the
// square-metre sign as "m" with a raised 2 and narrows half-width runs of mixed texts.
// Texts are CP932; the entity buffer supplies the text kind (a kind that is not a
// multiple of 10 is vertical writing) and the width factor.
#pragma once

#include <string>
#include <string_view>

// The text as an MTEXT shows it: its own braces and backslashes escaped ("\{", "\}",
// "\\"), so that they are not taken for codes; the escapes "\U+hhhh" and "\M+1hhhh" of
// characters without a CP932 form stay codes. Every MTEXT the writer makes holds its text
// in this form, with the writer's own codes around it.
std::string EscapeMTextText(std::string_view text);

// 1 when the character (lead byte a, second byte b) is a symbol the writer wraps: circled
// numbers, Roman numerals and unit signs (0x8740-0x879C), mathematical and logical signs
// (0x81B8-0x81F7), box-drawing pieces (0x849F-0x84BE) and 0x8540-0x85ED; for vertical
// texts also '"' followed by '~', and "ー". Always 0 while a font option of the template
// is on.
int IsMtextSymbolPair(unsigned char a, unsigned char b);

// 0 for a text of printable ASCII only (unchanged); 1 for a text with other characters
// but no symbol; 2 when symbols were wrapped ("{\fMS Gothic;①}", "㎡" as
// "m{\H0.5x;\A2;2}"). A vertical text keeps its own characters also when it holds symbols
// (only "ー" becomes "｜" with the symbol option). The new text stops growing once it
// passes 235 bytes.
int MakeSymbolMtext(std::string* text);

// With the template's text size correction on (and no MS Gothic option), a text of both
// double-byte and single-byte characters gets its single-byte runs narrowed:
// "{\W<w>;AB}" with w = width percent / 100 x 0.7 x the width factor. 1 when rewritten;
// 0 when not, also when the result would reach 256 bytes.
int MakeWidthMtext(std::string* text);
