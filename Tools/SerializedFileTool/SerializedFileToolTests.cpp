// The file tool as a child process: archive write, list and extract round trips for both kinds and every
// stream version, refused archives with their stored errors, an extraction that never writes outside its
// folder; and the dump of a serialized file's fields, its refused references and its damaged objects.
#include "Runtime/Serialization/TransferFlags.h"
#include "Runtime/Serialization/TypeTree.h"
#include "TestSupport/ChildProcess.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"
#include "Tools/WebArchiveWriter/WebArchiveWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Base fixture: each test gets a folder of its own, and the tool is run on files in it as a
// separate process, so a test sees what a user sees: the exit status, the printed output and the
// files left behind.
class SerializedFileToolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not
        // a pointer to a literal.
        char folder[] = "/tmp/SerializedFileToolTests.XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        m_Folder = folder;
    }
    // The folder goes with all that a test or the tool put in it. rm removes symbolic links
    // themselves and not what they point to, so the links made by the link test are no danger
    // here.
    void TearDown() override { std::system(("rm -rf '" + m_Folder + "'").c_str()); }

    std::string Path(const std::string& name) const { return m_Folder + "/" + name; }
    std::string Write(const std::string& name, const std::string& bytes) const
    {
        // The stream is a temporary that is flushed and closed at the end of this statement, so
        // the file is complete before its path reaches a child process.
        std::ofstream(Path(name), std::ios::binary) << bytes;
        return Path(name);
    }
    static std::string Read(const std::string& path)
    {
        // A file that cannot be opened reads as an empty string, the same as an empty file. A test
        // that expects empty content must ask Exists as well.
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static bool Exists(const std::string& path)
    {
        // lstat looks at the name itself and does not follow a link, so a dangling symbolic link
        // counts as existing.
        struct stat info;
        return lstat(path.c_str(), &info) == 0;
    }
    static ChildProcessResult Run(const std::vector<std::string>& arguments)
    {
        // The path of the built tool comes from the build as a macro. The arguments go in as
        // separate words after it, so paths need no quoting.
        std::vector<std::string> command = {VEXIL_SERIALIZED_FILE_TOOL_PATH};
        command.insert(command.end(), arguments.begin(), arguments.end());
        return RunChildProcess(command);
    }
    // An archive whose directory is written as given, entry names unchecked (the writer is a test tool).
    std::string CraftedArchive(const std::string& name, const std::vector<WebArchiveFileData>& files) const
    {
        // A low preset keeps compression quick; these archives are made for their directories, not
        // for their size.
        WebArchiveWriteOptions options;
        options.lzmaPreset = 1;
        // EXPECT and not ASSERT, because ASSERT can only be used in a function that returns void.
        // After a failure the path is still returned and the test goes on.
        EXPECT_TRUE(WriteWebArchiveToFile(files, options, Path(name)));
        return Path(name);
    }

    std::string m_Folder;
};

std::string Pattern(size_t size, int seed)
{
    // Bytes step by 31 modulo 251: with seed 1 they start 1, 32, 63 and reach 249 at index 8, then
    // wrap to 29. As 251 is prime the pattern repeats only after 251 bytes, so a block that is
    // shifted or swapped by a power of two shows up in a comparison.
    std::string text(size, '\0');
    for (size_t i = 0; i < size; ++i)
        text[i] = char((i * 31 + size_t(seed)) % 251);
    return text;
}

