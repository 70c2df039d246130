/*
 * Loads the exporter library into maxsim::PluginHost and checks its library entry points. At load
 * the library reads the installed igame.dll version, picks a matching build and then offers its
 * class description and exporter. An unsupported or unreadable version leaves no class to offer
 * and reports the supported versions in a message box. A second entry call cannot change the build
 * chosen at load.
 */
#include <gtest/gtest.h>

#include <iparamb2.h>
#include <maxsim.h>
#include <win32sim.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

/* Each test loads its own copy of the plug-in library, so that every load
 * starts the library afresh, as a new 3ds Max session does. */
class PluginFrameTest : public ::testing::Test {
protected:
    // Each test gets its own temporary folder from mkdtemp, which replaces the XXXXXX suffix in
    // place; the copy of the library goes there.
    void SetUp() override
    {
        win32sim::Reset();
        maxsim::Reset();
        char pattern[] = "/tmp/plugin_frame_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
    }
    void TearDown() override
    {
        // The host is released before the folder is removed, because the loaded copy lives in that
        // folder.
        host.reset();
        std::filesystem::remove_all(folder);
    }

    // The igame.dll version is set before loading, because the build is chosen when the library is
    // loaded.
    void Load(DWORD dwMS, DWORD dwLS)
    {
        maxsim::SetIGameVersion(dwMS, dwLS);
        Load();
    }
    void Load()
    {
        // ZORMAXEXPORT_PATH is the built library that each test copies and loads.
        const std::string copy = folder + "/ZorMAXExport.dle";
        std::filesystem::copy_file(ZORMAXEXPORT_PATH, copy);
        host = std::make_unique<maxsim::PluginHost>(copy);
        ASSERT_TRUE(host->IsLoaded()) << host->Error();
    }

    std::string folder;
    std::unique_ptr<maxsim::PluginHost> host;
};

TEST_F(PluginFrameTest, DescribesItself)
{
    Load();
    EXPECT_STREQ(host->LibDescription(), "ZorMAXExport, http://www.vexar.example/, Vexar exporter for 3D Studio MAX");
    // One class is reported, so index 1 is out of range and yields null.
    EXPECT_EQ(host->LibNumberClasses(), 1);
    EXPECT_EQ(host->CanAutoDefer(), 0u);
    EXPECT_EQ(host->LibClassDesc(1), nullptr);
}

struct BuildCase {
    const char *version;
    DWORD dwMS, dwLS;
    ULONG ulLibVersion;
};

class PluginBuildTest : public PluginFrameTest, public ::testing::WithParamInterface<BuildCase> {};

TEST_P(PluginBuildTest, SelectsTheBuildOfTheInstalledIGame)
{
    Load(GetParam().dwMS, GetParam().dwLS);
    EXPECT_EQ(host->LibVersion(), GetParam().ulLibVersion);
    // Custom controls are initialised once, for the plug-in's own module, and common controls are
    // initialised once.
    EXPECT_EQ(maxsim::CustomControlsInitialisations(), 1);
    EXPECT_EQ(maxsim::CustomControlsModule(), host->Module());
    EXPECT_EQ(win32sim::CommonControlsInitialisations(), 1);

    auto *pDesc = static_cast<ClassDesc2 *>(host->LibClassDesc(0));
    ASSERT_NE(pDesc, nullptr);
    EXPECT_TRUE(win32sim::MessageBoxes().empty());
    EXPECT_EQ(pDesc->IsPublic(), 1);
    EXPECT_EQ(pDesc->SuperClassID(), 0xA20u);
    EXPECT_EQ(pDesc->ClassID(), Class_ID(0x732c13fa, 0x609f3fb4));
    EXPECT_STREQ(pDesc->InternalName(), "IGameExporter");
    EXPECT_EQ(pDesc->ClassName(), nullptr) << "the library carries no string table";
    EXPECT_EQ(pDesc->Category(), nullptr);
    EXPECT_EQ(pDesc->HInstance(), host->Module());
    // Asking again returns the same pointer, so the class description is created only once.
    EXPECT_EQ(host->LibClassDesc(0), pDesc);

    std::unique_ptr<SceneExport> exporter(static_cast<SceneExport *>(pDesc->Create(FALSE)));
    ASSERT_NE(exporter, nullptr);
    EXPECT_EQ(exporter->ExtCount(), 2);
    EXPECT_STREQ(exporter->Ext(0), "hul");
    EXPECT_STREQ(exporter->Ext(1), "h");
    // Indices past ExtCount give "" rather than null.
    EXPECT_STREQ(exporter->Ext(2), "");
    EXPECT_STREQ(exporter->LongDesc(), "Vexar .HUL and .H exporter");
    EXPECT_STREQ(exporter->ShortDesc(), "Vexar Exporter");
    EXPECT_STREQ(exporter->CopyrightMessage(), "");
    EXPECT_EQ(exporter->Version(), 104u);
    EXPECT_TRUE(exporter->SupportsOptions(1, SCENE_EXPORT_SELECTED));
}

