// Test support: JWW and JWS files built byte by byte from the format (the archive's string,
// count and tag forms; the header fields of each version; the objects of the eight
// classes), so that the reader's tests hold it against files it did not write itself.
//
//   JwwFile f(600);
//   f.Line(Head().On(1, 2), 0, 0, 10, 0);
//   f.BeginBlock(7, "door@@SfigorgFlag@@4");  f.Line(Head(), 0, 0, 1, 1);  f.EndBlock();
//   f.Insert(Head(), 5, 5, 1, 1, 0, 7);
//   WriteFile(path, f.Bytes());
#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <zlib.h>

#include "platform/text/cp932.h"

namespace jww_test {

// A little-endian byte sink.
class Sink {
 public:
  void U8(uint8_t v) { s_.push_back(static_cast<char>(v)); }
  void U16(uint16_t v) { Raw(&v, 2); }
  void U32(uint32_t v) { Raw(&v, 4); }
  void I32(int32_t v) { Raw(&v, 4); }
  void F64(double v) { Raw(&v, 8); }
  void Raw(const void* p, size_t n) { s_.append(static_cast<const char*>(p), n); }
  void Text(const std::string& t) { s_ += t; }
  // A string in the archive's form: CP932 bytes, or (utf16) the marker and UTF-16 code units.
  void String(const std::string& cp932, bool utf16) {
    if (!utf16) {
      Length(cp932.size());
      s_ += cp932;
      return;
    }
    plat::text::Converted16 u = plat::text::Cp932ToUtf16(cp932);
    U8(0xFF);
    U16(0xFFFE);
    Length(u.text.size());
    Raw(u.text.data(), u.text.size() * 2);
  }
  void Length(size_t n) {
    if (n < 0xFF) {
      U8(static_cast<uint8_t>(n));
    } else if (n < 0xFFFE) {  // a 16-bit 0xFFFE is the marker of UTF-16 text
      U8(0xFF);
      U16(static_cast<uint16_t>(n));
    } else {
      U8(0xFF);
      U16(0xFFFF);
      U32(static_cast<uint32_t>(n));
    }
  }
  const std::string& str() const { return s_; }
  std::string& str() { return s_; }

 private:
  std::string s_;
};

// The head of an object.
struct Head {
  int32_t curve = 0;
  uint8_t line_type = 1;
  uint16_t colour = 1;
  int16_t width = 0;
  uint16_t layer = 0;
  uint16_t group = 0;
  uint16_t flags = 0;
  Head& On(int g, int l) {
    group = static_cast<uint16_t>(g);
    layer = static_cast<uint16_t>(l);
    return *this;
  }
  Head& Pen(int c) {
    colour = static_cast<uint16_t>(c);
    return *this;
  }
  Head& Type(int t) {
    line_type = static_cast<uint8_t>(t);
    return *this;
  }
  Head& Flags(int f) {
    flags = static_cast<uint16_t>(f);
    return *this;
  }
  Head& Width(int w) {
    width = static_cast<int16_t>(w);
    return *this;
  }
};

struct TextData {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  uint32_t type = 1;
  double width = 3, height = 3, spacing = 0, angle = 0;
  std::string font = plat::text::Cp932Literal("ＭＳ ゴシック");
  std::string text;
};

class JwwFile {
 public:
  explicit JwwFile(int version, bool jws = false) : version_(version), jws_(jws) {
    for (int g = 0; g < 16; ++g) {
      group_state[g] = g == 0 ? 3 : 2;
      group_scale[g] = 100;
      for (int l = 0; l < 16; ++l) layer_state[g * 16 + l] = l == 0 ? 3 : 2;
    }
    for (int t = 0; t < 10; ++t) text_types[t] = {2.0 + t, 2.0 + t, t * 0.5, t / 2 + 1};
  }

  // Header values.
  std::string memo;
  int32_t paper = 3;
  int32_t write_group = 0;
  int32_t group_state[16];
  double group_scale[16];
  int32_t layer_state[256];
  std::string layer_names[256];
  std::string group_names[16];
  int32_t dimension_settings = 2002111;  // settings word 14
  std::vector<std::string> sxf_colour_names = std::vector<std::string>(257);
  struct TextType {
    double width, height, spacing;
    int32_t pen;
  };
  TextType text_types[10];
  bool long_count = false;   // the object count as 0xFFFF and a 32-bit count
  // Set by Bytes(): where the object list starts (its count) and where its last object ends.
  size_t list_offset = 0;
  size_t objects_end = 0;
  int64_t count_delta = 0;   // added to the object count written (damage)

