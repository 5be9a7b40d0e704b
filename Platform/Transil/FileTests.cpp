/*
 * Runs the path, file and folder classes against a real file system, mostly from tables that pair
 * a call with the result or exception it must give. Calls expected to fail go through RaisedBy,
 * whose result is compared by exception class and, where it matters, by message or parameter name.
 * Tests that touch the disk make their own TempFolder and look at it mainly through std::string
 * helpers, so File and Directory are not judged only by their own answers. The last test repeats
 * ordinary calls on two threads in turn with the heap's stress interval set.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>
#include <thread>

#include "Platform/Transil/Directory.h"
#include "Platform/Transil/File.h"
#include "Platform/Transil/Heap.h"
#include "Platform/Transil/Path.h"
#include "Platform/Transil/StreamReader.h"
#include "Platform/Transil/StreamWriter.h"
#include "Platform/Transil/TestSupport/IoTestSupport.h"

namespace FileTestsFile {

using namespace Transil;
using namespace TestSupport;

namespace {

String* S(const char* text) { return text ? String::New(text) : nullptr; }
// A null result becomes "(null)", so it can be compared as text and still differs from an empty
// one.
std::string U(String* text) { return text ? text->ToUtf8() : "(null)"; }
// Comparing names instead of Class pointers makes a failed row print two readable words, and a
// null class needs no special case in the tests.
std::string ClassName(Class* klass) { return klass ? klass->Name() : "(none)"; }

// Keeps the order of the array, so comparing the result with a literal vector also checks the
// order of a folder listing. The array must not be null.
std::vector<std::string> Names(Array<String*>* paths)
{
    std::vector<std::string> names;
    for (String* path : *paths)
        names.push_back(path->ToUtf8());
    return names;
}

}  // namespace

TEST(Path, KnownResults)
{
    // The call is stored, not its result: each row makes its strings only when the loop reaches
    // it, so the table itself holds no String pointers.
    struct Case {
        const char* name;
        std::function<String*()> call;
        const char* expected;  // null: a null result
    };
    // Several rows pin one rule from different sides. Combine starts again at the last rooted
    // part, so a, b, /c, d gives /c/d. An extension starts at the last dot of the last component
    // only: a.b/c has none, .profile is all extension, and a bare trailing dot counts as none.
    // GetDirectoryName tells "no folder part" (empty, for a bare name) from "no parent at all"
    // (null, for the root).
    const Case kCases[] = {
        {"combine", [] { return Path::Combine(S("a"), S("b")); }, "a/b"},
        {"combine after a separator", [] { return Path::Combine(S("a/"), S("b")); }, "a/b"},
        {"combine a rooted second path", [] { return Path::Combine(S("a"), S("/b")); }, "/b"},
        {"combine an empty first path", [] { return Path::Combine(S(""), S("b")); }, "b"},
        {"combine an empty second path", [] { return Path::Combine(S("a"), S("")); }, "a"},
        {"combine three", [] { return Path::Combine(S("/p"), S("save"), S("x.sav")); }, "/p/save/x.sav"},
        {"combine four, restarting", [] { return Path::Combine(S("a"), S("b"), S("/c"), S("d")); }, "/c/d"},
        {"file name", [] { return Path::GetFileName(S("a/b.txt")); }, "b.txt"},
        {"file name of a folder path", [] { return Path::GetFileName(S("a/")); }, ""},
        {"file name without a folder", [] { return Path::GetFileName(S("b")); }, "b"},
        {"file name of null", [] { return Path::GetFileName(nullptr); }, nullptr},
        {"name without extension", [] { return Path::GetFileNameWithoutExtension(S("a/b.tar.gz")); }, "b.tar"},
        {"name that is all extension", [] { return Path::GetFileNameWithoutExtension(S(".profile")); }, ""},
        {"name under a dotted folder", [] { return Path::GetFileNameWithoutExtension(S("a.b/c")); }, "c"},
        {"extension", [] { return Path::GetExtension(S("b.txt")); }, ".txt"},
        {"a trailing dot is no extension", [] { return Path::GetExtension(S("b.")); }, ""},
        {"a dotted folder gives none", [] { return Path::GetExtension(S("a.b/c")); }, ""},
        {"a dot file is all extension", [] { return Path::GetExtension(S(".profile")); }, ".profile"},
        {"folder of a file", [] { return Path::GetDirectoryName(S("/a/b")); }, "/a"},
        {"folder of a folder path", [] { return Path::GetDirectoryName(S("save/")); }, "save"},
        {"folder of a top entry", [] { return Path::GetDirectoryName(S("/a")); }, "/"},
        {"folder of a bare name", [] { return Path::GetDirectoryName(S("a")); }, ""},
        {"folder with doubled separators", [] { return Path::GetDirectoryName(S("a//b")); }, "a"},
        {"folder of the root", [] { return Path::GetDirectoryName(S("/")); }, nullptr},
        {"folder of nothing", [] { return Path::GetDirectoryName(S("")); }, nullptr},
        {"change extension", [] { return Path::ChangeExtension(S("a.txt"), S(".sav")); }, "a.sav"},
        {"add an extension without its dot", [] { return Path::ChangeExtension(S("a"), S("sav")); }, "a.sav"},
        {"remove the extension", [] { return Path::ChangeExtension(S("a.txt"), nullptr); }, "a"},
        {"change under a dotted folder", [] { return Path::ChangeExtension(S("a.b/c"), S(".x")); }, "a.b/c.x"},
        {"full path", [] { return Path::GetFullPath(S("/a/./b/../c")); }, "/a/c"},
        {"full path above the root", [] { return Path::GetFullPath(S("/../a")); }, "/a"},
        {"full path keeps a final separator", [] { return Path::GetFullPath(S("//a//b/")); }, "/a/b/"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // The expected side gets the same "(null)" text that U gives, so a null result and an
        // empty one cannot pass for each other.
        EXPECT_EQ(c.expected ? c.expected : "(null)", U(c.call()));
    }
    EXPECT_TRUE(Path::HasExtension(S("x.sav")));
    EXPECT_FALSE(Path::HasExtension(S("x.")));
    EXPECT_TRUE(Path::IsPathRooted(S("/x")));
    EXPECT_FALSE(Path::IsPathRooted(S("x/y")));
    EXPECT_FALSE(Path::IsPathRooted(nullptr));
    // A relative path is completed from the process's current folder, which differs from run to
    // run, so the expected value is built here and not in the table.
    char folder[4096];
    ASSERT_NE(nullptr, ::getcwd(folder, sizeof folder));
    EXPECT_EQ(std::string(folder) + "/x", U(Path::GetFullPath(S("x"))));
    // Where the temporary folder lies depends on the machine. Only its final separator is fixed,
    // which lets callers append a name directly.
    EXPECT_EQ('/', U(Path::GetTempPath()).back());
    EXPECT_EQ(u'/', Path::DirectorySeparatorChar);
    // A null part raises the more specific class and must name the parameter at fault, here the
    // second one. An empty path, further down, is a plain ArgumentException.
    Raised raised = RaisedBy([] { Path::Combine(S("a"), nullptr); });
    EXPECT_EQ(ArgumentNullException::StaticClass(), raised.klass);
    EXPECT_EQ("path2", raised.paramName);
    EXPECT_EQ(ArgumentException::StaticClass(), RaisedBy([] { Path::GetFullPath(S("")); }).klass);
}

TEST(File, TextAndBytesRoundTrip)
{
    // folder.Script(name) gives a path as a String for the calls under test, and folder / name
    // gives it as a std::string for the checks.
    TempFolder folder;
    String* path = folder.Script("text.txt");
    // Mixes one-, two- and four-byte UTF-8 sequences. The four-byte one lies above U+FFFF and
    // takes a surrogate pair in UTF-16, so the round trip also covers pairs.
    String* text = String::New("h\xC3\xA9llo\nw\xF0\x9F\x98\x80rld");
    File::WriteAllText(path, text);
    EXPECT_EQ(text->ToUtf8(), ReadWholeFile(folder / "text.txt"));  // UTF-8, no mark
    EXPECT_TRUE(File::ReadAllText(path)->Equals(text));
    // Naming an encoding makes the writer put its mark first, even for UTF-8: the file is now the
    // same text with EF BB BF before it, unlike the call above.
    File::WriteAllText(path, text, Encoding::get_UTF8());
    EXPECT_EQ("\xEF\xBB\xBF" + text->ToUtf8(), ReadWholeFile(folder / "text.txt"));
    EXPECT_TRUE(File::ReadAllText(path)->Equals(text));  // the mark is dropped
    File::WriteAllText(path, text, Encoding::get_BigEndianUnicode());
    EXPECT_TRUE(File::ReadAllText(path)->Equals(text));  // the mark names the encoding
    File::AppendAllText(path, String::New("!"));
    // Replaces the whole file. The new bytes hold 0xFF, which can never occur in valid UTF-8, and
    // all three line endings: \r\n, \r and \n.
    File::WriteAllBytes(path, Bytes(std::string("a\xFF\r\nb\rc\n")));
    // The invalid byte turns into one U+FFFD and reading goes on. The line endings come through as
    // they were.
    EXPECT_EQ(u"a\uFFFD\r\nb\rc\n", std::u16string(File::ReadAllText(path)->View()));
    // Here \r\n counts as one break, and the final \n ends the line "c" without adding an empty
    // fourth one.
    EXPECT_EQ((std::vector<std::string>{"a\xEF\xBF\xBD", "b", "c"}), Names(File::ReadAllLines(path)));
    // Reading bytes decodes nothing, so 0xFF is still there.
    EXPECT_EQ((std::vector<uint8_t>{'a', 0xFF, '\r', '\n', 'b', '\r', 'c', '\n'}), Vector(File::ReadAllBytes(path)));
    Array<String*>* lines = Array<String*>::New(2);
    lines->Data()[0] = String::New("x");
    lines->Data()[1] = String::New("y");
    File::WriteAllLines(path, lines);
    File::AppendAllText(path, String::New("z"));
    // WriteAllLines ends the last line too: the file was "x\ny\n", so the appended z starts a line
    // of its own.
    EXPECT_EQ("x\ny\nz", ReadWholeFile(folder / "text.txt"));
    // Null text is no error here; it leaves an empty file. Null bytes, in the next test, do raise.
    File::WriteAllText(path, nullptr);
    EXPECT_EQ(0, File::ReadAllBytes(path)->Length());

    StreamWriter* writer = File::CreateText(path);
    writer->Write(String::New("made"));
    // Disposed before the file is opened again, so that text still buffered in the writer reaches
    // it.
    writer->Dispose();
    StreamWriter* appender = File::AppendText(path);
    appender->Write(String::New(" and more"));
    appender->Dispose();
    StreamReader* reader = File::OpenText(path);
    EXPECT_EQ("made and more", reader->ReadToEnd()->ToUtf8());
    reader->Dispose();
    // OpenWrite keeps the old contents and starts at offset 0, so one byte turns "made and more"
    // into "Made and more". Create, below, empties the file instead.
    FileStream* stream = File::OpenWrite(path);
    stream->WriteByte('M');
    stream->Dispose();
    EXPECT_EQ("Made and more", ReadWholeFile(folder / "text.txt"));
    stream = File::Create(path);
    EXPECT_EQ(0, stream->get_Length());
    stream->Dispose();
    // At the end of the file ReadByte gives -1, which no byte can be confused with, as bytes come
    // back as 0 to 255.
    EXPECT_EQ(-1, File::OpenRead(path)->ReadByte());
}

TEST(File, FailuresRaiseWithThePath)
{
    TempFolder folder;
    std::string existing = folder / "existing";
    std::string other = folder / "other";
    WriteWholeFile(existing, "keep me");
    WriteWholeFile(other, "other");
    std::string missing = folder / "missing";
    std::string inMissingFolder = folder / "nowhere/x";
    struct Case {
        const char* name;
        std::function<void()> call;
        Class* raises;
        // Left empty in the rows where the argument itself is null or malformed; only the class is
        // checked there.
        std::string path;  // the message names it, when set
    };
    // A call with two paths must name the one at fault: the destination when it already exists,
    // the source when it is missing. A folder given as a file is UnauthorizedAccessException for
    // reading and deleting, but FileNotFoundException for File::Move. Copying a file onto itself
    // fails even with overwriting allowed. The row with a NUL passes the length 3 explicitly,
    // since a length found by scanning for the terminator would stop after the "a".
    const Case kCases[] = {
        {"read a missing file", [&] { File::ReadAllBytes(String::New(missing)); }, FileNotFoundException::StaticClass(),
         missing},
        {"read in a missing folder", [&] { File::ReadAllText(String::New(inMissingFolder)); },
         DirectoryNotFoundException::StaticClass(), inMissingFolder},
        {"read a folder", [&] { File::ReadAllBytes(String::New(folder.Path())); },
         UnauthorizedAccessException::StaticClass(), folder.Path()},
        {"write in a missing folder", [&] { File::WriteAllText(String::New(inMissingFolder), S("x")); },
         DirectoryNotFoundException::StaticClass(), inMissingFolder},
        {"copy onto an existing file", [&] { File::Copy(String::New(other), String::New(existing)); },
         IOException::StaticClass(), existing},
        {"copy onto itself", [&] { File::Copy(String::New(existing), String::New(existing), true); },
         IOException::StaticClass(), existing},
        {"copy a missing file", [&] { File::Copy(String::New(missing), String::New(other), true); },
         FileNotFoundException::StaticClass(), missing},
        {"move onto an existing file", [&] { File::Move(String::New(other), String::New(existing)); },
         IOException::StaticClass(), existing},
        {"move a missing file", [&] { File::Move(String::New(missing), String::New(other)); },
         FileNotFoundException::StaticClass(), missing},
        {"move into a missing folder", [&] { File::Move(String::New(other), String::New(inMissingFolder)); },
         DirectoryNotFoundException::StaticClass(), inMissingFolder},
        {"move a folder as a file", [&] { File::Move(String::New(folder.Path()), String::New(missing)); },
         FileNotFoundException::StaticClass(), folder.Path()},
        {"delete in a missing folder", [&] { File::Delete(String::New(inMissingFolder)); },
         DirectoryNotFoundException::StaticClass(), inMissingFolder},
        {"delete a folder", [&] { File::Delete(String::New(folder.Path())); },
         UnauthorizedAccessException::StaticClass(), folder.Path()},
        {"null path", [&] { File::ReadAllBytes(nullptr); }, ArgumentNullException::StaticClass(), ""},
        {"empty path", [&] { File::WriteAllBytes(S(""), Bytes(std::string("x"))); }, ArgumentException::StaticClass(),
         ""},
        {"NUL in a path", [&] { File::ReadAllText(String::NewUtf16(u"a\0b", 3)); }, ArgumentException::StaticClass(),
         ""},
        {"null bytes", [&] { File::WriteAllBytes(String::New(other), nullptr); }, ArgumentNullException::StaticClass(),
         ""},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Raised raised = RaisedBy(c.call);
        EXPECT_EQ(ClassName(c.raises), ClassName(raised.klass)) << raised.message;
        if (!c.path.empty()) {
            EXPECT_NE(std::string::npos, raised.message.find(c.path)) << raised.message;
        }
    }
    // Both files served as source or target of refused calls. The copy onto itself matters most:
    // opening the target for writing before noticing would have emptied the only copy.
    EXPECT_EQ("keep me", ReadWholeFile(existing));
    EXPECT_EQ("other", ReadWholeFile(other));
    File::Delete(String::New(missing));  // nothing to delete is fine
    // Exists answers false for null, empty and folder paths where the other calls raise.
    EXPECT_FALSE(File::Exists(nullptr));
    EXPECT_FALSE(File::Exists(S("")));
    EXPECT_FALSE(File::Exists(String::New(folder.Path())));
    EXPECT_TRUE(File::Exists(String::New(existing)));
    if (::geteuid() != 0) {  // the superuser may read anything
        // Mode 0 takes the read permission from the owner as well, so the open is refused although
        // the file exists.
        std::string locked = folder / "locked";
        WriteWholeFile(locked, "secret");
        ::chmod(locked.c_str(), 0);
        EXPECT_EQ(UnauthorizedAccessException::StaticClass(),
                  RaisedBy([&] { File::ReadAllBytes(String::New(locked)); }).klass);
    }
}

TEST(File, CopyMoveAndDelete)
{
    TempFolder folder;
    std::string a = folder / "a", b = folder / "b", c = folder / "c";
    WriteWholeFile(a, "first");
    File::Copy(String::New(a), String::New(b));
    EXPECT_EQ("first", ReadWholeFile(b));
    // New contents in the source let the check tell a real overwrite from a copy that was silently
    // skipped.
    WriteWholeFile(a, "second");
    File::Copy(String::New(a), String::New(b), true);
    EXPECT_EQ("second", ReadWholeFile(b));
    WriteWholeFile(c, "third");
    File::Move(String::New(c), String::New(b), true);  // replaces
    EXPECT_EQ("third", ReadWholeFile(b));
    EXPECT_FALSE(File::Exists(String::New(c)));
    // Needs no overwrite flag, because the move above took c away.
    File::Move(String::New(b), String::New(c));
    EXPECT_EQ("third", ReadWholeFile(c));
    File::Delete(String::New(c));
    // Asks the standard library, so the check does not rest on File::Exists.
    EXPECT_FALSE(std::filesystem::exists(c));
}

TEST(Directory, CreateListMoveAndDelete)
{
    TempFolder folder;
    String* save = folder.Script("persistent/save");
    // The parent "persistent" does not exist yet either; one call has to make both levels.
    Directory::CreateDirectory(save);
    Directory::CreateDirectory(save);  // again: fine
    EXPECT_TRUE(Directory::Exists(save));
    EXPECT_FALSE(Directory::Exists(folder.Script("persistent/none")));
    EXPECT_FALSE(Directory::Exists(nullptr));
    // Written out of order to show that listings come back sorted. "a.save" is there to catch a
    // pattern "*.sav" that matches only the start of a name.
    for (const char* name : {"b.sav", "a.sav", "c.txt", "a.save"})
        WriteWholeFile(folder / ("persistent/save/" + std::string(name)), name);
    Directory::CreateDirectory(folder.Script("persistent/save/inner"));
    std::string prefix = folder / "persistent/save/";
    // Entries carry the folder path they were asked with, and the subfolder "inner" is left out.
    EXPECT_EQ((std::vector<std::string>{prefix + "a.sav", prefix + "a.save", prefix + "b.sav", prefix + "c.txt"}),
              Names(Directory::GetFiles(save)));
    EXPECT_EQ((std::vector<std::string>{prefix + "a.sav", prefix + "b.sav"}),
              Names(Directory::GetFiles(save, S("*.sav"))));
    // "?" takes exactly one character and "*" any run: in c.txt they stand for "c" and "x".
    EXPECT_EQ((std::vector<std::string>{prefix + "c.txt"}), Names(Directory::GetFiles(save, S("?.t*t"))));
    EXPECT_EQ((std::vector<std::string>{prefix + "inner"}), Names(Directory::GetDirectories(save)));
    // No match gives an empty array, not null.
    EXPECT_EQ(0, Directory::GetDirectories(save, S("x*"))->Length());
    EXPECT_FALSE(File::Exists(folder.Script("persistent/save/inner")));

    struct Case {
        const char* name;
        std::function<void()> call;
        Class* raises;
    };
    // The rows share one tree, and the checks below count on it, so a refused call must leave it
    // as it was. A file given as a folder is DirectoryNotFoundException when listed but
    // IOException when deleted. Deleting a full folder is refused only because the recursive flag
    // is absent.
    const Case kCases[] = {
        {"list a missing folder", [&] { Directory::GetFiles(folder.Script("none")); },
         DirectoryNotFoundException::StaticClass()},
        {"list a file", [&] { Directory::GetFiles(folder.Script("persistent/save/a.sav")); },
         DirectoryNotFoundException::StaticClass()},
        {"a pattern with a path", [&] { Directory::GetFiles(save, S("../*")); }, ArgumentException::StaticClass()},
        {"a null pattern", [&] { Directory::GetFiles(save, nullptr); }, ArgumentNullException::StaticClass()},
        {"create over a file", [&] { Directory::CreateDirectory(folder.Script("persistent/save/a.sav/x")); },
         IOException::StaticClass()},
        {"delete a full folder", [&] { Directory::Delete(save); }, IOException::StaticClass()},
        {"delete a missing folder", [&] { Directory::Delete(folder.Script("none"), true); },
         DirectoryNotFoundException::StaticClass()},
        {"delete a file as a folder", [&] { Directory::Delete(folder.Script("persistent/save/c.txt")); },
         IOException::StaticClass()},
        {"move onto an existing folder", [&] { Directory::Move(save, folder.Script("persistent")); },
         IOException::StaticClass()},
        {"move a missing folder", [&] { Directory::Move(folder.Script("none"), folder.Script("x")); },
         DirectoryNotFoundException::StaticClass()},
        {"move into itself", [&] { Directory::Move(save, folder.Script("persistent/save/inner/deeper")); },
         IOException::StaticClass()},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Raised raised = RaisedBy(c.call);
        EXPECT_EQ(ClassName(c.raises), ClassName(raised.klass)) << raised.message;
    }

    String* moved = folder.Script("moved");
    Directory::Move(save, moved);
    EXPECT_FALSE(Directory::Exists(save));
    // a.sav, a.save, b.sav and c.txt moved along with their folder, which also shows that no
    // refused row above removed or added a file.
    EXPECT_EQ(4, Directory::GetFiles(moved)->Length());
    // A recursive delete removes links, never what they point to.
    std::string outside = folder / "outside.txt";
    WriteWholeFile(outside, "stays");
    // This link leads to the test's root folder, which contains "moved" itself. A delete that
    // followed it would go round in circles and take outside.txt with it.
    ASSERT_EQ(0, ::symlink(folder.Path().c_str(), (folder / "moved/inner/loop").c_str()));
    ASSERT_EQ(0, ::symlink(outside.c_str(), (folder / "moved/link").c_str()));
    Directory::Delete(moved, true);
    EXPECT_FALSE(Directory::Exists(moved));
    EXPECT_EQ("stays", ReadWholeFile(outside));
    // Without the recursive flag this raises if anything is left inside, so it also shows that the
    // move took "save" away completely.
    Directory::Delete(folder.Script("persistent"));  // empty now
}

TEST(File, UsedFromASecondAttachedThreadUnderCollections)
{
    TempFolder folder;
    std::thread worker([&] {
        // Comes first, because the thread must be attached before it makes its first String.
        ThreadScope scope;
        // With forced collections this frequent, dir and path have to survive on the worker's
        // stack alone while the calls below allocate.
        Heap::SetStressInterval(5);
        for (int32_t i = 0; i < 50; ++i) {
            // Fifty files share the folders t0 to t4, ten in each, so 45 of the 50 CreateDirectory
            // calls meet a folder that already exists.
            String* dir = folder.Script("t" + std::to_string(i % 5));
            Directory::CreateDirectory(dir);
            String* path = Path::Combine(dir, String::New("f" + std::to_string(i) + ".txt"));
            File::WriteAllText(path, String::New("contents " + std::to_string(i)));
        }
        Heap::SetStressInterval(0);
    });
    // The files are read only after the worker has finished, so every one is complete.
    worker.join();
    Heap::SetStressInterval(5);
    int32_t good = 0;
    for (int32_t i = 0; i < 5; ++i)
        for (String* path : *Directory::GetFiles(folder.Script("t" + std::to_string(i)), S("*.txt")))
            good += File::ReadAllText(path)->StartsWith(String::New("contents "));
    Heap::SetStressInterval(0);
    // 5 folders with 10 files each. A file missing from a listing or read back with the wrong
    // start lowers the count.
    EXPECT_EQ(50, good);
}

}  // namespace FileTestsFile
