// The floor of the DXF benchmarks: one bare pass over a text DXF that reads every line,
// takes every other line as a group code and counts the pairs and the entities. Nothing a
// reader can do costs less than reading and splitting its input once.
//
// Usage: bench_dxf_tokenize DXF
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr size_t kBlock = 1 << 20;

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s DXF\n", argv[0]);
    return 2;
  }
  FILE* f = std::fopen(argv[1], "rb");
  if (!f) {
    std::perror(argv[1]);
    return 1;
  }
  std::vector<char> block(kBlock);
  std::vector<char> line;  // a line cut by the end of a block
  long pairs = 0, group0 = 0, code = 0;
  bool at_code = true;
  auto take = [&](const char* s, size_t n) {
    if (at_code) {
      // The number stops at the line end; an empty line reads as 0.
      code = n == 0 ? 0 : std::strtol(s, nullptr, 10);
    } else {
      ++pairs;
      if (code == 0) ++group0;
    }
    at_code = !at_code;
  };
  size_t got;
  while ((got = std::fread(block.data(), 1, block.size(), f)) > 0) {
    const char* p = block.data();
    const char* end = p + got;
    while (p < end) {
      const char* nl = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
      if (!nl) {
        line.insert(line.end(), p, end);
        break;
      }
      if (!line.empty()) {
        line.insert(line.end(), p, nl);
        line.push_back('\0');
        take(line.data(), line.size() - 1);
        line.clear();
      } else {
        take(p, static_cast<size_t>(nl - p));
      }
      p = nl + 1;
    }
  }
  std::fclose(f);
  std::printf("pairs %ld, group-0 items %ld\n", pairs, group0);
  return 0;
}