  int version() const { return version_; }
  bool utf16() const { return version_ >= 700; }
  int head_size() const { return version_ < 351 ? 13 : 15; }

  void Line(const Head& h, double x1, double y1, double x2, double y2) {
    Sink b = HeadBytes(h);
    for (double v : {x1, y1, x2, y2}) b.F64(v);
    Add("CDataSen", b);
  }
  void Arc(const Head& h, double cx, double cy, double r, double start, double span,
           double tilt = 0, double flatness = 1, int32_t full = 0) {
    Sink b = HeadBytes(h);
    for (double v : {cx, cy, r, start, span, tilt, flatness}) b.F64(v);
    b.I32(full);
    Add("CDataEnko", b);
  }
  void Point(const Head& h, double x, double y, int32_t temporary = 0) {
    Add("CDataTen", PointBytes(h, x, y, temporary));
  }
  void Text(const Head& h, const TextData& t) { Add("CDataMoji", TextBytes(h, t)); }
  // Corners in the file's order; `rgb` is written when the pen colour is 10.
  void Solid(const Head& h, const double (&xy)[8], uint32_t rgb = 0) {
    Sink b = HeadBytes(h);
    for (double v : xy) b.F64(v);
    if (h.colour == 10) b.U32(rgb);
    Add("CDataSolid", b);
  }
  void Insert(const Head& h, double x, double y, double sx, double sy, double rotation,
              uint32_t number) {
    Sink b = HeadBytes(h);
    for (double v : {x, y, sx, sy, rotation}) b.F64(v);
    b.U32(number);
    Add("CDataBlock", b);
  }
  // A dimension: its head, the line, the text and (version 420 on) the SXF tail.
  void Dimension(const Head& h, double x1, double y1, double x2, double y2, const TextData& t,
                 uint16_t sxf = 0) {
    Sink b = HeadBytes(h);
    Sink line = HeadBytes(h);
    for (double v : {x1, y1, x2, y2}) line.F64(v);
    b.Text(line.str());
    b.Text(TextBytes(h, t).str());
    if (version_ >= 420) {
      b.U16(sxf);
      for (int i = 0; i < 2; ++i) {
        Sink l = HeadBytes(h);
        for (double v : {x1, y1 - 5 * (i + 1), x1 + 1, y1 - 5 * (i + 1)}) l.F64(v);
        b.Text(l.str());
      }
      for (int i = 0; i < 4; ++i) b.Text(PointBytes(h, x1 + i, y1 - 10, 0).str());
    }
    Add("CDataSunpou", b);
  }
  // Objects between BeginBlock and EndBlock make one block definition.
  void BeginBlock(uint32_t number, const std::string& name, const Head& h = Head()) {
    block_ = {number, name, h, {}};
    in_block_ = true;
  }
  void EndBlock() {
    in_block_ = false;
    blocks_.push_back(block_);
  }
  // A picture carried by a version-700 file.
  void Picture(const std::string& name, const std::string& bytes) {
    pictures_.push_back({name, bytes});
  }
  // Raw bytes in place of an object (damage).
  void RawObject(const std::string& bytes) { objects_.push_back({"", bytes}); }

  // The whole file.
  std::string Bytes() {
    jww_test::Sink f;
    if (jws_) {
      f.Text("JwsData.");
      // Some bytes before the object list, as a symbol file has them.
      f.Text(std::string(240, '\0'));
    } else {
      WriteHeader(f);
    }
    class_index_.clear();
    index_ = 0;
    list_offset = f.str().size();
    const uint32_t count = static_cast<uint32_t>(static_cast<int64_t>(objects_.size()) + count_delta);
    if (long_count || count >= 0xFFFF) {
      f.U16(0xFFFF);
      f.U32(count);
    } else {
      f.U16(static_cast<uint16_t>(count));
    }
    for (const Object& o : objects_) Serialise(f, o);
    objects_end = f.str().size();
    f.U16(static_cast<uint16_t>(blocks_.size()));
    for (const Block& b : blocks_) {
      jww_test::Sink body = HeadBytes(b.head);
      body.U32(b.number);
      body.U32(1);
      body.U32(1700000000);
      body.String(b.name, utf16());
      body.U16(static_cast<uint16_t>(b.objects.size()));
      // The list's own tag comes first; its objects' tags follow it in stream order.
      Serialise(f, {"CDataList", ""});
      f.Text(body.str());
      for (const Object& o : b.objects) Serialise(f, o);
    }
    if (version_ >= 700) {
      f.U32(static_cast<uint32_t>(pictures_.size()));
      for (const auto& p : pictures_) {
        f.String(p.first, true);
        f.U32(static_cast<uint32_t>(p.second.size()));
        f.Text(p.second);
      }
    }
    return f.str();
  }

