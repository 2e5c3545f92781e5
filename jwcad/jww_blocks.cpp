#include "jwcad/jww_blocks.h"

#include <cstdio>
#include <string>

#include "core/settings.h"
#include "dxf/reader_names.h"
#include "dxf/reader_records.h"
#include "jwcad/jww_objects.h"
#include "jwcad/jww_tags.h"

namespace {

JwwReaderState& S() {
  return QxJwwReader;
}

// The block name of a definition: its name up to "@@" (Jw_cad's kind suffix), "zukei" in a
// JWS file, followed by "_" and its number of at least three digits unless NRNB is on.
std::string BlockName(std::string name, int32_t number) {
  const size_t marker = name.find("@@");
  if (marker != std::string::npos) name.resize(marker);
  if (S().is_jws) name = "zukei";
  if (ProgramSettings.sNRNB != 0 || name.empty()) return name;
  char suffix[24];
  if (number < 10) {
    std::snprintf(suffix, sizeof suffix, "_00%d", number);
  } else if (number < 100) {
    std::snprintf(suffix, sizeof suffix, "_0%d", number);
  } else {
    std::snprintf(suffix, sizeof suffix, "_%d", number);
  }
  return name + suffix;
}

// The definition's head, number, referenced flag, time stamp, name and object count.
bool ReadDefinitionStart(JwwHead* head, uint32_t* number, std::string* name, uint32_t* count) {
  jww::ArchiveReader& in = S().in;
  uint32_t referenced, time;
  return ReadJwwHead(head) && in.U32(number) && in.U32(&referenced) && in.U32(&time) &&
         in.String(name) && in.Count(count);
}

// The objects of one definition through their readers in `mode`; the records they give.
// -1 when an object is damaged or no object of a class 1-7.
int64_t ReadDefinitionObjects(uint32_t count, int mode) {
  int64_t records = 0;
  for (uint32_t i = 0; i < count; ++i) {
    const JwwRecordReader reader = JwwReaderOfClass(ReadJwwObjectTag());
    if (reader == nullptr) return -1;
    const int n = reader(mode);
    if (n < 0) return -1;
    records += n;
  }
  return records;
}

}  // namespace

void ScanJwwBlockDefinitions() {
  JwwReaderState& s = S();
  jww::ArchiveReader& in = s.in;
  const int64_t saved = in.Tell();
  int32_t content = 0;
  for (;;) {
    if (static_cast<int32_t>(s.blocks.size()) >= kMaxJwwBlocks) break;
    JwwHead head;
    uint32_t number, count;
    std::string name;
    if (!ReadDefinitionStart(&head, &number, &name, &count)) break;
    QxBlockRecord b = {};
    CopyNameCut(b.name, sizeof b.name, BlockName(name, static_cast<int32_t>(number)).c_str());
    CopyNameCut(b.layer_name, sizeof b.layer_name, s.slots[head.slot].name);
    const int64_t records = ReadDefinitionObjects(count, kJwwSkip);
    if (records < 0) break;
    b.first = content;
    b.count = static_cast<int32_t>(std::min<int64_t>(records, INT32_MAX - content));
    b.last = b.count > 0 ? b.first + b.count - 1 : b.first;
    content += b.count;
    s.blocks.push_back(b);
    s.block_by_number.emplace(number, static_cast<int32_t>(s.blocks.size()));
    const int64_t tag_at = in.Tell();
    const int code = ReadJwwObjectTag();
    if (code == jww::kList) continue;
    // After the definitions a version-700 file puts its picture count: the word just read
    // is its first half.
    if (code == kJwwTagPlainWord) s.picture_count_offset = tag_at;
    break;
  }
  in.ClearFault();
  in.Seek(saved);
}

bool ReadJwwBlockDefinitions() {
  JwwReaderState& s = S();
  s.entity_out = s.bda.get();
  s.inside_block = 1;
  bool whole = false;
  size_t done = 0;  // definitions whose contents are settled
  while (done < s.blocks.size()) {
    JwwHead head;
    uint32_t number, count;
    std::string name;
    if (!ReadDefinitionStart(&head, &number, &name, &count)) break;
    QxBlockRecord& b = s.blocks[done++];
    b.first = s.bda_count;
    const int64_t records = ReadDefinitionObjects(count, kJwwConvert);
    b.count = s.bda_count - b.first;
    b.last = b.count > 0 ? b.first + b.count - 1 : b.first;
    if (records < 0) break;
    const int code = ReadJwwObjectTag();
    if (code == jww::kList) continue;
    whole = done == s.blocks.size() && (code == kJwwTagPlainWord || code == kJwwTagEnd);
    break;
  }
  // Definitions not reached own nothing.
  for (size_t j = done; j < s.blocks.size(); ++j) {
    s.blocks[j].first = s.blocks[j].last = s.bda_count;
    s.blocks[j].count = 0;
  }
  s.entity_out = s.ent.get();
  s.inside_block = 0;
  return whole;
}

bool WriteJwwBlockRecords() {
  JwwReaderState& s = S();
  for (size_t i = 0; i < s.blocks.size(); ++i) {
    QxBlockRecord& b = s.blocks[i];
    b.out_index = static_cast<int32_t>(i);
    b.out_number = static_cast<int32_t>(i) + 1;
    if (!AppendSectionRecord(s.bro.get(), QxSection::kBro, &b, kBlockRecordSize)) return false;
  }
  return true;
}
