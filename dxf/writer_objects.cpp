// The OBJECTS section (AutoCAD dialects) and the end of the file.
#include "dxf/writer_sections.h"

#include "dxf/writer_output.h"
#include "dxf/writer_state.h"

namespace {

constexpr const char* kStandardLines =
    "71\n2\n49\n0.5\n62\n256\n6\nBYLAYER\n49\n-0.5\n62\n256\n6\nBYLAYER\n";

}  // namespace

void WriteDxfObjectsSection() {
  if (!DxfIsAutoCad()) return;
  // The handles C, D, E, 13 and 14 are fixed: the layers of 2000 name 14 as their plot
  // style. Each dictionary and the style name their owner (330), which readers check. The standard
  // multi-line style has the two lines every such style needs (at offsets 0.5 and -0.5, by layer):
  // a style without lines is one no consumer can draw.
  const bool v2000 = DxfIs2000();
  DxfPrint(" 0\nSECTION\n  2\nOBJECTS\n");
  DxfPrint(
      " 0\nDICTIONARY\n  5\nC\n100\nAcDbDictionary\n  3\nACAD_GROUP\n350\nD\n  3\n"
      "ACAD_MLINESTYLE\n350\nE\n");
  if (v2000) {
    DxfPrint(" 0\nDICTIONARY\n  5\nD\n102\n{ACAD_REACTORS\n102\n}\n330\nC\n100\nAcDbDictionary\n");
    DxfPrint(
        " 0\nDICTIONARY\n  5\nE\n102\n{ACAD_REACTORS\n102\n}\n330\nC\n100\nAcDbDictionary\n"
        "  3\n"
        "STANDARD\n350\n13\n");
    DxfPrint(
        "0\nMLINESTYLE\n  5\n13\n102\n{ACAD_REACTORS\n102\n}\n330\nE\n100\nAcDbMlineStyle\n"
        "  2\n"
        "STANDARD\n 70\n    0\n3\n\n62\n256\n51\n90.0\n52\n90.0\n");
    DxfPrint(kStandardLines);
    DxfPrint("0\nACDBPLACEHOLDER\n  5\n14\n102\n{ACAD_REACTORS\n102\n}\n");
  } else {
    DxfPrint(" 0\nDICTIONARY\n  5\nD\n330\nC\n100\nAcDbDictionary\n");
    DxfPrint(" 0\nDICTIONARY\n  5\nE\n330\nC\n100\nAcDbDictionary\n  3\nSTANDARD\n350\n13\n");
    DxfPrint(
        "0\nMLINESTYLE\n  5\n13\n330\nE\n100\nAcDbMlineStyle\n  2\nSTANDARD\n 70\n    0\n3\n\n"
        "62\n256\n51\n90.0\n52\n90.0\n");
    DxfPrint(kStandardLines);
  }
  DxfPrint("0\nENDSEC\n");
}

void WriteDxfEof() {
  DxfPrint("0\n%s\n", "EOF");
}
