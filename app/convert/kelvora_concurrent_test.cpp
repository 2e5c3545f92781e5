// Eight conversions at once in one sandbox (one work folder, one user), each with a drawing
// of its own under the same file name as the others: every run must end with 0 and write
// its own drawing. Regressions: the DWG runs shared the converter's input and output folders
// and emptied them under each other (a run wrote another run's drawing, or failed); the JWW
// runs unpacked their pictures into one shared folder (a PDF carried another run's picture).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/convert/converter_standins_test_support.h"
#include "app/convert/kelvora_test_support.h"
#include "jwcad/jww_test_file.h"
#include "platform/sys/sys.h"
#include "platform/sys/sys_test_env.h"
#include "platform/testing/testing.h"

namespace kelvora_test {
namespace {

namespace standins = converter_standins;
using plat::testing::ReadFileOrEmpty;
using plat::testing::WriteFile;

constexpr int kRuns = 8;
constexpr int kRounds = 3;

struct Job {
  std::vector<std::string> args;  // CP932 (ASCII here)
  std::string output;
};

// Starts every job at once and waits for each to end (their ends are the events waited
// for; the limit only stops a run that hangs). Standard error of all runs goes into `log`.
std::vector<int> RunAtOnce(const std::vector<Job>& jobs, const std::string& log) {
  std::vector<std::unique_ptr<plat::sys::ChildProcess>> children;
  std::fflush(stderr);
  const int saved = dup(2);
  const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
  dup2(fd, 2);
  close(fd);
  for (const Job& job : jobs) {
    std::vector<std::string> argv = {std::string(ORDAVIN_BINARY_DIR) + "/app/kelvora"};
    argv.insert(argv.end(), job.args.begin(), job.args.end());
    children.push_back(std::make_unique<plat::sys::ChildProcess>());
    if (children.back()->Start(argv, {}) != 0) children.back().reset();
  }
  dup2(saved, 2);
  close(saved);
  std::vector<int> codes;
  for (auto& child : children) {
    if (child && !child->Wait(std::chrono::minutes(10))) child->Kill();
    codes.push_back(child ? child->exit_code() : -1);
  }
  return codes;
}

// What the runs left in the work folder (of a fresh installation, the program folder) that
// no next run needs: converter folders, private folders, pictures.
std::vector<std::string> LeftInWorkFolder(const KelvoraSandbox& box) {
  std::vector<std::string> left;
  for (const auto& e : std::filesystem::directory_iterator(box / "program")) {
    const std::string name = e.path().filename().string();
    if (name.rfind("temp$", 0) == 0 || name.rfind(".~ordavin", 0) == 0 || name == "JwwBmp") {
      left.push_back(name);
    }
  }
  return left;
}

// Three rounds of eight runs at once, run i converting source(i) to the kind of `letter`:
// every run ends with 0, its output holds what holds(output, j) finds of drawing j only for
// j == i, and the work folder keeps nothing of the runs.
void RunRounds(const KelvoraSandbox& box, const std::string& ext, const std::string& letter,
               const std::function<std::string(int)>& source,
               const std::function<bool(const std::string&, int)>& holds) {
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE(round);
    std::vector<Job> jobs;
    for (int i = 0; i < kRuns; ++i) {
      const std::string output =
          box / ("out/" + std::to_string(round) + "-" + std::to_string(i) + ext);
      jobs.push_back({{source(i), letter, output}, output});
    }
    const std::vector<int> codes = RunAtOnce(jobs, box / "stderr.txt");
    for (int i = 0; i < kRuns; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(codes[static_cast<size_t>(i)], 0) << ReadFileOrEmpty(box / "stderr.txt");
      const std::string written = ReadFileOrEmpty(jobs[static_cast<size_t>(i)].output);
      for (int j = 0; j < kRuns; ++j) {
        EXPECT_EQ(holds(written, j), i == j) << "the output of run " << i << " and drawing " << j;
      }
    }
    EXPECT_EQ(LeftInWorkFolder(box), std::vector<std::string>{});
  }
}

TEST(KelvoraConcurrent, DwgRunsAtOnceEachConvertTheirOwnDrawing) {
  KelvoraSandbox box;
  std::filesystem::create_directories(box / "bin");
  ASSERT_TRUE(standins::Install(box / "bin/ODAFileConverter", standins::kFolderConverter));
  plat::sys::ScopedEnv path("PATH", (box / "bin:/usr/bin:/bin").c_str());
  // One name in eight folders, a drawing of its own in each.
  for (int i = 0; i < kRuns; ++i) {
    const std::string tag = "RUN" + std::to_string(i);
    const std::string dxf = "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n" + tag + "\n10\n0\n20\n0\n11\n" +
                            std::to_string(10 + i) + "\n21\n5\n0\nTEXT\n8\n" + tag +
                            "\n10\n0\n20\n0\n40\n2\n1\n" + tag + "\n0\nENDSEC\n0\nEOF\n";
    std::filesystem::create_directories(box / ("in/" + tag));
    ASSERT_TRUE(WriteFile(box / ("in/" + tag + "/plan.dwg"), standins::FakeDwg(15, dxf)));
  }
  // The drawing's text is a value line of its own.
  RunRounds(
      box, ".dxf", "D",
      [&box](int i) { return box / ("in/RUN" + std::to_string(i) + "/plan.dwg"); },
      [](const std::string& written, int j) {
        return written.find("\nRUN" + std::to_string(j) + "\r\n") != std::string::npos;
      });
}

TEST(KelvoraConcurrent, JwwRunsAtOnceEachPutTheirOwnPictureIntoThePdf) {
  if (!plat::fs::IsFile(kPython)) GTEST_SKIP() << "no " << kPython;
  KelvoraSandbox box;
  // Eight JPEG pictures of different colours, each carried by a drawing under the same
  // picture name in a file of the same name.
  std::vector<std::string> pictures;
  for (int i = 0; i < kRuns; ++i) {
    const std::string jpeg = box / ("pic" + std::to_string(i) + ".jpg");
    ASSERT_EQ(
        RunPython({"-c",
                   "import sys\nfrom PIL import Image\n"
                   "Image.new('RGB', (24, 16), (30 * int(sys.argv[2]), 90, 200)).save(sys.argv[1])",
                   jpeg, std::to_string(i)}),
        0);
    pictures.push_back(ReadFileOrEmpty(jpeg));
    ASSERT_FALSE(pictures.back().empty());
    jww_test::JwwFile f(700);
    f.Line(jww_test::Head().On(0, 1), 0, 0, 100 + i, 50);
    f.Text(jww_test::Head().On(0, 1), jww_test::Texted("^@BM%temp%\\photo.jpg,60,40", 10, 10));
    f.Picture("photo.jpg.gz", jww_test::Gzip(pictures.back()));
    std::filesystem::create_directories(box / ("in/" + std::to_string(i)));
    ASSERT_TRUE(WriteFile(box / ("in/" + std::to_string(i) + "/plan.jww"), f.Bytes()));
  }
  RunRounds(
      box, ".pdf", "P", [&box](int i) { return box / ("in/" + std::to_string(i) + "/plan.jww"); },
      [&pictures](const std::string& pdf, int j) {
        return pdf.find(pictures[static_cast<size_t>(j)]) != std::string::npos;
      });
}

}  // namespace
}  // namespace kelvora_test
