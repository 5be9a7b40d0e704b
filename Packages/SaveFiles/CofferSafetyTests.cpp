// What the library does with hostile or unlucky input: real AES, passwords only from the configuration,
// headers that do not match, damaged data, saves cut short by a killed process, identifiers that climb out of
// the save folder, stale cache entries and a missing start-up prefab.
#include "Packages/SaveFiles/Coffer.h"
#include "Packages/SaveFiles/CofferHandlers.h"
#include "Packages/SaveFiles/TestSupport/CofferTestSupport.h"

#include "Runtime/ScriptingAPI/InputClasses.h"
#include "Runtime/ScriptingAPI/MeshAPI.h"
#include "Runtime/ScriptingAPI/TextureAPI.h"

#include "TestSupport/ChildProcess.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>
#include <unistd.h>

using namespace Packages;
using CofferTest::Arr;
using CofferTest::Hex;
using CofferTest::MemoryRecords;
using CofferTest::RaisedClass;
using CofferTest::S;
using CofferTest::Vec;

namespace {

class CofferSafety : public CofferTest::CofferEngineTest {};

bool Contains(const std::vector<uint8_t>& haystack, const std::string& needle)
{
    return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) != haystack.end();
}

std::string SecretText() { return "the treasure lies under the old oak tree"; }

}  // namespace

TEST_F(CofferSafety, AesRecordsHoldNoPlainTextAndNeedTheRightPassword)
{
    Coffer::Save(S(SecretText()), S("aes.sav?tag=s&encrypt=true&password=Right"));
    std::vector<uint8_t> stored = FileBytes("aes.sav");
    EXPECT_FALSE(Contains(stored, "treasure"));
    // The frame is unchanged: marker, name, length, 7F, FF, the string hash, then the byte count.
    EXPECT_EQ(Hex(std::vector<uint8_t>(stored.begin(), stored.begin() + 3)), "7E 01 73");
    EXPECT_EQ(Hex(std::vector<uint8_t>(stored.begin() + 7, stored.begin() + 13)), "7F FF EE F1 E9 FD");
    EXPECT_EQ(Coffer::Load<Transil::String*>(S("aes.sav?tag=s&password=Right"))->ToUtf8(), SecretText());
    // A random salt and IV: the same value saved again gives other bytes.
    Coffer::Save(S(SecretText()), S("aes2.sav?tag=s&encrypt=true&password=Right"));
    EXPECT_NE(FileBytes("aes2.sav"), stored);
    for (const char* wrong : {"aes.sav?tag=s&password=Wrong", "aes.sav?tag=s"}) {
        EXPECT_EQ(RaisedClass([&] { Coffer::Load<Transil::String*>(S(wrong)); }),
                  Transil::ClassOf<CofferInvalidDataException>())
            << wrong;
    }
    // The obfuscation keeps the text out of sight too.
    Coffer::Save(S(SecretText()), S("obf.sav?tag=s&encrypt=true&encryptiontype=obfuscate&password=Right"));
    EXPECT_FALSE(Contains(FileBytes("obf.sav"), "treasure"));
}

TEST_F(CofferSafety, EncryptingWithoutAPasswordIsRefusedBeforeAnyWrite)
{
    // An empty password given with the identifier, and a build whose configuration sets none.
    Coffer::Save(int32_t{1}, S("nopass.sav?tag=a"));
    EXPECT_EQ(RaisedClass([] { Coffer::Save(int32_t{2}, S("nopass.sav?tag=a&encrypt=true&password=")); }),
              Transil::ClassOf<Transil::ArgumentException>());
    CofferGlobalSettings::defaultEncryptionPassword.clear();
    std::vector<uint8_t> before = FileBytes("nopass.sav");
    EXPECT_EQ(RaisedClass([] { Coffer::Save(int32_t{2}, S("nopass.sav?tag=a&encrypt=true")); }),
              Transil::ClassOf<Transil::ArgumentException>());
    EXPECT_EQ(RaisedClass([] { Coffer::Save(int32_t{2}, S("fresh.sav?tag=a&encrypt=true")); }),
              Transil::ClassOf<Transil::ArgumentException>());
    EXPECT_EQ(FileBytes("nopass.sav"), before);
    EXPECT_FALSE(FileExists("fresh.sav"));
}

