/*
 * Builds the surroundings of a start-up test in the constructor and undoes them in the destructor,
 * with environment changes going through SetEnv, which records the old value first.
 */
#include "reader/startfixture.h"

#include <cstdlib>
#include <filesystem>

#include "platform/corehooks.h"
#include "platform/forms.h"

StartTest::StartTest() {
  ResetActiveForm();
  InstallCoreHooks(&Ui);
  SetEnv("HOME", Home.Path());
  for (const char* name : {"VARNEL_HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
    SetEnv(name, std::nullopt);
  }
  std::filesystem::create_directories(BinDir());
}

StartTest::~StartTest() {
  // Newest first: a variable set twice has two entries, and its oldest value has to be written
  // last.
  for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
    if (it->second) {
      ::setenv(it->first.c_str(), it->second->c_str(), 1);
    } else {
      ::unsetenv(it->first.c_str());
    }
  }
  RemoveCoreHooks();
  ResetActiveForm();
}

void StartTest::SetEnv(const char* name, const std::optional<std::string>& value) {
  const char* old = std::getenv(name);
  saved_.emplace_back(name, old != nullptr ? std::optional<std::string>(old) : std::nullopt);
  if (value) {
    ::setenv(name, value->c_str(), 1);
  } else {
    ::unsetenv(name);
  }
}
