/*
 * Holds the main menu, the view's context menu, the tool bar and the status panes as tables for
 * the frame. The menu trees are the one source of command texts: CommandText searches them, and
 * the tool bar takes its tips from there. Tool bar buttons are put together from three places
 * joined by command id: the order in ToolBar128, the picture in kPictures and the text in the
 * menus. A new button therefore needs an entry in each. The trees are built on first use and not
 * changed afterwards, which keeps pointers into them valid.
 */
#include "resources/main_menus.h"

#include <set>

namespace res {

namespace {

using plat::ui::MenuEntry;

MenuEntry Item(int id, std::string text) { return {id, std::move(text), {}}; }
// All fields keep their defaults; id 0 together with no items is what marks a separator.
MenuEntry Separator() { return {}; }
// The code below recognises a popup by its items, not by its id of 0. A popup without items would
// be taken for a separator.
MenuEntry Popup(std::string text, std::vector<MenuEntry> items) {
  return {0, std::move(text), std::move(items)};
}

// "(&X)" in a text marks the mnemonic key and is cut off again by WithoutMnemonic where the text
// serves as a tip. Ids matter more than texts here: 32959 and 32938 show the same words but are
// two commands.
std::vector<MenuEntry> BuildMainMenu() {
  return {
      Popup("ファイル(&F)",
            {Popup("ファイルを開く(&O)",
                   {Item(32921, "読込可能ファイルを開く(&A)"), Separator(),
                    Item(32771, "JWCを開く(&C)"), Item(32890, "JWWを開く(&W)"),
                    Item(32772, "DXFを開く(&D)"), Item(32773, "DWGを開く(&G)"), Separator(),
                    Item(32774, "最近使ったファイルから開く(&H)"), Separator(),
                    Item(32942, "JWSをサムネイルで開く(&S)"),
                    Item(32840, "JWKをサムネイルで開く(&K)"), Separator(),
                    Item(32963, "PDFファイルで開く(&P)")}),
             Separator(),
             Item(32882, "かんたん保存(&K)"),
             Popup("名前を付けて保存(&S)",
                   {Item(32814, "JWCで保存(&C)"), Item(32893, "JWWで保存(&W)"),
                    Item(32834, "ＤＸＦで保存(&D)"), Item(32919, "ＤWGで保存(&G)"),
                    Item(32913, "ＰＤＦで保存(&P)"), Item(32947, "EMFで保存(&E)")}),
             Separator(),
             Item(32835, "一括変換(&A)"),
             Item(32959, "DWG変換するには(&E)"),
             Separator(),
             Popup("ツール(Free)(&T)",
                   {Item(32808, "DXF解析(&D)"), Item(32859, "DWG解析(&G)"), Separator(),
                    Item(32900, "ブロック積算(&B)"), Item(32950, "文字列集計(&S)"),
                    Item(32951, "ソリッド求積")}),
             Separator(),
             Item(kCmdExit, "アプリケーションの終了(&X)")}),
      Popup("編集(&E)",
            {Item(32929, "カラーコピー(&C)"), Item(32930, "モノクロコピー(&B)"), Separator(),
             Item(32820, "用紙サイズ(&P)"), Item(32821, "縮尺(&S)"),
             Item(32904, "用紙配置(&P)"), Item(32926, "ぺ-パー空間配置(&S)"),
             Item(32946, "図面の拡大縮小(&Z)"), Separator(),
             Item(32908, "文字の回転(&A)"), Item(32916, "文字の移動(&M)"), Separator(),
             Item(32932, "レイヤー別の線色・線種自動設定(&L)"),
             Item(32935, "画像ファイルを挿入する(&J)"), Separator(),
             Item(32964, "(New)プロパティ(&R)")}),
      Popup("表示(&V)",
            {Item(32779, "ズーム(&Z)"), Item(32928, "ZoomAll"), Separator(),
             Item(32780, "標準表示(&D)"), Item(32781, "サムネイル(レイヤー)(&L)"),
             Popup("レイヤー(&Y)",
                   {Item(32787, "表示レイヤーのみ(&D)"), Item(32788, "全てのレイヤー表示(&A)"),
                    Item(32789, "非表示レイヤーのみ(&H)"),
                    Item(32790, "保護(ﾛｯｸ)レイヤーのみ(&L)")}),
             Separator(),
             Popup("寸法図形の端部(&T)",
                   {Item(32783, "元データに順ずる(&D)"), Item(32784, "塗潰しの円(点)(&C)"),
                    Item(32785, "矢印(&A)"), Item(32786, "塗り潰しの矢印(&S)"), Separator(),
                    Item(32885, "ユーザ定義図形を優先表示"),
                    Item(32906, "引出し線を強制的に表示"),
                    Item(32899, "寸法引出線の設定変更")}),
             Popup("引出線の端部(&R)",
                   {Item(32896, "矢印(&A)"), Item(32897, "塗り潰しの矢印(&S)"),
                    Item(32898, "塗り潰しの円(&C)")}),
             Separator(),
             Item(32810, "色のBYLAYER(&C)"), Item(32811, "線種のBYLAYER(&L)"), Separator(),
             Popup("文字サイズ(&M)",
                   {Item(32816, "少し大きく(&L)"), Item(32817, "少し小さく(&S)"),
                    Item(32879, "文字サイズ変更(&D)")}),
             Item(32841, "半角文字の全角化"), Item(32914, "全角文字の半角化"),
             Popup("ストロークフォント(&F)",
                   {Item(32954, "使用しない"), Item(32955, "全て使用"),
                    Item(32956, "半角カナ・全角のみ使用"),
                    Item(32960, "保護(表示のみ)レイヤーだけ使用")}),
             Item(32936, "文字色を統一する"), Item(32948, "フォントを変更する"), Separator(),
             Item(32857, "JWWの９色で表示(&J)"), Item(32902, "ブロック名を表示(&N)"),
             Item(32880, "線の太さを確認する(&W)")}),
      Popup("設定(&S)",
            {Item(32807, "基本動作設定(&E)"), Item(32937, "作業フォルダ(&W)"),
             Item(32968, "ODAFileConverterを手動でセット(&D)"), Separator(),
             Item(32854, "ブロック・寸法図形の色指定(&B)"),
             Item(32858, "JWW出力時の色補正(&A)"), Separator(),
             Item(32905, "JWFファイルを読込む(&J)"), Item(32911, "JW_CADのレイヤー管理(&E)"),
             Separator(),
             Item(32825, "CFGファイルを開く(&C)"), Item(32887, "CFGファイル設定値を読込む(&R)"),
             Item(32940, "CFGファイルを初期化する(&I)")}),
      Popup("ヘルプ(&H)",
            {Item(kCmdHelpIndex, "ヘルプを見る(&H)"), Item(32891, "ReadMe.txtを読む(&R)"),
             Item(32838, "操作方法について(&D)"), Item(32969, "コマンドラインの利用方法(&C)"),
             Separator(),
             Item(32938, "DWG変換するには(&Q)"), Item(32924, "最新版入手方法(&N)"),
             Item(32949, "作者のホームページ(&P)"), Item(32970, "更新履歴(&H)"),
             Item(32972, "大切なお知らせ(&I)"), Separator(),
             Item(32967, "Pennrowについて(&L)"), Separator(),
             Item(kCmdAbout, "Ordavin のﾊﾞｰｼﾞｮﾝ情報(&A)...")}),
  };
}

// Shares many ids with the main menu, such as 32904, but not all where the wording agrees: the
// user-defined shape entry is 32886 here and 32885 in the main menu. Copying entries from one menu
// to the other can therefore change which command is sent.
MenuEntry BuildContextMenu() {
  // The popup's own text is only a name, as the frame shows just the items.
  return Popup(
      "ViewPopUp",
      {Item(32928, "ZoomAll"), Separator(),
       Item(32862, "縮尺の変更"), Item(32863, "用紙のサイズ"), Item(32904, "用紙配置"),
       Item(32926, "ぺ-パー空間配置"), Separator(),
       Item(32929, "カラーコピー"), Item(32930, "モノクロコピー"), Separator(),
       Popup("寸法図形の端部",
             {Item(32783, "元データに順ずる(&D)"), Item(32784, "塗潰しの円(点)(&C)"),
              Item(32785, "矢印(&A)"), Item(32786, "塗り潰しの矢印(&S)"), Separator(),
              Item(32886, "ユーザ定義図形を優先表示"), Item(32906, "引出し線を強制的に表示"),
              Item(32899, "寸法引出線の設定変更")}),
       Popup("引出線の端部",
             {Item(32896, "矢印(&A)"), Item(32897, "塗り潰しの矢印(&S)"),
              Item(32898, "塗り潰しの円(&C)")}),
       Popup("ストロークフォント",
             {Item(32954, "使用しない"), Item(32955, "全て使用"),
              Item(32956, "半角カナ・全角のみ使用"),
              Item(32960, "保護(表示のみ)レイヤーだけ使用")}),
       Separator(),
       Item(32877, "文字サイズを補正する"), Item(32936, "文字色を統一する"),
       Item(32908, "文字の回転"), Item(32916, "文字の移動"), Separator(),
       Item(32870, "JWWの９色で表示"), Item(32902, "ブロック名を表示(&N)"),
       Item(32872, "ﾌﾞﾛｯｸ・寸法図形の色指定"), Item(32871, "JWW出力時の色補正"),
       Item(32927, "JW_CADペン別の色設定"), Item(32971, "(Ｎew)色変換設定"), Separator(),
       Item(32964, "(New)プロパティ")});
}

// Walks the tree depth first, so the ids come out in the order a reader meets them in the menu.
// The caller owns `seen` and can pass the same set for several menus to drop repeats across them.
void CollectIds(const std::vector<MenuEntry>& items, std::vector<int>* ids, std::set<int>* seen) {
  for (const MenuEntry& e : items) {
    if (!e.items.empty()) {
      CollectIds(e.items, ids, seen);
    } else if (e.id != 0 && seen->insert(e.id).second) {
      ids->push_back(e.id);
    }
  }
}

// Returns the first match in menu order, or nullptr. The pointer refers into `items`, so it lasts
// only as long as that tree is unchanged. Popups are searched but never returned, while id 0 would
// match the first separator.
const MenuEntry* FindEntry(const std::vector<MenuEntry>& items, int id) {
  for (const MenuEntry& e : items) {
    if (!e.items.empty()) {
      // Returns only on a hit; otherwise the search goes on with the entries after this popup.
      if (const MenuEntry* found = FindEntry(e.items, id)) return found;
    } else if (e.id == id) {
      return &e;
    }
  }
  return nullptr;
}

// Pictures of the tool bar: a theme icon where one fits, else a short label on a tile
// (colours 0x00BBGGRR: open commands blue, save commands green, display commands grey...).
struct ButtonPicture {
  int id;
  // When empty, the button shows the label on its coloured tile instead.
  const char* theme_icon;
  const char* label;
  uint32_t colour;
};

// The bytes run blue, green, red: 0xC07830 is blue C0, green 78, red 30, hence a blue tile, while
// kLayer's 0x2080D0 has D0 in red and comes out orange.
constexpr uint32_t kOpen = 0xC07830;
constexpr uint32_t kSave = 0x308A30;
constexpr uint32_t kShow = 0x707070;
constexpr uint32_t kLayer = 0x2080D0;
constexpr uint32_t kText = 0x803080;
constexpr uint32_t kHelp = 0x20A0E0;

// One row for each command in ToolBar128, looked up by id, so the order of rows is free. A button
// without a row would still get its tip, but no icon, no label and colour 0.
constexpr ButtonPicture kPictures[] = {
    {32963, "", "PDF", kOpen},         {32838, "help-contents", "?", kHelp},
    {32779, "zoom-in", "Z", kShow},    {32835, "", "一括", kSave},
    {32921, "document-open", "開", kOpen}, {32771, "", "JWC", kOpen},
    {32890, "", "JWW", kOpen},         {32942, "", "JWS", kOpen},
    {32840, "", "JWK", kOpen},         {32772, "", "DXF", kOpen},
    {32773, "", "DWG", kOpen},         {32774, "document-open-recent", "履", kOpen},
    {32882, "document-save", "保", kSave}, {32814, "", "JWC", kSave},
    {32893, "", "JWW", kSave},         {32834, "", "DXF", kSave},
    {32919, "", "DWG", kSave},         {32913, "", "PDF", kSave},
    {32947, "", "EMF", kSave},         {32780, "", "標", kShow},
    {32781, "", "サ", kLayer},         {32911, "", "JWL", kLayer},
    {32810, "", "色L", kLayer},        {32811, "", "線L", kLayer},
    {32932, "", "自", kLayer},         {32816, "", "A+", kText},
    {32817, "", "A-", kText},          {32841, "", "全", kText},
    {32914, "", "半", kText},          {32787, "", "表", kLayer},
    {32788, "", "全L", kLayer},
};

// Turns a menu text into a plain one: "情報(&A)..." becomes "情報". Searching by bytes is sound in
// UTF-8, as ASCII bytes never occur inside a longer character.
std::string WithoutMnemonic(std::string text) {
  // Looking for "(&" rather than "(" keeps ordinary brackets: "塗潰しの円(点)(&C)" becomes "塗潰しの円(点)".
  const size_t amp = text.find("(&");
  if (amp != std::string::npos && text.find(')', amp) != std::string::npos) {
    // The + 1 takes the closing bracket too: in "(&A)" it stands 3 bytes after the opening one, so
    // 4 bytes go.
    text.erase(amp, text.find(')', amp) - amp + 1);
  }
  while (text.size() >= 3 && text.compare(text.size() - 3, 3, "...") == 0) text.resize(text.size() - 3);
  return text;
}

}  // namespace

// Built on the first call and kept until the program ends, so callers may hold the reference and
// FindEntry's pointers into it.
const std::vector<MenuEntry>& MainMenu128() {
  static const std::vector<MenuEntry> menu = BuildMainMenu();
  return menu;
}

const MenuEntry& ContextMenu186() {
  static const MenuEntry menu = BuildContextMenu();
  return menu;
}

// The buttons from left to right, with 0 for a separator.
const std::vector<int>& ToolBar128() {
  static const std::vector<int> ids = {
      32963, 0,     32838, 0,     32779, 0,     32835, 0,     32921, 32771, 32890,
      32942, 32840, 32772, 32773, 32774, 0,     32882, 32814, 32893, 32834, 32919,
      32913, 32947, 0,     32780, 0,     32781, 32911, 0,     32810, 32811, 32932,
      0,     32816, 32817, 32841, 32914, 0,     32787, 32788};
  return ids;
}

std::vector<plat::ui::ToolBarButton> ToolBarButtons128() {
  std::vector<plat::ui::ToolBarButton> buttons;
  for (int id : ToolBar128()) {
    plat::ui::ToolBarButton b;
    b.id = id;
    // A separator keeps the defaults, id 0 and no text, which is how the frame recognises it.
    if (id != 0) {
      // Taken from the menu so that tip and menu item cannot drift apart: 32779 gives "ズーム" from
      // "ズーム(&Z)".
      b.tip = CommandText(id);
      for (const ButtonPicture& p : kPictures) {
        // The loop does not stop at a match, so ids in kPictures must be unique; of two rows with
        // the same id the later would win.
        if (p.id == id) {
          b.theme_icon = p.theme_icon;
          b.label = p.label;
          b.colour = p.colour;
        }
      }
    }
    buttons.push_back(std::move(b));
  }
  return buttons;
}

std::vector<plat::ui::StatusPane> StatusPanes() {
  // The order matters, as SetPaneText addresses panes by index and not by id: 104 is index 1, 102
  // is index 2 and 103 is index 3. The texts only set the starting widths.
  return {{0, ""}, {104, "処理状況表示"}, {102, "Date"}, {103, "Time"}};
}

// The frame passes this command to the same FrameClient::OnCommand as a menu choice.
std::vector<plat::ui::Accelerator> Accelerators128() { return {{kCmdPrint, "Ctrl+P"}}; }

// The main menu is searched first, so an id in both menus gets its wording from there. 32862 is
// only in the context menu and gives "縮尺の変更". An id in neither gives an empty string.
std::string CommandText(int id) {
  const MenuEntry* e = FindEntry(MainMenu128(), id);
  if (e == nullptr) e = FindEntry(ContextMenu186().items, id);
  return e ? WithoutMnemonic(e->text) : std::string();
}

std::vector<int> MenuCommandIds() {
  std::vector<int> ids;
  // One set serves both calls, so the context menu adds only ids that the main menu lacks, such as
  // 32862, and they follow all of the main menu's.
  std::set<int> seen;
  CollectIds(MainMenu128(), &ids, &seen);
  CollectIds(ContextMenu186().items, &ids, &seen);
  return ids;
}

}  // namespace res
