// The import of the earlier game's results: the scrambling, the twelve tokens and their separators, the numbers of
// an untrusted text (below 0 read as 0, past int32 a failure), the file in the earlier game's folder, the report,
// and the merge of records.
#include "Game/TestSupport/GameDataTestSupport.h"
#include "Game/Profile/Saves/QuillmarkImportData.h"
#include "Game/Profile/Saves/SaveImporter.h"
#include "Game/TestSupport/ProfileTestSupport.h"

#include "Runtime/Foundation/ApplicationFolders.h"

#include "Platform/Transil/String.h"

#include <filesystem>
#include <fstream>
#include <string>

using Game::QuillmarkImportData;
using Game::SaveImporter;
using GameDataTest::S;

namespace {

// Gives each test an importer on a new game object and two neighbouring folders under m_Root.
// EarlierGameFolder swaps every matching piece, so m_Root must not contain a "vexil" or "Vexil"
// piece itself, or the import would look outside the folder HandOver fills.
class ImportTest : public ProfileTest::ProfileEngineTest {
protected:
    void SetUp() override
    {
        ProfileEngineTest::SetUp();
        // A fatal failure in the base SetUp only leaves that function, so it has to be checked
        // here before its results are used.
        if (HasFatalFailure())
            return;
        // The game's folder is <root>/vexil, the earlier game's <root>/quillmark.
        SetApplicationRootPath((m_Root + "/vexil").c_str());
        m_Importer = Transil::New<VexilEngine::GameObject>(S("Importer"))->AddComponent<SaveImporter>();
    }
    // Scrambles with the same function the importer unscrambles with, which works because XOR
    // undoes itself. Binary mode keeps scrambled bytes that happen to equal a line feed from being
    // translated. The temporary stream closes at the end of the statement, so the file is complete
    // before an import reads it, and a second call replaces the first text.
    void HandOver(const std::string& plain)
    {
        const std::string folder = m_Root + "/quillmark/Documents";
        std::filesystem::create_directories(folder);
        std::ofstream(folder + "/imp.dat", std::ios::binary)
            << SaveImporter::xorIt(S(plain.c_str()), m_Importer->ImportKey)->ToUtf8();
    }
    std::string Report() { return m_Importer->OutputMessage->ToUtf8(); }

