// A folder of a test's own under the test temporary folder, removed with
// everything in it when the test ends: test programs of several builds, and
// the cases of one program, may run at the same time.
#ifndef SCENEMODEL_TESTS_TEST_FOLDER_H
#define SCENEMODEL_TESTS_TEST_FOLDER_H

#include <gtest/gtest.h>

#include <filesystem>
#include <stdlib.h>
#include <string>

class TestFolder {
public:
    TestFolder()
    {
        std::string pattern = testing::TempDir() + "scenemodel_test_XXXXXX";
        if (mkdtemp(&pattern[0]))
            m_folder = pattern;
        else
            ADD_FAILURE() << "no temporary folder under " << testing::TempDir();
    }
    ~TestFolder()
    {
        std::error_code ignored;
        if (!m_folder.empty())
            std::filesystem::remove_all(m_folder, ignored);
    }
    TestFolder(const TestFolder &) = delete;
    TestFolder &operator=(const TestFolder &) = delete;

    std::string Path(const char *pszName) const { return m_folder + "/" + pszName; }

private:
    std::string m_folder;
};

#endif
