// The batch conversion run headless over folders of drawings written at test time: every
// good drawing converted to each offered format and judged by an independent reader
// (ezdxf's strict loader, qpdf, emf2svg-conv, our own JWW and JWC readers), every damaged
// one refused and named, and the closing counts held against the files on disk.
#include "app/commands/batch_conversion.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/commands/batch_job_list.h"
#include "app/convert/convert_single.h"
#include "app/convert/converter_standins_test_support.h"
#include "app/convert/dwg_converters.h"
#include "app/commands/easy_save_dialog.h"
#include "settings/output/template_store.h"
#include "app/convert/kelvora_test_support.h"
#include "app/convert/load_drawing.h"
#include "app/commands/open_commands.h"
#include "app/commands/output_dialog_hooks.h"
#include "app/convert/shell_state.h"
#include "core/batch_flags.h"
#include "export/metafile_output.h"
#include "export/metafile_test_support.h"
#include "export/pdf_writer.h"
#include "jwcad/jww_templates.h"
#include "jwcad/jww_test_file.h"
#include "jwcad/jww_writer.h"
#include "platform/headless/headless_dialogs.h"
#include "platform/sys/sys.h"
#include "platform/sys/sys_test_env.h"
#include "platform/testing/testing.h"
#include "platform/text/cp932.h"
#include "settings/output/output_option_record.h"
#include "store/output_target.h"
#include "store/test_support.h"
#include "view/view_state.h"

namespace {

namespace fs = std::filesystem;
namespace ui = plat::ui;
using plat::headless::DialogDriver;
using plat::headless::HeadlessDialogs;
using plat::testing::ReadFileOrEmpty;
using plat::testing::TempFolder;
using plat::testing::Ui;

// Drawings per release of the big folder (four releases), and the damaged ones among them.
constexpr int kPerRelease = 50;
const std::set<std::string> kDamaged = {"damaged_empty.dxf", "damaged_noise.dxf",
                                        "damaged_truncated.dxf"};

bool HaveTools() {
  return plat::fs::IsFile(kelvora_test::kPython) && plat::fs::IsFile("/usr/bin/qpdf");
}

std::vector<std::string> NamesIn(const std::string& folder, const std::string& ext = "") {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) {
    const std::string name = e.path().filename().string();
    if (!e.is_regular_file() || name[0] == '$' || name[0] == '.') continue;
    std::string lower = e.path().extension().string();
    std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
    if (ext.empty() || lower == ext) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string Stem(const std::string& name) { return fs::path(name).stem().string(); }

class BatchConversionTest : public store_test::StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    ResetBatchFlags();
    ResetBatchConversion();
    ResetJwOutputOptions();
    ResetOutputTarget();
    ResetShellState();
    ResetPdfWriter();
    ResetAllViewState();
    ResetMetafileOutput();
    ResetMetafileDialogs();
    QxBatch.SaveEmf = SaveEmfForBatch;  // as the program sets it
    ProgramSettingsState& s = ProgramSettings;
    s.sKJNP = 1;
    s.s1FIN = 0;
    s.s1FIW = 0;
    for (int choice = 0; choice < 5; ++choice) {
      ASSERT_TRUE(plat::testing::WriteFile(program_ / JwwTemplateFileName(choice),
                                           MakeJwwHeaderTemplate(JwwVersionOfChoice(choice), choice == 4)));
    }
    ASSERT_TRUE(plat::testing::WriteFile(program_ / kJwwDimensionTailFile, MakeJwwDimensionTail()));
  }

  // Runs `jobs` in `format` as the batch dialog's OK would.
  void Run(int format, const std::vector<BatchJob>& jobs, int input_kind = kBatchInDxf) {
    std::string bytes, too_long;
    ASSERT_TRUE(EncodeBatchJobList(jobs, &bytes, &too_long)) << too_long;
    ASSERT_EQ(WriteBatchJobFile(BatchJobListPath(), bytes), 0);
    QxJwOutputOptions.QxBatchFormat = static_cast<uint8_t>(format);
    QxJwOutputOptions.QxBatchInputKind = static_cast<uint8_t>(input_kind);
    QxBatchFlags.QxBatchRunning = 1;
    QxBatchFlags.QxBatchQuietRead = 1;
    RunBatchConversion(view_);
    QxBatchFlags.QxBatchRunning = 0;
    QxBatchFlags.QxBatchQuietRead = 0;
  }