    SaveImporter* m_Importer = nullptr;
};

// Twelve tokens, with numbers at places 0, 1, 2, 6 and 7. The "xx" at place 4 and the empty token
// at place 9 cover the two ways a flag can be unset: a wrong code and no code.
const char* const kImportFixture = "123]4]600]AR]xx]DP]50]70]EX]]NP]VV";

void ImportExpectFixture(QuillmarkImportData* r)
{
    // Fatal, so a null record ends this helper before the checks below dereference it.
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(r->Initialised);
    EXPECT_FALSE(r->Failed);
    EXPECT_EQ(r->BestAllTimeScore, 123);
    EXPECT_EQ(r->BestAceLevel, 4);
    EXPECT_EQ(r->BestTime.m_Ticks, 600 * Transil::TimeSpan::kTicksPerSecond);
    EXPECT_TRUE(r->DidFarstrider);
    EXPECT_FALSE(r->DidTheMarlo);
    EXPECT_TRUE(r->DidTavernbound);
    EXPECT_EQ(r->EndGold, 50);
    EXPECT_EQ(r->EndExperience, 70);
    EXPECT_TRUE(r->DidKingsblade);
    EXPECT_FALSE(r->DidBrightmail);
    EXPECT_TRUE(r->DidHoldfast);
    EXPECT_TRUE(r->DidStarmetal);
}

TEST_F(ImportTest, ScramblingIsItsOwnInverseWithTheKeyRepeating)
{
    // The comparison of places 3 and 32 further down depends on this length.
    ASSERT_EQ(m_Importer->ImportKey->Length(), 29);
    std::string text;
    // Lengths 0 to 70 cover the empty text and pass both points where the key starts again, 29 and
    // 58. The text grows after the check, and its characters run from '0' to 'W', all ASCII.
    for (int length = 0; length <= 70; ++length) {
        Transil::String* plain = S(text.c_str());
        Transil::String* scrambled = SaveImporter::xorIt(plain, m_Importer->ImportKey);
        EXPECT_EQ(SaveImporter::xorIt(scrambled, m_Importer->ImportKey)->ToUtf8(), text) << length;
        text += static_cast<char>('0' + length % 40);
    }
    // The same letter 29 places apart scrambles alike.
    Transil::String* same = SaveImporter::xorIt(S(std::string(60, 'q').c_str()), m_Importer->ImportKey);
    // Place 32 is 3 + 29, so both places use key unit 3. The next check shows that this unit
    // really changes the letter.
    EXPECT_EQ(same->Chars()[3], same->Chars()[32]);
    EXPECT_NE(same->Chars()[3], u'q');
}

TEST_F(ImportTest, TheTwelveTokensReadWhateverTheSeparator)
{
    ImportExpectFixture(SaveImporter::ParseImportText(S(kImportFixture)));
    // Mixes both separators. The six Z after "EX" stand for two separators and so give the same
    // empty token as "]]" in the fixture.
    ImportExpectFixture(SaveImporter::ParseImportText(S("123ZZZ4]600ZZZARZZZxx]DPZZZ50]70]EXZZZZZZNP]VV")));
    // Fourteen tokens: the two extra ones must neither fail the parse nor shift the others.
    ImportExpectFixture(SaveImporter::ParseImportText(S("123]4]600]AR]xx]DP]50]70]EX]]NP]VV]ignored]too")));
    // Four Z: a separator, then a token starting with one Z.
    QuillmarkImportData* z = SaveImporter::ParseImportText(S("1]2]3ZZZZAR]TJ]DP]5]6]EX]SA]NP]VV"));
    // "3ZZZZAR" splits into "3" and "ZAR", which is not the flag's code. The next flag still reads
    // true, so the places after it have not moved.
    EXPECT_FALSE(z->DidFarstrider);
    EXPECT_TRUE(z->DidTheMarlo);
    // Flags compare exactly.
    EXPECT_FALSE(SaveImporter::ParseImportText(S("1]2]3]ar]TJ]DP]5]6]EX]SA]NP]VV"))->DidFarstrider);
}

TEST_F(ImportTest, NumbersOfTheHandOverAreCheckedAndClamped)
{
    // -1 can mark a failure because the parser never returns a negative number. "-5" reads as 0,
    // but "-99999999999" fails, as the range is checked before the sign is dropped. "2147483647"
    // and "2147483648" sit on either side of the limit.
    struct Case {
        const char* token;
        int32_t value;  // -1: the parse fails
    } cases[] = {{"-5", 0},
                 {"0", 0},
                 {" 42 ", 42},
                 {"+7", 7},
                 {"2147483647", 2147483647},
                 {"2147483648", -1},
                 {"99999999999", -1},
                 {"-99999999999", -1},
                 {"", -1},
                 {"1e3", -1},
                 {"12a", -1},
                 {"-", -1}};
    for (const Case& c : cases) {
        int32_t got = -1;
        try {
            got = SaveImporter::ParseImportNumber(S(c.token));
        } catch (const Transil::ScriptException&) {
            got = -1;
        }
        EXPECT_EQ(got, c.value) << c.token;
    }
    // All five numbers are negative, and the text must still parse in full with zeros instead of
    // failing.
    const std::string negative = std::string("-5]-1]-600]AR]TJ]DP]-50]-70]EX]SA]NP]VV");
    QuillmarkImportData* clamped = SaveImporter::ParseImportText(S(negative.c_str()));
    EXPECT_EQ(clamped->BestAllTimeScore, 0);
    EXPECT_EQ(clamped->BestTime.m_Ticks, 0);
    EXPECT_EQ(clamped->EndExperience, 0);
}

TEST_F(ImportTest, TheFileInTheEarlierGamesFolderGivesItsRecordAndAReport)
{
    HandOver(kImportFixture);
    QuillmarkImportData* record = m_Importer->DoDataImport();
    ImportExpectFixture(record);
    const std::string report = Report();
    EXPECT_NE(report.find("Reading from file " + m_Root + "/quillmark/Documents/imp.dat"), std::string::npos) << report;
    EXPECT_NE(report.find("Tokenised to >12<"), std::string::npos) << report;
    // The fixture's 600 seconds, printed as ten minutes.
    EXPECT_NE(report.find("Best Time: 00:10:00\n"), std::string::npos) << report;
    EXPECT_NE(report.find("Achieved Holdfast: True\nAchieved Starmetal: True\n"), std::string::npos) << report;

    // The first text has eleven tokens and fails on the count; the second has twelve, but its
    // first number does not fit an int32. Both leave through the same catch in DoDataImport.
    for (const char* bad : {"1]2]3]4]5]6]7]8]9]10]11", "99999999999]4]600]AR]xx]DP]50]70]EX]]NP]VV"}) {
        HandOver(bad);
        QuillmarkImportData* failed = m_Importer->DoDataImport();
        EXPECT_TRUE(failed->Failed) << bad;
        EXPECT_FALSE(failed->Initialised);
        EXPECT_EQ(failed->BestAllTimeScore, 0);
        // rfind from position 0 can match only at the start, so this checks that the report begins
        // with the text.
        EXPECT_EQ(Report().rfind("Unable to read save data: ", 0), 0u) << Report();
        // Shows that the progress gathered before the raise gets into the failure report.
        EXPECT_NE(Report().find("\r\nProgress said Reading from file"), std::string::npos) << Report();
    }
}

TEST_F(ImportTest, AMissingHandOverFailsWithItsReason)
{
    // HandOver was not called, so there is no file to read. The report must hold both the read
    // error from ReadPasteboard and the empty-text line DoDataImport adds after it.
    QuillmarkImportData* failed = m_Importer->DoDataImport();
    EXPECT_TRUE(failed->Failed);
    EXPECT_NE(Report().find("Unable to read save file: "), std::string::npos) << Report();
    EXPECT_NE(Report().find("That's an empty string. Something is wrong."), std::string::npos);
    // A folder without this game's token leads nowhere rather than to this game's own folder.
    EXPECT_THROW(SaveImporter::EarlierGameFolder("/data/other/Documents", "Quillmark"), Transil::ScriptException);
    // The replacement follows the spelling of the piece it replaces: "vexil" gives "quillmark" and
    // "Vexil" gives "Quillmark", whatever the case of the token passed in.
    EXPECT_EQ(SaveImporter::EarlierGameFolder("/home/a/.local/share/vexil/Documents", "Quillmark"),
              "/home/a/.local/share/quillmark/Documents");
    EXPECT_EQ(SaveImporter::EarlierGameFolder("/Users/a/Library/Vexil/Documents", "Quillmark"),
              "/Users/a/Library/Quillmark/Documents");
}

TEST_F(ImportTest, MergingKeepsTheBestAndTheShorterTime)
{
    // A higher score brings a higher ace level but less gold, and the two flags are opposites. So
    // neither record made below is best in everything, and a merge that merely picked one of them
    // would be noticed.
    auto make = [](int32_t score, int32_t seconds, bool flag) {
        auto* r = Transil::New<QuillmarkImportData>();
        r->Initialised = true;
        r->BestAllTimeScore = score;
        r->BestAceLevel = score / 10;
        r->EndGold = 100 - score;
        r->BestTime = Transil::TimeSpan::FromTicks(int64_t(seconds) * Transil::TimeSpan::kTicksPerSecond);
        r->DidTheMarlo = flag;
        r->DidStarmetal = !flag;
        return r;
    };
    QuillmarkImportData* fresh = make(40, 300, true);
    // With null or a record that was never initialised there is nothing to merge, and the very
    // same object comes back. The notRead case below checks this from the other side.
    EXPECT_EQ(fresh->CombineWith(nullptr), fresh);
    EXPECT_EQ(fresh->CombineWith(Transil::New<QuillmarkImportData>()), fresh);
    QuillmarkImportData* stored = make(60, 200, false);
    auto* notRead = Transil::New<QuillmarkImportData>();
    EXPECT_EQ(notRead->CombineWith(stored), stored);
    // Score 60, level 6 and 200 seconds come from stored, while gold comes from fresh: 100 - 40 =
    // 60 against 100 - 60 = 40. Each record sets one of the two flags, and the merge keeps both.
    QuillmarkImportData* merged = fresh->CombineWith(stored);
    EXPECT_EQ(merged->BestAllTimeScore, 60);
    EXPECT_EQ(merged->BestAceLevel, 6);
    EXPECT_EQ(merged->EndGold, 60);
    EXPECT_EQ(merged->BestTime.m_Ticks, 200 * Transil::TimeSpan::kTicksPerSecond);
    EXPECT_TRUE(merged->DidTheMarlo);
    EXPECT_TRUE(merged->DidStarmetal);
    // One day, two hours, three minutes and four seconds, 93784 seconds in all, to check that a
    // time past 24 hours prints its days before a dot.
    merged->BestTime =
        Transil::TimeSpan::FromTicks((86400 + 2 * 3600 + 3 * 60 + 4) * Transil::TimeSpan::kTicksPerSecond);
    EXPECT_NE(merged->FriendlyPrint()->ToUtf8().find("Best Time: 1.02:03:04\n"), std::string::npos);
}

}  // namespace
