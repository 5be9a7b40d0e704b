#pragma once
// Test support for the file systems: a temporary folder per test and a registry around it.
#include <gtest/gtest.h>

#include <string>

// A fresh folder under the system's temporary directory, removed with everything in it (links are
// removed, never followed) when the object goes.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::string& GetPath() const { return m_Path; }
    std::string Join(const std::string& relative) const { return m_Path + "/" + relative; }

private:
    std::string m_Path;
};

// Creates the registry for the test and destroys it (and the archive redirector) afterwards.
class FileSystemTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string Path(const std::string& relative) const { return m_Folder.Join(relative); }

    TemporaryFolder m_Folder;
};

// Set-up and inspection through plain POSIX calls, independent of the code under test.
void WriteTestFile(const std::string& path, const std::string& contents);
std::string ReadTestFile(const std::string& path);  // empty when missing
void MakeTestDirectory(const std::string& path);
bool TestPathExists(const std::string& path);  // without following a final link
// Sets an environment variable for the scope and restores it after.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value);  // null value: unset
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::string m_Name;
    std::string m_Previous;
    bool m_HadValue;
};
