// A DWG on the command line: converted through the outside converter (a stand-in of ours
// on the search path) into a DXF that the program reads and writes again, the output judged
// by an independent reader; and the failures, which end with the system's message, an exit
// code and no output.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/convert/converter_standins_test_support.h"
#include "app/convert/kelvora_test_support.h"
#include "platform/sys/sys_test_env.h"
#include "platform/testing/testing.h"
#include "platform/text/cp932.h"

namespace kelvora_test {
namespace {

namespace standins = converter_standins;
using plat::testing::ReadFileOrEmpty;
using plat::testing::WriteFile;

class KelvoraDwgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string sample = ReadFileOrEmpty(plat::testing::SourcePath("samples/sample.dxf"));
    ASSERT_TRUE(WriteFile(box_ / "in/sample.dxf", sample));
    ASSERT_TRUE(WriteFile(Source(), standins::FakeDwg(15, sample)));
    std::filesystem::create_directories(box_ / "bin");
    ASSERT_TRUE(standins::Install(box_ / "bin/ODAFileConverter", standins::kFolderConverter));
  }
  // A name a shell would take apart.
  std::string Source() const { return box_ / "in/平面図 1.v2;\"q\" $(touch pwned).dwg"; }
  // The converter's folders are the run's own, in the work folder of a run alone (here the
  // program folder, which the settings take as the work folder of a fresh installation).
  std::string Converted() const {
    return box_ / "program/temp$TFC_o$/平面図_1_v2;\"q\"_$(touch_pwned).DXF";
  }

  KelvoraSandbox box_;
  plat::sys::ScopedEnv path_{"PATH", (box_ / "bin:/usr/bin:/bin").c_str()};
};

TEST_F(KelvoraDwgTest, ADwgIsConvertedReadAndWrittenAsDxf) {
  const std::string output = box_ / "out/plan.dxf";
  const std::string source_before = ReadFileOrEmpty(Source());
  const RunResult r = box_.Run({plat::text::Cp932Literal(Source()), "D", output});
  ASSERT_EQ(r.exit_code, 0) << r.error_text;
  EXPECT_EQ(standins::RecordedArgs(box_ / "bin/"),
            (std::vector<std::string>{box_ / "bin/ODAFileConverter", box_ / "program/temp$TFC_i$/",
                                      box_ / "program/temp$TFC_o$/", "ACAD13", "DXF", "0", "0"}));
  EXPECT_EQ(ReadFileOrEmpty(Source()), source_before);
  // The converted DXF and the converter's folders go with the run.
  EXPECT_FALSE(std::filesystem::exists(Converted()));
  EXPECT_FALSE(std::filesystem::exists(box_ / "program/temp$TFC_o$"));
  EXPECT_FALSE(std::filesystem::exists(box_ / "program/temp$TFC_i$"));
  EXPECT_FALSE(std::filesystem::exists(box_ / "cwd/pwned"));
  EXPECT_FALSE(std::filesystem::exists(box_ / "work/pwned"));

  if (!plat::fs::IsFile(kPython)) GTEST_SKIP() << "no " << kPython;
  const auto before = JudgeDxf(box_ / "in/sample.dxf", box_ / "source.txt");
  const auto after = JudgeDxf(output, box_ / "output.txt");
  ASSERT_EQ(after.count("errors") ? after.at("errors") : "none", "0")
      << ReadFileOrEmpty(box_ / "output.txt");
  for (const char* kind : {"ARC", "CIRCLE", "POINT", "SEGMENTS", "TEXT"}) {
    EXPECT_EQ(after.count(kind) ? after.at(kind) : "0", before.count(kind) ? before.at(kind) : "0")
        << kind;
  }
}

TEST_F(KelvoraDwgTest, FailedConversionsEndWithTheMessageAndNoOutput) {
  const std::string failed =
      "ODAFileConverterもしくはTeighaFileConverterを介した変換を失敗しました。\n平面図 "
      "1.v2;\"q\" $(touch pwned).dwg(DWGバージョン2000)\n\n正常動作しなかった可能性があります。"
      "関連する情報を開きます。";
  struct Case {
    const char* behaviour;
    bool installed;
    std::string message;
  };
  const Case cases[] = {
      {"fail", true, failed},
      {"nothing", true, failed},
      {"damaged", true, failed},
      {"", false, "ODAFileConverterをインストールしてください。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.behaviour);
    ASSERT_TRUE(standins::Behave(box_ / "bin/", c.behaviour));
    if (!c.installed) std::filesystem::remove(box_ / "bin/ODAFileConverter");
    const std::string output = box_ / "out/plan.dxf";
    const RunResult r = box_.Run({plat::text::Cp932Literal(Source()), "D", output});
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_NE(r.error_text.find(c.message), std::string::npos) << r.error_text;
    // The existence check names the DXF that the conversion did not make.
    EXPECT_NE(r.error_text.find("error02-ファイルが見つかりません(" + Converted() + ")"),
              std::string::npos)
        << r.error_text;
    EXPECT_FALSE(std::filesystem::exists(output));
    EXPECT_FALSE(std::filesystem::exists(Converted()));
  }
}

}  // namespace
}  // namespace kelvora_test
