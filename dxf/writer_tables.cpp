// The TABLES section: VPORT, the header template, DIMSTYLE, BLOCK_RECORD and LAYER.
#include "dxf/writer_sections.h"

#include <strings.h>

#include <cstring>
#include <string>

#include "core/folders.h"
#include "core/settings.h"
#include "core/text_lines.h"
#include "core/text_utils.h"
#include "dxf/header_templates.h"
#include "dxf/name_conversion.h"
#include "dxf/writer_block_names.h"
#include "dxf/writer_layers.h"
#include "dxf/writer_output.h"
#include "dxf/writer_state.h"
#include "platform/fs/fs.h"
#include "settings/output/template_store.h"
#include "store/record_buffers.h"

namespace {

// The VPORT table's own two handles ("190" and "191").
constexpr long kVportTableHandle = 400;
constexpr long kVportHandle = 401;

constexpr const char* kBlockRecord =
    "0\nBLOCK_RECORD\n5\n%lx\n100\nAcDbSymbolTableRecord\n100\nAcDbBlockTableRecord\n2\n%s\n";

// Prints the single active viewport. It uses its two fixed handles and takes none from the
// counter.
void WriteVport() {
  const QxExtents window = DxfDrawingWindow();
  DxfPrint("0\nTABLE\n2\nVPORT\n5\n%lx\n100\nAcDbSymbolTable\n70\n2\n", kVportTableHandle);
  // R12 knows no subclass markers: its readers take the record's name only from the
  // record's own groups.
  if (DxfIsR13OrLater()) {
    DxfPrint(
        "0\nVPORT\n5\n%lx\n100\nAcDbSymbolTableRecord\n100\nAcDbViewportTableRecord\n2\n"
        "*ACTIVE\n70\n0\n10\n0.0\n20\n0.0\n",
        kVportHandle);
  } else {
    DxfPrint("0\nVPORT\n5\n%lx\n2\n*ACTIVE\n70\n0\n10\n0.0\n20\n0.0\n", kVportHandle);
  }
  // The view centre is half the window's maximum: 420 by 297 gives 210.000 and 148.500.
  DxfPrint(
      "11\n1.0\n21\n1.0\n12\n%0.3f\n22\n%0.3f\n13\n0.0\n23\n0.0\n14\n1.0\n24\n1.0\n15\n0.0\n"
      "25\n0.0\n16\n0.0\n26\n0.0\n36\n1.0\n",
      window.max_x / 2, window.max_y / 2);
  // Group 40 is the view height: 420 / 1.38 prints as 304.348.
  DxfPrint(
      "17\n0.0\n27\n0.0\n37\n0.0\n40\n%0.3f\n41\n2.0\n42\n50.0\n43\n0.0\n44\n0.0\n50\n0.0\n"
      "51\n0.0\n71\n0\n",
      window.max_x / 1.38);
  if (DxfIsR13OrLater()) {
    DxfPrint("72\n%d\n73\n1\n74\n1\n75\n0\n76\n0\n77\n0\n78\n0\n", ProgramSettings.s6SEV);
  } else {
    DxfPrint("72\n100\n73\n1\n74\n1\n75\n0\n76\n0\n77\n0\n78\n0\n");
  }
  DxfPrint("0\nENDTAB\n");
}

// Copies the header template of the dialect line by line, making it first when it is
// missing. With "ExtFont2.shxで出力" the first two big fonts "extfont.shx" become
// "ExtFont2.shx" and "@ExtFont2.shx", and "ExtHalf2.shx" becomes "txt.shx".
void CopyHeaderTemplate() {
  const int variant = DxfTemplateVariantForWrite();
  char path[kMaxPath];
  WorkFolderPath(path, DxfLinetypeTemplateName(QxDxfWriter.DxfOutputVersion, variant));
  // Only a file will do: a folder of that name opens, but reads as nothing.
  auto open = [&path] {
    return plat::fs::IsFile(path) ? plat::fs::File::Open(path, "rb") : plat::fs::File();
  };
  plat::fs::File file = open();
  if (!file) {
    WriteDxfLinetypeTemplate(variant);
    file = open();
    // A template that cannot be made has been reported; TABLES goes on without it.
    if (!file) return;
  }
  const bool extfont2 = QxTemplateStore.CurrentDxfTemplate.texts_in_extfont2 != 0;
  // ReadTextLine works on shared reader state, so the previous file and line-end mode are kept and
  // put back after the loop. The return above comes before either is changed.
  FILE* kept_file = QxTextLines.CurrentTextFile;
  const int32_t kept_mode = QxTextLines.LineEndMode;
  QxTextLines.CurrentTextFile = file.get();
  QxTextLines.LineEndMode = kLineEndCrLf;
  int big_fonts = 0;
  while (ReadTextLine(static_cast<int>(kTextLineSize)) == 1) {
    const char* line = QxTextLines.TextLineBuffer;
    if (extfont2 && strcasecmp(line, "extfont.shx") == 0 && big_fonts < 2) {
      // The count rises only on a match: the first sees 0 and becomes the plain font, the second
      // sees 1 and becomes the "@" one, and a third is copied as it stands.
      line = big_fonts++ == 0 ? "ExtFont2.shx" : "@ExtFont2.shx";
    } else if (extfont2 && strcasecmp(line, "ExtHalf2.shx") == 0) {
      line = "txt.shx";
    }
    DxfPrint("%s\n", line);
  }
  QxTextLines.CurrentTextFile = kept_file;
  QxTextLines.LineEndMode = kept_mode;
}

// Entries take handles from the counter in the order printed, the table itself first. The arrow
// blocks use the fixed 1024 to 1026, just below the counter's start of 1027, so they cannot
// collide with a counted handle. They and the dimension groups appear only when the drawing has
// dimensions and jww_dimensions is set.
void WriteBlockRecordTable() {
  const QxDrawingHeader& h = QxRecordBuffers.header;
  const bool dimensions =
      h.dim_count != 0 && QxTemplateStore.CurrentDxfTemplate.jww_dimensions != 0;
  DxfPrint("0\nTABLE\n2\nBLOCK_RECORD\n5\n%lx\n100\nAcDbSymbolTable\n70\n0\n", NextDxfHandle());
  DxfPrint(kBlockRecord, NextDxfHandle(), "*MODEL_SPACE");
  DxfPrint(kBlockRecord, NextDxfHandle(), "*PAPER_SPACE");
  if (h.dxf_origin != 2) DxfPrint(kBlockRecord, NextDxfHandle(), "_ORDAVIN_");
  if (dimensions) {
    DxfPrint(kBlockRecord, static_cast<long>(kDxfDotBlockHandle), "_DOT");
    DxfPrint(kBlockRecord, static_cast<long>(kDxfOpenBlockHandle), "_OPEN");
    DxfPrint(kBlockRecord, static_cast<long>(kDxfCircleBlockHandle), "_CIRCLE");
  }
  auto record = [](int64_t, const char* name) {
    const long handle = NextDxfHandle();
    // The printed handle is also kept under the block's name, for use as an owner in BLOCKS. The
    // entries printed directly above do not enter the map, and a name met twice keeps the later
    // handle.
    if (DxfIsR13OrLater()) QxDxfWriter.BlockRecordHandles[name] = handle;
    DxfPrint(kBlockRecord, handle, name);
  };
  ForEachWrittenBlock(record);
  if (dimensions) ForEachDimensionGroup(record);
  DxfPrint("0\nENDTAB\n");
}

// DXF lineweight of a layer's pen width class.
int LayerLineweight(int pen_width) {
  // Class 3 gives 30, which is 0.30 mm in group 370; class 0 and classes outside 0 to 8 give -3,
  // the default lineweight.
  static constexpr int kByClass[9] = {-3, 13, 20, 30, 40, 50, 60, 70, 80};
  return pen_width >= 0 && pen_width <= 8 ? kByClass[pen_width] : -3;
}

// Names that 2000 marks as not plotted: DEFPOINTS and the Jw_cad construction-line layer.
bool IsNotPlotted(const char* name) {
  const size_t n = std::strlen(name);
  // The length test keeps the suffix pointer from falling before the start of a short name.
  // DEFPOINTS matches in any letter case, the suffix only in capitals.
  return strcasecmp(name, "DEFPOINTS") == 0 || (n >= 6 && std::strcmp(name + n - 6, "_J_ADD") == 0);
}

// Layer "0" is printed once up front for the AutoCAD dialects; stored records of that name are
// skipped in every dialect, as are layers with a use count of zero.
void WriteLayerTable() {
  const DxfTemplateRecord& t = QxTemplateStore.CurrentDxfTemplate;
  const bool by_layer_weights = t.lineweights_by_layer != 0;
  DxfPrint("0\nTABLE\n2\nLAYER\n5\n%lx\n100\nAcDbSymbolTable\n70\n10\n", NextDxfHandle());
  if (DxfIsAutoCad()) {
    DxfPrint(
        "0\nLAYER\n5\n%lx\n100\nAcDbSymbolTableRecord\n100\nAcDbLayerTableRecord\n2\n0\n70\n0\n"
        "62\n7\n6\nCONTINUOUS\n",
        NextDxfHandle());
    if (by_layer_weights) DxfPrint("370\n-3\n");
    if (DxfIs2000()) DxfPrint("390\n14\n");
  }
  // A header count above the number of stored records is cut down: 300 against 256 reads 256.
  const int64_t count = std::min<int64_t>(QxRecordBuffers.header.layer_count,
                                          QxDxfWriter.LayerFile.records(QxSection::kLay));
  for (int64_t i = 0; i < count; ++i) {
    QxLayerRecord& layer = QxRecordBuffers.layer;
    if (QxDxfWriter.LayerFile.Read(QxSection::kLay, i, &layer) != 0) break;
    layer.name[sizeof layer.name - 1] = '\0';
    // An unnamed layer becomes "0" first, so the next test skips it too.
    if (layer.name[0] == '\0') std::strcpy(layer.name, "0");
    if (layer.use_count == 0 || std::strcmp(layer.name, "0") == 0) continue;
    ApplyJwGroupState(&layer);
    const bool hidden = TestFlagBit(static_cast<uint32_t>(layer.flags), kLayerHiddenBit) != 0;
    const int flags70 = TestFlagBit(static_cast<uint32_t>(layer.flags), kLayerLockedBit) ? 4 : 0;
    // A negative colour marks a layer as off: colour 3 prints as -3 when the layer is hidden, or
    // when it is locked and locked_layers_hidden is set.
    const bool negative = hidden || (t.locked_layers_hidden != 0 && flags70 == 4);
    char name[kDxfNameSize] = {};
    std::strcpy(name, layer.name);
    ConvertLayerNameForDxf(static_cast<int>(i), name);
    DxfPrint(
        "0\nLAYER\n5\n%lx\n100\nAcDbSymbolTableRecord\n100\nAcDbLayerTableRecord\n2\n%s\n70\n%d\n"
        "62\n%s%d\n6\n%s\n",
        NextDxfHandle(), name, flags70, negative ? "-" : "", layer.colour,
        DxfLinetypeName(layer.linetype));
    if (DxfIs2000() && IsNotPlotted(name)) DxfPrint("290\n0\n");
    if (by_layer_weights) DxfPrint("370\n%d\n", LayerLineweight(layer.pen_width));
    if (DxfIs2000()) DxfPrint("390\n14\n");
  }
  DxfPrint("0\nENDTAB\n");
}

// The converted name of the layer gathering the Jw_cad construction lines.
void SetAuxLineLayerName() {
  // A local record leaves the shared layer buffer as it was. After a failed read it is cleared, so
  // nothing half-read reaches the name conversion.
  QxLayerRecord layer = {};
  const int index = QxRecordBuffers.header.jw_add_layer;
  if (QxDxfWriter.LayerFile.Read(QxSection::kLay, index, &layer) != 0) layer = {};
  layer.name[sizeof layer.name - 1] = '\0';
  char name[kDxfNameSize] = {};
  std::strcpy(name, layer.name);
  ConvertLayerNameForDxf(index, name);
  std::strcpy(QxDxfWriter.AuxLineLayerName, name);
}

}  // namespace

// Resets the counter before any table takes a handle, then prints the tables in sequence; the
// generic dialect gets only the template's tables and LAYER. The header record must be loaded and
// the layer stream open, because WriteLayerTable and SetAuxLineLayerName read both.
void WriteDxfTablesSection() {
  QxDxfWriter.DxfHandleCounter = kDxfFirstTableHandle;
  if (DxfIs2000()) WriteDxfClassesSection();
  DxfPrint("0\nSECTION\n2\nTABLES\n");
  if (DxfIsAutoCad()) WriteVport();
  CopyHeaderTemplate();
  if (DxfIsAutoCad()) {
    WriteDxfDimStyleTable();
    WriteBlockRecordTable();
  }
  WriteLayerTable();
  DxfPrint("0\nENDSEC\n");
  SetAuxLineLayerName();
}
