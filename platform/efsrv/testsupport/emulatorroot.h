// A fresh emulator root with its drives c/, d/ and z/ for one test, in
// place of $EMULATOR_ROOT while it lives, with helpers that put and read
// files under it by host path.
#ifndef EMULATORROOT_H
#define EMULATORROOT_H

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

class TEmulatorRoot {
public:
  // With aWithSysBin, sys/bin is the build's (a link to it), so that
  // libraries and programs are found; without, sys/bin is empty.
  explicit TEmulatorRoot(bool aWithSysBin = true) {
    const char* saved = std::getenv("EMULATOR_ROOT");
    iSaved = saved ? saved : "";
    iHadSaved = saved != nullptr;
    char name[] = "/tmp/emulator-XXXXXX";
    if (!mkdtemp(name)) {
      ADD_FAILURE() << "no temporary folder";
      return;
    }
    iRoot = name;
    for (const char* drive : {"c", "d", "z"}) {
      std::filesystem::create_directory(iRoot + "/" + drive);
    }
    std::filesystem::create_directory(iRoot + "/sys");
    if (aWithSysBin && iHadSaved) {
      std::filesystem::create_directory_symlink(iSaved + "/sys/bin", iRoot + "/sys/bin");
    } else {
      std::filesystem::create_directory(iRoot + "/sys/bin");
    }
    setenv("EMULATOR_ROOT", iRoot.c_str(), 1);
  }
  ~TEmulatorRoot() {
    if (iHadSaved) {
      setenv("EMULATOR_ROOT", iSaved.c_str(), 1);
    } else {
      unsetenv("EMULATOR_ROOT");
    }
    std::error_code ignored;
    std::filesystem::remove_all(iRoot, ignored);
  }
  TEmulatorRoot(const TEmulatorRoot&) = delete;
  TEmulatorRoot& operator=(const TEmulatorRoot&) = delete;

  const std::string& Root() const { return iRoot; }
  // aRelative is a host path under the root, such as "c/logs/kiv/x.txt".
  void Put(const std::string& aRelative, const std::string& aText) const {
    const std::filesystem::path path = iRoot + "/" + aRelative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << aText;
  }
  void MakeFolder(const std::string& aRelative) const { std::filesystem::create_directories(iRoot + "/" + aRelative); }
  std::string Get(const std::string& aRelative) const {
    std::ifstream in(iRoot + "/" + aRelative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  bool Exists(const std::string& aRelative) const { return std::filesystem::exists(iRoot + "/" + aRelative); }

private:
  std::string iRoot;
  std::string iSaved;
  bool iHadSaved = false;
};

#endif
