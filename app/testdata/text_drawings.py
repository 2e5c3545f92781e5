#!/usr/bin/python3
"""Drawings of texts that came out wrong, and what independent readers see of the outputs.

usage:
  text_drawings.py make FOLDER
      writes the drawings (ezdxf) into FOLDER:
        codes.dxf    MTEXT with a colour code without its ';' in braces, the caret forms of
                     control characters (^J, ^I, ^M, "^ ") and strike-through switches; a
                     TEXT with caret forms
        stack.dxf    MTEXT with a stack and two paragraphs after it
        aligned.dxf  ALIGNED and FIT texts, one turned, one of kanji and letters
        bullets.dxf  MTEXT lists of bullets and tabs (R2018, the bullet in UTF-8)
        bullets12.dxf the same as an R2000 file writes them (the bullet as \\U+2022, tabs ^I)
        braces.dxf   texts with braces and a backslash, with kanji (a width-coded MTEXT)
        carets.dxf   texts holding what Jw_cad takes for its caret codes
        empty.dxf    a drawing without objects
  text_drawings.py dxf FILE OUT
      the texts of the model space as ezdxf sees them, one line each, fields separated by
      tabs: kind, text (MTEXT: its plain text, lines joined by "|"; the caret forms and the
      \\U+ escapes decoded as a CAD program shows them), insert x y, second point x y (TEXT:
      the alignment point, MTEXT: 0 0), horizontal and vertical alignment (MTEXT: the
      attachment and 0), height, rotation, extents x0 y0 x1 y1. First line "ok", or "error
      ..." when the file does not load or its audit finds errors.
  text_drawings.py pdf FILE OUT
      the words of the PDF's page (poppler), one line each: word, x, y of its box's top
      left corner (points, y downwards), separated by tabs.
  text_drawings.py emf FILE OUT
      the texts of the EMF file (emf2svg), one line each: text, x, y (SVG units, y
      downwards), separated by tabs.
Run with Debian's /usr/bin/python3 (python3-ezdxf).
"""
import html
import os
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET


def make(folder):
    import ezdxf
    from ezdxf.enums import TextEntityAlignment

    def save(doc, name, cp932=False):
        if cp932:
            doc.encoding = "cp932"  # also $DWGCODEPAGE ANSI_932
        doc.saveas(os.path.join(folder, name))

    def line(msp):
        # A frame around the texts: the paper is fitted to the drawing's lines.
        msp.add_lwpolyline([(-20, -40), (130, -40), (130, 120), (-20, 120)], close=True)

    doc = ezdxf.new("R2018")
    msp = doc.modelspace()
    line(msp)
    msp.add_mtext("Lorem tempor {\\C1invidunt ut} et dolore",
                  dxfattribs={"insert": (0, 0), "char_height": 2.5})
    msp.add_mtext("Xxp^Jabc\\Kstrike\\k^Iend^M^Jlast",
                  dxfattribs={"insert": (0, 20), "char_height": 2.5})
    msp.add_text("caret^ 2 and^Jmore", height=2.5).set_placement((0, 40))
    save(doc, "codes.dxf")

    doc = ezdxf.new("R2018")
    msp = doc.modelspace()
    line(msp)
    msp.add_mtext("Line A\\S1^ 2;\\PLine B\\PLine C",
                  dxfattribs={"insert": (0, 0), "char_height": 2.5})
    save(doc, "stack.dxf")

    doc = ezdxf.new("R2018")
    msp = doc.modelspace()
    line(msp)
    spans = [("ALIGNED INTO A SHORT SPAN", (10, 10), (20, 10), TextEntityAlignment.ALIGNED),
             ("FITTED INTO A SHORT SPAN", (10, 20), (20, 20), TextEntityAlignment.FIT),
             ("WIDE FIT", (10, 30), (110, 50), TextEntityAlignment.FIT),
             ("配置 ALIGNED 日本語", (10, 60), (60, 60), TextEntityAlignment.ALIGNED)]
    for text, p1, p2, align in spans:
        msp.add_text(text, height=2.5).set_placement(p1, p2, align=align)
    save(doc, "aligned.dxf")

    items = ["\u2022\t日本語 first item", "\u2022\t第二 second item",
             "\u2022\tthird item; 第三"]
    doc = ezdxf.new("R2018")
    msp = doc.modelspace()
    line(msp)
    msp.add_mtext("\\P".join(items), dxfattribs={"insert": (0, 0), "char_height": 2.5})
    save(doc, "bullets.dxf")

    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    line(msp)
    coded = "\\pxi-3,l3,t3;" + "\\P".join(i.replace("\u2022", "\\U+2022").replace("\t", "^I")
                                          for i in items)
    msp.add_mtext(coded, dxfattribs={"insert": (0, 0), "char_height": 2.5})
    save(doc, "bullets12.dxf", cp932=True)

    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    line(msp)
    msp.add_text("建物{1}番号", height=2.5).set_placement((0, 0))
    msp.add_text("記号①{A}\\B", height=2.5).set_placement((0, 10))
    save(doc, "braces.dxf", cp932=True)

    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    line(msp)
    # A caret of the text is "^ " in a DXF string; other programs write it bare.
    carets = ["x^ by", "a^u2 b^d3", "^c center", "p^ ^ q", "m^*n", "z^$w", "^$$", "end^m",
              "ends^5", "dots・", "漢^o字", "plain"]
    for i, text in enumerate(carets):
        msp.add_text(text, height=2.5).set_placement((0, 10 * i))
    save(doc, "carets.dxf", cp932=True)

    doc = ezdxf.new("R2000")
    save(doc, "empty.dxf")