TEST_F(CofferSafety, HeaderChecksLogAndRaiseAndTheHeaderNamesTheCipher)
{
    auto* list = Transil::List<int32_t>::New();
    list->Add(5);
    Coffer::SaveList(list, S("checks.sav?tag=list"));
    struct Case {
        const char* identifier;
        const char* message;
    };
    const Case cases[] = {
        {"checks.sav?tag=missing", "Coffer Error: The data, tag, file or folder you are looking for does not exist."},
        {"checks.sav?tag=list", "Coffer Error: The data you are trying to load is a Collection."},
    };
    for (const Case& c : cases) {
        LogCapture capture;
        EXPECT_EQ(RaisedClass([&] { Coffer::Load<int32_t>(S(c.identifier)); }),
                  Transil::ClassOf<CofferInvalidDataException>())
            << c.identifier;
        EXPECT_EQ(LogCapture::CountOccurrences(capture.Stop(), c.message), 1) << c.identifier;
    }
    // An obfuscated record read with AES settings is decrypted by the cipher its header names.
    Coffer::Save(int32_t{77}, S("checks.sav?tag=hidden&encrypt=true&encryptiontype=obfuscate&password=pw"));
    EXPECT_EQ(Coffer::Load<int32_t>(S("checks.sav?tag=hidden&encryptiontype=aes128&password=pw")), 77);
    // A plain record read with encryption on in the reader's settings is read plain.
    EXPECT_EQ(Coffer::LoadList<int32_t>(S("checks.sav?tag=list&encrypt=true&password=pw"))->Count(), 1);
}

TEST_F(CofferSafety, DamagedDataEndsInTheLibrarysExceptionQuickly)
{
    // A file of varied records: every truncation and every single-bit flip either reads or raises
    // CofferInvalidDataException, for the untyped read and the typed loads, each within a second.
    auto* list = Transil::List<Transil::String*>::New();
    list->Add(S("one"));
    list->Add(S("two"));
    auto* names = Transil::Dictionary<Transil::String*, int32_t>::New();
    names->Add(S("k"), 3);
    std::vector<uint8_t> file = MemoryRecords([&](CofferWriter& w) {
        w.WriteValue(int32_t{1}, "i");
        w.WriteList(list, "l");
        w.WriteDictionary(names, "d");
        w.Write2DArray(Transil::Array2D<float>::New(2, 2), "g");
        w.WriteValue(S("text"), "s");
    });
    std::vector<std::vector<uint8_t>> inputs;
    for (size_t n = 0; n < file.size(); ++n)
        inputs.emplace_back(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(n));
    for (size_t i = 0; i < file.size(); ++i)
        for (int bit = 0; bit < 8; ++bit) {
            inputs.push_back(file);
            inputs.back()[i] ^= static_cast<uint8_t>(1 << bit);
        }
    // Counts and lengths far beyond the data.
    std::vector<uint8_t> hugeCount = file;
    hugeCount[7 + 6 + 1 + 0] = 0xFF;
    inputs.push_back(hugeCount);
    inputs.push_back(
        {0x7E, 0x01, 'a', 0xF0, 0xFF, 0xFF, 0x7F, 0x53, 0xFF, 0x56, 0x08, 0xA8, 0xE2, 0x00, 0xFF, 0xFF, 0xFF, 0x7F});
    inputs.push_back({0x7E, 0x01, 'a', 0xF8, 0xFF, 0xFF, 0xFF});  // a negative length
    CofferSettings memory(SaveLocation::Memory);
    int refused = 0;
    for (const std::vector<uint8_t>& input : inputs) {
        auto reads = {
            +[](Transil::Array<uint8_t>* bytes, CofferSettings& settings) {
                CofferReader reader(bytes, settings);
                reader.ReadAll();
            },
            +[](Transil::Array<uint8_t>* bytes, CofferSettings& settings) {
                CofferReader reader(bytes, settings);
                reader.ReadList<Transil::String*>("l");
            },
            +[](Transil::Array<uint8_t>* bytes, CofferSettings& settings) {
                CofferReader reader(bytes, settings);
                reader.ReadDictionary<Transil::String*, int32_t>("d");
            },
            +[](Transil::Array<uint8_t>* bytes, CofferSettings& settings) {
                CofferReader reader(bytes, settings);
                reader.Read2DArray<float>("g");
            },
        };
        for (auto read : reads) {
            auto start = std::chrono::steady_clock::now();
            Transil::Class* raised = RaisedClass([&] { read(Arr(input), memory); });
            double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            EXPECT_LT(seconds, 1.0) << Hex(input);
            if (raised != nullptr) {
                ++refused;
                EXPECT_EQ(raised, Transil::ClassOf<CofferInvalidDataException>())
                    << raised->FullName() << " for " << Hex(input);
            }
        }
    }
    EXPECT_GT(refused, 0);
}

