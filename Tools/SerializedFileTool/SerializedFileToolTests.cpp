// The file tool's archive commands as a child process: write, list and extract round trips for both kinds and
// every stream version, refused archives with their stored errors, and an extraction that never writes outside
// its folder.
#include "TestSupport/ChildProcess.h"
#include "Tools/WebArchiveWriter/WebArchiveWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

class SerializedFileToolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char folder[] = "/tmp/SerializedFileToolTests.XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        m_Folder = folder;
    }
    void TearDown() override { std::system(("rm -rf '" + m_Folder + "'").c_str()); }

    std::string Path(const std::string& name) const { return m_Folder + "/" + name; }
    std::string Write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(Path(name), std::ios::binary) << bytes;
        return Path(name);
    }
    static std::string Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static bool Exists(const std::string& path)
    {
        struct stat info;
        return lstat(path.c_str(), &info) == 0;
    }
    static ChildProcessResult Run(const std::vector<std::string>& arguments)
    {
        std::vector<std::string> command = {VEXIL_SERIALIZED_FILE_TOOL_PATH};
        command.insert(command.end(), arguments.begin(), arguments.end());
        return RunChildProcess(command);
    }
    // An archive whose directory is written as given, entry names unchecked (the writer is a test tool).
    std::string CraftedArchive(const std::string& name, const std::vector<WebArchiveFileData>& files) const
    {
        WebArchiveWriteOptions options;
        options.lzmaPreset = 1;
        EXPECT_TRUE(WriteWebArchiveToFile(files, options, Path(name)));
        return Path(name);
    }

    std::string m_Folder;
};

std::string Pattern(size_t size, int seed)
{
    std::string text(size, '\0');
    for (size_t i = 0; i < size; ++i)
        text[i] = char((i * 31 + size_t(seed)) % 251);
    return text;
}

TEST_F(SerializedFileToolTest, WriteListAndExtractRoundTrip)
{
    const std::string a = Write("CAB-first", Pattern(300000, 1));
    const std::string b = Write("notes.txt", "some notes");
    const std::string empty = Write("empty.resS", "");
    for (const std::vector<std::string>& flags : std::vector<std::vector<std::string>>{
             {}, {"--raw"}, {"--version", "1"}, {"--raw", "--version", "1"}, {"--version", "2"}}) {
        std::string label;
        for (const std::string& flag : flags)
            label += flag + " ";
        SCOPED_TRACE(label);
        std::vector<std::string> write = {"archive", "write", Path("out.vexil")};
        write.insert(write.end(), flags.begin(), flags.end());
        write.insert(write.end(), {a, b, empty});
        ChildProcessResult run = Run(write);
        ASSERT_EQ(0, run.status) << run.output;

        run = Run({"archive", "list", Path("out.vexil")});
        ASSERT_EQ(0, run.status) << run.output;
        const bool raw = !flags.empty() && flags[0] == "--raw";
        EXPECT_NE(run.output.find(raw ? "signature: VexilRaw" : "signature: VexilWeb"), std::string::npos);
        EXPECT_NE(run.output.find("files: 3"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("CAB-first offset 59 size 300000"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("notes.txt offset 300059 size 10"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("empty.resS offset 300069 size 0"), std::string::npos) << run.output;

        const std::string folder = Path("extracted");
        std::system(("rm -rf '" + folder + "'").c_str());
        run = Run({"archive", "extract", Path("out.vexil"), folder});
        ASSERT_EQ(0, run.status) << run.output;
        EXPECT_TRUE(Read(folder + "/CAB-first") == Read(a));
        EXPECT_EQ("some notes", Read(folder + "/notes.txt"));
        EXPECT_TRUE(Exists(folder + "/empty.resS"));
        EXPECT_EQ("", Read(folder + "/empty.resS"));
    }
}

TEST_F(SerializedFileToolTest, RefusedArchivesPrintTheStoredErrorAndWriteNothing)
{
    const std::string folder = Path("out");
    struct Case {
        const char* what;
        std::string archive;
        const char* error;
    };
    std::vector<UInt8> truncated;
    const std::string good = CraftedArchive("good.vexil", {{"a", std::vector<UInt8>(100000, 7)}});
    const std::string goodBytes = Read(good);
    const Case cases[] = {
        {"not an archive", Write("text.vexil", "just some text\n"), "Invalid Vexil Web File (Can't parse header)."},
        {"empty file", Write("empty.vexil", ""), "Invalid Vexil Web File (Can't parse header)."},
        {"parent name", CraftedArchive("parent.vexil", {{"../escape", {1, 2}}}),
         "Invalid Vexil Web File (Can't read Directory)."},
        {"nested parent name", CraftedArchive("nested.vexil", {{"ok", {1}}, {"a/../../escape", {2}}}),
         "Invalid Vexil Web File (Can't read Directory)."},
        {"absolute name", CraftedArchive("absolute.vexil", {{Path("escape"), {1, 2}}}),
         "Invalid Vexil Web File (Can't read Directory)."},
        {"backslash name", CraftedArchive("backslash.vexil", {{"..\\escape", {1}}}),
         "Invalid Vexil Web File (Can't read Directory)."},
        {"cut short", Write("short.vexil", goodBytes.substr(0, goodBytes.size() - 20)), "Bad file length."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ChildProcessResult run = Run({"archive", "extract", c.archive, folder});
        EXPECT_EQ(1, run.status) << run.output;
        EXPECT_NE(run.output.find(c.error), std::string::npos) << run.output;
        EXPECT_FALSE(Exists(Path("escape")));
        EXPECT_FALSE(Exists(folder));
    }
}

TEST_F(SerializedFileToolTest, ExtractionDoesNotFollowLinksOutOfItsFolder)
{
    const std::string folder = Path("out");
    ASSERT_EQ(0, mkdir(folder.c_str(), 0755));
    ASSERT_EQ(0, mkdir(Path("outside").c_str(), 0755));
    ASSERT_EQ(0, symlink(Path("outside").c_str(), (folder + "/link").c_str()));
    ASSERT_EQ(0, symlink(Path("outside/target").c_str(), (folder + "/file").c_str()));
    for (const char* name : {"link/planted", "file"}) {
        SCOPED_TRACE(name);
        const std::string archive = CraftedArchive("links.vexil", {{name, {'x'}}});
        const ChildProcessResult run = Run({"archive", "extract", archive, folder});
        EXPECT_EQ(1, run.status) << run.output;
        EXPECT_FALSE(Exists(Path("outside/planted")));
        EXPECT_FALSE(Exists(Path("outside/target")));
    }
}

TEST_F(SerializedFileToolTest, RefusedCommandLines)
{
    for (const std::vector<std::string>& arguments :
         std::vector<std::vector<std::string>>{{"archive"},
                                               {"archive", "list"},
                                               {"archive", "write", Path("x"), "--version", "4"},
                                               {"archive", "extract", Path("x")},
                                               {"archive", "unpack", Path("x")}}) {
        const ChildProcessResult run = Run(arguments);
        EXPECT_EQ(2, run.status) << run.output;
    }
}

}  // namespace
