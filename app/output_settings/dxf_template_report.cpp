// Dialog 167: the settings of the template being edited as a plain text file in the work
// folder, "_<template name>.TXT", shown with the desktop's text handler. The button is
// hidden in the dialog, as the settings it reports are all on the dialog itself.
#include <cstdio>
#include <string>

#include "app/output_settings/dxf_write_settings_dialog.h"
#include "app/convert/version_banner.h"
#include "core/folders.h"
#include "core/messages.h"
#include "core/outside_programs.h"
#include "platform/fs/fs.h"
#include "platform/sys/sys.h"
#include "platform/text/cp932.h"
#include "settings/output/builtin_templates.h"
#include "settings/output/template_store.h"

namespace {

// A template name as a file name inside the work folder: characters that would lead out of
// it or name another file are replaced.
std::string ReportFileName(const std::string& cp932_name) {
  // The result starts with an underscore and ends in .TXT, so "A/B" gives "_A_B.TXT" and an empty
  // template name gives "_.TXT".
  std::string name = "_";
  for (size_t i = 0; i < cp932_name.size(); ++i) {
    const char ch = cp932_name[i];
    // A CP932 trail byte can have the same value as a backslash, so a lead byte and its trail byte
    // are copied as a pair before the separator test sees them. A lead byte at the very end has no
    // partner and is handled as a single byte.
    if (plat::text::IsLeadByte(ch) && i + 1 < cp932_name.size()) {
      name += ch;
      name += cp932_name[++i];
    } else if (ch == '/' || ch == '\\' || static_cast<unsigned char>(ch) < 0x20) {
      name += '_';
    } else {
      name += ch;
    }
  }
  // Template names of one or two dots end up here and become "__.TXT".
  if (name == "_." || name == "_..") name = "__";
  return name + ".TXT";
}

}  // namespace

