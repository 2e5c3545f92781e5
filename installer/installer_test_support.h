// A home of its own for each installer test: HOME and the XDG folders point into a fresh
// temporary folder, and the installer's state starts empty.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "installer/installer_state.h"
#include "platform/sys/sys.h"
#include "platform/testing/testing.h"

class InstallerSandbox : public ::testing::Test {
 protected:
  InstallerSandbox() {
    for (const char* f : {"home", "config", "data", "home/Desktop", "source"}) {
      std::filesystem::create_directories(root_ / f);
    }
    setenv("HOME", (root_ / "home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
    setenv("XDG_DESKTOP_DIR", (root_ / "home/Desktop").c_str(), 1);
    ResetInstallerState();
  }
  ~InstallerSandbox() override {
    const std::string sandbox = plat::testing::SandboxRoot();
    setenv("HOME", (sandbox + "home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (sandbox + "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (sandbox + "data").c_str(), 1);
    unsetenv("XDG_DESKTOP_DIR");
    ResetInstallerState();
  }

  // An installer folder of the test's own with this information file (CP932 text).
  void WriteInf(const std::string& text) {
    ASSERT_TRUE(plat::testing::WriteFile(root_ / "source/Warnel.INF", text));
    ASSERT_TRUE(plat::testing::WriteFile(root_ / "source/ReadMe.txt", "Test\r\n"));
    QxInstaller.InstallerFolder = root_ / "source/";
    QxInstaller.InstallerName = "warnel";
  }

  std::string Home() const { return root_ / "home/"; }

  plat::testing::TempFolder root_;
};
