// The control codes of Jw_cad texts, shared by the DXF writer and the view: caret codes
// ("^u" raises the next character, "^d" lowers it, "^o" marks it for an overline, "^b",
// "^B" and "^c" write it over the one before, "^1"-"^9" only split the text) and the
// fillers that end an evenly spread text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Length of the character at text[i]: 2 for a lead byte with a byte after it, else 1.
size_t CharacterLength(std::string_view text, size_t i);
// The letter of a caret code: o, b, B, c, u, d or 1-9.
bool IsCaretCode(char code);
// True when a caret code starts at text[i] (a caret that is a whole character, followed by
// a code letter).
bool CaretCodeAt(std::string_view text, size_t i);
// The text without its caret codes (the characters after them stay).
std::string WithoutCaretCodes(std::string_view text);
// Bytes of the fillers that end a spread text: one half-width middle dot (0xA5) as its
// last character, then every full-width middle dot "・" before it.
size_t SpreadFillerBytes(std::string_view text);
// Cuts the fillers off a spread text drawn in the stroke font and returns the factor its
// steps widen by: its length before the cut over the gaps left (1.0 when none is left).
double CutSpreadFillers(std::string* text);
