// Identifiers and their parameters, the preference and memory back ends, the file operations, and the game's
// own road through the facade.
#include "Packages/SaveFiles/Coffer.h"
#include "Packages/SaveFiles/CofferGlobalSettingsComponent.h"
#include "Packages/SaveFiles/Lockmere.h"
#include "Packages/SaveFiles/TestSupport/CofferTestSupport.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/InputClasses.h"

#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Packages;
using CofferTest::Arr;
using CofferTest::S;
using CofferTest::Vec;

namespace {

class CofferStorage : public CofferTest::CofferEngineTest {};

}  // namespace

// Covers how one identifier string is split: the part before '?' becomes the path fields, the rest
// becomes tag and options that overwrite the defaults in the same settings object.
TEST_F(CofferStorage, IdentifiersParseIntoPathsAndParameters)
{
    const std::string root = Persistent();
    // The trailing slash alone makes this a folder. userFolder drops the slash, while filePath and
    // playerPrefsPath keep it and directoryPath() leaves it out again.
    CofferSettings folder("save/");
    EXPECT_EQ(folder.filenameData.pathType, PathType::Folder);
    EXPECT_EQ(folder.filenameData.userFolder, "save");
    EXPECT_EQ(folder.filenameData.filename, "");
    EXPECT_EQ(folder.filenameData.filePath, root + "/save/");
    EXPECT_EQ(folder.filenameData.playerPrefsPath, "save/");
    EXPECT_EQ(folder.filenameData.directoryPath(), root + "/save");
    CofferSettings file("settings/settings.dat");
    EXPECT_EQ(file.filenameData.pathType, PathType::File);
    EXPECT_EQ(file.filenameData.filePath, root + "/settings/settings.dat");
    EXPECT_EQ(file.filenameData.playerPrefsPath, "settings/settings.dat");
    EXPECT_EQ(file.filenameData.extension, ".dat");
    // The parameters are cut from filePath, so records with different tags share one file;
    // fullString still holds the identifier as given.
    CofferSettings tagged("defaultFile.txt?tag=Crate_position");
    EXPECT_EQ(tagged.filenameData.filePath, root + "/defaultFile.txt");
    EXPECT_EQ(tagged.filenameData.fullString, "defaultFile.txt?tag=Crate_position");
    EXPECT_EQ(tagged.tag(), "Crate_position");
    // Parameter names ignore case and a repeated one overwrites the earlier value, so TAG=b wins
    // over tag=a.
    EXPECT_EQ(CofferSettings("a.sav?tag=a&TAG=b").tag(), "b");
    // A leading slash makes the path absolute: no persistent folder is put in front, and filePath
    // equals the input.
    CofferSettings absolute("/var/x/y.sav");
    EXPECT_TRUE(absolute.filenameData.persistentPath.empty());
    EXPECT_EQ(absolute.filenameData.directoryPath(), "/var/x");
    EXPECT_EQ(absolute.filenameData.filePath, "/var/x/y.sav");
    // The scheme is matched without regard to case, but the word alone is not enough: "https"
    // without a colon is an ordinary file name.
    EXPECT_EQ(CofferSettings("HTTPS:x").filenameData.pathType, PathType::URL);
    EXPECT_EQ(CofferSettings("https").filenameData.pathType, PathType::File);
    CofferSettings options("a.sav?encrypt=true&encryptiontype=obfuscate&password=pw&savelocation=Memory");
    EXPECT_TRUE(options.encrypt);
    EXPECT_EQ(options.encryptionType, EncryptionType::Obfuscate);
    EXPECT_EQ(options.encryptionPassword, "pw");
    EXPECT_EQ(options.saveLocation, SaveLocation::Memory);
    // A clone keeps the source's tag unless the identifier names one, and takes the default buffer size.
    CofferSettings source("a.sav?tag=kept");
    // A value unlike the default shows that Clone with an identifier does not carry bufferSize
    // over: 10 becomes 4098 again.
    source.bufferSize = 10;
    EXPECT_EQ(source.Clone("b.sav").tag(), "kept");
    EXPECT_EQ(source.Clone("b.sav?tag=new").tag(), "new");
    EXPECT_EQ(source.Clone("b.sav").bufferSize, 4098);
}

