// The fixture of the start-up tests: a scratch HOME with no VARNEL_HOME
// and no XDG variables (the environment is restored afterwards), an
// installed layout (bin/ and share/varnel/) and scripted UI services.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "msgbase/core/testdir.h"
#include "platform/scripteduiservices.h"

class StartTest : public ::testing::Test {
 protected:
  StartTest();
  ~StartTest() override;

  // Sets or (nullopt) removes a variable for this test.
  void SetEnv(const char* name, const std::optional<std::string>& value);

  TestDir Home;
  TestDir Install;  // Install/bin holds the executable
  std::string BinDir() const { return Install.File("bin"); }
  ScriptedUiServices Ui;

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};
