/*
 * Tests text storage on a pasteboard kept in a file, working in a scratch folder that is made
 * before and deleted after every test. The fixture only composes the path of the pasteboard
 * folder, so a test can see whether a call creates it. WriteFile puts raw bytes where the board of
 * that name reads, which brings in content that SetString would refuse. Separate Pasteboard
 * objects opened under one name then show what is shared through the file.
 */
#include "Platform/iOS/Pasteboard.h"
#include "Platform/iOS/TestSupport/PlatformTestSupport.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace iOS {
namespace {

class PasteboardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/vexil-pasteboard-XXXXXX";
        // When this fails, gtest skips the test body but still runs TearDown, with m_Root left
        // empty.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_Root = pattern;
        // The folder is not created here; the first test relies on that when it checks that merely
        // opening a board leaves no trace on disk.
        m_Folder = m_Root + "/Library/pasteboards";
    }
    void TearDown() override { std::filesystem::remove_all(m_Root); }

    void WriteFile(const std::string& name, const std::string& bytes) const
    {
        std::filesystem::create_directories(m_Folder);
        // The temporary stream closes at the end of the statement, so the bytes are in the file
        // before a test reads it. Opening truncates, so a second call with the same name replaces
        // the content.
        std::ofstream(m_Folder + "/" + name + ".txt", std::ios::binary) << bytes;
    }

    std::string m_Root;
    std::string m_Folder;
};

TEST_F(PasteboardTest, TextSurvivesIntoANewPasteboardOfTheSameName)
{
    // Not there yet: found only when asked to create it, and then without text.
    EXPECT_EQ(Pasteboard::WithName(m_Folder, "Save", false), nullptr);
    std::unique_ptr<Pasteboard> board = Pasteboard::WithName(m_Folder, "Save", true);
    ASSERT_NE(board, nullptr);
    EXPECT_FALSE(board->String().has_value());
    // Neither creating the board nor reading it may make the folder.
    EXPECT_FALSE(std::filesystem::exists(m_Folder));

    board->SetPersistent(true);
    EXPECT_TRUE(board->IsPersistent());
    ASSERT_TRUE(board->SetString("Grüße, level 12"));
    // After a successful write no ".tmp" sibling may remain beside the board's file.
    EXPECT_FALSE(std::filesystem::exists(board->FilePath() + ".tmp"));
    // The same call returned null at the start of the test; the write has made the board findable
    // without the create flag.
    std::unique_ptr<Pasteboard> again = Pasteboard::WithName(m_Folder, "Save", false);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->FilePath(), m_Folder + "/Save.txt");
    EXPECT_EQ(again->String(), std::optional<std::string>("Grüße, level 12"));
    // Empty text is text.
    ASSERT_TRUE(again->SetString(""));
    // The text was set through the other object, so String() has to reflect the file and not a
    // copy held since the board's own SetString. The optional keeps empty text apart from no text.
    EXPECT_EQ(board->String(), std::optional<std::string>(""));
}