TEST_F(CofferSafety, DamagedMeshesAndTexturesReadOrRaise)
{
    // A mesh and a texture record, cut short at every length and with every byte's low and high bit flipped:
    // the typed loads answer an asset or raise CofferInvalidDataException, never anything else.
    using namespace VexilEngine;
    auto* mesh = Transil::New<Mesh>();
    auto* vertices = Transil::Array<Vector3>::New(3);
    (*vertices)[1] = Vector3{1, 0, 0};
    (*vertices)[2] = Vector3{0, 1, 0};
    mesh->set_vertices(vertices);
    auto* triangles = Transil::Array<int32_t>::New(3);
    (*triangles)[1] = 1;
    (*triangles)[2] = 2;
    mesh->set_triangles(triangles);
    auto* texture = Transil::New<Texture2D>(2, 2);
    texture->Apply();
    std::vector<uint8_t> file = MemoryRecords([&](CofferWriter& w) {
        w.WriteValue(mesh, "m");
        w.WriteValue(texture, "t");
    });
    std::vector<std::vector<uint8_t>> inputs;
    for (size_t n = 0; n < file.size(); n += 3)
        inputs.emplace_back(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(n));
    for (size_t i = 0; i < file.size(); ++i)
        for (int bit : {0, 7}) {
            inputs.push_back(file);
            inputs.back()[i] ^= static_cast<uint8_t>(1 << bit);
        }
    CofferSettings memory(SaveLocation::Memory);
    LogCapture capture;  // the engine logs the index data it refuses
    int refused = 0;
    for (const std::vector<uint8_t>& input : inputs) {
        for (int which = 0; which < 2; ++which) {
            Transil::Class* raised = RaisedClass([&] {
                CofferReader reader(Arr(input), memory);
                if (which == 0)
                    reader.Read<Mesh*>("m");
                else
                    reader.Read<Texture2D*>("t");
            });
            if (raised != nullptr) {
                ++refused;
                EXPECT_EQ(raised, Transil::ClassOf<CofferInvalidDataException>())
                    << raised->FullName() << " for " << Hex(input);
            }
        }
    }
    capture.Stop();
    EXPECT_GT(refused, 0);
}

// The child of CrashSafeSavesLeaveTheOldFileOrTheNew: saves the new profile and is killed at the step
// COFFER_KILL_AT names. Skipped in an ordinary run.
TEST_F(CofferSafety, ChildSavesUntilKilled)
{
    const char* step = std::getenv("COFFER_KILL_AT");
    if (step == nullptr)
        GTEST_SKIP() << "run by CrashSafeSavesLeaveTheOldFileOrTheNew";
    static std::string s_Step;
    s_Step = step;
    CofferStoreHooks::s_BeforeStep = [](const char* at) {
        if (s_Step == at)
            kill(getpid(), SIGKILL);
    };
    CofferSettings settings;
    if (std::getenv("COFFER_LOW_MEMORY") != nullptr)
        settings.optimizeMode = OptimizeMode::LowMemory;
    Coffer::Save(S(std::string(5000, 'n')), S("save/p1.sav"), settings);
}