// A bad parameter value is logged and skipped; the constructor still returns, with the default
// location and encryption in place.
TEST_F(CofferStorage, ParameterErrorsAreLoggedWithTheirMessages)
{
    struct Case {
        const char* identifier;
        const char* message;
    };
    // Values are stricter about case than names: 'FILE' is refused here, though 'Memory' and
    // 'memory' are both used in this suite. In the second case the text after the extra '?' must
    // not take effect, so encrypt stays false.
    const Case cases[] = {
        {"a.sav?savelocation=FILE",
         "savelocation should be either 'File', 'PlayerPrefs', 'Resources' or 'Memory', not 'FILE'."},
        {"a.sav?tag=x?encrypt=true",
         "Coffer Error: There should be no more than one '?' character in your filepath. Please check that you have "
         "not accidentally put in more than one."},
        {"a.sav?colour=red", "Coffer Error: Unknown parameter 'colour'."},
        {"a.sav?encrypt=yes", "encrypt should be either 'true' of 'false', not 'yes'."},
        {"a.sav?encryptiontype=des", "des is not a valid encryption type."},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case keeps the count of one from including a line logged by an
        // earlier case.
        LogCapture capture;
        CofferSettings settings(c.identifier);
        EXPECT_EQ(LogCapture::CountOccurrences(capture.Stop(), c.message), 1) << c.identifier;
        EXPECT_EQ(settings.saveLocation, SaveLocation::File) << c.identifier;
        EXPECT_FALSE(settings.encrypt) << c.identifier;
    }
    // A tag holding '=' splits the parameters: the message, the tag before it, then an out-of-range error.
    LogCapture capture;
    EXPECT_THROW(CofferSettings("a.sav?tag=a=b"), Transil::ScriptException);
    EXPECT_EQ(LogCapture::CountOccurrences(capture.Stop(), "One or more parameters are missing a value"), 1);
    // An identifier made of parameters only has no path to work on, and this is thrown rather than
    // logged.
    EXPECT_THROW(CofferSettings("?tag=a"), Transil::ScriptException);
}

TEST_F(CofferStorage, PreferencesHoldBase64TextsThatAppendAndDropTrailingZeros)
{
    const char* id = "prefs/raw.bin?savelocation=playerprefs";
    // Bytes 1, 2 encode to "AQI=" and byte 3 to "Aw==". The append joins the two texts without
    // decoding the first, so padding ends up in the middle of the stored value and the reader has
    // to accept it there.
    Coffer::SaveRaw(Arr({1, 2}), S(id));
    Coffer::AppendRaw(Arr({3}), S(id));
    EXPECT_EQ(VexilEngine::PlayerPrefs::GetString(S("prefs/raw.bin"))->ToUtf8(), "AQI=Aw==");
    EXPECT_EQ(Vec(Coffer::LoadRaw(S(id))), (std::vector<uint8_t>{1, 2, 3}));
    // The stored text is "CQAA", which decodes to 9, 0, 0; the zeros are dropped on reading, not
    // on saving. Raw data that ends in zero bytes therefore does not come back whole from
    // preferences.
    Coffer::SaveRaw(Arr({9, 0, 0}), S(id));
    EXPECT_EQ(Vec(Coffer::LoadRaw(S(id))), (std::vector<uint8_t>{9}));
    // A key that holds nothing reads as no records; tagged records round trip.
    EXPECT_TRUE(Coffer::GetTags(S("prefs/none.bin?savelocation=playerprefs")).empty());
    Coffer::Save(int32_t{5}, S("prefs/p.sav?tag=a&savelocation=playerprefs"));
    Coffer::Save(int32_t{6}, S("prefs/p.sav?tag=b&savelocation=playerprefs"));
    EXPECT_EQ(Coffer::Load<int32_t>(S("prefs/p.sav?tag=a&savelocation=playerprefs")), 5);
    EXPECT_TRUE(Coffer::Exists(S("prefs/p.sav?tag=b&savelocation=playerprefs")));
    // Deleting with a tag takes out that one record and leaves the key with the others; tag b must
    // survive for the rename below.
    Coffer::Delete(S("prefs/p.sav?tag=a&savelocation=playerprefs"));
    EXPECT_EQ(Coffer::GetTags(S("prefs/p.sav?savelocation=playerprefs")), (std::vector<std::string>{"b"}));
    // The rename moves the whole value to the new key, tags included, and the old key must then be
    // gone.
    Coffer::Rename(S("prefs/p.sav?savelocation=playerprefs"), S("prefs/q.sav?savelocation=playerprefs"));
    EXPECT_FALSE(Coffer::Exists(S("prefs/p.sav?savelocation=playerprefs")));
    EXPECT_EQ(Coffer::Load<int32_t>(S("prefs/q.sav?tag=b&savelocation=playerprefs")), 6);
    // Text that is no Base64 is refused as unreadable data.
    VexilEngine::PlayerPrefs::SetString(S("prefs/bad.bin"), S("not base64!"));
    // The text has 11 characters, and 11 is not a multiple of four, so it is refused by its length
    // before a character is decoded.
    EXPECT_THROW(Coffer::LoadRaw(S("prefs/bad.bin?savelocation=playerprefs")), Transil::ScriptException);
}

