// QxLinetypeRecord, the 68-byte record of the LIN section. An entity's `linetype` holds the
// class `code`, not a record number; several records may share a class.
#pragma once

#include <cstddef>
#include <cstdint>

#include "store/drawing_file.h"

// Line-type classes (QxLinetypeRecord.code, QxEntityRecord.linetype, QxLayerRecord.linetype).
enum QxLinetypeClass : int32_t {
  kLtByLayer = 0,
  kLtContinuous = 1,
  kLtDot = 2,
  kLtDashed = 3,
  kLtDashed2 = 4,
  kLtCenter = 5,
  kLtCenter2 = 6,
  kLtPhantom = 7,
  kLtPhantom2 = 8,
  kLtHidden = 9,
  kLtByBlock = 256,
};

#pragma pack(push, 1)

// QxLinetypeRecord, 68 bytes.
//
// | offset | size | field | meaning
// |      0 |    4 | code  | line-type class 1-9
// |      4 |   64 | name  | name as the source gives it, NUL-terminated
struct alignas(4) QxLinetypeRecord {
  int32_t code;
  char name[64];
};

#pragma pack(pop)

static_assert(sizeof(QxLinetypeRecord) == kLinetypeRecordSize);
static_assert(alignof(QxLinetypeRecord) == 4);  // fields naturally aligned in memory
QX_ASSERT_AT(QxLinetypeRecord, code, 0);
QX_ASSERT_AT(QxLinetypeRecord, name, 4);