TEST_F(CofferSafety, CrashSafeSavesLeaveTheOldFileOrTheNew)
{
    char self[4096] = {};
    ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
    const std::string oldText(3000, 'o');
    for (const char* lowMemory : {"", "1"}) {
        for (const char* step : {"write", "write-half", "flush", "rename", "none"}) {
            // A low-memory save writes its temporary file as it goes: its store only flushes and renames.
            if (*lowMemory != '\0' && std::string(step).rfind("write", 0) == 0)
                continue;
            Coffer::Save(S(oldText), S("save/p1.sav"));
            std::vector<std::string> environment = {"COFFER_TEST_ROOT=" + m_Root,
                                                    std::string("COFFER_KILL_AT=") + step};
            if (*lowMemory != '\0')
                environment.push_back("COFFER_LOW_MEMORY=1");
            RunChildProcess({self, "--gtest_filter=CofferSafety.ChildSavesUntilKilled"}, environment, 60);
            std::string loaded = Coffer::Load<Transil::String*>(S("save/p1.sav"))->ToUtf8();
            const bool whole = loaded == std::string(5000, 'n') || loaded == oldText;
            EXPECT_TRUE(whole) << step << lowMemory;
            EXPECT_EQ(loaded.size(), std::string(step) == "none" ? 5000u : oldText.size()) << step << lowMemory;
            // A leftover temporary file is never listed.
            EXPECT_EQ(Coffer::GetFiles(S("save/")), (std::vector<std::string>{"p1.sav"})) << step;
        }
    }
}

TEST_F(CofferSafety, ASaveOverAFileThatDoesNotReadKeepsItAsideAndWritesTheNewRecord)
{
    // Two records cut short at every tenth length and with seeded single-bit flips, in both store modes. Where
    // the file still frames its records the save keeps the others; where it does not, the damaged bytes are kept
    // whole under the ".damaged" name (a second one beside the first, never over it), one warning says so, the
    // new record is stored alone and reads back, and the listing shows only the save.
    const std::vector<uint8_t> file = MemoryRecords([](CofferWriter& w) {
        w.WriteValue(S(std::string(300, 'k')), "keep");
        w.WriteValue(int32_t{1}, "b");
    });
    std::vector<std::vector<uint8_t>> inputs;
    for (size_t n = 1; n < file.size(); n += 10)
        inputs.emplace_back(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(n));
    uint32_t seed = 88;
    for (int i = 0; i < 100; ++i) {
        seed = seed * 1664525u + 1013904223u;
        inputs.push_back(file);
        inputs.back()[(seed >> 8) % file.size()] ^= static_cast<uint8_t>(1u << (seed >> 28) % 8);
    }
    CofferSettings memory(SaveLocation::Memory);
    int setAside = 0;
    for (OptimizeMode mode : {OptimizeMode::Fast, OptimizeMode::LowMemory}) {
        CofferSettings settings;
        settings.optimizeMode = mode;
        for (const std::vector<uint8_t>& input : inputs) {
            SCOPED_TRACE(Hex(input));
            std::filesystem::remove_all(Persistent() + "/save");
            WriteFileBytes("save/p.sav", input);
            const bool frames = RaisedClass([&] { CofferReader(Arr(input), memory).GetTags(); }) == nullptr;
            LogCapture capture;
            EXPECT_EQ(RaisedClass([&] { Coffer::Save(int32_t{5}, S("save/p.sav?tag=b"), settings); }), nullptr);
            const std::string log = capture.Stop();
            EXPECT_EQ(Coffer::Load<int32_t>(S("save/p.sav?tag=b")), 5);
            EXPECT_EQ(Coffer::GetFiles(S("save/")), (std::vector<std::string>{"p.sav"}));
            if (frames) {
                EXPECT_FALSE(FileExists("save/p.sav.damaged"));
                EXPECT_EQ(LogCapture::CountOccurrences(log, "does not read"), 0) << log;
                continue;
            }
            ++setAside;
            EXPECT_EQ(FileBytes("save/p.sav.damaged"), input);
            EXPECT_EQ(Coffer::GetTags(S("save/p.sav")), (std::vector<std::string>{"b"}));
            EXPECT_EQ(LogCapture::CountOccurrences(log, "p.sav does not read; it is kept aside as "), 1) << log;
            EXPECT_EQ(LogCapture::CountOccurrences(log, "Error"), 0) << log;
            // Damaged again: the first copy stays, the second goes beside it.
            WriteFileBytes("save/p.sav", {0x7E, 0x00, 0xFF, 0xFF, 0xFF, 0x7F});
            Coffer::Save(int32_t{6}, S("save/p.sav?tag=b"), settings);
            EXPECT_EQ(FileBytes("save/p.sav.damaged"), input);
            EXPECT_EQ(FileBytes("save/p.sav.2.damaged"), (std::vector<uint8_t>{0x7E, 0x00, 0xFF, 0xFF, 0xFF, 0x7F}));
            EXPECT_EQ(Coffer::Load<int32_t>(S("save/p.sav?tag=b")), 6);
            EXPECT_EQ(Coffer::GetFiles(S("save/")), (std::vector<std::string>{"p.sav"}));
        }
    }
    EXPECT_GT(setAside, 20);

    // A preferences value that is no Base64 moves to a key of its own.
    const char* prefs = "prefs/p.sav?tag=b&savelocation=playerprefs";
    VexilEngine::PlayerPrefs::SetString(S("prefs/p.sav"), S("not base64!"));
    Coffer::Save(int32_t{7}, S(prefs));
    EXPECT_EQ(Coffer::Load<int32_t>(S(prefs)), 7);
    EXPECT_EQ(VexilEngine::PlayerPrefs::GetString(S("prefs/p.sav.damaged"))->ToUtf8(), "not base64!");
}