  // The size of the header of this file (what comes before the object count).
  size_t HeaderSize() {
    jww_test::Sink f;
    WriteHeader(f);
    return f.str().size();
  }

 private:
  struct Object {
    std::string cls;  // empty: raw bytes
    std::string body;
  };
  struct Block {
    uint32_t number;
    std::string name;
    Head head;
    std::vector<Object> objects;
  };

  jww_test::Sink HeadBytes(const Head& h) const {
    jww_test::Sink b;
    b.I32(h.curve);
    b.U8(h.line_type);
    b.U16(h.colour);
    if (version_ >= 351) b.U16(static_cast<uint16_t>(h.width));
    b.U16(h.layer);
    b.U16(h.group);
    b.U16(h.flags);
    return b;
  }
  jww_test::Sink PointBytes(const Head& h, double x, double y, int32_t temporary) const {
    jww_test::Sink b = HeadBytes(h);
    b.F64(x);
    b.F64(y);
    b.I32(temporary);
    if (h.line_type == 100) {
      b.I32(3);
      b.F64(0);
      b.F64(1);
    }
    return b;
  }
  jww_test::Sink TextBytes(const Head& h, const TextData& t) const {
    jww_test::Sink b = HeadBytes(h);
    for (double v : {t.x1, t.y1, t.x2, t.y2}) b.F64(v);
    b.U32(t.type);
    for (double v : {t.width, t.height, t.spacing, t.angle}) b.F64(v);
    b.String(t.font, utf16());
    b.String(t.text, utf16());
    return b;
  }
  void Add(const char* cls, const jww_test::Sink& body) {
    (in_block_ ? block_.objects : objects_).push_back({cls, body.str()});
  }
  void Serialise(jww_test::Sink& f, const Object& o) {
    if (o.cls.empty()) {
      f.Text(o.body);
      return;
    }
    auto it = class_index_.find(o.cls);
    if (it == class_index_.end()) {
      f.U16(0xFFFF);
      f.U16(static_cast<uint16_t>(version_));
      f.U16(static_cast<uint16_t>(o.cls.size()));
      f.Text(o.cls);
      class_index_[o.cls] = ++index_;
    } else if (it->second < 0x7FFF) {
      f.U16(static_cast<uint16_t>(0x8000 | it->second));
    } else {
      // A class introduced beyond index 0x7FFE: the long form.
      f.U16(0x7FFF);
      f.U32(0x80000000u | it->second);
    }
    ++index_;
    f.Text(o.body);
  }
  void WriteHeader(jww_test::Sink& f) {
    f.Text("JwwData.");
    f.I32(version_);
    f.String(memo, utf16());
    f.I32(paper);
    f.I32(write_group);
    for (int g = 0; g < 16; ++g) {
      f.I32(group_state[g]);
      f.I32(0);
      f.F64(group_scale[g]);
      f.I32(0);
      for (int l = 0; l < 16; ++l) {
        f.I32(layer_state[g * 16 + l]);
        f.I32(0);
      }
    }
    for (int i = 0; i < 21; ++i) f.I32(i == 0 ? 25000 : i == 14 ? dimension_settings : 0);
    for (double v : {0.0, 0.0, 1.0}) f.F64(v);
    f.I32(0);
    f.I32(0);
    for (double v : {15.0, 5.0, 5.0, -297.0, -210.0}) f.F64(v);
    for (const std::string& n : layer_names) f.String(n, utf16());
    for (const std::string& n : group_names) f.String(n, utf16());
    f.Text(std::string(version_ == 230 ? 940 : 1140, '\0'));
    if (version_ >= 420) {
      for (int i = 0; i < 257; ++i) {
        f.U32(0);
        f.U32(18);
      }
      for (int i = 0; i < 257; ++i) {
        f.String(sxf_colour_names[static_cast<size_t>(i)], utf16());
        f.U32(0);
        f.U32(18);
        f.F64(0.18);
      }
      for (int i = 0; i < 33; ++i) {
        for (uint32_t v : {0xFFFFFFFFu, 32u, 1u, 10u}) f.U32(v);
      }
      for (int i = 0; i < 33; ++i) {
        f.String("", utf16());
        f.U32(0);
        for (int k = 0; k < 10; ++k) f.F64(0);
      }
    }
    for (const TextType& t : text_types) {
      f.F64(t.width);
      f.F64(t.height);
      f.F64(t.spacing);
      f.I32(t.pen);
    }
    for (double v : {10.0, 10.0, 1.0}) f.F64(v);
    f.I32(5);
    f.I32(10);
    for (double v : {5.0, 0.0}) f.F64(v);
    f.I32(0);
    for (double v : {-1.0, 0.0, 1.0, -1.0, 0.0, 1.0}) f.F64(v);
  }

