// The fixture of the output settings dialogs' tests: work folder of their own, the settings
// at their defaults, and a headless dialog backend whose script must be used up cleanly.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "platform/headless/headless_dialogs.h"
#include "store/test_support.h"

namespace output_dialogs_test {

class OutputDialogTest : public store_test::StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    SetDefaultSettings(0);
    std::strcpy(QxFolders.WorkFolder, work_.path().c_str());
  }
  void TearDown() override {
    EXPECT_TRUE(dialogs_.problems().empty());
    EXPECT_EQ(dialogs_.unused(), 0u);
  }
  plat::headless::HeadlessDialogs dialogs_;
};

}  // namespace output_dialogs_test