// The report is made from the current template record and not from the controls, so the controls
// have to be stored in the record before the first setting is read.
void CDxfWriteSetDlg::WriteSettingsReport() {
  char path[kMaxPath];
  WorkFolderPath(path, ReportFileName(TemplateName(QxTemplateStore.CurrentDxfTemplate)).c_str());
  std::string version = kVersionBanner;
  // The banner is cut where "Copy" begins. A banner without that word is printed whole.
  const size_t copy = version.find("Copy");
  if (copy != std::string::npos) version.resize(copy);
  // With true, the selection and the controls are read first, so the report shows what is on the
  // screen even if the template file does not hold it yet.
  StoreControls(true);
  const DxfTemplateRecord& t = QxTemplateStore.CurrentDxfTemplate;
  auto on = [](bool v) { return v ? "ON" : ""; };
  // The offsets count bytes from the start of the record, as in kFlagFields of the dialog. A
  // change in the record's layout must be carried into both places.
  auto flag = [&t](int offset) { return reinterpret_cast<const uint8_t*>(&t)[offset] != 0; };
  std::string text;
  char line[256];
  // Each format must hold exactly one %s, and the piece is cut at 255 bytes. The template name is
  // therefore added to the text directly, not through this buffer.
  auto add = [&](const char* format_utf8, const char* value) {
    std::snprintf(line, sizeof line, format_utf8, value);
    text += line;
  };
  // The same for one integer, so these formats need exactly one %d.
  auto num = [&](const char* format_utf8, int value) {
    std::snprintf(line, sizeof line, format_utf8, value);
    text += line;
  };
  text += "OrdavinＤＸＦファイル出力設定値\n\n";
  add("バージョン  %s  \n", version.c_str());
  text += "設  定  名  ";
  text += plat::text::DisplayText(TemplateName(t));
  text += "  \n\nＤＸＦのスタイル\n";
  // The width of four puts "ON" at the right of the column and four blanks for a setting that is
  // off, which keeps the captions aligned.
  add("%4s AutoCAD以外(汎用)\n", on(t.dxf_style == 0));
  add("%4s AutoCADR12(LTR2)用\n", on(t.dxf_style == 1));
  add("%4s AutoCADR13(LT95)～R14(LT98)\n", on(t.dxf_style == 2));
  add("%4s 2000用～\n", on(t.dxf_style == 3));
  text += "\n表示色\n";
  add("%4s ２５５色(AutoCADの扱い色)\n", on(t.six_colours == 0));
  add("%4s ６色(JW_CADの扱い色)\n", on(t.six_colours != 0));
  text += "\n";
  num("%4d 文字幅サイズ補正\n", t.text_width_percent);
  num("%4d 文字高さサイズ補正\n", t.text_height_percent);
  num("%4d 線種ピッチ補正\n", t.line_pattern_pitch);
  // The record holds the digits less two: a stored 1 is reported as 3.
  num("%4d 小数点以下の有効桁数\n", t.decimals_minus_2 + 2);
  text += "\nレイヤー名の補正\n";
  add("%4s レイヤー名補正(文字数を３１(バイト)にする)\n", on(flag(3)));
  add("%4s レイヤー名補正(一連番号のみにする)\n", on(flag(4)));
  add("%4s レイヤー名補正(半角英数字のみにする)\n", on(flag(0)));
  add("%4s レイヤー名補正(半角スペースの変換)\n", on(flag(5)));
  add("%4s レイヤー名補正(半角カタカナの全角化)\n", on(flag(1)));
  add("%4s レイヤー名補正(記号文字のカット)\n", on(flag(2)));
  add("%4s レイヤー名補正(ＪＷＣのレイヤー番号を付加しない)\n", on(flag(28)));
  text += "\n";
  add("%4s ブロックを分解する\n", on(flag(6)));
  add("%4s ブロックを１つのレイヤーにまとめる\n", on(flag(21)));
  add("%4s 半角文字を全角文字にする\n", on(flag(25)));
  add("%4s 全角文字を半角文字にする\n", on(flag(37)));
  add("%4s 記号文字等はマルチテキストで出力\n", on(flag(10)));
  add("%4s 均等割付文字をマルチテキストで出力\n", on(flag(11)));
  add("%4s AutoCAD用に文字サイズを補正する\n", on(flag(12)));
  add("%4s 塗り潰しをハッチングで処理する\n", on(flag(13)));
  add("%4s 楕円を細かな複数の直線で描く\n", on(flag(14)));
  add("%4s 連続した直線をポリラインで出力\n", on(flag(18)));
  // Only point mode 1 is marked here. With mode 2 the line stays without "ON".
  add("%4s 点を塗潰した円で出力\n", on(t.point_mode == 1));
  std::snprintf(line, sizeof line, "%0.2f 塗潰し円の直径\n", t.point_circle_diameter);
  text += line;
  add("%4s 範囲データを無効にする\n", on(flag(15)));
  add("%4s 非表示レイヤは出力しない\n", on(flag(20)));
  add("%4s 補助線を１つのレイヤーにまとめる\n", on(flag(21)));
  add("%4s 補助線を出力しない\n", on(flag(32)));
  add("%4s ＪＷＣのペン別線太さを出力する\n", on(flag(22)));
  add("%4s レイヤー別の線太さを出力する\n", on(flag(23)));
  add("%4s 線太さをAutoCADで表示する\n", on(flag(24)));

  // The text is UTF-8 here; the file is CP932, as the program's other text files.
  std::string cp932;
  // If the first conversion refuses the text, the second one supplies the bytes, so the report is
  // written in either case.
  if (!plat::text::FromUserText(text, &cp932)) cp932 = plat::text::Cp932Literal(text);
  plat::fs::File file = plat::fs::File::Open(path, "wb");
  if (!file) {
    ShowErrorBox("%s をオープンできない", path);
    return;
  }
  // A short write is remembered and not acted on at once, so that the file is closed first. The
  // result of Close counts as well, since buffered bytes may reach the disk only then.
  const bool written = std::fwrite(cp932.data(), 1, cp932.size(), file.get()) == cp932.size();
  if (file.Close() != 0 || !written) {
    ShowErrorBox("%s をオープンできない", path);
    return;
  }
  ShowInfoBox("%s の名前で保存しました。メモ帳で内容を表示します。", path);
  OpenWithDesktopHandler(path);
}