  int version_;
  bool jws_;
  std::vector<Object> objects_;
  std::vector<Block> blocks_;
  Block block_;
  bool in_block_ = false;
  std::vector<std::pair<std::string, std::string>> pictures_;
  std::map<std::string, uint32_t> class_index_;
  uint32_t index_ = 0;
};

inline constexpr double kTestPi = 3.14159265358979323846;

inline TextData Texted(const std::string& text, double x, double y) {
  TextData t;
  t.text = text;
  t.x1 = x;
  t.y1 = y;
  t.x2 = x + 10;
  t.y2 = y;
  return t;
}

// `bytes` as a gzip file.
inline std::string Gzip(const std::string& bytes) {
  z_stream z = {};
  deflateInit2(&z, 9, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY);
  std::string out(deflateBound(&z, bytes.size()) + 32, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  z.avail_in = static_cast<uInt>(bytes.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

// The bytes of the picture that EveryClassDrawing(700) carries.
inline std::string EmbeddedPictureBytes() {
  return "BM" + std::string(60, 'p');
}

// A drawing with an object of every class (and, from version 700, a picture carried in the
// file), as the reader's tests read it.
inline JwwFile EveryClassDrawing(int version) {
  JwwFile f(version);
  f.memo = plat::text::Cp932Literal("一行目") + "\r\n" + plat::text::Cp932Literal("二行目");
  f.group_names[0] = plat::text::Cp932Literal("平面");
  f.layer_names[1] = plat::text::Cp932Literal("壁");
  f.group_scale[1] = 50;
  f.Line(Head().On(0, 1).Pen(2).Type(2), 0, 0, 10, 5);
  f.Line(Head().On(0, 1).Pen(105).Type(37).Width(35), 1, 1, 2, 2);
  f.Arc(Head().On(0, 2), 5, 5, 2, 0, 2 * kTestPi);
  f.Arc(Head().On(0, 2), 5, 5, 2, kTestPi / 2, -kTestPi / 2);
  f.Arc(Head().On(1, 0).Pen(3), 0, 0, 4, 0, kTestPi, kTestPi / 6, 0.5);
  f.Point(Head().On(0, 1).Flags(0x40), 1, 1, 1);
  TextData t = Texted(plat::text::Cp932Literal("図面A"), 2, 3);
  t.width = 3;
  t.height = 4;
  t.spacing = 0.5;
  t.angle = 15;
  t.type = 3;
  f.Text(Head().On(0, 1).Pen(5).Type(4), t);
  f.Text(Head().On(0, 1), Texted("^^abc^m", 0, 0));
  f.Solid(Head().On(0, 3).Pen(10), {0, 0, 1, 0, 1, 1, 0, 1}, 0x0000FF);
  f.Solid(Head().On(0, 3).Pen(3), {0, 0, 2, 0, 2, 2, 0, 2});
  // A circular solid: the segment of a half circle.
  f.Solid(Head().On(0, 3).Type(101).Pen(4), {3, 3, 0.1, 1, 0, 0, kTestPi, 5.0});
  f.Dimension(Head().On(0, 4), 0, -5, 10, -5, Texted("1,234.50", 4, -4.5), 1);
  f.Insert(Head().On(0, 1), 3, 3, 2, 2, kTestPi / 2, 7);
  f.Insert(Head().On(0, 1), 3, 3, 1, 1, 0, 99);
  f.Text(Head().On(0, 1), Texted("^@BMsite photo.JPG,30,20", 0, 0));
  f.BeginBlock(7, "door@@SfigorgFlag@@4", Head().On(0, 2));
  f.Line(Head().On(0, 2), 0, 0, 1, 1);
  f.Arc(Head().On(0, 2), 0, 0, 1, 0, 2 * kTestPi);
  f.EndBlock();
  if (version >= 700) {
    f.Text(Head().On(0, 1), Texted("^@BM%temp%\\emb.bmp,30,20", 0, 0));
    f.Picture("emb.bmp.gz", Gzip(EmbeddedPictureBytes()));
  }
  return f;
}

}  // namespace jww_test