TEST_F(CofferStorage, MemoryStorageKeepsNothingBeyondItsWriter)
{
    // The save succeeds but leaves no file behind; its bytes live only as long as the stream that
    // took them.
    Coffer::Save(int32_t{5}, S("memory.sav?tag=a&savelocation=memory"));
    EXPECT_FALSE(FileExists("memory.sav"));
    CofferSettings memory(SaveLocation::Memory);
    CofferWriter writer(memory);
    writer.WriteValue(int32_t{1}, "x");
    writer.Save();
    // For memory storage ReadAllBytes returns the array kept by Store when there is one, so the
    // record can still be read after the save. All 17 bytes of it must be there, header included.
    EXPECT_EQ(Vec(writer.stream.ReadAllBytes()).size(), 17u);
}

TEST_F(CofferStorage, FileOperationsListMoveAndDelete)
{
    EXPECT_FALSE(Coffer::Exists(S("save/")));
    // Listing a folder that does not exist throws, while Exists just answers false, so callers ask
    // Exists first.
    EXPECT_THROW(Coffer::GetFiles(S("save/")), Transil::ScriptException);
    Coffer::Save(int32_t{1}, S("save/a.sav?tag=t"));
    // Neither save/ nor save/sub/ needs to exist beforehand; saving creates the folders on the
    // way.
    Coffer::Save(int32_t{2}, S("save/sub/b.sav"));
    EXPECT_TRUE(Coffer::Exists(S("save/")));
    EXPECT_TRUE(Coffer::Exists(S("save/a.sav?tag=t")));
    // With a tag, Exists looks inside the file: the file is there, but a tag it does not hold
    // gives false.
    EXPECT_FALSE(Coffer::Exists(S("save/a.sav?tag=other")));
    EXPECT_FALSE(Coffer::Exists(S("https://example.com/a.sav")));
    // Both listings return bare names from the folder itself. They do not descend, so b.sav in sub
    // is not reported.
    EXPECT_EQ(Coffer::GetFiles(S("save/")), (std::vector<std::string>{"a.sav"}));
    EXPECT_EQ(Coffer::GetFolders(S("save/")), (std::vector<std::string>{"sub"}));
    // The target folders are missing at this point, so the rename has to create them, and the
    // tagged record must still load from the new place.
    Coffer::Rename(S("save/a.sav"), S("moved/deeper/a2.sav"));
    EXPECT_FALSE(Coffer::Exists(S("save/a.sav")));
    EXPECT_EQ(Coffer::Load<int32_t>(S("moved/deeper/a2.sav?tag=t")), 1);
    // The folder still holds sub/b.sav, so this passes only if the delete takes subfolders with
    // it.
    Coffer::Delete(S("save/"));
    EXPECT_FALSE(Coffer::Exists(S("save/")));
    // Raw text is written as plain UTF-8 with no record header: the accented letter takes the two
    // bytes C3 A9, and the appended '!' follows directly.
    Coffer::SaveRaw(S("h\xC3\xA9"), S("raw.txt"));
    Coffer::AppendRaw(S("!"), S("raw.txt"));
    EXPECT_EQ(Vec(Coffer::LoadRaw(S("raw.txt"))), (std::vector<uint8_t>{'h', 0xC3, 0xA9, '!'}));
}

