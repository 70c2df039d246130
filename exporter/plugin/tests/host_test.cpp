/*
 * Runs the command-line host as a child process with the plug-in and a per-test configuration
 * folder, then checks its exit code, its console and error output, and the binary scene it writes.
 * Run builds the argument list, redirects output with posix_spawn file actions (optionally through
 * a pseudo-terminal) and waits for the child. Load then reads the result into model through
 * ZorTModelHul, and Node finds nodes in it by name; TearDown releases the model before deleting
 * the folder.
 */
#include <gtest/gtest.h>

#include <hulscene.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <fcntl.h>
#include <pty.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// The parent's environment, handed unchanged to the child by posix_spawn.
extern char **environ;

namespace {

/* Runs the command-line host on a scene that the project ships and reads
 * the binary scene file it writes. */
class HostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id in the folder name keeps concurrent runs of the suite apart.
        folder = testing::TempDir() + "host_test_" + std::to_string(getpid());
        std::filesystem::create_directories(folder);
    }
    void TearDown() override
    {
        // Frees whatever the last Load allocated before the folder is removed.
        model.Release();
        std::filesystem::remove_all(folder);
    }

    /* Standard output goes to console.txt; standard error, when asked for,
     * to a file or to a terminal, and comes back in *pErrors. */
    enum class Errors { EInherited, EFile, ETerminal };
    int Run(std::vector<std::string> args, Errors eErrors = Errors::EInherited, std::string *pErrors = nullptr)
    {
        // Prepends the host path, plug-in and configuration folder to every run; the result is the
        // child's exit code, or -1 when it did not exit normally.
        args.insert(args.begin(), { MAXHOST_PATH, "--plugin", ZORMAXEXPORT_PATH, "--config", folder });
        std::vector<char *> argv;
        // argv points into args' own buffers, so args must stay alive and unchanged until
        // posix_spawn returns.
        for (std::string &arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Standard output always goes to console.txt in the test folder, where the help test reads
        // it back.
        posix_spawn_file_actions_addopen(&actions, 1, (folder + "/console.txt").c_str(), O_WRONLY | O_CREAT, 0644);
        const std::string errorsFile = folder + "/errors.txt";
        int nTerminal = -1, nTerminalEnd = -1;
        if (eErrors == Errors::EFile)
            posix_spawn_file_actions_addopen(&actions, 2, errorsFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // The child gets the slave end as its standard error, and both pty descriptors are closed
        // in the child so only that copy stays open. If openpty fails, standard error stays
        // inherited and nothing is read.
        if (eErrors == Errors::ETerminal && openpty(&nTerminal, &nTerminalEnd, nullptr, nullptr, nullptr) == 0) {
            posix_spawn_file_actions_adddup2(&actions, nTerminalEnd, 2);
            posix_spawn_file_actions_addclose(&actions, nTerminal);
            posix_spawn_file_actions_addclose(&actions, nTerminalEnd);
        }
        pid_t pid = 0;
        int status = -1;
        const bool bStarted = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
        if (nTerminal >= 0) {
            /* The terminal reports an error once the program has closed it. */
            close(nTerminalEnd);
            char buffer[256];
            ssize_t n;
            // Draining the terminal before waitpid keeps the child from stalling on a full
            // terminal buffer.
            while ((n = read(nTerminal, buffer, sizeof buffer)) > 0)
                pErrors->append(buffer, size_t(n));
            close(nTerminal);
        }
        if (bStarted)
            waitpid(pid, &status, 0);
        if (eErrors == Errors::EFile)
            *pErrors = ReadFile(errorsFile);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    static std::string ReadFile(const std::string &path)
    {
        std::ifstream file(path);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }

    bool Load(const std::string &file) { return model.LoadBinary((folder + "/" + file).c_str(), nullptr, 0); }

    const SHulNode *Node(const char *pszName) const
    {
        // Linear search by name that returns null when no node matches; callers that dereference
        // the result must know the node exists.
        for (unsigned i = 0; i < model.nNodeCount; ++i)
            if (std::string(model.psNodes[i].pszName) == pszName)
                return &model.psNodes[i];
        return nullptr;
    }

    std::string folder;
    ZorTModelHul model{};
};

TEST_F(HostTest, ExportsTheObjSceneWithItsMeshesAndMaterials)
{
    // box.obj holds two objects, each becoming a mesh node with its own material.
    ASSERT_EQ(Run({ KIV_SCENES_DIR "/box.obj", folder + "/box.hul" }), 0);
    ASSERT_TRUE(Load("box.hul"));
    EXPECT_EQ(model.nNodeCount, 2u);
    EXPECT_EQ(model.nMeshNodeCount, 2u);
    ASSERT_EQ(model.nMeshCount, 2u);
    EXPECT_EQ(model.nMaterialCount, 2u);
    /* The box has a normal and texture corner of its own on each side. */
    EXPECT_EQ(model.psMeshes[0].nFaceCount, 12u);
    // Six sides with four corners each give 24 vertices, and two triangles per side give 12 faces.
    EXPECT_EQ(model.psMeshes[0].nVertexCount, 24u);
    EXPECT_EQ(model.psMeshes[1].nFaceCount, 6u);
    EXPECT_EQ(model.psMeshes[0].nUVWCount, 1u);
    EXPECT_STREQ(model.psMaterials[Node("Box")->nMaterial].pszName, "Brick");
    EXPECT_STREQ(model.psMaterials[Node("Roof")->nMaterial].pszName, "Tile");
}

TEST_F(HostTest, ExportsTheSkinnedGltfWithBonesAnimationCameraAndLight)
{
    // Turns on skin and controller export, and suppressed prompts keep the dialog from waiting for
    // input. The scene yields five nodes with only one mesh among them, a light, a camera and 31
    // frames.
    std::ofstream(folder + "/skinned.cfg") << "exportSkin=1\nexportControllers=1\n";
    ASSERT_EQ(Run({ "--options", folder + "/skinned.cfg", "--suppress-prompts", KIV_SCENES_DIR "/arm.gltf",
                    folder + "/arm.hul" }),
              0);
    ASSERT_TRUE(Load("arm.hul"));
    EXPECT_EQ(model.nNodeCount, 5u);
    EXPECT_EQ(model.nMeshNodeCount, 1u);
    EXPECT_EQ(model.nLightCount, 1u);
    EXPECT_EQ(model.nCameraCount, 1u);
    EXPECT_EQ(model.nMaterialCount, 1u);
    EXPECT_EQ(model.nFrameCount, 31u);
    ASSERT_EQ(model.nMeshCount, 1u);
    const SHulMesh &arm = model.psMeshes[0];
    EXPECT_EQ(arm.nFaceCount, 20u);
    EXPECT_EQ(arm.nVertexCount, 12u);
    ASSERT_EQ(arm.sBatches.nBatchCount, 1u);
    // The skin's two bones fit in one batch, and each vertex carries two bone indices.
    EXPECT_EQ(arm.sBatches.pnBatchBoneCnt[0], 2);
    EXPECT_EQ(arm.sBoneIdx.nComponents, 2u);

    const SHulNode *pLower = Node("Lower");
    ASSERT_NE(pLower, nullptr);
    // Lower has no object (-1) and is parented to Upper; only Lower has a rotation track.
    EXPECT_EQ(pLower->nObject, -1);
    EXPECT_EQ(model.psNodes[pLower->nParent].pszName, std::string("Upper"));
    EXPECT_NE(pLower->pfAnimRotation, nullptr);
    EXPECT_EQ(Node("Upper")->pfAnimRotation, nullptr);
    /* The batch's bones are the two bone nodes. */
    std::vector<std::string> bones;
    // pnBatches holds node numbers, so the first two entries name the bone nodes in batch order.
    for (int b = 0; b < 2; ++b)
        bones.push_back(model.psNodes[arm.sBatches.pnBatches[b]].pszName);
    EXPECT_EQ(bones, (std::vector<std::string>{ "Upper", "Lower" }));
}

TEST_F(HostTest, TheOptionsFileIsPutInPlaceUnderTheConfigurationName)
{
    const char kOptions[] = "exportSkin=1\n";
    std::ofstream(folder + "/given.cfg") << kOptions;
    // The given options are copied into the configuration folder under the --config-name name,
    // byte for byte; an empty name makes the host exit with 64.
    ASSERT_EQ(Run({ "--config-name", "Other.cfg", "--options", folder + "/given.cfg", "--suppress-prompts",
                    KIV_SCENES_DIR "/box.obj", folder + "/box.hul" }),
              0);
    EXPECT_EQ(ReadFile(folder + "/Other.cfg"), kOptions);
    EXPECT_EQ(Run({ "--config-name", "", KIV_SCENES_DIR "/box.obj", folder + "/box.hul" }), 64);
}

TEST_F(HostTest, HelpSaysThatTheTargetsOwnOptionsWin)
{
    // Help goes to standard output with exit code 0.
    EXPECT_EQ(Run({ "--help" }), 0);
    EXPECT_NE(ReadFile(folder + "/console.txt").find("Options embedded in an existing target file win over --options"),
              std::string::npos);
}

TEST_F(HostTest, ProgressIsShownOnATerminalOnly)
{
    std::string errors;
    // On a terminal, each progress step is a carriage return, an erase-to-end-of-line sequence and
    // the message, never a newline, and the last write leaves the line cleared.
    ASSERT_EQ(Run({ KIV_SCENES_DIR "/box.obj", folder + "/box.hul" }, Errors::ETerminal, &errors), 0);
    /* One line, rewritten at each step and cleared at the end. */
    for (const char *pszStep : { "\r\033[K  0% Exporting...", "\r\033[K  0% GenA", "\r\033[K 50% GenD",
                                 "\r\033[K 75% Save", "\r\033[K 99% Complete." })
        EXPECT_NE(errors.find(pszStep), std::string::npos) << pszStep;
    EXPECT_EQ(errors.find('\n'), std::string::npos);
    EXPECT_EQ(errors.substr(errors.size() - 4), "\r\033[K");

    // The same export with standard error going to a file writes nothing there.
    ASSERT_EQ(Run({ KIV_SCENES_DIR "/box.obj", folder + "/box.hul" }, Errors::EFile, &errors), 0);
    EXPECT_EQ(errors, "");
}

TEST_F(HostTest, ACancelledDialogWritesNothing)
{
    // --cancel makes the dialog cancel: the host exits with 2 and writes no file.
    EXPECT_EQ(Run({ "--cancel", KIV_SCENES_DIR "/box.obj", folder + "/box.hul" }), 2);
    EXPECT_FALSE(std::filesystem::exists(folder + "/box.hul"));
}

} // namespace