TEST_F(PasteboardTest, NamesThatCouldLeaveTheFolderAreRefused)
{
    struct Case {
        const char* name;
        bool valid;
    };
    // Dots are accepted inside a name but not in front, which rules out "." and ".." as well as
    // ".hidden". Both kinds of slash, spaces and non-ASCII letters are refused wherever they
    // stand.
    const Case kCases[] = {
        {"QdehmPbtmnzMrgxwzxjcr", true},
        {"a.b-c_d", true},
        {"", false},
        {".", false},
        {"..", false},
        {"../x", false},
        {"a/b", false},
        {".hidden", false},
        {"a\\b", false},
        {"a b", false},
        {"ä", false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Testing::LogRecorder log;
        EXPECT_EQ(Pasteboard::IsValidName(c.name), c.valid);
        // WithName has to agree with IsValidName even when asked to create, and a refusal has to
        // be logged while a valid name logs no such message.
        EXPECT_EQ(Pasteboard::WithName(m_Folder, c.name, true) != nullptr, c.valid);
        EXPECT_EQ(log.Contains("is not a valid pasteboard name"), !c.valid);
    }
    // 200 characters is the longest name accepted.
    EXPECT_FALSE(Pasteboard::IsValidName(std::string(201, 'a')));
    EXPECT_TRUE(Pasteboard::IsValidName(std::string(200, 'a')));
    // Nul inside the name.
    EXPECT_FALSE(Pasteboard::IsValidName(std::string("a\0b", 3)));
    Testing::LogRecorder log;
    // A valid name does not help when the folder is empty, even with the create flag set.
    EXPECT_EQ(Pasteboard::WithName("", "Save", true), nullptr);
}

TEST_F(PasteboardTest, OversizedOrMalformedTextReadsAsNone)
{
    struct Case {
        const char* what;
        std::string bytes;
        bool readable;
        const char* logged;
    };
    // The size limit is inclusive. In the malformed cases, 80 continues a sequence that never
    // began, C3 announces a second byte that is missing, and ED A0 80 would decode to U+D800, a
    // surrogate, which UTF-8 does not allow.
    const Case kCases[] = {
        {"at the limit", std::string(Pasteboard::kMaxPasteboardBytes, 'x'), true, nullptr},
        {"one byte over", std::string(Pasteboard::kMaxPasteboardBytes + 1, 'x'), false, "larger than"},
        {"much larger", std::string(4 * Pasteboard::kMaxPasteboardBytes, 'x'), false, "larger than"},
        {"a lone continuation byte", "ab\x80", false, "not valid UTF-8"},
        {"a truncated sequence", "ab\xC3", false, "not valid UTF-8"},
        {"an encoded surrogate", "\xED\xA0\x80", false, "not valid UTF-8"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        WriteFile("Board", c.bytes);
        std::unique_ptr<Pasteboard> board = Pasteboard::WithName(m_Folder, "Board", false);
        ASSERT_NE(board, nullptr);
        // Created after WithName, so the checks below concern what String() logs.
        Testing::LogRecorder log;
        const std::optional<std::string> text = board->String();
        EXPECT_EQ(text.has_value(), c.readable);
        if (c.readable) {
            EXPECT_EQ(*text, c.bytes);
        }
        if (c.logged != nullptr) {
            EXPECT_TRUE(log.Contains(c.logged));
        } else {
            EXPECT_TRUE(log.Errors().empty());
        }
        // Refused the same way when written, and the stored text stays.
        std::unique_ptr<Pasteboard> other = Pasteboard::WithName(m_Folder, "Other", true);
        // Set again in every round, because a readable case replaces the text of "Other" with its
        // own bytes.
        ASSERT_TRUE(other->SetString("kept"));
        EXPECT_EQ(other->SetString(c.bytes), c.readable);
        // A refused write must leave "kept" untouched rather than clear or truncate it.
        EXPECT_EQ(other->String(),
                  c.readable ? std::optional<std::string>(c.bytes) : std::optional<std::string>("kept"));
    }
}

TEST_F(PasteboardTest, AFolderInPlaceOfTheFileIsNoText)
{
    // A directory now occupies the very path where the board's file would be.
    std::filesystem::create_directories(m_Folder + "/Board.txt");
    // Something of the right name exists, but a directory does not count as a stored board.
    EXPECT_EQ(Pasteboard::WithName(m_Folder, "Board", false), nullptr);
    std::unique_ptr<Pasteboard> board = Pasteboard::WithName(m_Folder, "Board", true);
    ASSERT_NE(board, nullptr);
    EXPECT_FALSE(board->String().has_value());
    Testing::LogRecorder log;
    // The failure has to come back as false with an error logged, not as an exception.
    EXPECT_FALSE(board->SetString("text"));
    EXPECT_FALSE(log.Errors().empty());
}

}  // namespace
}  // namespace iOS