// A save over the bytes its caller read of the file leaves the file, and every file beside it, as a save that reads
// the file itself: the other records kept behind the new one, damaged bytes kept aside whole, nothing kept when
// nothing was stored. It answers the bytes the file now holds. A backup from bytes read is the file's backup.
TEST_F(CofferSafety, ASaveOverBytesReadLeavesTheFilesASaveThatReadsThemLeaves)
{
    const std::vector<uint8_t> records = MemoryRecords([](CofferWriter& w) {
        w.WriteValue(int32_t{1}, "");
        w.WriteValue(S(std::string(300, 'k')), "keep");
    });
    struct Case {
        const char* name;
        std::optional<std::vector<uint8_t>> stored;
        bool keptAside;
    };
    const Case kCases[] = {{"no file", std::nullopt, false},
                           {"other records", records, false},
                           {"cut short", std::vector<uint8_t>(records.begin(), records.begin() + 200), true},
                           {"empty", std::vector<uint8_t>{}, false}};
    const auto folder = [this] {
        std::map<std::string, std::vector<uint8_t>> files;
        for (const auto& entry : std::filesystem::directory_iterator(Persistent() + "/save"))
            files[entry.path().filename().string()] = FileBytes("save/" + entry.path().filename().string());
        return files;
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        std::map<std::string, std::vector<uint8_t>> left[2];
        Transil::Array<uint8_t>* answered = nullptr;
        for (int over = 0; over < 2; ++over) {
            std::filesystem::remove_all(Persistent() + "/save");
            std::filesystem::create_directories(Persistent() + "/save");
            if (c.stored)
                WriteFileBytes("save/p.sav", *c.stored);
            LogCapture capture;  // the damaged file's warning
            if (over == 0)
                Coffer::Save(S("new"), S("save/p.sav"));
            else
                answered =
                    Coffer::SaveOver(S("new"), S("save/p.sav"), c.stored ? Coffer::LoadRaw(S("save/p.sav")) : nullptr);
            capture.Stop();
            left[over] = folder();
        }
        EXPECT_EQ(left[1], left[0]);
        EXPECT_EQ(left[1].count("p.sav.damaged"), c.keptAside ? 1u : 0u);
        ASSERT_NE(answered, nullptr);
        EXPECT_EQ(Vec(answered), left[1]["p.sav"]);
        if (c.name == std::string("other records")) {
            EXPECT_EQ(Coffer::GetTags(S("save/p.sav")), (std::vector<std::string>{"", "keep"}));
        }

        // The backup of the file as it is now, from its bytes or from the file.
        std::vector<uint8_t> backups[2];
        for (int fromBytes = 0; fromBytes < 2; ++fromBytes) {
            std::filesystem::remove(Persistent() + "/save/p.sav.bak");
            const std::string kept = fromBytes == 1
                                         ? Coffer::KeepBackup(S("save/p.sav"), Coffer::LoadRaw(S("save/p.sav")))
                                         : Coffer::KeepBackup(S("save/p.sav"));
            EXPECT_EQ(kept, Persistent() + "/save/p.sav.bak");
            backups[fromBytes] = FileBytes("save/p.sav.bak");
        }
        EXPECT_EQ(backups[1], backups[0]);
        EXPECT_EQ(backups[1], left[1]["p.sav"]);
    }

    // No bytes are answered where the file's bytes were not all in memory: a low-memory save, an append to a file.
    WriteFileBytes("save/p.sav", records);
    CofferSettings lowMemory = Coffer::Settings(S("save/p.sav"));
    lowMemory.optimizeMode = OptimizeMode::LowMemory;
    {
        CofferWriter writer(lowMemory);
        writer.WriteValue(int32_t{2}, "");
        writer.SaveOver(Coffer::LoadRaw(S("save/p.sav")));
        EXPECT_EQ(writer.FileBytesStored(), nullptr);
    }
    EXPECT_EQ(Coffer::GetTags(S("save/p.sav")), (std::vector<std::string>{"", "keep"}));
    for (bool fileThere : {true, false}) {
        SCOPED_TRACE(fileThere ? "append to a file" : "append to no file");
        if (!fileThere)
            std::filesystem::remove(Persistent() + "/save/p.sav");
        CofferSettings append = Coffer::Settings(S("save/p.sav"));
        append.fileMode = CofferFileMode::Append;
        CofferWriter writer(append);
        writer.WriteRaw(Arr({1, 2, 3}));
        writer.Save(false);
        Transil::Array<uint8_t>* answered = writer.FileBytesStored();
        if (fileThere) {
            EXPECT_EQ(answered, nullptr);
        } else {
            ASSERT_NE(answered, nullptr);
            EXPECT_EQ(Vec(answered), FileBytes("save/p.sav"));
        }
    }
}