INSTANTIATE_TEST_SUITE_P(Versions, PluginBuildTest,
                         ::testing::Values(BuildCase{ "6_0_0_56", 0x00060000, 0x00000038, 0x17700d00 },
                                           BuildCase{ "7_0_0_65", 0x00070000, 0x00000041, 0x1b580d00 },
                                           BuildCase{ "7_0_1_78", 0x00070000, 0x0001004E, 0x1b580d00 },
                                           BuildCase{ "8_0_0_40", 0x00080000, 0x00000028, 0x1f401100 },
                                           BuildCase{ "8_0_1_11", 0x00080000, 0x0001000B, 0x1f401100 }),
                         [](const ::testing::TestParamInfo<BuildCase> &info) {
                             return std::string(info.param.version);
                         });

const char kSupportedList[] = ". This build of ZorMAXExport\nsupports only these versions:\n\n"
                              "6.0.0.56\n7.0.0.65\n7.0.1.78\n8.0.0.40\n8.0.1.11\n";

TEST_F(PluginFrameTest, UnsupportedVersionOffersNoClassAndSaysWhy)
{
    Load(0x00080000, 0x00000029);
    EXPECT_EQ(host->LibVersion(), 0u);
    EXPECT_EQ(maxsim::CustomControlsInitialisations(), 0);
    EXPECT_EQ(win32sim::CommonControlsInitialisations(), 1);
    EXPECT_EQ(host->LibNumberClasses(), 1);
    EXPECT_EQ(host->LibClassDesc(0), nullptr);

    ASSERT_EQ(win32sim::MessageBoxes().size(), 1u);
    const win32sim::MessageBoxRecord &box = win32sim::MessageBoxes()[0];
    EXPECT_EQ(box.caption, "ZorMAXExport: disabled");
    EXPECT_EQ(box.hOwner, nullptr);
    EXPECT_EQ(box.uType, MB_OK | MB_ICONINFORMATION);
    EXPECT_EQ(box.text.rfind(std::string("Your version of \"igame.dll\" is 8.0.0.41") + kSupportedList, 0), 0u)
        << box.text;
    EXPECT_NE(box.text.find("3DXI (previously known as IGame)"), std::string::npos);
}

TEST_F(PluginFrameTest, UnreadableVersionOffersNoClass)
{
    maxsim::SetIGameVersionUnreadable();
    Load();
    EXPECT_EQ(host->LibVersion(), 0u);
    EXPECT_EQ(host->LibClassDesc(0), nullptr);
    ASSERT_EQ(win32sim::MessageBoxes().size(), 1u);
    EXPECT_EQ(win32sim::MessageBoxes()[0].text.rfind(
                  std::string("Your version of \"igame.dll\" is 0.0.0.0") + kSupportedList, 0),
              0u);
}

TEST_F(PluginFrameTest, LaterEntryCallsKeepTheFirstChoice)
{
    Load(0x00070000, 0x0001004E);
    maxsim::SetIGameVersion(0x00060000, 0x00000038);
    EXPECT_TRUE(host->CallEntry(DLL_THREAD_ATTACH));
    EXPECT_EQ(host->LibVersion(), 0x1b580d00u);
    EXPECT_EQ(maxsim::CustomControlsInitialisations(), 1);
    EXPECT_EQ(win32sim::CommonControlsInitialisations(), 1);
}

} // namespace
