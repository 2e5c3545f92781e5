// DXF text cleaning: turns a DXF text with AutoCAD's inline codes (MTEXT formatting, %%
// special characters, \U+ and \M+ escapes) into the plain CP932 text the system shows and
// writes. Stacked fractions become the line code \q on which the MTEXT reader splits.
#pragma once

#include <cstddef>
#include <string_view>

// Rewrites `text` (NUL-terminated CP932; its buffer must have room for one more byte) in
// place. The result is never longer than the text plus one blank. Returns 1 or 2 when an
// alignment code \A1 or \A2 was met (the last one counts), else 0.
//
// `kind` kMText takes every code. A single-line text (TEXT, ATTDEF, ATTRIB: kLineText) has
// no formatting codes, braces or stacks, so there only the %% characters, the \U+ and \M+
// escapes and the blank after a middle dot apply: a backslash or a brace in such a text is
// the text's own (a path "C:\file" kept its "C:" only).
enum class DxfTextKind { kMText, kLineText };
int CleanDxfText(char* text, DxfTextKind kind = DxfTextKind::kMText);

// The length in bytes of what an MTEXT value shows: its text with the codes removed, as
// CleanDxfText leaves it but without the blank after a middle dot.
size_t PlainMTextLength(std::string_view value);

// The length of the character escape "\U+hhhh" (a UTF-16 code) or "\M+1hhhh" (a CP932 code)
// at the start of s, 0 when none stands there.
inline constexpr size_t kUnicodeEscapeLength = 7;
inline constexpr size_t kMbcsEscapeLength = 8;
size_t DxfEscapeLength(std::string_view s);

// Decodes the caret forms in which DXF strings carry control characters, in place (the text
// never grows): "^ " is a caret, "^I" a tab, "^J" (and "^M" alone) a line break, which
// becomes "\P" in an MTEXT and a blank in a single-line text; the other control characters
// ("^@" to "^_") are dropped. A caret before any other character is the text's own, and so
// is "^ " inside an MTEXT stack ("\S1^ 2;"), where it divides the parts. Double-byte
// characters are never looked into.
void DecodeDxfCarets(char* text, DxfTextKind kind);

// The layout codes of an MTEXT that its lines do not show, before CleanDxfText: paragraph
// settings (\p up to its ';') wherever they stand are removed, and a column break \N
// becomes a line break \P, so that the next column's text starts a line of its own.
void RemoveMTextLayoutCodes(char* text);