TEST_F(CofferStorage, TheGamesRoadThroughTheFacade)
{
    // These are the questions asked on a first start, when nothing has been saved: both must
    // answer false without throwing.
    EXPECT_FALSE(Coffer::Exists(S("save/")));
    EXPECT_FALSE(Coffer::Exists(S("settings/settings.dat")));
    // A 200 KB profile of JSON text with non-ASCII letters.
    std::string json = "{\"name\":\"J\xC3\xBCrgen \xE2\x98\x85\",\"items\":[";
    // Each item ends in a comma, so the empty object added after the loop closes the list as valid
    // JSON. The size is in bytes and passes 204800 by less than one item before the tail.
    while (json.size() < 200 * 1024)
        json += "{\"id\":\"caf\xC3\xA9\",\"count\":12},";
    json += "{}]}";
    Coffer::Save(S(json), S("save/p1.sav"));
    EXPECT_TRUE(Coffer::Exists(S("save/")));
    EXPECT_EQ(Coffer::GetFiles(S("save/")), (std::vector<std::string>{"p1.sav"}));
    EXPECT_EQ(Coffer::Load<Transil::String*>(S("save/p1.sav"))->ToUtf8(), json);
    // Saving again without a tag replaces the record instead of adding one. The tag list therefore
    // holds a single empty string, and the longer text is what loads.
    Coffer::Save(S(json + " "), S("save/p1.sav"));
    EXPECT_EQ(Coffer::GetTags(S("save/p1.sav")), (std::vector<std::string>{""}));
    EXPECT_EQ(Coffer::Load<Transil::String*>(S("save/p1.sav"))->ToUtf8(), json + " ");
    Coffer::Save(S("{}"), S("settings/settings.dat"));
    EXPECT_TRUE(Coffer::Exists(S("settings/settings.dat")));
}

TEST_F(CofferStorage, ObfuscationAndDigests)
{
    // A one-character key below 256 changes the even bytes only; twice gives the data back.
    std::vector<uint8_t> data = {0x10, 0x20, 0x30, 0x40};
    Transil::Array<uint8_t>* bytes = Arr(data);
    // The array is changed in place. With 'A' (0x41), 0x10 becomes 0x51 and 0x30 becomes 0x71,
    // while 0x20 and 0x40 stay as they are.
    Lockmere::Obfuscator::Obfuscate(bytes, "A");
    EXPECT_EQ(Vec(bytes), (std::vector<uint8_t>{0x10 ^ 'A', 0x20, 0x30 ^ 'A', 0x40}));
    Lockmere::Obfuscator::Obfuscate(bytes, "A");
    EXPECT_EQ(Vec(bytes), data);
    // The digest text is upper-case hexadecimal without separators. An empty input is hashed like
    // any other, but a null array throws.
    EXPECT_EQ(Lockmere::MD5Core::GetHashString(std::string()), "D41D8CD98F00B204E9800998ECF8427E");
    EXPECT_THROW(Lockmere::MD5Core::GetHash(nullptr), Transil::ScriptException);
}