  // One job per file of `names` in `in`, its target in `out` with extension `ext`.
  static std::vector<BatchJob> Jobs(const std::string& in, const std::vector<std::string>& names,
                                    const std::string& out, const std::string& ext) {
    std::vector<BatchJob> jobs;
    for (const std::string& n : names) {
      std::string source, target;
      EXPECT_TRUE(plat::fs::FromNative(in + n, &source));
      EXPECT_TRUE(plat::fs::FromNative(out + Stem(n) + "." + ext, &target));
      jobs.push_back({source, target});
    }
    return jobs;
  }

  // The summary's failed drawings as file names (UTF-8), sorted.
  static std::vector<std::string> FailedNames() {
    std::vector<std::string> names;
    for (const std::string& s : QxBatch.summary.failed_sources) {
      names.push_back(fs::path(plat::text::DisplayText(s)).filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  // The verdicts of an independent judge script of app/testdata on every file of `folder`:
  // file name (UTF-8) to the rest of its line.
  std::map<std::string, std::string> Judge(const std::string& script, const std::string& folder) {
    const std::string result = files_ / "verdicts.txt";
    std::map<std::string, std::string> verdicts;
    if (kelvora_test::RunPython({plat::testing::SourcePath("app/testdata/" + script), folder, result}) != 0) {
      ADD_FAILURE() << script << " did not run";
      return verdicts;
    }
    std::istringstream lines(ReadFileOrEmpty(result));
    std::string line;
    while (std::getline(lines, line)) {
      const size_t blank = line.find(' ');
      if (blank != std::string::npos) verdicts[line.substr(0, blank)] = line.substr(blank + 1);
    }
    return verdicts;
  }

  std::string LastBox() const { return Ui().shown().empty() ? "" : Ui().shown().back().text; }

  struct Format {
    int format;
    const char* ext;
  };
  static constexpr Format kFormats[] = {{kBatchDxf, "dxf"}, {kBatchJww, "jww"}, {kBatchJwc, "jwc"},
                                        {kBatchPdf, "pdf"}, {kBatchEmf, "emf"}};

  // Converts the drawings `names` of `in` to format `f` into the new folder `out`: every
  // good one written, each of `damaged` refused and named, the counts of the closing box
  // agreeing with the files on disk, and every output judged by an independent reader
  // (ezdxf's strict loader for DXF, qpdf for PDF, emf2svg-conv and our own record walk for
  // EMF) or by our own JWW and JWC readers. `locked`: the stem of a drawing whose output
  // exists read-only beforehand (it stays as it was and the drawing counts as failed).
  void ConvertAndJudge(const std::string& in, const std::vector<std::string>& names,
                       const std::set<std::string>& damaged, const std::string& locked,
                       const Format& f, const std::string& out, int input_kind) {
    fs::create_directories(out);
    std::vector<std::string> want_failed(damaged.begin(), damaged.end());
    if (!locked.empty()) {
      const std::string kept = out + locked + "." + f.ext;
      ASSERT_TRUE(plat::testing::WriteFile(kept, "kept"));
      chmod(kept.c_str(), 0444);
      for (const std::string& n : names) {
        if (Stem(n) == locked) want_failed.push_back(n);
      }
    }
    std::sort(want_failed.begin(), want_failed.end());
    Ui().Reset();
    Run(f.format, Jobs(in, names, out, f.ext), input_kind);
    EXPECT_EQ(dialogs_.problems(), std::vector<std::string>());

    const BatchSummary& sum = QxBatch.summary;
    const int written = static_cast<int>(names.size() - want_failed.size());
    EXPECT_EQ(sum.jobs, static_cast<int>(names.size()));
    EXPECT_EQ(sum.converted, written);
    EXPECT_EQ(sum.failed, static_cast<int>(want_failed.size()));
    EXPECT_EQ(FailedNames(), want_failed);
    if (!locked.empty()) {
      EXPECT_EQ(ReadFileOrEmpty(out + locked + "." + f.ext), "kept");
    }
    // The counts agree with the disk: every converted drawing has its output, and nothing
    // else was left in the folder (no temporary files of the writers).
    const std::vector<std::string> outputs = NamesIn(out, std::string(".") + f.ext);
    EXPECT_EQ(static_cast<int>(outputs.size()), sum.converted + (locked.empty() ? 0 : 1));
    EXPECT_EQ(NamesIn(out).size(), outputs.size()) << "stray files";
    EXPECT_NE(LastBox().find("一括変換を終了しました"), std::string::npos);
    EXPECT_NE(LastBox().find("失敗 " + std::to_string(want_failed.size()) + "件"), std::string::npos)
        << LastBox();
    EXPECT_FALSE(plat::fs::Exists(BatchJobListPath())) << "the job list goes when the run is over";
    for (const std::string& n : names) {
      const bool failed = std::count(want_failed.begin(), want_failed.end(), n) != 0;
      EXPECT_EQ(fs::exists(out + Stem(n) + "." + f.ext), !failed || Stem(n) == locked) << n;
    }

    auto judged = [&](const char* script) {
      const std::map<std::string, std::string> verdicts = Judge(script, out);
      EXPECT_EQ(verdicts.size(), outputs.size());
      return verdicts;
    };
    auto is_locked = [&](const std::string& o) { return !locked.empty() && Stem(o) == locked; };
    if (f.format == kBatchDxf || f.format == kBatchPdf) {
      for (const auto& [name, verdict] :
           judged(f.format == kBatchDxf ? "check_dxf_folder.py" : "check_pdf_folder.py")) {
        if (!is_locked(name)) {
          EXPECT_EQ(verdict, f.format == kBatchDxf ? "OK" : "1") << name;
        }
      }
    } else if (f.format == kBatchEmf) {
      for (const auto& [name, verdict] : judged("check_emf_folder.py")) {
        if (!is_locked(name)) {
          EXPECT_GT(std::atoi(verdict.c_str()), 0) << name << " " << verdict;
        }
      }
      for (const std::string& o : outputs) {
        if (is_locked(o)) continue;
        SCOPED_TRACE(o);
        const std::string bytes = ReadFileOrEmpty(out + o);
        const std::vector<uint8_t> emf(bytes.begin(), bytes.end());
        metafile_test::ExpectHeaderAgrees(emf, metafile_test::ReadMetafile(emf),
                                          QxMetafileOutput.QxMetafileWidthMm);
      }
    } else {
      // Our own reader takes every JWW and JWC back.
      for (const std::string& o : outputs) {
        if (is_locked(o)) continue;
        std::string path;
        ASSERT_TRUE(plat::fs::FromNative(out + o, &path));
        char buffer[kMaxPath];
        std::snprintf(buffer, sizeof buffer, "%s", path.c_str());
        EXPECT_EQ(LoadDrawing(1, buffer), 0) << o;
      }
    }
  }

  HeadlessDialogs dialogs_;
  CQxView view_;
  TempFolder files_;
};

// The big folder: several hundred DXF drawings of four releases, one with a Japanese name,
// three damaged and one whose output exists read-only; each offered format in turn. Then
// JWW and JWC sources: a quarter of the JWW and JWC outputs, a drawing of every JWW
// version family made by the format's own test builder, and damaged ones, all in one folder
// (the dialog's "ALL"), again to each format.
TEST_F(BatchConversionTest, ConvertsEveryGoodDrawingToEachFormatAndCountsEveryFailure) {
  if (!HaveTools()) GTEST_SKIP() << "ezdxf or qpdf missing";
  const std::string in = files_ / "in/";
  fs::create_directories(in);
  ASSERT_EQ(kelvora_test::RunPython({plat::testing::SourcePath("app/testdata/make_batch_drawings.py"),
                                     in, std::to_string(kPerRelease)}),
            0);
  const std::vector<std::string> names = NamesIn(in, ".dxf");
  ASSERT_EQ(names.size(), 4u * kPerRelease + 1 + kDamaged.size());
  ASSERT_TRUE(std::count(names.begin(), names.end(), "図面_日本語.dxf"));
  for (const Format& f : kFormats) {
    SCOPED_TRACE(f.ext);
    ConvertAndJudge(in, names, kDamaged, "r12_001", f, files_ / (std::string("out_") + f.ext + "/"),
                    kBatchInDxf);
  }

  const std::string jw = files_ / "in_jw/";
  fs::create_directories(jw);
  std::vector<std::string> jw_names;
  for (const char* ext : {"jww", "jwc"}) {
    const std::string from = files_ / (std::string("out_") + ext + "/");
    const std::vector<std::string> outputs = NamesIn(from, std::string(".") + ext);
    // Every fourth, the JWC ones two further on: no two sources share a name.
    for (size_t i = ext[2] == 'w' ? 0 : 2; i < outputs.size(); i += 4) {
      if (outputs[i].rfind("r12_001.", 0) == 0) continue;  // the read-only stand-in
      fs::copy_file(from + outputs[i], jw + outputs[i]);
      jw_names.push_back(outputs[i]);
    }
  }
  for (int version : {230, 300, 351, 355, 420, 600, 700}) {
    const std::string name = "v" + std::to_string(version) + ".jww";
    ASSERT_TRUE(plat::testing::WriteFile(jw + name, jww_test::EveryClassDrawing(version).Bytes()));
    jw_names.push_back(name);
  }
  const std::string jww = jww_test::EveryClassDrawing(420).Bytes();
  const std::string jwc = ReadFileOrEmpty(jw + NamesIn(jw, ".jwc").at(0));
  const std::map<std::string, std::string> damaged = {
      {"damaged_truncated.jww", jww.substr(0, jww.size() / 3)},
      {"damaged_noise.jww", jww.substr(0, 8) + std::string(3000, '\x5a')},
      {"damaged_version.jww", jww.substr(0, 8) + std::string("\x39\x30\0\0", 4) + jww.substr(12)},
      {"damaged_empty.jwc", ""},
      {"damaged_truncated.jwc", jwc.substr(0, jwc.size() / 2)},
  };
  std::set<std::string> jw_damaged;
  for (const auto& [name, bytes] : damaged) {
    ASSERT_TRUE(plat::testing::WriteFile(jw + name, bytes));
    jw_names.push_back(name);
    jw_damaged.insert(name);
  }
  std::sort(jw_names.begin(), jw_names.end());
  ASSERT_GT(jw_names.size(), 100u);
  for (const Format& f : kFormats) {
    SCOPED_TRACE(std::string("JWW and JWC sources to ") + f.ext);
    ConvertAndJudge(jw, jw_names, jw_damaged, "", f, files_ / (std::string("out_jw_") + f.ext + "/"),
                    kBatchInAll);
  }
}

// A small folder for the cases below: five DXF drawings of ezdxf (made once).
class BatchSmallTest : public BatchConversionTest {
 protected:
  void SetUp() override {
    BatchConversionTest::SetUp();
    if (!plat::fs::IsFile(kelvora_test::kPython)) GTEST_SKIP() << "ezdxf missing";
    in_ = files_ / "in/";
    out_ = files_ / "out/";
    fs::create_directories(in_);
    fs::create_directories(out_);
    ASSERT_EQ(kelvora_test::RunPython({plat::testing::SourcePath("app/testdata/make_releases.py"), in_}), 0);
    names_ = {"r12.dxf", "r2000.dxf", "r2004.dxf", "r2010.dxf", "r2018.dxf"};
  }
  std::string in_, out_;
  std::vector<std::string> names_;
};

TEST_F(BatchSmallTest, JoinedPdfHasOnePagePerDrawingAndAsksToOpenIt) {
  if (!HaveTools()) GTEST_SKIP() << "qpdf missing";
  std::snprintf(QxPdfWriter.QxJoinedPdfFolder, kMaxPath, "%s", out_.c_str());
  std::snprintf(QxPdfWriter.QxJoinedPdfName, kMaxPath, "%s", "book");
  Ui().PushAnswer(ui::kIdNo);  // do not open it
  Run(kBatchJoinedPdf, Jobs(in_, names_, out_, "pdf"));
  EXPECT_EQ(QxBatch.summary.converted, 5);
  EXPECT_EQ(QxBatch.summary.failed, 0);
  EXPECT_EQ(NamesIn(out_), std::vector<std::string>{"book.PDF"}) << "only the joined file";
  ASSERT_FALSE(Ui().shown().empty());
  EXPECT_EQ(LastBox(), "電子製本変換を終了しました\n" + out_ + "book.PDF\nを開きますか？");
  EXPECT_EQ(Judge("check_pdf_folder.py", out_), (std::map<std::string, std::string>{{"book.PDF", "5"}}));

  // A drawing that cannot be read stops the joined run, and no joined file is left.
  fs::remove(out_ + "book.PDF");
  Ui().Reset();
  std::vector<BatchJob> jobs = Jobs(in_, names_, out_, "pdf");
  jobs.insert(jobs.begin() + 2, BatchJob{in_ + "missing.dxf", out_ + "missing.pdf"});
  Run(kBatchJoinedPdf, jobs);
  EXPECT_TRUE(QxBatch.summary.stopped);
  EXPECT_EQ(QxBatch.summary.converted, 0);
  EXPECT_EQ(QxBatch.summary.failed, 3) << "the two pages written and the drawing that failed";
  EXPECT_TRUE(NamesIn(out_).empty());
  ASSERT_GE(Ui().shown().size(), 2u);
  EXPECT_EQ(Ui().shown()[Ui().shown().size() - 2].text,
            in_ + "missing.dxfの読み込みに失敗しました。\n電子製本(連結PDF生成)を継続できません。申し訳ありません。");
}

// "を開きますか？" answered Yes hands the joined file to the desktop's handler under its
// own name, also in a folder with Japanese characters (the name was converted to the Linux
// form twice and named nothing).
TEST_F(BatchSmallTest, JoinedPdfInAJapaneseFolderOpensOnYes) {
  if (!HaveTools()) GTEST_SKIP() << "qpdf missing";
  TempFolder bin;
  ASSERT_TRUE(
      converter_standins::Install(bin / "xdg-open",
                                  "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"${0%/*}/opened.tmp\" && "
                                  "mv \"${0%/*}/opened.tmp\" \"${0%/*}/opened\"\n"));
  plat::sys::ScopedEnv path{"PATH", (bin.path() + ":/usr/bin:/bin").c_str()};
  const std::string folder = out_ + "製本/";
  fs::create_directories(folder);
  std::string cp932;
  ASSERT_TRUE(plat::fs::FromNative(folder, &cp932));
  std::snprintf(QxPdfWriter.QxJoinedPdfFolder, kMaxPath, "%s", cp932.c_str());
  std::snprintf(QxPdfWriter.QxJoinedPdfName, kMaxPath, "%s", "book");
  Ui().PushAnswer(ui::kIdYes);
  Run(kBatchJoinedPdf, Jobs(in_, {names_[0], names_[1]}, out_, "pdf"));
  EXPECT_EQ(QxBatch.summary.converted, 2);
  ASSERT_TRUE(fs::exists(folder + "book.PDF"));
  EXPECT_EQ(plat::testing::AwaitFile(bin / "opened"), folder + "book.PDF\n");
}

// A DXF converted in a batch takes the vertical text offset of 6SU2 as the single open gives
// it, and the run tells of the offset once, before its first job.
TEST_F(BatchSmallTest, DxfTextsTakeTheTextOffsetWithOneNotice) {
  const std::vector<std::string> two = {"r12.dxf", "r2000.dxf"};
  // The model-space texts of an output as ezdxf reads them: y and height of each.
  auto texts = [&](const std::string& dxf) {
    std::vector<std::pair<double, double>> found;
    const std::string result = files_ / "texts.txt";
    EXPECT_EQ(kelvora_test::RunPython(
                  {plat::testing::SourcePath("app/testdata/dxf_texts.py"), dxf, result}),
              0);
    std::istringstream in(ReadFileOrEmpty(result));
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "ok") << dxf;
    while (std::getline(in, line)) {
      std::istringstream fields(line);
      char space;
      double x, y, rotation, height;
      if (fields >> space >> x >> y >> rotation >> height && space == 'M')
        found.push_back({y, height});
    }
    return found;
  };
  const std::string notice =
      "文字の上下位置を 20% "
      "上げる設定になっています。\n\n変更するには、単独のＤＸＦ読込みで設定変更します。";
  for (int shift : {0, 20}) {
    ProgramSettings.s6SU2 = shift;
    fs::create_directories(out_ + std::to_string(shift));
    Ui().Reset();
    Run(kBatchDxf, Jobs(in_, two, out_ + std::to_string(shift) + "/", "dxf"));
    EXPECT_EQ(QxBatch.summary.converted, 2);
    int notices = 0;
    for (const auto& r : Ui().shown()) notices += r.text == notice ? 1 : 0;
    EXPECT_EQ(notices, shift == 0 ? 0 : 1);
  }
  // The same drawings opened singly with the offset and written: the batch's outputs agree.
  for (const std::string& name : two) {
    SCOPED_TRACE(name);
    std::string source, single;
    ASSERT_TRUE(plat::fs::FromNative(in_ + name, &source));
    ASSERT_TRUE(plat::fs::FromNative(out_ + "single_" + name, &single));
    Ui().Reset();
    ASSERT_EQ(OpenDrawingAsCommand(view_, source.c_str()), 0);
    std::snprintf(QxOutputTarget.QxOutputPath, kMaxPath, "%s", single.c_str());
    ASSERT_EQ(WriteByKind(kSingleOutputDxf, single.c_str()), 0);
    const auto plain = texts(out_ + "0/" + Stem(name) + ".dxf");
    const auto moved = texts(out_ + "20/" + Stem(name) + ".dxf");
    const auto opened = texts(out_ + "single_" + name);
    ASSERT_EQ(plain.size(), moved.size());
    ASSERT_EQ(opened.size(), moved.size());
    ASSERT_FALSE(plain.empty());
    for (size_t i = 0; i < plain.size(); ++i) {
      EXPECT_GT(moved[i].first - plain[i].first, 1.0) << "up by a fifth of the text's height";
      EXPECT_NEAR(moved[i].first, opened[i].first, 1e-3);
    }
  }
}

// A batch started in the block-name display wrote the block names the display showed over
// the drawings (as texts in JWC, PDF and EMF).
TEST_F(BatchSmallTest, TheBlockNameDisplayStaysOutOfTheOutputs) {
  const std::string source = in_ + "blocks.dxf";
  ASSERT_EQ(kelvora_test::RunPython({plat::testing::SourcePath("app/testdata/make_command_drawing.py"), source}), 0);
  plat::sys::SetClockForTests([] { return std::time_t{1700000000}; });  // the PDF's dates
  for (const Format& f : {Format{kBatchJwc, "jwc"}, Format{kBatchPdf, "pdf"}, Format{kBatchEmf, "emf"}}) {
    SCOPED_TRACE(f.ext);
    std::string outputs[2];
    for (int shown : {0, 1}) {
      const std::string out = out_ + "blocks" + std::to_string(shown) + "." + f.ext;
      QxWalk.QxShowBlockNames = shown;
      Run(f.format, {{source, out}});
      EXPECT_EQ(QxBatch.summary.converted, 1);
      EXPECT_EQ(QxWalk.QxShowBlockNames, shown) << "the display keeps its choice";
      outputs[shown] = ReadFileOrEmpty(out);
    }
    ASSERT_FALSE(outputs[0].empty());
    EXPECT_TRUE(outputs[1] == outputs[0]);
  }
  plat::sys::SetClockForTests(nullptr);
}

// What ends a run before its jobs, and what a job refuses: nothing written, the user's
// files as they were.
TEST_F(BatchSmallTest, RunsThatEndEarlyAndJobsThatAreRefusedWriteNothing) {
  // No list.
  QxJwOutputOptions.QxBatchFormat = kBatchDxf;
  RunBatchConversion(view_);
  EXPECT_EQ(LastBox(), "ファイルを開けない(" + BatchJobListPath() + ")read_1");
  // An empty list; the display's text conversion that the run's settings turned on is off
  // again.
  QxViewDisplay.QxShowTextFullWidth = 1;
  Run(kBatchDxf, {});
  EXPECT_EQ(LastBox(), "ファイルが選択されていません");
  EXPECT_EQ(QxViewDisplay.QxShowTextFullWidth, 0);
  EXPECT_TRUE(plat::fs::Exists(BatchJobListPath())) << "a run that ends before its jobs keeps the list";
  // The output settings dialog cancelled.
  QxBatch.OutputSettingsDialog = [](int idd) -> int { return idd == 167 ? ui::kIdCancel : ui::kIdOk; };
  Run(kBatchDxf, Jobs(in_, names_, out_, "dxf"));
  QxBatch.OutputSettingsDialog = nullptr;
  EXPECT_TRUE(NamesIn(out_).empty());
  EXPECT_TRUE(plat::fs::Exists(BatchJobListPath()));
  // The EMF dialog in its batch mode, as the program's settings step runs it, cancelled.
  QxBatch.OutputSettingsDialog = RunBatchOutputSettings;
  dialogs_.Expect(238, [](DialogDriver& d) {
    EXPECT_TRUE(d.dialog().IsItemVisible(3)) << "一括変換開始";
    d.Click(ui::kIdCancel);
  });
  Run(kBatchEmf, Jobs(in_, names_, out_, "emf"));
  QxBatch.OutputSettingsDialog = nullptr;
  EXPECT_EQ(dialogs_.problems(), std::vector<std::string>());
  EXPECT_TRUE(NamesIn(out_).empty());
  EXPECT_TRUE(plat::fs::Exists(BatchJobListPath()));
  // A list that claims more jobs than it holds: the run stops at the first missing one.
  std::string bytes, too_long;
  ASSERT_TRUE(EncodeBatchJobList(Jobs(in_, {"r12.dxf"}, out_, "dxf"), &bytes, &too_long));
  bytes[0] = 3;
  ASSERT_EQ(WriteBatchJobFile(BatchJobListPath(), bytes), 0);
  QxJwOutputOptions.QxBatchFormat = kBatchDxf;
  Ui().Reset();
  RunBatchConversion(view_);
  EXPECT_EQ(Ui().shown().at(0).text, "ファイルを開けない(" + BatchJobListPath() + ")read_2");
  EXPECT_EQ(QxBatch.summary.converted, 1);
  fs::remove(out_ + "r12.dxf");

  // A job whose output is its own source, and one whose DWG would be its DWG source.
  const std::string source_bytes = ReadFileOrEmpty(in_ + "r2000.dxf");
  Run(kBatchDxf, {BatchJob{in_ + "r2000.dxf", in_ + "r2000.dxf"}, BatchJob{in_ + "r2004.dxf", in_ + "./r2004.dxf"}});
  EXPECT_EQ(QxBatch.summary.failed, 2);
  EXPECT_EQ(ReadFileOrEmpty(in_ + "r2000.dxf"), source_bytes);

  // Confirm each: No passes a drawing over; confirm overwrite: No keeps the file.
  ProgramSettings.s1FIN = 1;
  ProgramSettings.s1FIW = 1;
  ASSERT_TRUE(plat::testing::WriteFile(out_ + "r2004.dxf", "older"));
  Ui().Reset();
  for (int answer : {ui::kIdNo, ui::kIdYes, ui::kIdNo, ui::kIdYes}) Ui().PushAnswer(answer);
  Run(kBatchDxf, Jobs(in_, {"r12.dxf", "r2004.dxf", "r2010.dxf"}, out_, "dxf"));
  EXPECT_EQ(Ui().shown().at(0).text, "r12.dxf\n保存しますか？(1/3)");
  EXPECT_EQ(Ui().shown().at(2).text, out_ + "r2004.dxf\n\nを上書きしますか？");
  EXPECT_EQ(QxBatch.summary.converted, 1);
  EXPECT_EQ(QxBatch.summary.passed, 2);
  EXPECT_EQ(ReadFileOrEmpty(out_ + "r2004.dxf"), "older");
  EXPECT_EQ(NamesIn(out_), (std::vector<std::string>{"r2004.dxf", "r2010.dxf"}));
}

// The progress window shows each job and its Cancel stops the run between two jobs.
TEST_F(BatchSmallTest, ProgressWindowShowsTheJobsAndStopsTheRun) {
  // The window's first pump is its own opening; Esc comes while the first job loads.
  dialogs_.QueueInput(105, [this](DialogDriver&) {
    dialogs_.QueueInput(105, [](DialogDriver& d) { d.Escape(); });
  });
  Ui().PushAnswer(ui::kIdYes);  // stop the run
  Run(kBatchDxf, Jobs(in_, names_, out_, "dxf"));
  EXPECT_TRUE(QxBatch.summary.stopped);
  EXPECT_EQ(QxBatch.summary.converted, 1) << "the job under way ends, the next does not start";
  EXPECT_EQ(NamesIn(out_), std::vector<std::string>{"r12.dxf"});
  EXPECT_EQ(Ui().shown().at(0).text, "一括変換を中止しますか？");
  EXPECT_NE(LastBox().find("(途中で中止しました)"), std::string::npos) << LastBox();
  EXPECT_TRUE(dialogs_.MainWindowEnabled()) << "the progress window is gone";
}

// DWG in and out through the folder converter (a stand-in of ours).
TEST_F(BatchSmallTest, DwgGoesThroughTheConverterBothWays) {
  namespace standins = converter_standins;
  ProgramSettingsState& s = ProgramSettings;
  const std::string converter = files_ / "oda/";
  fs::create_directories(converter);
  fs::create_directories(work_ / "Temp");
  ASSERT_TRUE(standins::Install(converter + "ODAFileConverter", standins::kFolderConverter));
  std::snprintf(s.sNTFC, kMaxPath, "%s", (converter + "ODAFileConverter").c_str());
  std::snprintf(QxFolders.ConverterFolder, kMaxPath, "%s", (files_ / "conv/").c_str());
  fs::create_directories(files_ / "conv");
  std::snprintf(s.DwgStagingDxfPath, kMaxPath, "%s", (work_ / "Temp/DtoD.DXF").c_str());
  s.sNEDW = 3;

  Run(kBatchDwg, Jobs(in_, {"r12.dxf", "r2010.dxf"}, out_, "DXF"));
  EXPECT_EQ(QxBatch.summary.converted, 2) << ::testing::PrintToString(FailedNames());
  EXPECT_EQ(NamesIn(out_), (std::vector<std::string>{"r12.dwg", "r2010.dwg"}));
  const std::string dwg = ReadFileOrEmpty(out_ + "r12.dwg");
  EXPECT_EQ(dwg.substr(0, 6), "AC1015");
  EXPECT_NE(dwg.find("ENTITIES"), std::string::npos);

  // DWG sources: read through the converter, written as DXF.
  const std::string dwg_in = files_ / "dwg_in/";
  fs::create_directories(dwg_in);
  ASSERT_TRUE(plat::testing::WriteFile(dwg_in + "plan.dwg", standins::FakeDwg(15, ReadFileOrEmpty(in_ + "r2000.dxf"))));
  fs::remove(out_ + "r12.dwg");
  fs::remove(out_ + "r2010.dwg");
  Run(kBatchDxf, Jobs(dwg_in, {"plan.dwg"}, out_, "dxf"), kBatchInDwg);
  EXPECT_EQ(QxBatch.summary.converted, 1) << ::testing::PrintToString(Ui().shown().empty() ? "" : LastBox());
  if (HaveTools()) {
    EXPECT_EQ(Judge("check_dxf_folder.py", out_), (std::map<std::string, std::string>{{"plan.dxf", "OK"}}));
  }
}

// The easy save writes the chosen target, makes it the current DXF template, and says
// "saved" only for a file that is there.
TEST_F(BatchSmallTest, EasySaveWritesTheChosenTargetAndReportsWhatHappened) {
  namespace standins = converter_standins;
  ProgramSettingsState& s = ProgramSettings;
  char source[kMaxPath];
  std::snprintf(source, sizeof source, "%s", (in_ + "r2000.dxf").c_str());
  ASSERT_EQ(LoadDrawing(0, source), 0);
  std::snprintf(QxShell.QxSourcePath, kMaxPath, "%s", (in_ + "r2000.dxf").c_str());
  for (auto [mode, folder] : {std::pair{&s.s6FNM, s.sNWDX}, std::pair{&s.s8FNM, s.sNWDW},
                              std::pair{&s.sPFNM, s.sNWPD}}) {
    *mode = 1;
    std::snprintf(folder, kMaxPath, "%s", out_.c_str());
  }
  auto save = [&](int target) {
    dialogs_.Expect(192, [target](DialogDriver& d) {
      d.Select(CEasySaveDlg::kTargets, target);
      d.Click(ui::kIdOk);
    });
    Ui().Reset();
    EXPECT_EQ(CEasySaveDlg().DoModal(), ui::kIdOk);
  };

  save(kEasyDxfR13);
  EXPECT_EQ(LastBox(), out_ + "r2000.dxfの名前で保存しました");
  EXPECT_EQ(QxTemplateStore.CurrentTemplateHeader.current_dxf, 1);
  if (HaveTools()) {
    EXPECT_EQ(Judge("check_dxf_folder.py", out_), (std::map<std::string, std::string>{{"r2000.dxf", "OK"}}));
  }

  s.sPCOL = 1;
  save(kEasyPdf);
  EXPECT_EQ(LastBox(), out_ + "r2000.pdf\nの名前で保存しました");
  EXPECT_EQ(s.sPCOL, 1) << "PDF in monochrome, the setting as it was";
  EXPECT_TRUE(fs::exists(out_ + "r2000.pdf"));

  // DWG through a converter that fails: its message, no "saved".
  const std::string converter = files_ / "oda/";
  fs::create_directories(converter);
  fs::create_directories(work_ / "Temp");
  ASSERT_TRUE(standins::Install(converter + "ODAFileConverter", standins::kFolderConverter));
  std::snprintf(s.sNTFC, kMaxPath, "%s", (converter + "ODAFileConverter").c_str());
  std::snprintf(QxFolders.ConverterFolder, kMaxPath, "%s", (files_ / "conv/").c_str());
  fs::create_directories(files_ / "conv");
  std::snprintf(s.DwgStagingDxfPath, kMaxPath, "%s", (work_ / "Temp/DtoD.DXF").c_str());
  s.sNEDW = 3;
  ASSERT_TRUE(standins::Behave(converter, "fail"));
  save(kEasyDwg);
  EXPECT_FALSE(fs::exists(out_ + "r2000.dwg"));
  for (const auto& box : Ui().shown()) EXPECT_EQ(box.text.find("の名前で保存しました"), std::string::npos) << box.text;
  ASSERT_TRUE(standins::Behave(converter, ""));
  save(kEasyDwg);
  EXPECT_EQ(ReadFileOrEmpty(out_ + "r2000.dwg").substr(0, 6), "AC1015");
  EXPECT_EQ(LastBox(), out_ + "r2000.dwg\nの名前で保存しました");
  EXPECT_EQ(QxTemplateStore.CurrentTemplateHeader.current_dxf, 2);
}

}  // namespace