TEST_F(SerializedFileToolTest, WriteListAndExtractRoundTrip)
{
    // One file larger than the usual buffer sizes, one small and one empty; the empty one comes
    // last, where its offset equals the end of the data.
    const std::string a = Write("CAB-first", Pattern(300000, 1));
    const std::string b = Write("notes.txt", "some notes");
    const std::string empty = Write("empty.resS", "");
    for (const std::vector<std::string>& flags : std::vector<std::vector<std::string>>{
             {}, {"--raw"}, {"--version", "1"}, {"--raw", "--version", "1"}, {"--version", "2"}}) {
        std::string label;
        for (const std::string& flag : flags)
            label += flag + " ";
        SCOPED_TRACE(label);
        // The same archive name is used for each set of flags, so each write also has to replace
        // the archive of the round before.
        std::vector<std::string> write = {"archive", "write", Path("out.vexil")};
        write.insert(write.end(), flags.begin(), flags.end());
        // The input files follow the flags, in the order in which the listing is expected to place
        // them.
        write.insert(write.end(), {a, b, empty});
        ChildProcessResult run = Run(write);
        ASSERT_EQ(0, run.status) << run.output;

        run = Run({"archive", "list", Path("out.vexil")});
        ASSERT_EQ(0, run.status) << run.output;
        // Looking at the first flag is enough because the lists above put --raw first whenever
        // they have it; a new list must do the same.
        const bool raw = !flags.empty() && flags[0] == "--raw";
        EXPECT_NE(run.output.find(raw ? "signature: VexilRaw" : "signature: VexilWeb"), std::string::npos);
        EXPECT_NE(run.output.find("files: 3"), std::string::npos) << run.output;
        // The files lie back to back: 59 + 300000 = 300059 for the second and 300059 + 10 = 300069
        // for the third. The same numbers are expected for each kind and version, so the listed
        // offsets must not depend on compression or on the stream version.
        EXPECT_NE(run.output.find("CAB-first offset 59 size 300000"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("notes.txt offset 300059 size 10"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("empty.resS offset 300069 size 0"), std::string::npos) << run.output;

        const std::string folder = Path("extracted");
        // Files left from the round before would satisfy the reads below even if this extraction
        // wrote nothing.
        std::system(("rm -rf '" + folder + "'").c_str());
        run = Run({"archive", "extract", Path("out.vexil"), folder});
        ASSERT_EQ(0, run.status) << run.output;
        // Comparing inside EXPECT_TRUE keeps a failure from printing 300000 bytes of binary data,
        // which EXPECT_EQ would do.
        EXPECT_TRUE(Read(folder + "/CAB-first") == Read(a));
        EXPECT_EQ("some notes", Read(folder + "/notes.txt"));
        // Read gives an empty string for a missing file too, so the file's existence has to be
        // checked apart from its content.
        EXPECT_TRUE(Exists(folder + "/empty.resS"));
        EXPECT_EQ("", Read(folder + "/empty.resS"));
    }
}

TEST_F(SerializedFileToolTest, RefusedArchivesPrintTheStoredErrorAndWriteNothing)
{
    // The folder is not created here: its absence after the run is part of what is checked.
    const std::string folder = Path("out");
    struct Case {
        const char* what;
        std::string archive;
        const char* error;
    };
    std::vector<UInt8> truncated;
    // A valid archive that is cut by its last 20 bytes below. Its start stays intact, so it gets
    // past the header and is refused for its length.
    const std::string good = CraftedArchive("good.vexil", {{"a", std::vector<UInt8>(100000, 7)}});
    const std::string goodBytes = Read(good);
    // The bad names all aim at the file "escape" next to the output folder: from "out", both
    // "../escape" and "a/../../escape" lead there, and the absolute name states it outright. The
    // nested case puts a good entry first, to show that one bad name refuses the whole archive.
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
        // Status 1 and not 2: the command line is well formed and it is the archive that is
        // refused.
        EXPECT_EQ(1, run.status) << run.output;
        EXPECT_NE(run.output.find(c.error), std::string::npos) << run.output;
        EXPECT_FALSE(Exists(Path("escape")));
        // Not even the output folder may exist, so the archive has to be judged whole before
        // anything is created. With the nested case this also means that its good entry "ok" was
        // not written.
        EXPECT_FALSE(Exists(folder));
    }
}

TEST_F(SerializedFileToolTest, ExtractionDoesNotFollowLinksOutOfItsFolder)
{
    const std::string folder = Path("out");
    // Here the output folder exists beforehand, with links planted in it. The entry names are
    // plain relative ones, so it is the extraction and not the check of the directory that has to
    // refuse them.
    ASSERT_EQ(0, mkdir(folder.c_str(), 0755));
    ASSERT_EQ(0, mkdir(Path("outside").c_str(), 0755));
    // A link to a folder, in the middle of the path "link/planted": opening that path in the
    // ordinary way would create the file in "outside".
    ASSERT_EQ(0, symlink(Path("outside").c_str(), (folder + "/link").c_str()));
    // A link as the last part of the path. Its target does not exist, so an open that followed the
    // link would create it, and that is what the last check looks for.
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
    // In turn: no command, no archive, a stream version that is not supported, no output folder,
    // an unknown command. The file "x" is not made, so a tool that went on to open it would fail
    // with 1 and not with the 2 expected here.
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

// ---- dump: the fields of each object ----

// A scene written by the tool itself, in both byte orders, with and without type trees: the dump shows the
// same fields and values each time, through the file's trees or this build's layouts.
TEST_F(SerializedFileToolTest, DumpPrintsEveryObjectsFields)
{
    for (const std::vector<std::string>& flags : std::vector<std::vector<std::string>>{
             {}, {"--big-endian"}, {"--no-type-trees"}, {"--big-endian", "--no-type-trees"}}) {
        std::string label;
        for (const std::string& flag : flags)
            label += flag + " ";
        SCOPED_TRACE(label);
        // Game object n is at path 2n + 1 and its transform at 2n + 2. Transform n has the
        // children 2n + 1 and 2n + 2, so 13 objects, numbered 0 to 12, are the fewest that give
        // transform 5 both children, 11 and 12.
        std::vector<std::string> write = {"write", Path("scene.vxs"), "--objects", "13"};
        write.insert(write.end(), flags.begin(), flags.end());
        ChildProcessResult run = Run(write);
        ASSERT_EQ(0, run.status) << run.output;
        run = Run({"dump", Path("scene.vxs")});
        ASSERT_EQ(0, run.status) << run.output;
        // The lists above put --no-type-trees last, so the last flag tells whether the file has
        // trees. The check for an empty list has to come first, as back() on an empty vector is
        // undefined.
        const bool trees = flags.empty() || flags.back() != "--no-type-trees";
        const std::string& out = run.output;
        EXPECT_NE(out.find(trees ? "    by the file's type tree\n" : "    by this build's layout\n"),
                  std::string::npos);
        // The indentation is part of the expected text: it shows the depth of each field, and
        // strings that span lines also fix the order of the fields.
        for (const char* expected :
             {// Game object 11 (path 23) with its transform (path 24); its position is (11, 4, -1).
              "  object path 23\n", "      m_Name (string) = \"Node11\"\n", "      m_Layer (unsigned int) = 11\n",
              "            second (PPtr<Component>) = file 0 path 24\n",
              "      m_GameObject (PPtr<GameObject>) = file 0 path 23\n",
              "      m_LocalPosition (Vector3f)\n        x (float) = 11\n        y (float) = 4\n"
              "        z (float) = -1\n",
              // Transform 5 (path 12) has children 11 and 12 (paths 24 and 26) and father 2 (path 6).
              "        Array (PPtr<Transform>) size 2\n          [0] (PPtr<Transform>) = file 0 path 24\n"
              "          [1] (PPtr<Transform>) = file 0 path 26\n      m_Father (PPtr<Transform>) = file 0 path 6\n"}) {
            EXPECT_NE(out.find(expected), std::string::npos) << expected << "\n" << out;
        }
        // The scene's references all stay within the file, so neither word may turn up anywhere in
        // the output, whichever layout was used.
        EXPECT_EQ(out.find("refused"), std::string::npos);
        EXPECT_EQ(out.find("error"), std::string::npos);
    }
}

// Objects given as bytes under a hand-made layout: two references, a string and a long array.
class SerializedFileToolCrafted : public SerializedFileToolTest {
protected:
    // Builds the tree that describes the data made by Bytes. The nodes are added in the order of
    // the fields' bytes, so the two functions have to be changed together.
    static TypeTree Layout()
    {
        TypeTree tree;
        tree.SetTypeName(tree.Root(), "MyType");
        tree.SetFieldName(tree.Root(), "Base");
        // Adds a node as the last child of its parent and returns its cursor, so that the node can
        // be given children of its own.
        auto leaf = [&tree](TypeTreeCursor parent, const char* type, const char* name, SInt32 size) {
            TypeTreeCursor node = tree.AddChild(parent);
            tree.SetTypeName(node, type);
            tree.SetFieldName(node, name);
            tree.GetNode(node).m_ByteSize = size;
            return node;
        };
        // A reference takes 12 bytes: a 4-byte file index and an 8-byte path.
        for (const char* name : {"m_Script", "m_Other"}) {
            TypeTreeCursor reference = leaf(tree.Root(), "PPtr<Object>", name, 12);
            leaf(reference, "int", "m_FileID", 4);
            leaf(reference, "SInt64", "m_PathID", 8);
        }
        // A string and a vector have the same shape, a holder around an array, and differ only in
        // names and element size.
        const struct {
            const char* type;
            const char* name;
            const char* element;
            SInt32 size;
        } arrays[] = {{"string", "m_Name", "char", 1}, {"vector", "m_Values", "float", 4}};
        for (const auto& a : arrays) {
            // The size -1 marks a node whose length depends on its data, for the holder and for
            // the array in it.
            TypeTreeCursor holder = leaf(tree.Root(), a.type, a.name, -1);
            TypeTreeCursor array = leaf(holder, "Array", "Array", -1);
            tree.GetNode(array).m_IsArray = 1;
            // The first child of an array node is its element count and the second describes one
            // element.
            leaf(array, "int", "size", 4);
            leaf(array, a.element, "data", a.size);
            // The holder asks for alignment after its data: the three characters of "abc" are
            // followed by one byte of padding, which Bytes writes out.
            tree.GetNode(holder).m_MetaFlag = kAlignBytesMetaFlag;
        }
        return tree;
    }
    // The layout's bytes in the chosen order: references (0, 5) and (other, 9), "abc", floats 0 to 9.
    static std::vector<UInt8> Bytes(bool bigEndian, SInt32 other, SInt32 valueCount = 10)
    {
        // The layout in bytes: m_Script at 0, m_Other at 12, the name's length at 24 and its text
        // at 28, the value count at 32 and the floats from 36 to 76. The offsets in the expected
        // errors come from here.
        std::vector<UInt8> bytes;
        // Appends the low bytes of the value in the chosen order: put(3, 4) gives 03 00 00 00 in
        // little-endian and 00 00 00 03 in big-endian.
        auto put = [&](UInt64 value, int size) {
            for (int i = 0; i < size; ++i)
                bytes.push_back(UInt8(value >> (8 * (bigEndian ? size - 1 - i : i))));
        };
        put(0, 4);
        put(5, 8);
        // A negative index is stored as its bit pattern, so -1 becomes four bytes of FF.
        put(UInt32(other), 4);
        put(9, 8);
        put(3, 4);
        // Three characters and the padding byte that brings the next field to a multiple of four.
        // Single bytes have no order, so they do not go through put.
        bytes.insert(bytes.end(), {'a', 'b', 'c', 0});
        put(UInt32(valueCount), 4);
        // Ten floats are written whatever valueCount says, so a test can store a count that does
        // not match the data.
        for (int i = 0; i < 10; ++i) {
            float f = float(i);
            UInt32 v;
            // The float's bits are copied into an integer so that put can lay them out in either
            // byte order.
            memcpy(&v, &f, 4);
            put(v, 4);
        }
        return bytes;
    }
    // scriptFile: the second script reference's file index (past the one external, the reader refuses the file).
    std::string WriteFile(const std::string& name, bool bigEndian, const std::vector<UInt8>& bytes, bool trees = true,
                          SInt16 classID = 4, SInt32 scriptFile = 0)
    {
        SerializedFileWriteOptions options;
        options.bigEndian = bigEndian;
        options.typeTrees = trees;
        SerializedFileBuilder builder(options);
        const TypeTree tree = Layout();
        // With one external the valid file indices are 0, this file, and 1, the external.
        builder.AddExternal("library/other.vxs");
        // The object has path 1. Without trees no layout is stored, and the reader has to go by
        // the class ID alone.
        builder.AddRawObject(1, classID, classID, bytes, trees ? &tree : nullptr);
        builder.AddScriptReference(1, 7);
        builder.AddScriptReference(scriptFile, 11);
        EXPECT_TRUE(builder.WriteToFile(Path(name)));
        return Path(name);
    }
};

TEST_F(SerializedFileToolCrafted, ReferencesOutsideTheExternalsAreReportedRefused)
{
    for (bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
        const ChildProcessResult run = Run({"dump", WriteFile("crafted.vxs", bigEndian, Bytes(bigEndian, 3))});
        // A refused reference is reported in the dump but does not make it fail: its bytes are
        // well formed, and the fields after it are still printed.
        ASSERT_EQ(0, run.status) << run.output;
        for (const char* expected :
             {"  0: file 1 path 7\n", "  1: file 0 path 11\n",
              "    Base (MyType)\n      m_Script (PPtr<Object>) = file 0 path 5\n"
              "      m_Other (PPtr<Object>) = file 3 path 9 refused: file index 3 is outside the 1 externals\n"
              "      m_Name (string) = \"abc\"\n"
              "      m_Values (vector)\n        Array (float) size 10: 0 1 2 3 4 5 6 7 ...\n"}) {
            EXPECT_NE(run.output.find(expected), std::string::npos) << expected << "\n" << run.output;
        }
    }
    // A script reference past the externals is the reader's to refuse: the file is not dumped.
    {
        // The arguments are class 4 and file 4 for the second script reference. References are
        // counted from 0, so the message calls it number 1.
        const ChildProcessResult run = Run({"dump", WriteFile("script.vxs", false, Bytes(false, 1), true, 4, 4)});
        EXPECT_EQ(1, run.status) << run.output;
        EXPECT_NE(run.output.find("is not a serialized file this reader accepts: script reference 1 names file 4 of 1"),
                  std::string::npos)
            << run.output;
    }
    // The first external and this file itself are followed; a negative index is not.
    for (SInt32 other : {0, 1, -1}) {
        const ChildProcessResult run = Run({"dump", WriteFile("crafted.vxs", false, Bytes(false, other))});
        ASSERT_EQ(0, run.status) << run.output;
        // The expected line ends right after the path for indices 0 and 1, so a "refused" printed
        // there would break the match.
        const std::string line = "m_Other (PPtr<Object>) = file " + std::to_string(other) + " path 9" +
                                 (other < 0 ? " refused: file index -1 is outside the 1 externals\n" : "\n");
        EXPECT_NE(run.output.find(line), std::string::npos) << run.output;
    }
}

// Data that does not match its layout ends that object's fields with an error naming the place, and the
// dump fails; nothing is read outside the object.
TEST_F(SerializedFileToolCrafted, DamagedObjectsGiveAClearError)
{
    // The whole object is 76 bytes long, and the damaged forms below are made from it.
    const std::vector<UInt8> good = Bytes(false, 1);
    std::vector<UInt8> trailing = good;
    trailing.insert(trailing.end(), 8, 0);
    // Cut to 18 bytes, m_Other begins at 12 and has 6 of its 12 bytes. Cut by 6 at the end, the
    // array has 34 bytes for ten floats that need 40. With a false count the whole 40 bytes after
    // the count are there, and the message gives that number. The last case has no tree, so its
    // three bytes are read as a transform of this build.
    const struct {
        const char* what;
        std::vector<UInt8> bytes;
        bool trees;
        const char* error;
    } cases[] = {
        {"cut inside a reference", std::vector<UInt8>(good.begin(), good.begin() + 18), true,
         "error: field \"m_Other\" (PPtr<Object>) at byte 12: the data ends inside the reference\n"},
        {"cut inside the array", std::vector<UInt8>(good.begin(), good.end() - 6), true,
         "error: field \"Array\" (Array) at byte 32: the array's elements do not fit the object's data\n"},
        {"huge array size", Bytes(false, 1, 0x7FFFFFFF), true,
         "error: field \"Array\" (Array) at byte 32: array size 2147483647 does not fit the 40 bytes left\n"},
        {"negative array size", Bytes(false, 1, -2), true,
         "error: field \"Array\" (Array) at byte 32: array size -2 does not fit the 40 bytes left\n"},
        {"bytes after the fields", trailing, true, "error: 8 bytes of the object's data follow its last field\n"},
        {"no tree, a transform too short",
         {1, 2, 3},
         false,
         "error: field \"m_GameObject\" (PPtr<GameObject>) at byte 0: the data ends inside the reference\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ChildProcessResult run = Run({"dump", WriteFile("damaged.vxs", false, c.bytes, c.trees)});
        EXPECT_EQ(1, run.status) << run.output;
        // The message has to name the field and the byte offset within the object, not only the
        // kind of error.
        EXPECT_NE(run.output.find(c.error), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("holds objects whose data does not match their layout"), std::string::npos);
    }
    // The classes the player registers have their layouts here, whichever module they come from.
    const struct {
        const char* name;
        SInt16 classID;
    } registered[] = {
        {"AudioMixer", 240},
        {"AudioMixerSnapshot", 272},
        {"AudioMixerGroup", 273},
        {"AudioSource", 82},
        {"Mesh", 43},
        {"AnimationClip", 74},
        {"Rigidbody", 54},
        {"Rigidbody2D", 50},
        {"ParticleSystem", 198},
        {"Canvas", 223},
        {"Font", 128},
    };
    for (const auto& c : registered) {
        SCOPED_TRACE(c.name);
        // The bytes do not fit these classes, so the exit status is not checked. What matters is
        // that a layout was found for the class, which the line under the object's path shows.
        const ChildProcessResult run = Run({"dump", WriteFile("registered.vxs", false, good, false, c.classID)});
        EXPECT_NE(run.output.find("  object path 1\n    by this build's layout\n"), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("no layout in this build"), std::string::npos) << run.output;
    }
    // A class this build does not know, in a file without trees, has no layout to read by.
    const ChildProcessResult run = Run({"dump", WriteFile("unknown.vxs", false, good, false, 30000)});
    EXPECT_EQ(1, run.status) << run.output;
    EXPECT_NE(run.output.find("error: no type tree in the file and no layout in this build for class 30000"),
              std::string::npos)
        << run.output;
}

// The check: objects of this build's classes written by their own walk hold up; a layout this build does not have
// under an engine class, or data its stored tree does not describe, fails with the object and the place named.
TEST_F(SerializedFileToolCrafted, CheckComparesEachObjectWithThisBuildsTreeAndRead)
{
    // Five game objects with their transforms make the ten objects counted below.
    ChildProcessResult run = Run({"write", Path("scene.vxs"), "--objects", "5"});
    ASSERT_EQ(0, run.status) << run.output;
    // The same path is given twice on purpose: the second is recognised as the same file and
    // skipped, so the totals show 2 files but 10 objects and not 20.
    run = Run({"check", Path("scene.vxs"), Path("scene.vxs")});
    EXPECT_EQ(0, run.status) << run.output;
    EXPECT_NE(run.output.find("scene.vxs\": 10 objects, 10 of engine classes compared, 0 of scripts walked by their "
                              "trees, 0 faults\n"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("SerializedFileTool: 2 files (1 of them a file checked under another name), "
                              "10 objects (10 compared with this build, 0 of scripts), 0 faults\n"),
              std::string::npos)
        << run.output;

    // All three files hold one object of class 4. The first two store the hand-made tree, which
    // parts from this build's transform at the root; the second also has a count its data cannot
    // hold. The third stores no tree to compare.
    const struct {
        const char* what;
        std::string path;
        const char* fault;
    } cases[] = {
        {"another layout under the transform's class", WriteFile("other.vxs", false, Bytes(false, 1)),
         "object path 1 (Transform): the stored type tree is not this build's: node 0: stored MyType Base"},
        {"data its tree does not describe", WriteFile("short.vxs", false, Bytes(false, 1, 0x7FFFFFFF)),
         "object path 1, read by the stored tree: field \"Array\" (Array) at byte 32: array size 2147483647 does not "
         "fit the 40 bytes left"},
        {"a file without trees", WriteFile("bare.vxs", false, Bytes(false, 1), false),
         "bare.vxs\" stores no type trees"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The good file comes first and the faulty one second; one fault in either makes the whole
        // run end with 1.
        run = Run({"check", Path("scene.vxs"), c.path});
        EXPECT_EQ(1, run.status) << run.output;
        EXPECT_NE(run.output.find(c.fault), std::string::npos) << run.output;
        // The good file beside it is still checked whole.
        EXPECT_NE(run.output.find("scene.vxs\": 10 objects"), std::string::npos) << run.output;
    }
    // A path that does not exist is a fault of its own, reported like a file that the reader
    // refuses.
    run = Run({"check", Path("missing.vxs")});
    EXPECT_EQ(1, run.status) << run.output;
    EXPECT_NE(run.output.find("missing.vxs\" is not a serialized file this reader accepts"), std::string::npos)
        << run.output;
}
