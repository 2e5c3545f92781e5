// The command-line conversion run as a program: exit codes, standard-error texts, what is
// written and where.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/convert/kelvora_test_support.h"
#include "platform/testing/testing.h"
#include "platform/text/cp932.h"

namespace kelvora_test {
namespace {

using plat::testing::ReadFileOrEmpty;
using plat::testing::WriteFile;

// Starts the program as a child process for each case and judges it by its exit code, its captured
// standard error and the files found afterwards. The fixture puts one good drawing and several
// unusable files into a new sandbox for every test, so tests share the kinds of input but no
// files. Tests about where files go list folders after the run, and compare the build's staged
// folder with a listing taken before it. The last test removes the sandbox's registry entries
// before its run, since they decide which folders the program uses.
class KelvoraTest : public ::testing::Test {
 protected:
  // Runs after box_ is built, so the folder in/ already exists. A failed ASSERT here keeps the
  // test body from running on incomplete inputs.
  void SetUp() override {
    ASSERT_TRUE(WriteFile(box_ / "in/drawing.dxf",
                          ReadFileOrEmpty(plat::testing::SourcePath("samples/sample.dxf"))));
    // Neither its extension nor its content is that of a drawing, so it is turned away with code 3
    // before any reader sees it.
    ASSERT_TRUE(WriteFile(box_ / "in/notes.txt", "just a text file\n"));
    // Name and content disagree on purpose here and in old.jww below. The zero bytes are added
    // with a count because a plain literal would end at the first of them; they are what the
    // reader reports as version 0.
    ASSERT_TRUE(WriteFile(box_ / "in/data.jwc", std::string("JwwData.") + std::string(40, '\0')));
    ASSERT_TRUE(WriteFile(box_ / "in/old.jww", "jw_cad(c)data and the rest"));
    // A version tag of 6 characters and 122 zero bytes make 128 bytes, enough for a case that ends
    // before any drawing data is needed.
    ASSERT_TRUE(WriteFile(box_ / "in/plan.dwg", "AC1015" + std::string(122, '\0')));
    // Words stand where an integer group code is due. The file still passes the check of its kind,
    // so it fails in the conversion with code 1 and not with 3.
    ASSERT_TRUE(WriteFile(box_ / "in/bad.dxf", "  0\nSECTION\n  2\nENTITIES\nnot a code\nx\n"));
  }
  std::string P(const std::string& relative) const { return box_ / relative; }

