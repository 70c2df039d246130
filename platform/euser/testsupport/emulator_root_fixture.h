// A test with an emulator root of its own: a fresh folder with an empty
// Z: drive holding a Resource folder, made the emulator root for the test,
// and a cleanup stack.
#ifndef EUSER_TESTSUPPORT_EMULATOR_ROOT_FIXTURE_H
#define EUSER_TESTSUPPORT_EMULATOR_ROOT_FIXTURE_H

#include <e32base.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>

class EmulatorRootTest : public ::testing::Test {
protected:
  void SetUp() override {
    const char* root = std::getenv("EMULATOR_ROOT");
    iSaved = root ? root : "";
    char folder[] = "/tmp/emulator_root_XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    iRoot = folder;
    setenv("EMULATOR_ROOT", iRoot.c_str(), 1);
    mkdir((iRoot + "/z").c_str(), 0755);
    mkdir((iRoot + "/z/Resource").c_str(), 0755);
    iCleanup = CTrapCleanup::New();
  }
  void TearDown() override {
    delete iCleanup;
    if (iSaved.empty()) {
      unsetenv("EMULATOR_ROOT");
    } else {
      setenv("EMULATOR_ROOT", iSaved.c_str(), 1);
    }
    std::system(("rm -rf " + iRoot).c_str());
  }
  // Writes z/Resource/<aName> with the bytes.
  void Write(const char* aName, const std::string& aBytes) {
    FILE* file = std::fopen((iRoot + "/z/Resource/" + aName).c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(aBytes.data(), 1, aBytes.size(), file);
    std::fclose(file);
  }

  std::string iSaved;
  std::string iRoot;
  CTrapCleanup* iCleanup = nullptr;
};

#endif
