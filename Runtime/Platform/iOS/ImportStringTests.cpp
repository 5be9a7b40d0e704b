/*
 * Imports from a real text file: the fixture makes a temporary folder the application root, a
 * helper writes raw bytes under its Library folder, and the native function's answer comes back as
 * a string that tells null from empty text. One test swaps the file's content case by case; the
 * other takes the application's folders away after a successful import.
 */
#include "Runtime/Platform/iOS/ImportString.h"

#include "Platform/iOS/Pasteboard.h"
#include "Runtime/Foundation/ApplicationFolders.h"
#include "Runtime/Foundation/TestSupport/FileSystemTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

class ImportStringTest : public ::testing::Test {
protected:
    void SetUp() override { SetApplicationRootPath(m_Root.c_str()); }
    void TearDown() override { SetApplicationRootPath(nullptr); }

    // The pasteboard file as another program may have left it.
    void WritePasteboard(const std::string& bytes) const
    {
        const std::string folder = m_Root + "/Library/pasteboards";
        // Succeeds when the folder already exists, so a test can call this repeatedly; opening the
        // stream then truncates the previous case's file.
        std::filesystem::create_directories(folder);
        // The stream is a temporary, flushed and closed at the end of this statement, before any
        // import reads the file.
        std::ofstream(folder + "/QdehmPbtmnzMrgxwzxjcr.txt", std::ios::binary) << bytes;
    }

    // What _importString answered, freed as its caller does; "(null)" for null.
    static std::string Import()
    {
        char* text = _importString();
        if (text == nullptr)
            return "(null)";
        std::string copy = text;
        std::free(text);
        return copy;
    }

    // Declared before m_Root, whose initializer reads it: members are initialized in declaration
    // order.
    TemporaryFolder m_Folder;
    const std::string m_Root = m_Folder.GetPath();
};

TEST_F(ImportStringTest, AnswersACopyOfValidTextOnly)
{
    // Has to run before the first WritePasteboard.
    EXPECT_EQ(Import(), "(null)");  // nothing left by an earlier game

    struct Case {
        const char* what;
        std::string bytes;
        std::string imported;
    };
    const Case kCases[] = {
        {"text", "{\"coins\":12,\"name\":\"Zoë\"}", "{\"coins\":12,\"name\":\"Zoë\"}"},
        {"empty text", "", ""},
        {"at the size limit", std::string(iOS::Pasteboard::kMaxPasteboardBytes, 'a'),
         std::string(iOS::Pasteboard::kMaxPasteboardBytes, 'a')},
        {"over the size limit", std::string(iOS::Pasteboard::kMaxPasteboardBytes + 1, 'a'), "(null)"},
        {"not UTF-8", "coins \xFF\xFE", "(null)"},
        {"an overlong form", "\xC0\xAF", "(null)"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        WritePasteboard(c.bytes);
        EXPECT_EQ(Import(), c.imported);
    }
}

TEST_F(ImportStringTest, WithoutApplicationFoldersThereIsNoText)
{
    WritePasteboard("left behind");
    // Proves the text can be reached, so the null further down comes from the missing folders and
    // not from a missing file.
    ASSERT_EQ(Import(), "left behind");
    // No root at all: HOME and the data home unset for the duration.
    const char* home = std::getenv("HOME");
    // Copied because changing the environment may invalidate the pointer getenv returned;
    // afterwards that pointer is only compared with null, to tell an unset variable from an empty
    // one.
    const std::string savedHome = home != nullptr ? home : "";
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    const std::string savedDataHome = dataHome != nullptr ? dataHome : "";
    const char* vexilRoot = std::getenv("VEXIL_ROOT");
    const std::string savedVexilRoot = vexilRoot != nullptr ? vexilRoot : "";
    unsetenv("HOME");
    unsetenv("XDG_DATA_HOME");
    unsetenv("VEXIL_ROOT");
    SetApplicationRootPath(nullptr);
    // Kept until the variables are restored, so the environment is whole again before the result
    // is checked.
    const std::string imported = Import();
    if (home != nullptr)
        setenv("HOME", savedHome.c_str(), 1);
    if (dataHome != nullptr)
        setenv("XDG_DATA_HOME", savedDataHome.c_str(), 1);
    if (vexilRoot != nullptr)
        setenv("VEXIL_ROOT", savedVexilRoot.c_str(), 1);
    EXPECT_EQ(imported, "(null)");
}

}  // namespace