  // As a member it is built anew for each test and destroyed after it, when its destructor points
  // HOME and the XDG folders back to the test process's own sandbox.
  KelvoraSandbox box_;
};

// The table pins the codes: 2 for a missing source or a missing DWG converter, 3 for a file of the
// wrong kind, 4 for a bad output letter and 1 for a conversion that fails.
TEST_F(KelvoraTest, ExitCodesAndErrorTexts) {
  // The three prefixes end with an open bracket; each case adds the offending argument, a closing
  // bracket and a newline. Letter Q thus expects error04 followed by "Q)".
  const std::string error02 = "error02-ファイルが見つかりません(";
  const std::string error03 = "error03-JWWもしくはJWCデータではありません\n(";
  const std::string error04 = "error04-出力モード指定文字が登録がおかしいですD:DXF J:JWW P:PDF(";
  struct Case {
    const char* what;
    std::vector<std::string> args;
    int code;
    // Empty means unchecked, not that standard error must be empty; a case with both text fields
    // empty is judged by its code and output alone.
    std::string error;       // the exact standard-error text, when not empty
    std::string error_part;  // a text that standard error holds, when not empty
    std::string output;      // the output file, which exists afterwards exactly for code 0
  };
  const std::string in = P("in/drawing.dxf");
  const std::string out = P("out/drawing.dxf");
  // Message boxes appear as text on standard error in these runs, ahead of the usual error line,
  // so the cases with options D and d look for both in that order. Relative paths start with "../"
  // because each run begins in the sandbox's cwd folder.
  const Case cases[] = {
      {"missing source",
       {P("in/missing.jww"), "D", out},
       2,
       error02 + P("in/missing.jww") + ")\n",
       "",
       out},
      {"a missing .dxf passes the kind check and fails the existence check",
       {P("in/missing.dxf"), "D", out},
       2,
       error02 + P("in/missing.dxf") + ")\n",
       "",
       out},
      {"a text file is no drawing",
       {P("in/notes.txt"), "D", out},
       3,
       error03 + P("in/notes.txt") + ")\n",
       "",
       out},
      {"the kind is checked before the letter",
       {P("in/notes.txt"), "Q", out},
       3,
       error03 + P("in/notes.txt") + ")\n",
       "",
       out},
      {"letter Q", {in, "Q", out}, 4, error04 + "Q)\n", "", out},
      {"letter Q shows no box even with option D",
       {in, "Q", out, "D"},
       4,
       error04 + "Q)\n",
       "",
       out},
      {"an empty letter", {in, "", out}, 4, error04 + ")\n", "", out},
      {"two letters", {in, "DX", out}, 4, error04 + "DX)\n", "", out},
      {"letter D", {in, "D", out}, 0, "", "", out},
      {"letter d", {in, "d", P("out/lower.dxf")}, 0, "", "", P("out/lower.dxf")},
      {"option p shows the paths first",
       {in, "D", P("out/p.dxf"), "p"},
       0,
       "",
       in + " => " + P("out/p.dxf"),
       P("out/p.dxf")},
      {"option C does not change a DXF output",
       {in, "D", P("out/c.dxf"), "C"},
       0,
       "",
       "",
       P("out/c.dxf")},
      {"option D shows the box of code 2 first",
       {P("in/missing.jww"), "D", out, "D"},
       2,
       "",
       "\nerror02-ファイルが見つかりません\n(" + P("in/missing.jww") + ")\n" + error02 +
           P("in/missing.jww") + ")\n",
       out},
      {"option d shows the box of code 3 first",
       {P("in/notes.txt"), "D", out, "d"},
       3,
       "",
       "\nerror03-JWWもしくはJWCデータではありません\n(" + P("in/notes.txt") + ")\n" + error03,
       out},
      {"a .jwc beginning with JwwData goes to the JWW reader, which refuses version 0",
       {P("in/data.jwc"), "D", out},
       1,
       "",
       "このファイル形式を読み込みできません\n( Ver0 )",
       out},
      {"a .jww beginning like a JWC drawing goes to the JWW reader",
       {P("in/old.jww"), "D", out},
       1,
       "",
       "このファイル形式を読み込みできません",
       out},
      {"JWW output without the header templates in the program folder: no file",
       {in, "J", P("out/x.jww")},
       1,
       "",
       "jww_dim236.dat をオープンできない",
       P("out/x.jww")},
      {"PDF output, small letter, monochrome",
       {in, "p", P("out/x.pdf"), "M"},
       0,
       "",
       "",
       P("out/x.pdf")},
      {"DWG input without a converter",
       {P("in/plan.dwg"), "D", out},
       2,
       "",
       "DWGファイルを扱うためにはODAFileConverterをインストールしてください。",
       out},
      {"a damaged DXF is not converted", {P("in/bad.dxf"), "D", out}, 1, "", "", out},
      {"an output folder that does not exist",
       {in, "D", P("out/none/x.dxf")},
       1,
       "",
       "",
       P("out/none/x.dxf")},
      {"paths relative to the current folder",
       {"../in/drawing.dxf", "D", "../out/rel.dxf"},
       0,
       "",
       "",
       P("out/rel.dxf")},
  };
  for (const Case& c : cases) {
    // Many cases share out/drawing.dxf. The file written by "letter D" would otherwise still be
    // there for the later failing cases, whose output must not exist.
    plat::fs::Remove(c.output);
    const RunResult r = box_.Run(c.args);
    EXPECT_EQ(r.exit_code, c.code) << c.what << "\n" << r.error_text;
    if (!c.error.empty()) {
      EXPECT_EQ(r.error_text, c.error) << c.what;
    }
    if (!c.error_part.empty()) {
      EXPECT_NE(r.error_text.find(c.error_part), std::string::npos) << c.what << "\n"
                                                                    << r.error_text;
    }
    // Works both ways: code 0 without a file fails, and so does any other code with one.
    EXPECT_EQ(plat::fs::IsFile(c.output), c.code == 0) << c.what;
  }
}

TEST_F(KelvoraTest, JapaneseFileNames) {
  // The blank in the name also shows that a path with a space arrives as one argument.
  const std::string source_utf8 = P("in/図面 1.dxf");
  ASSERT_TRUE(WriteFile(source_utf8, ReadFileOrEmpty(P("in/drawing.dxf"))));
  // The program takes its arguments in CP932, while the source was written above under its UTF-8
  // name; the run succeeds only if both spellings lead to the same file.
  const RunResult r = box_.Run(
      {plat::text::Cp932Literal(source_utf8), "D", plat::text::Cp932Literal(P("out/出力.dxf"))});
  EXPECT_EQ(r.exit_code, 0) << r.error_text;
  // plat::fs is asked with the CP932 spelling, the same one the program was given.
  EXPECT_TRUE(plat::fs::IsFile(plat::text::Cp932Literal(P("out/出力.dxf"))));
}

TEST_F(KelvoraTest, FailedConversionKeepsAnExistingOutput) {
  const std::string out = P("out/keep.dxf");
  ASSERT_TRUE(WriteFile(out, "an earlier drawing"));
  // One source fails in the DXF reader and the other in the JWW reader, so the old file must
  // survive a failure in either.
  for (const char* source : {"in/bad.dxf", "in/data.jwc"}) {
    EXPECT_EQ(box_.Run({P(source), "D", out}).exit_code, 1) << source;
    EXPECT_EQ(ReadFileOrEmpty(out), "an earlier drawing") << source;
  }
  // A good source must replace the same file; without this step, the checks above would also hold
  // for a program that never overwrites anything.
  EXPECT_EQ(box_.Run({P("in/drawing.dxf"), "D", out}).exit_code, 0);
  EXPECT_NE(ReadFileOrEmpty(out), "an earlier drawing");
}

TEST_F(KelvoraTest, WritesOnlyIntoTheFoldersItIsPointedAt) {
  const std::string staged = std::string(ORDAVIN_BINARY_DIR) + "/app/share";
  // The build has already filled this folder, so the test compares listings and does not expect it
  // to be empty. The listing holds relative names, not contents, so it shows files added or
  // removed.
  const std::set<std::string> staged_before = FilesBelow(staged);
  const RunResult r = box_.Run({P("in/drawing.dxf"), "D", P("out/drawing.dxf")});
  ASSERT_EQ(r.exit_code, 0) << r.error_text;

  EXPECT_EQ(FilesBelow(staged), staged_before);
  // The run starts in cwd and has home as HOME, so a file written under a bare name or straight
  // into the user's home would appear in one of these two.
  EXPECT_TRUE(FilesBelow(P("cwd")).empty());
  EXPECT_TRUE(FilesBelow(P("home")).empty());
  // The central drawing file in the program folder, the settings in the work folder (or in
  // the program folder, which the settings store takes while the work folder lacks the
  // shipped header templates).
  EXPECT_TRUE(plat::fs::IsFile(P("program/$QX_DAT$.QOV")));
  EXPECT_TRUE(plat::fs::IsFile(P("work/Mirk.CFG")) || plat::fs::IsFile(P("program/Mirk.CFG")));
  // Equality of the whole set also catches temporary or backup files left beside the drawing.
  EXPECT_EQ(FilesBelow(P("out")), std::set<std::string>{"drawing.dxf"});
}

// The build's kelvora, not installed (no uninstall entry, no WorkDir): its settings, work
// files and central file go into the user's own data folder; the staged program folder is
// left as the build made it (the installer stages all of it), and no WorkDir is recorded
// that would make the installer propose the package folder.
TEST_F(KelvoraTest, WithoutInstallationNothingGoesIntoThePackage) {
  using plat::sys::Hive;
  // The sandbox's constructor recorded both the uninstall entry and WorkDir, so both must go
  // before the run; otherwise the program would be pointed at the sandbox's folders.
  ASSERT_TRUE(plat::sys::RegistryDeleteKey(
      Hive::kLocalMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Ordavin"));
  ASSERT_TRUE(
      plat::sys::RegistryDeleteValue(Hive::kCurrentUser, "Software\\Halvet\\Ordavin", "WorkDir"));
  const std::string staged = std::string(ORDAVIN_BINARY_DIR) + "/app/share";
  const std::set<std::string> staged_before = FilesBelow(staged);
  const RunResult r = box_.Run({P("in/drawing.dxf"), "D", P("out/drawing.dxf")});
  ASSERT_EQ(r.exit_code, 0) << r.error_text;

  EXPECT_EQ(FilesBelow(staged), staged_before);
  // The sandbox sets XDG_DATA_HOME to data, so this is the user's data folder as the program sees
  // it.
  EXPECT_TRUE(plat::fs::IsFile(P("data/Ordavin/Mirk.CFG")));
  EXPECT_TRUE(plat::fs::IsFile(P("data/Ordavin/$QX_DAT$.QOV")));
  EXPECT_TRUE(plat::fs::IsFile(P("data/Ordavin/JW_D_HED.DAT")));
  std::string value;
  // The value was deleted above, so finding it now would mean that the run wrote it back; the
  // message then shows the folder it recorded.
  EXPECT_FALSE(
      plat::sys::RegistryRead(Hive::kCurrentUser, "Software\\Halvet\\Ordavin", "WorkDir", &value))
      << value;
}

}  // namespace
}  // namespace kelvora_test