def unicode_decoded(text):
    """The \\U+ escapes of characters as a CAD program shows them."""
    return re.sub(r"\\U\+([0-9A-Fa-f]{4})", lambda m: chr(int(m.group(1), 16)), text)


def caret_decoded(text):
    """A DXF string as it shows: "^ " a caret, ^@ to ^_ control characters, \\U+ escapes."""
    text = re.sub(r"\^([ @-_])",
                  lambda m: "^" if m.group(1) == " " else chr(ord(m.group(1)) - 64), text)
    return unicode_decoded(text)


def dxf(path, out):
    import ezdxf
    from ezdxf import bbox

    ezdxf.options.use_matplotlib = False
    lines = []
    try:
        doc = ezdxf.readfile(path)
        auditor = doc.audit()
        lines.append("error audit %d" % len(auditor.errors) if auditor.has_errors else "ok")
        for e in doc.modelspace().query("TEXT MTEXT"):
            if e.dxftype() == "TEXT":
                text = caret_decoded(e.dxf.text)
                second = e.dxf.get("align_point", e.dxf.insert)
                align = (e.dxf.get("halign", 0), e.dxf.get("valign", 0))
                height = e.dxf.height
            else:
                # The plain text of readers that end a code at its ';' (ezdxf's fast mode).
                text = "|".join(unicode_decoded(t) for t in e.plain_text(split=True))
                second = (0, 0)
                align = (e.dxf.get("attachment_point", 1), 0)
                height = e.dxf.char_height
            box = bbox.extents([e])
            extents = [box.extmin.x, box.extmin.y, box.extmax.x, box.extmax.y] \
                if box.has_data else [0, 0, 0, 0]
            p = e.dxf.insert
            fields = [e.dxftype(), text.replace("\t", " ").replace("\n", "|")]
            fields += [repr(float(v)) for v in (p[0], p[1], second[0], second[1])]
            fields += [str(align[0]), str(align[1])]
            fields += [repr(float(v)) for v in [height, e.dxf.get("rotation", 0)] + extents]
            lines.append("\t".join(fields))
    except Exception as e:  # the verdict names any failure
        lines.append("error %s %s" % (type(e).__name__, e))
    with open(out, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


def pdf(path, out):
    with tempfile.TemporaryDirectory() as tmp:
        page = os.path.join(tmp, "page.html")
        subprocess.run(["pdftotext", "-bbox", path, page], check=True)
        with open(page, encoding="utf-8") as f:
            content = f.read()
    words = re.findall(r'<word xMin="([-0-9.]+)" yMin="([-0-9.]+)" xMax="([-0-9.]+)" '
                       r'yMax="([-0-9.]+)">([^<]*)</word>', content)
    with open(out, "w", encoding="utf-8") as f:
        for x0, y0, _, _, word in words:
            f.write("%s\t%s\t%s\n" % (html.unescape(word), x0, y0))


def emf(path, out):
    with tempfile.TemporaryDirectory() as tmp:
        svg = os.path.join(tmp, "page.svg")
        subprocess.run(["emf2svg-conv", "-i", path, "-o", svg], check=True)
        root = ET.parse(svg).getroot()
    with open(out, "w", encoding="utf-8") as f:
        for t in root.iter():
            if t.tag.endswith("text"):
                text = "".join(t.itertext()).strip()
                if text:
                    f.write("%s\t%s\t%s\n" % (text.replace("\t", " "), t.get("x", "0"),
                                               t.get("y", "0")))


def main():
    commands = {"make": (make, 1), "dxf": (dxf, 2), "pdf": (pdf, 2), "emf": (emf, 2)}
    if len(sys.argv) < 2 or sys.argv[1] not in commands or \
            len(sys.argv) != 2 + commands[sys.argv[1]][1]:
        raise SystemExit(__doc__)
    commands[sys.argv[1]][0](*sys.argv[2:])


if __name__ == "__main__":
    main()
