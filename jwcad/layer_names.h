// Shortening of Jw_cad layer and group names. Jw_cad keeps short names (8 bytes for a layer,
// 16 for a group in JWC files, longer in JWW files); the names of the central file are
// free. Every cut lands on a character boundary: a double-byte character is never split.
#pragma once

#include <string>
#include <string_view>

// One double-byte character turned into its half-width form by the fixed table of the layer
// map (full-width Latin letters, the katakana with and without their voicing marks, common
// signs, the yen sign, the Japanese punctuation and the small hiragana ぇぉゃゅょ; full-width
// digits, the full-width space, small katakana, ヴ, kanji and other hiragana have none).
// `pair` holds the two bytes and a terminator. Returns 0 (no half-width form, unchanged),
// 1 (pair[0] now holds the one half-width byte, pair[1] the terminator) or 2 (pair[0..1]
// hold the half-width kana and its voicing mark).
int ToHalfWidthChar(char pair[3]);

// The name turned to half width (when the output option LayerNamesHalfWidth is on) and cut
// to the longest prefix of at most `limit` bytes that ends on a character boundary.
std::string ShortenLayerName(int limit, std::string_view name);

// The name a JWC read gives a layer: a single-byte character at its end that is neither
// graphic nor a half-width katakana or sign (a blank, a control byte) and an incomplete
// double-byte character at its end are dropped; then the name is cut on a character
// boundary to `limit` bytes and, when that leaves exactly `limit` bytes, its end is tested
// once more.
std::string TrimLayerName(std::string_view name, int limit = 31);
