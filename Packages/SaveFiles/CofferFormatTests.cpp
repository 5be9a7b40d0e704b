// The bytes of the tag format: the record frame, the type hashes, the collection payloads, and the reader's
// header vocabulary, against fixtures written out by hand.
#include "Packages/SaveFiles/Coffer.h"
#include "Packages/SaveFiles/CofferHandlers.h"
#include "Packages/SaveFiles/Internal/CofferChunks.h"
#include "Packages/SaveFiles/TestSupport/CofferTestSupport.h"

#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

using namespace Packages;
using CofferTest::Arr;
using CofferTest::Hex;
using CofferTest::MemoryRecords;
using CofferTest::S;
using CofferTest::Vec;

namespace {

// Adds nothing to the shared fixture; the tests below take their file helpers (WriteFileBytes,
// FileBytes, Persistent) from that base.
class CofferBytes : public CofferTest::CofferEngineTest {};

// Takes the first list by value, so the caller's fixture stays as it is and calls can be nested to
// line up three records.
std::vector<uint8_t> Concat(std::vector<uint8_t> a, const std::vector<uint8_t>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// One complete record holding a 32-bit integer. With a one-letter tag it is 17 bytes: marker 1,
// name 2, length 4, type 5, value 4, terminator 1. The offsets in the tests below rest on that.
std::vector<uint8_t> IntRecord(const std::string& tag, int32_t value)
{
    return MemoryRecords([&](CofferWriter& w) { w.WriteValue(value, tag); });
}

}  // namespace

// A record names its type by this hash, so a change in these numbers would make existing saves
// unreadable.
TEST_F(CofferBytes, TypeHashesFollowTheFullNames)
{
    EXPECT_EQ(CofferType::GetHash(std::string()), 0);
    // The hash is a signed number and two of these values lie above INT32_MAX, so the comparison
    // is made unsigned.
    EXPECT_EQ(static_cast<uint32_t>(CofferType::GetHash(std::string("abc"))), 0x7AAF7D48u);
    EXPECT_EQ(static_cast<uint32_t>(CofferType::GetHash(std::string("System.String"))), 0xFDE9F1EEu);
    EXPECT_EQ(static_cast<uint32_t>(CofferType::GetHash(std::string("System.Int32"))), 0xE2A80856u);
    // Every registered handler hashes its own full name; enumerations share the hash of System.Enum.
    CofferTypeManager::GetCofferType(Transil::ClassOf<int32_t>());
    // The lookup above drops its result; it stands before the loop so that the handler list exists
    // when it is dereferenced.
    for (auto& handler : *CofferTypeManager::types)
        EXPECT_EQ(handler->hash,
                  CofferType::GetHash(handler->type == Transil::ClassOf<Transil::Enum>() ? std::string("System.Enum")
                                                                                         : handler->type->FullName()))
            << handler->fullName;
    // The count further down is made up of 23 value types, the enumeration and string handlers,
    // four assets and six components. A new handler has to raise it.
    EXPECT_EQ(CofferTypeManager::GetCofferType(Transil::ClassOf<VexilEngine::Vector3>())->fullName,
              "VexilEngine.Vector3");
    // Every built-in handler, and the game's sprites.
    EXPECT_EQ(CofferTypeManager::types->size(), 35u);
    // Older headers hold these one-byte keys in place of a hash, so a key is as much a part of the
    // format as the hash is.
    EXPECT_EQ(CofferTypeManager::GetCofferType(Transil::ClassOf<VexilEngine::MeshCollider>())->key, 24);
    EXPECT_EQ(CofferTypeManager::GetCofferType(Transil::ClassOf<VexilEngine::Sprite>())->key, 31);
}

TEST_F(CofferBytes, AnIntegerRecordIsSeventeenBytes)
{
    // The length 0A counts the ten bytes behind it: FF and four hash bytes, four value bytes and
    // the closing 7B. Numbers are little-endian, so the hash E2A80856 appears as 56 08 A8 E2.
    EXPECT_EQ(Hex(IntRecord("a", 1)), "7E 01 61 0A 00 00 00 FF 56 08 A8 E2 01 00 00 00 7B");
    // An empty name is the single byte 00; a long one counts its UTF-8 bytes in LEB128.
    EXPECT_EQ(Hex(IntRecord("", 1)).substr(0, 5), "7E 00");
    std::vector<uint8_t> longName = IntRecord(std::string(200, 'n'), 1);
    // 200 does not fit in seven bits: its low seven bits are 48, which the continuation bit turns
    // into C8, and the rest is 01. The name therefore starts at index 3.
    EXPECT_EQ(longName[1], 0xC8);
    EXPECT_EQ(longName[2], 0x01);
    EXPECT_EQ(longName[3], 'n');
}

TEST_F(CofferBytes, CollectionPayloadsHaveTheirFixedForms)
{
    const std::string intHash = "56 08 A8 E2";
    // An empty list: the collection byte, marker, hash, a zero byte and count 0.
    std::vector<uint8_t> list = MemoryRecords([](CofferWriter& w) { w.WriteList(Transil::List<int32_t>::New(), "l"); });
    // Seven bytes are skipped here and below: marker, name length, one-letter name and the four
    // length bytes. A longer tag would shift the payload.
    EXPECT_EQ(Hex(std::vector<uint8_t>(list.begin() + 7, list.end())), "53 FF " + intHash + " 00 00 00 00 00 7B");
    // Zero rows and three columns: rank 2, upper bounds -1 and 2, no elements.
    std::vector<uint8_t> grid =
        MemoryRecords([](CofferWriter& w) { w.Write2DArray(Transil::Array2D<int32_t>::New(0, 3), "g"); });
    EXPECT_EQ(Hex(std::vector<uint8_t>(grid.begin() + 7, grid.end())),
              "51 FF " + intHash + " 02 00 00 00 FF FF FF FF 02 00 00 00 7B");
    // A stack pushed a, b, c is stored bottom first, and read back with c on top.
    auto* stack = Transil::Stack<int32_t>::New();
    stack->Push(1);
    stack->Push(2);
    stack->Push(3);
    std::vector<uint8_t> stored = MemoryRecords([&](CofferWriter& w) { w.WriteStack(stack, "s"); });
    EXPECT_EQ(Hex(std::vector<uint8_t>(stored.begin() + 7, stored.end())),
              "56 FF " + intHash + " 00 03 00 00 00 01 00 00 00 02 00 00 00 03 00 00 00 7B");
    // The stored bytes alone say nothing about reading; popping 3, 2, 1 shows that the reader
    // rebuilds the stack from the bottom up.
    CofferReader reader(Arr(stored), CofferSettings(SaveLocation::Memory));
    Transil::Stack<int32_t>* back = reader.ReadStack<int32_t>("s");
    EXPECT_EQ(back->Pop(), 3);
    EXPECT_EQ(back->Pop(), 2);
    EXPECT_EQ(back->Pop(), 1);
    // A dictionary's header holds the value type's hash before the key type's.
    auto* names = Transil::Dictionary<Transil::String*, int32_t>::New();
    names->Add(S("x"), 7);
    std::vector<uint8_t> dictionary = MemoryRecords([&](CofferWriter& w) { w.WriteDictionary(names, "d"); });
    // Ten bytes are compared: 52, FF, Int32's hash for the value, then FDE9F1EE, the hash of
    // System.String, for the key. ReadHeader relies on this order.
    EXPECT_EQ(Hex(std::vector<uint8_t>(dictionary.begin() + 7, dictionary.begin() + 17)),
              "52 FF " + intHash + " EE F1 E9 FD");
}

TEST_F(CofferBytes, HeadersDecodeBothFormsAndRefuseForeignBytes)
{
    CofferSettings memory(SaveLocation::Memory);
    struct Case {
        std::vector<uint8_t> bytes;
        CofferKey collection;
        int32_t keyType;
        int32_t valueType;
    };
    const int32_t intHash = CofferType::GetHash(std::string("System.Int32"));
    const int32_t vectorHash = CofferType::GetHash(std::string("VexilEngine.Vector3"));
    // Full hashes pass through ReadHeader without a lookup, so the made-up 0A and 0B serve here. A
    // one-byte key is looked up and comes back as its handler's hash.
    const std::vector<Case> cases = {
        {{0x53, 0xFF, 0x56, 0x08, 0xA8, 0xE2}, CofferKey::_List, 0, intHash},
        {{0x52, 0xFF, 0x0A, 0, 0, 0, 0x0B, 0, 0, 0}, CofferKey::_Dictionary, 0x0B, 0x0A},
        // Older form: dictionary, value key 11 (Vector3), key key 2 (Int32).
        {{0x52, 0x0B, 0x02}, CofferKey::_Dictionary, intHash, vectorHash},
        // A terminator byte inside a header is skipped.
        {{0x7B, 0x02}, CofferKey::_Null, 0, intHash},
    };
    for (const Case& c : cases) {
        // These bytes have no tag or length around them: ReadHeader starts where the stream stands
        // and leaves the record frame to Next.
        CofferReader reader(Arr(c.bytes), memory);
        CofferHeader header = reader.ReadHeader();
        EXPECT_EQ(header.collectionType, c.collection) << Hex(c.bytes);
        EXPECT_EQ(header.keyType, c.keyType) << Hex(c.bytes);
        EXPECT_EQ(header.valueType, c.valueType) << Hex(c.bytes);
    }
    // Behind each foreign byte stand FF and four zero bytes, which would be a complete header by
    // themselves. A reader that merely skipped the foreign byte would succeed, and the test would
    // notice. 7E is refused as well: it marks the start of a record and has no meaning inside a
    // header.
    for (uint8_t foreign : {uint8_t{0x7D}, uint8_t{0x7E}, uint8_t{0x65}, uint8_t{0x80}}) {
        CofferReader reader(Arr({foreign, 0xFF, 0, 0, 0, 0}), memory);
        EXPECT_THROW(reader.ReadHeader(), Transil::ScriptException);
    }
}

TEST_F(CofferBytes, TheScanRefusesForeignDataAndStopsAtAZeroByte)
{
    CofferSettings memory(SaveLocation::Memory);
    {
        // 41 is not the tag marker, so the first Next throws before it tries to read a name.
        CofferReader reader(Arr({0x41, 0x00}), memory);
        try {
            reader.Next();
            FAIL() << "no exception";
        } catch (const Transil::ScriptException& e) {
            // The assertion ends the test on any other class, because the cast below needs an
            // exception object.
            ASSERT_EQ(e.Get()->m_Class, Transil::ClassOf<CofferInvalidDataException>());
            EXPECT_EQ(static_cast<Transil::Exception*>(e.Get())->get_Message()->ToUtf8(),
                      "Coffer Error: The file provided does not contain data that is readable by Coffer. Please "
                      "make sure that file was created by Coffer.");
        }
    }
    // The second case has a stray 41 behind the zero byte; Next stops at the zero and does not
    // reach it. One reader can answer all four questions, since a Next that finds nothing leaves
    // nextTagPosition where it was.
    for (const std::vector<uint8_t>& empty : {std::vector<uint8_t>{}, std::vector<uint8_t>{0x00, 0x41}}) {
        CofferReader reader(Arr(empty), memory);
        EXPECT_FALSE(reader.Next());
        EXPECT_TRUE(reader.GetTags().empty());
        EXPECT_FALSE(reader.TagExists(""));
        EXPECT_TRUE(reader.ReadAll()->GetTags().empty());
    }
}

TEST_F(CofferBytes, ARepeatedNameIsFoundFirstByTheScanAndLastByReadAllAndTheCache)
{
    // Three records of 17 bytes each, starting at 0, 17 and 34.
    std::vector<uint8_t> twice = Concat(Concat(IntRecord("a", 1), IntRecord("b", 5)), IntRecord("a", 2));
    CofferTest::CofferEngineTest::WriteFileBytes("twice.sav", twice);
    // This load has to come before CacheFile: with no cached positions, ScanToTag walks from the
    // front and stops at the first a.
    EXPECT_EQ(Coffer::Load<int32_t>(S("twice.sav?tag=a")), 1);
    std::vector<std::string> tags = Coffer::GetTags(S("twice.sav"));
    EXPECT_EQ(tags, (std::vector<std::string>{"a", "b", "a"}));
    CofferData* all = Coffer::LoadAll(S("twice.sav"));
    EXPECT_EQ(all->GetTags(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(all->Load<int32_t>("a"), 2);
    Coffer::CacheFile(S("twice.sav"));
    // The same call now answers 2, because ScanToTag jumps to the cached place, and caching the
    // second a replaced the first.
    EXPECT_EQ(Coffer::Load<int32_t>(S("twice.sav?tag=a")), 2);
    auto cached = CofferCache::GetCachedFile(Persistent() + "/twice.sav");
    ASSERT_NE(cached, nullptr);
    // b starts at 17. Its marker, name and length take seven bytes, so its header is at 24, and
    // the ten bytes its length counts end at 34.
    EXPECT_EQ(cached->GetTag("b").position, 17);
    EXPECT_EQ(cached->GetTag("b").settingsPosition, 24);
    EXPECT_EQ(cached->GetTag("b").nextTagPosition, 34);
    EXPECT_TRUE(cached->GetTag("none").isNull);
}

TEST_F(CofferBytes, SavingATagKeepsTheOthersBehindIt)
{
    std::vector<uint8_t> abc = Concat(Concat(IntRecord("a", 1), IntRecord("b", 2)), IntRecord("c", 3));
    WriteFileBytes("abc.sav", abc);
    Coffer::Save(int32_t{9}, S("abc.sav?tag=b"));
    // A save puts the new record first and copies the others behind it in their old order, so b
    // moves from the middle to the front.
    EXPECT_EQ(Coffer::GetTags(S("abc.sav")), (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_EQ(FileBytes("abc.sav"), Concat(Concat(IntRecord("b", 9), IntRecord("a", 1)), IntRecord("c", 3)));
    Coffer::Delete(S("abc.sav?tag=b"));
    EXPECT_EQ(FileBytes("abc.sav"), Concat(IntRecord("a", 1), IntRecord("c", 3)));
    // Renaming a tag the file does not hold leaves it byte for byte; renaming one keeps its place.
    std::vector<uint8_t> before = FileBytes("abc.sav");
    Coffer::Rename(S("abc.sav?tag=zz"), S("abc.sav?tag=yy"));
    EXPECT_EQ(FileBytes("abc.sav"), before);
    // The stored length counts what follows it and not the name. The record grows from 17 to 22
    // bytes while its length stays 10.
    Coffer::Rename(S("abc.sav?tag=a"), S("abc.sav?tag=longer"));
    EXPECT_EQ(FileBytes("abc.sav"), Concat(IntRecord("longer", 1), IntRecord("c", 3)));
    EXPECT_EQ(Coffer::Load<int32_t>(S("abc.sav?tag=longer")), 1);
    // A file that held only the deleted tag is stored empty.
    WriteFileBytes("only.sav", IntRecord("b", 2));
    Coffer::Delete(S("only.sav?tag=b"));
    EXPECT_TRUE(FileBytes("only.sav").empty());
}

TEST_F(CofferBytes, LowMemoryCopiesMoveChunksOfTheDefaultBufferSize)
{
    // Two full chunks make 8196 bytes, and the remaining 1804 go last.
    EXPECT_EQ(CofferChunkSizes(10000, CofferGlobalSettings::defaultBufferSize),
              (std::vector<int32_t>{4098, 4098, 1804}));
    // A low-memory rename of a large file gives the bytes a fast one gives.
    auto* big = Transil::Array<uint8_t>::New(10000);
    // A changing pattern reveals chunks that are swapped or written twice, which a constant fill
    // would hide.
    for (int32_t i = 0; i < big->Length(); ++i)
        (*big)[i] = static_cast<uint8_t>(i * 7);
    Coffer::SaveArray(big, S("fast.sav?tag=big"));
    Coffer::SaveArray(big, S("slow.sav?tag=big"));
    // This record lands in front of big, so each rename below has bytes to copy both before and
    // after the renamed record.
    Coffer::Save(int32_t{4}, S("fast.sav?tag=after"));
    Coffer::Save(int32_t{4}, S("slow.sav?tag=after"));
    CofferSettings lowMemory;
    lowMemory.optimizeMode = OptimizeMode::LowMemory;
    Coffer::Rename(S("fast.sav?tag=big"), S("fast.sav?tag=renamed"));
    Coffer::Rename(S("slow.sav?tag=big"), S("slow.sav?tag=renamed"), lowMemory);
    EXPECT_EQ(FileBytes("fast.sav"), FileBytes("slow.sav"));
    EXPECT_EQ(Vec(Coffer::LoadArray<uint8_t>(S("slow.sav?tag=renamed"), lowMemory)), Vec(big));
}

TEST_F(CofferBytes, TheFuzzSeedsWrittenByAnotherHandReadBack)
{
    // The seeds are read from the source tree, so the test needs COFFER_SOURCE_DIR to point at an
    // existing checkout.
    const std::string seeds = std::string(COFFER_SOURCE_DIR) + "/Fuzz/Seeds/";
    CofferData* all = Coffer::LoadAll(S(seeds + "all.sav"));
    EXPECT_EQ(all->GetTags(), (std::vector<std::string>{"i", "l", "d", "g", "s"}));
    EXPECT_EQ(all->Load<int32_t>("i"), 1);
    EXPECT_EQ(Coffer::LoadList<Transil::String*>(S(seeds + "all.sav?tag=l"))->get_Item(1)->ToUtf8(), "two");
    EXPECT_EQ((Coffer::LoadDictionary<Transil::String*, int32_t>(S(seeds + "all.sav?tag=d"))->get_Item(S("k"))), 3);
    // The stored keys are strings. Asking for integer keys fails at ProcessHeader's key test,
    // which comes before the value test.
    EXPECT_THROW((Coffer::LoadDictionary<int32_t, Transil::String*>(S(seeds + "all.sav?tag=d"))),
                 Transil::ScriptException);
    EXPECT_EQ(Coffer::Load2DArray<float>(S(seeds + "all.sav?tag=g"))->operator()(1, 0), 3.0f);
    // The password arrives in the identifier, while the record's own header tells which cipher to
    // undo.
    EXPECT_EQ(Coffer::Load<int32_t>(S(seeds + "obfuscated.sav?tag=i&password=fuzz")), 9);
    EXPECT_EQ(Coffer::GetTags(S(seeds + "terminated.sav")), (std::vector<std::string>{"i"}));
    EXPECT_EQ((Coffer::LoadDictionary<int32_t, VexilEngine::Vector3>(S(seeds + "older-header.sav?tag=d"))->Count()), 0);
}
