#include "core/command_line.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/fs/fs.h"
#include "platform/text/cp932.h"

namespace {

// After the blank that ends a token, this many further blanks are passed over; one more
// blank then ends an (empty) token of its own.
constexpr int kSkippedBlanks = 8;

// Bytes SniffDrawingFileType looks at.
constexpr size_t kSniffBytes = 20;

// Removes a leading double quote, then a trailing one; quotes inside stay.
void StripEnclosingQuotes(std::string* token) {
  if (!token->empty() && token->front() == '"') token->erase(0, 1);
  if (!token->empty() && token->back() == '"') token->pop_back();
}

void StoreToken(int index, std::string token, CommandLineRequest* request) {
  StripEnclosingQuotes(&token);
  if (index >= kCommandTokenCount) return;
  const size_t n = plat::text::SafeCutLength(token, kCommandTokenMax);
  std::memcpy(request->tokens[index], token.data(), n);
  request->tokens[index][n] = '\0';
}

bool BeginsWith(const char* bytes, size_t size, std::string_view text) {
  return size >= text.size() && std::memcmp(bytes, text.data(), text.size()) == 0;
}

}  // namespace

int SplitCommandLine(const char* command_line, CommandLineRequest* request) {
  const std::string_view line = command_line ? command_line : "";
  if (line.empty()) return 0;
  for (char* token : request->tokens) token[0] = '\0';

  int count = 0;
  bool in_quotes = false;
  bool open = false;  // characters were taken since the last token ended
  std::string token;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == ' ' && !in_quotes) {
      StoreToken(count++, std::move(token), request);
      token.clear();
      open = false;
      for (int skipped = 0; skipped < kSkippedBlanks && i + 1 < line.size() && line[i + 1] == ' ';
           ++skipped) {
        ++i;
      }
      continue;
    }
    if (c == '"') in_quotes = !in_quotes;
    token += c;
    open = true;
  }
  if (open) StoreToken(count++, std::move(token), request);
  return count;
}

int SniffDrawingFileType(const char* path) {
  if (!plat::fs::IsFile(path)) return kSniffUnreadable;
  plat::fs::File file = plat::fs::File::Open(path, "rb");
  if (!file) return kSniffUnreadable;
  char head[kSniffBytes] = {};
  const size_t got = std::fread(head, 1, sizeof head, file.get());
  file.Close();

  int kind = kSniffOther;
  if (BeginsWith(head, got, "JwwData")) kind = kSniffJww;
  if (BeginsWith(head, got, "jw_cad(c)data")) kind = kSniffJwc;
  // The extension is ASCII when it matches, so the case-blind compare cannot meet a
  // double-byte character's trail byte.
  if (plat::fs::EqualsCaseBlind(plat::fs::SplitPath(path).ext, ".dxf")) kind = kSniffDxf;
  return kind;
}
