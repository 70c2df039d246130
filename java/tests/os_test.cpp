// The Java declarations against the toolkit's contract: the natives of the two
// OS classes, counted per class and family in the JNI headers that javac
// wrote for them, and the error handler that the natives find by name.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace {

struct FamilyCount {
  const char* osClass;
  const char* family;
  int natives;
};

const FamilyCount kFamilies[] = {
    {"eswt", "Display", 11},
    {"r7kt", "Display", 6},
    {"eswt", "Device", 9},
    {"r7kt", "Device", 4},
    {"eswt", "Shell", 8},
    {"r7kt", "Shell", 4},
    {"r7kt", "Widget", 2},
    {"eswt", "Control", 21},
    {"r7kt", "Control", 5},
    {"eswt", "Composite", 1},
    {"eswt", "Scrollable", 5},
    {"r7kt", "Scrollable", 1},
    {"eswt", "Platform", 2},
    {"eswt", "Clipboard", 2},
    {"eswt", "Graphics", 8},
    {"r7kt", "Graphics", 20},
    {"eswt", "Font", 5},
    {"r7kt", "Font", 8},
    {"eswt", "Color", 3},
    {"r7kt", "Color", 2},
    {"eswt", "Cursor", 2},
    {"eswt", "Image", 10},
    {"r7kt", "Image", 10},
    {"eswt", "Sound", 5},
    {"eswt", "Button", 4},
    {"eswt", "Checkbox", 1},
    {"eswt", "PushButton", 1},
    {"eswt", "RadioButton", 1},
    {"eswt", "ToggleButton", 1},
    {"eswt", "Label", 5},
    {"eswt", "Separator", 1},
    {"eswt", "List", 20},
    {"eswt", "Choice", 6},
    {"eswt", "Combo", 16},
    {"eswt", "TextField", 2},
    {"eswt", "TextArea", 6},
    {"eswt", "AbstractTextComponent", 18},
    {"eswt", "Scrollbar", 2},
    {"eswt", "Adjustable", 12},
    {"eswt", "ProgressBar", 4},
    {"eswt", "DropDownMenu", 1},
    {"eswt", "MenuBar", 1},
    {"eswt", "Menu", 1},
    {"eswt", "PopupMenu", 2},
    {"eswt", "AbstractMenuItem", 1},
    {"eswt", "CascadeMenuItem", 2},
    {"eswt", "LabeledMenuItem", 4},
    {"eswt", "PushMenuItem", 1},
    {"eswt", "SeparatorItem", 1},
    {"eswt", "StateMenuItem", 2},
    {"eswt", "FileDialog", 7},
    {"eswt", "MessageBox", 1},
};

using Key = std::pair<std::string, std::string>;  // class, family

// Natives per class and family as declared in a generated header. Every
// native is named "Java_com_vyx_kiv_<class>_OS_<family>_1<operation>"; a
// name that is not of that form counts under the family "?".
std::map<Key, int> CountNatives(const std::string& osClass) {
  const std::string prefix = "Java_com_vyx_kiv_" + osClass + "_OS_";
  std::ifstream header(std::string(KIV_JNI_HEADER_DIR) + "/com_vyx_kiv_" + osClass + "_OS.h");
  EXPECT_TRUE(header) << osClass;
  std::map<Key, int> counts;
  std::string line;
  while (std::getline(header, line)) {
    const auto at = line.find("JNICALL ");
    if (line.rfind("JNIEXPORT ", 0) != 0 || at == std::string::npos) continue;
    const std::string name = line.substr(at + 8);
    const auto escape = name.find("_1", prefix.size());
    const bool wellFormed = name.rfind(prefix, 0) == 0 && escape != std::string::npos &&
                            name.find("__") == std::string::npos && name.find('_', prefix.size()) == escape;
    const std::string family = wellFormed ? name.substr(prefix.size(), escape - prefix.size()) : "?";
    ++counts[{osClass, family}];
  }
  return counts;
}

TEST(OsDeclarations, NativesPerClassAndFamily) {
  std::map<Key, int> expected;
  for (const auto& row : kFamilies) expected[{row.osClass, row.family}] = row.natives;
  std::map<Key, int> declared = CountNatives("eswt");
  declared.merge(CountNatives("r7kt"));
  EXPECT_EQ(declared, expected);
}

TEST(OsDeclarations, NativesPerClass) {
  int eswt = 0, r7kt = 0;
  for (const auto& [key, count] : CountNatives("eswt")) eswt += count;
  for (const auto& [key, count] : CountNatives("r7kt")) r7kt += count;
  EXPECT_EQ(eswt, 216);
  EXPECT_EQ(r7kt, 62);
}

// javap's description of a compiled class, with descriptors.
std::string Describe(const std::string& className) {
  const std::string command = std::string(KIV_JAVAP) + " -s -cp " + KIV_JAVA_CLASS_DIR + " " + className + " 2>&1";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  EXPECT_NE(pipe, nullptr);
  std::string text;
  char buffer[4096];
  size_t length;
  while (pipe && (length = fread(buffer, 1, sizeof buffer, pipe.get())) > 0) text.append(buffer, length);
  return text;
}

// The error up-call finds the handler and its method by these names and
// descriptors.
TEST(OsDeclarations, ErrorHandlerContract) {
  const std::string os = Describe("com.vyx.kiv.r7kt.OS");
  EXPECT_NE(os.find("public static com.vyx.kiv.KIVErrorHandler kivErrorHandler;\n"
                    "    descriptor: Lcom/vyx/kiv/KIVErrorHandler;\n"),
            std::string::npos)
      << os;
  const std::string handler = Describe("com.vyx.kiv.KIVErrorHandler");
  EXPECT_NE(handler.find("public abstract void respond(java.lang.String, int, java.lang.String);\n"
                         "    descriptor: (Ljava/lang/String;ILjava/lang/String;)V\n"),
            std::string::npos)
      << handler;
}

// Every native is public, so that Java code of any package can call it.
TEST(OsDeclarations, NativesArePublicStatic) {
  for (const auto& [className, natives] :
       {std::pair{"com.vyx.kiv.eswt.OS", 216}, std::pair{"com.vyx.kiv.r7kt.OS", 62}}) {
    const std::string text = Describe(className);
    int count = 0;
    for (auto at = text.find(" native "); at != std::string::npos; at = text.find(" native ", at + 1)) {
      const auto lineStart = text.rfind('\n', at) + 1;
      EXPECT_EQ(text.compare(lineStart, 23, "  public static native "), 0)
          << text.substr(lineStart, at - lineStart + 20);
      ++count;
    }
    EXPECT_EQ(count, natives) << className;
  }
}

}  // namespace