TEST_F(CofferStorage, AGlobalSettingsComponentSetsTheDefaultsAsItWakes)
{
    auto* owner = Transil::New<VexilEngine::GameObject>(S("Settings"));
    // The object is switched off before the component is added, so waking waits for
    // SetActive(true) below. Otherwise the component would publish its untouched fields before the
    // test could fill them.
    owner->SetActive(false);
    auto* component = owner->AddComponent<CofferGlobalSettingsComponent>();
    EXPECT_EQ(component->bufferSize, 4098);
    component->saveLocation = static_cast<int32_t>(SaveLocation::Memory);  // not consulted on this platform
    component->encrypt = true;
    component->encryptionPassword = S("FromTheScene");
    component->encryptionType = static_cast<int32_t>(EncryptionType::Obfuscate);
    component->webUsername = S("player");
    component->bufferSize = 1000;
    // Waking copies the fields into the process-wide defaults, so the settings object has to be
    // built after this line to see them.
    owner->SetActive(true);

    CofferSettings settings;
    EXPECT_EQ(settings.saveLocation, SaveLocation::File);
    EXPECT_TRUE(settings.encrypt);
    EXPECT_EQ(settings.encryptionPassword, "FromTheScene");
    EXPECT_EQ(settings.encryptionType, EncryptionType::Obfuscate);
    EXPECT_EQ(settings.webUsername, "player");
    EXPECT_EQ(settings.webPassword, "");  // the component's empty field replaces the configured one
    EXPECT_EQ(settings.bufferSize, 1000);
    // A save without parameters now obfuscates its payload: the cipher byte follows the length.
    Coffer::Save(int32_t{7}, S("defaults.sav?tag=a"));
    std::vector<uint8_t> bytes = FileBytes("defaults.sav");
    // A failed ASSERT ends the test here, which keeps the index 7 below from reading past the end
    // of a short file.
    ASSERT_GT(bytes.size(), 7u);
    EXPECT_EQ(bytes[7], 0x79);
    EXPECT_EQ(Coffer::Load<int32_t>(S("defaults.sav?tag=a")), 7);
}

TEST_F(CofferStorage, FileOperationRefusalsAreLoggedAndTheCallsGoOn)
{
    // This file is the target for the listing cases and the witness at the end that the refused
    // calls did no damage.
    Coffer::Save(int32_t{1}, S("save/a.sav"));
    struct Case {
        std::function<void()> call;
        const char* message;
    };
    // The refusals differ in what follows the message. GetFiles goes on and lists the disk folder,
    // for save/a.sav the folder that contains it, so it still returns a.sav; GetFolders returns an
    // empty list.
    const Case cases[] = {
        {[] { EXPECT_FALSE(Coffer::Exists(S("level.txt?savelocation=resources"))); },
         "Coffer Error: Can only check existence of files from Resources with the extension '.bytes'."},
        {[] { Coffer::Delete(S("level.bytes?savelocation=resources")); },
         "Coffer Error: You can not delete from Resources."},
        {[] { Coffer::Delete(S("prefs/?savelocation=playerprefs")); },
         "Coffer Error: You cannot delete folders using Coffer for PlayerPrefs."},
        {[] { Coffer::Rename(S("level.bytes?savelocation=resources"), S("other.bytes")); },
         "Coffer Error: You can not rename a file in Resources."},
        {[] { Coffer::Rename(S("prefs/?savelocation=playerprefs"), S("other/")); },
         "Coffer Error: You cannot rename folders using Coffer for PlayerPrefs."},
        {[] { EXPECT_EQ(Coffer::GetFiles(S("save/?savelocation=playerprefs")), std::vector<std::string>{"a.sav"}); },
         "Coffer Error: You can only use GetFiles when using the File save location."},
        {[] { EXPECT_EQ(Coffer::GetFiles(S("save/a.sav")), std::vector<std::string>{"a.sav"}); },
         "Coffer Error: You should only provide GetFiles with a path to a folder, not a file or tag."},
        {[] { EXPECT_TRUE(Coffer::GetFolders(S("save/?savelocation=playerprefs")).empty()); },
         "Coffer Error: You can only use GetFolders when using the File save location."},
        {[] { EXPECT_TRUE(Coffer::GetFolders(S("save/a.sav")).empty()); },
         "Coffer Error: You should only provide GetFolders with a path to a folder, not a file or tag."},
    };
    for (const Case& c : cases) {
        LogCapture capture;
        // The call runs under its own capture and must return normally; an exception here would
        // fail the test, as would a message logged twice.
        c.call();
        EXPECT_EQ(LogCapture::CountOccurrences(capture.Stop(), c.message), 1) << c.message;
    }
    EXPECT_EQ(Coffer::Load<int32_t>(S("save/a.sav")), 1);
}
