/* The command-line host as a program: a scene file that the import
 * library never finishes reading, or crashes on, ends it with an error. */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

const std::string kScenes = KIV_SCENES_DIR;
const std::string kRegressions = KIV_SCENE_REGRESSIONS_DIR;

/* A binary PLY file cut after 44 bytes, inside its header: assimp's reader
 * never ends on it. */
const std::string kCutPly = ::testing::TempDir() + "maxhost_cut.ply";
/* A PLY file whose faces make the library's triangulation abort: the fuzz
 * target's finding, after its first byte, which chose the format. */
const std::string kAbortingPly = ::testing::TempDir() + "maxhost_aborting.ply";
const std::string kTarget = ::testing::TempDir() + "maxhost_test.hul";

struct HostRun {
    int nExit;
    std::string errors;
};

HostRun RunHost(const std::string &arguments)
{
    const std::string errors = ::testing::TempDir() + "maxhost_test.err";
    const std::string command = std::string(MAXHOST_PATH) + " " + arguments + " >/dev/null 2>" + errors + " </dev/null";
    const int nStatus = std::system(command.c_str());
    std::ifstream in(errors);
    return { WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1,
             std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()) };
}

struct TimeoutCase {
    const char *pszName;
    std::string arguments;
    int nExit;
    std::string error; /* a line of the standard error */
};

class TimeoutTest : public ::testing::TestWithParam<TimeoutCase> {
protected:
    static void SetUpTestSuite()
    {
        const std::string header = "ply\nformat binary_little_endian 1.0\nelement vertex 3\nproperty float x\n";
        std::ofstream(kCutPly, std::ios::binary) << header.substr(0, 44);
        std::ifstream finding(kRegressions + "/ply-faces-the-triangulation-aborts-on", std::ios::binary);
        finding.get();
        std::ofstream(kAbortingPly, std::ios::binary) << finding.rdbuf();
    }
};

TEST_P(TimeoutTest, EndsAsItSays)
{
    const HostRun run = RunHost(GetParam().arguments);
    EXPECT_EQ(run.nExit, GetParam().nExit) << run.errors;
    EXPECT_NE(run.errors.find(GetParam().error), std::string::npos) << run.errors;
}

const TimeoutCase kTimeoutCases[] = {
    { "AHangingImportEnds", "--timeout 1 --plugin none.dle " + kCutPly + " " + kTarget, 1,
      "maxhost: cannot read " + kCutPly + ": the import did not end in 1 s\n" },
    { "ACrashingImportEnds", "--plugin none.dle " + kAbortingPly + " " + kTarget, 1,
      "maxhost: cannot read " + kAbortingPly + ": the import library crashed on it (signal 6, " },
    { "AReadSceneGoesOn", "--timeout 60 --plugin none.dle " + kScenes + "/box.obj " + kTarget, 1,
      "maxhost: cannot load none.dle" },
    { "NoSeconds", "--timeout 0 --plugin none.dle " + kScenes + "/box.obj " + kTarget, 64, "usage: maxhost" },
    { "NotANumber", "--timeout 1s --plugin none.dle " + kScenes + "/box.obj " + kTarget, 64, "usage: maxhost" },
    { "Negative", "--timeout -1 --plugin none.dle " + kScenes + "/box.obj " + kTarget, 64, "usage: maxhost" },
};

INSTANTIATE_TEST_SUITE_P(Runs, TimeoutTest, ::testing::ValuesIn(kTimeoutCases),
                         [](const auto &info) { return std::string(info.param.pszName); });

} // namespace