TEST_F(CofferSafety, IdentifiersThatClimbOutOfTheSaveFolderAreRefused)
{
    for (const char* climbing : {"../x.sav", "save/../../x.sav", "..\\x.sav", "save/../.."}) {
        EXPECT_EQ(RaisedClass([&] { Coffer::Save(int32_t{1}, S(climbing)); }),
                  Transil::ClassOf<Transil::ArgumentException>())
            << climbing;
        EXPECT_EQ(RaisedClass([&] { Coffer::Exists(S(climbing)); }), Transil::ClassOf<Transil::ArgumentException>())
            << climbing;
    }
    EXPECT_FALSE(std::filesystem::exists(m_Root + "/x.sav"));
    // Staying inside is fine, and an absolute path is the caller's own choice.
    Coffer::Save(int32_t{1}, S("save/../inside.sav"));
    EXPECT_TRUE(FileExists("inside.sav"));
}

TEST_F(CofferSafety, EveryWriteDropsTheCachedOffsetsOfItsFile)
{
    Coffer::Save(int32_t{1}, S("cached.sav?tag=a"));
    Coffer::Save(int32_t{2}, S("cached.sav?tag=b"));
    Coffer::CacheFile(S("cached.sav"));
    // A raw save puts other records at other offsets.
    std::vector<uint8_t> other = MemoryRecords([](CofferWriter& w) {
        w.WriteValue(S("padding padding"), "zz");
        w.WriteValue(int32_t{20}, "b");
    });
    Coffer::SaveRaw(Arr(other), S("cached.sav"));
    EXPECT_EQ(Coffer::Load<int32_t>(S("cached.sav?tag=b")), 20);
    Coffer::CacheFile(S("cached.sav"));
    Coffer::Rename(S("cached.sav?tag=zz"), S("cached.sav?tag=a-much-longer-name"));
    EXPECT_EQ(Coffer::Load<int32_t>(S("cached.sav?tag=b")), 20);
    EXPECT_EQ(CofferCache::GetCachedFile(Persistent() + "/cached.sav"), nullptr);
}

TEST_F(CofferSafety, AMissingStartUpPrefabStillRegistersTheHandlers)
{
    Coffer::initialised = false;
    CofferTypeManager::types.reset();
    CofferTypeManager::cachedType.reset();
    LogCapture capture;
    Coffer::Save(S("after a fresh start"), S("fresh.sav"));
    std::string log = capture.Stop();
    EXPECT_EQ(LogCapture::CountOccurrences(log, "Coffer/CofferInit could not be loaded"), 1);
    EXPECT_TRUE(Coffer::initialised);
    EXPECT_EQ(Coffer::Load<Transil::String*>(S("fresh.sav"))->ToUtf8(), "after a fresh start");
    EXPECT_EQ(CofferTypeManager::GetCofferType(Transil::ClassOf<int32_t>())->key, 2);
}
