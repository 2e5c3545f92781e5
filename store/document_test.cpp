/*
 * Checks a document from construction to destruction: making one runs the launcher hook once, its
 * title is rebuilt from the source path in the shared header buffer, and ending it saves settings
 * and clears work files.
 */
#include "store/document.h"

#include <gtest/gtest.h>

#include "platform/fs/fs.h"
#include "platform/text/cp932.h"
#include "store/test_support.h"

namespace store_test {
namespace {

class DocumentTest : public StoreTest {};

TEST_F(DocumentTest, TitleFollowsTheDrawing) {
  static int handoffs = 0;
  QxShellHooks.ReadLauncherHandoff = [] { return ++handoffs; };
  CQxDoc doc;
  EXPECT_EQ(handoffs, 1);
  struct Case {
    int32_t fresh;
    const char* source;
    const char* title;
  } cases[] = {
      // A drawing on its way (a box of a save is up) keeps the drawing's name.
      {1, "/d/plan.jww", "plan.jww"},
      {0, "/d/plan.jww", "plan.jww"},
      {0, "", "無題"},
  };
  for (const Case& c : cases) {
    // The title does not depend on this flag: the first two rows differ only in it and both expect
    // plan.jww.
    QxDrawingMode.QxFreshDrawing = c.fresh;
    std::strcpy(QxRecordBuffers.header.source_path, c.source);
    doc.UpdateTitleFromSource();
    EXPECT_EQ(plat::text::Cp932ToUtf8(doc.GetTitle()).text, c.title);
  }
}

TEST_F(DocumentTest, EndingSavesSettingsAndDeletesWorkFiles) {
  ASSERT_TRUE(plat::testing::WriteFile(work_ / "$QX_LAY$.TMP", "x"));
  ASSERT_TRUE(plat::testing::WriteFile(program_ / "$QX_DAT$.QOV", "x"));
  { CQxDoc doc; }
  // The inner braces have ended the document, so its destructor has run before these checks.
  EXPECT_FALSE(plat::fs::Exists(work_ / "$QX_LAY$.TMP"));
  EXPECT_TRUE(plat::fs::Exists(program_ / "$QX_DAT$.QOV"));
  EXPECT_TRUE(plat::fs::Exists(work_ / "Mirk.CFG"));
}

}  // namespace
}  // namespace store_test
