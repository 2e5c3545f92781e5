// The arrow blocks of Jw_cad dimensions. Every entity lies on layer "0" in the colour and
// linetype of the insert (BYBLOCK).
#include <cmath>
#include <string>

#include "core/geometry.h"
#include "core/settings.h"
#include "dxf/writer.h"
#include "dxf/writer_block_definitions.h"
#include "dxf/writer_output.h"
#include "dxf/writer_state.h"
#include "settings/output/template_store.h"

namespace {

// The tail shared by "_DOT" and "_CIRCLE": it leaves the insertion point's circle of radius 0.5 at
// its left edge and runs to x = -1.0. The single %lx takes a handle, so each use needs a
// NextDxfHandle() of its own.
constexpr const char* kArrowLine =
    "0\nLINE\n5\n%lx\n100\nAcDbEntity\n8\n0\n6\nBYBLOCK\n62\n0\n100\nAcDbLine\n10\n-0.5\n20\n0.0\n"
    "30\n0.0\n11\n-1.0\n21\n0.0\n31\n0.0\n";
constexpr const char* kArrowBlockEnd =
    "0\nENDBLK\n5\n%lx\n100\nAcDbEntity\n8\n0\n100\nAcDbBlockEnd\n";

// A filled circle of the leader end circle's diameter: a closed polyline of two half
// circles as wide as the circle.
void WriteDotBlock() {
  const double d = QxTemplateStore.CurrentDxfTemplate.leader_circle_diameter;
  DxfPrint(
      "0\nBLOCK\n5\n%lx\n100\nAcDbEntity\n8\n0\n100\nAcDbBlockBegin\n  2\n_DOT\n 70\n0\n10\n0.0\n"
      " 20\n0.0\n30\n0.0\n3\n_DOT\n1\n\n",
      NextDxfHandle());
  // From R13 on the polyline names its owner, the block's fixed BLOCK_RECORD.
  const std::string owner =
      DxfIsR13OrLater() ? FormatDxf("330\n%lx\n", static_cast<long>(kDxfDotBlockHandle)) : "";
  // The owner text goes in straight after the handle and is empty before R13. Flag 70 = 1 closes
  // the polyline, without which the second half circle would be missing.
  DxfPrint(
      "0\nPOLYLINE\n5\n%lx\n%s100\nAcDbEntity\n8\n0\n6\nBYBLOCK\n62\n0\n100\nAcDb2dPolyline\n"
      " 66\n1\n10\n0.0\n20\n0.0\n30\n0.0\n70\n1\n40\n%0.4f\n41\n%0.4f\n",
      NextDxfHandle(), owner, d, d);
  // A bulge of 1.0 is a half circle. The stroke runs at radius d / 2 with width d, so the ink
  // reaches from the centre to radius d: with d = 0.5 the vertices lie at -0.25 and 0.25 and the
  // disc ends at 0.5.
  for (const double x : {-d / 2, d / 2}) {
    DxfPrint(
        "0\nVERTEX\n5\n%lx\n100\nAcDbEntity\n8\n0\n6\nBYBLOCK\n62\n0\n100\nAcDbVertex\n"
        "100\nAcDb2dVertex\n10\n%0.4f\n20\n0.0\n30\n0.0\n42\n1.0\n",
        NextDxfHandle(), x);
  }
  DxfPrint("0\nSEQEND\n5\n%lx\n100\nAcDbEntity\n8\n0\n6\nBYBLOCK\n62\n0\n", NextDxfHandle());
  DxfPrint(kArrowLine, NextDxfHandle());
  DxfPrint(kArrowBlockEnd, NextDxfHandle());
}

// An open arrow of the half angle 6ALA.
void WriteOpenBlock() {
  // 6ALA is halved here, so it acts as the whole opening between the barbs: 30 gives tan(15
  // degrees) = 0.267949, the height of a barb's end at x = -1.
  const double t = TrimDxfDecimals(std::tan(ProgramSettings.s6ALA / 2.0 * kDegreesToRadians));
  DxfPrint(
      "0\nBLOCK\n  5\n%lx\n100\nAcDbEntity\n 8\n0\n100\nAcDbBlockBegin\n  2\n_OPEN\n 70\n0\n"
      " 10\n0.0\n 20\n0.0\n 30\n0.0\n  3\n_OPEN\n  1\n\n",
      NextDxfHandle());
  DxfPrint(
      "0\nLINE\n  5\n%lx\n100\nAcDbEntity\n  8\n0\n6\nBYBLOCK\n 62\n0\n100\nAcDbLine\n 10\n-1.0\n"
      " 20\n%0.6f\n30\n0.0\n11\n 0.0\n21\n  0.0\n31\n0.0\n",
      NextDxfHandle(), t);
  // The minus sign stands in the format itself, so t must not be negative, or two signs would be
  // printed.
  DxfPrint(
      "0\nLINE\n  5\n%lx\n100\nAcDbEntity\n  8\n0\n6\nBYBLOCK\n 62\n0\n100\nAcDbLine\n 10\n 0.0\n"
      " 20\n0.0\n  30\n0.0\n11\n-1.0\n21\n-%0.6f\n31\n0.0\n",
      NextDxfHandle(), t);
  DxfPrint(
      "0\nLINE\n  5\n%lx\n100\nAcDbEntity\n  8\n0\n6\nBYBLOCK\n 62\n0\n100\nAcDbLine\n 10\n 0.0\n"
      " 20\n0.0\n  30\n0.0\n11\n-1.0\n21\n  0.0\n31\n0.0\n",
      NextDxfHandle());
  DxfPrint("0\nENDBLK\n  5\n%lx\n100\nAcDbEntity\n8\n0\n100\nAcDbBlockEnd\n", NextDxfHandle());
}

// The circle has a fixed radius of 0.5, unlike the dot; the template's diameter reaches it only
// through the scale of the insert.
void WriteCircleBlock() {
  DxfPrint(
      "0\nBLOCK\n5\n%lx\n100\nAcDbEntity\n8\n0\n100\nAcDbBlockBegin\n  2\n_CIRCLE\n 70\n0\n"
      "10\n0.0\n 20\n0.0\n30\n0.0\n3\n_CIRCLE\n1\n\n",
      NextDxfHandle());
  DxfPrint(
      "0\nCIRCLE\n5\n%lx\n100\nAcDbEntity\n8\n0\n6\nBYBLOCK\n62\n0\n100\nAcDbCircle\n10\n0.0\n"
      "20\n0.0\n30\n0.0\n40\n0.5\n",
      NextDxfHandle());
  DxfPrint(kArrowLine, NextDxfHandle());
  DxfPrint(kArrowBlockEnd, NextDxfHandle());
}

}  // namespace

void WriteDxfArrowBlocks() {
  WriteDotBlock();
  WriteOpenBlock();
  WriteCircleBlock();
}
