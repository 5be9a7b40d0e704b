// Asset bundles: the lookup by path, the stored form (and the older layouts), and bundles made by the archive
// writer, downloaded through a web stream or the download cache, whose assets load by path with their
// preloaded objects.
#include "Runtime/Foundation/ApplicationFolders.h"
#include "Runtime/Foundation/AssetBundleFileSystem.h"
#include "Runtime/Foundation/FileUtilities.h"
#include "Runtime/Foundation/PathUtilities.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"
#include "Runtime/Serialization/BinaryWriteTransfer.h"
#include "Runtime/Serialization/CacheReader.h"
#include "Runtime/Serialization/CacheWriter.h"
#include "Runtime/Serialization/CheckedReadTransfer.h"
#include "Runtime/Serialization/TestSupport/SerializationTestSupport.h"
#include "Runtime/Serialization/TypeTree.h"
#include "Runtime/Serialization/TypeTreeTransfer.h"
#include "Runtime/Persistence/AssetBundle.h"
#include "Runtime/Persistence/AssetBundleCreateOperation.h"
#include "Runtime/Persistence/DownloadCache.h"
#include "Runtime/Persistence/Internal/StoredPathMap.h"
#include "Runtime/Persistence/LoadedBundleRegistry.h"
#include "Runtime/Persistence/TestSupport/PersistentManagerTestSupport.h"
#include "Runtime/Persistence/WebStream.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"
#include "Tools/WebArchiveWriter/WebArchiveWriter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

using namespace PersistenceTest;

namespace {

// The names cover the three prefixes, a name with none of them, and a resource file, whose
// extension keeps it from being opened as a serialized file.
TEST(AssetBundlePaths, DirectoryNamesAndSerializedFileNames)
{
    EXPECT_EQ("BuildPlayer-level1/", GetBundleDirectoryName("BuildPlayer-level1.sharedAssets"));
    EXPECT_EQ("CAB-1a2b/", GetBundleDirectoryName("CAB-1a2b"));
    EXPECT_EQ("CustomAssetBundle-x/", GetBundleDirectoryName("CustomAssetBundle-x"));
    EXPECT_EQ("", GetBundleDirectoryName("level1.assets"));
    EXPECT_EQ("archive:/CAB-1a2b/", GetArchivePath("CAB-1a2b"));
    EXPECT_TRUE(IsSerializedFileName("CAB-1a2b"));
    EXPECT_TRUE(IsSerializedFileName("level1.assets"));
    EXPECT_TRUE(IsSerializedFileName("BuildPlayer-level1.sharedAssets"));
    EXPECT_FALSE(IsSerializedFileName("CAB-1a2b.resS"));
}

// Gives each test a persistent manager, a loaded-bundle registry and a download cache rooted in
// the test's own folder, with helpers that build a sample archive and feed it through a web
// stream.
class AssetBundleTest : public PersistentManagerTest {
protected:
    void SetUp() override
    {
        PersistentManagerTest::SetUp();
        InitializeLoadedBundleRegistry();
        SetApplicationRootPath(m_Folder.c_str());
        // An instance left from earlier is dropped once the root path has changed, so the next use
        // of the cache starts from this test's folder.
        DownloadCacheManager::Destroy();
    }
    void TearDown() override
    {
        PersistentManagerTest::TearDown();
        DestroyArchiveFileSystem();
        DownloadCacheManager::Destroy();
        SetApplicationRootPath(nullptr);
        // The registry goes last, because a bundle destroyed in one of the steps above still
        // unregisters itself from its destructor.
        CleanupLoadedBundleRegistry();
    }

    // The bundle starts empty and unregistered. The test that makes it also has to delete it.
    AssetBundle* MakeBundle()
    {
        return static_cast<AssetBundle*>(
            CreateObjectFromClassID(AssetBundle::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
    }
    LoadThing* MakeThing(SInt32 value)
    {
        auto* thing = static_cast<LoadThing*>(
            CreateObjectFromClassID(kLoadThingClassID, 0, kMemBaseObject, kCreateObjectDefault));
        thing->m_Value = value;
        return thing;
    }

    // A bundle of three things: "assets/hero.prefab" (value 1, preloading things 2 and 3), "assets/Sub/Villain.asset"
    // (value 2) and two assets under "assets/pair" (values 2 and 3). Things 2 and 3 reference each other.
    std::vector<UInt8> SampleBundleArchive(bool typeTrees, bool compressed, const std::string& fileName = "CAB-sample")
    {
        LoadThing* hero = MakeThing(1);
        LoadThing* villain = MakeThing(2);
        LoadThing* extra = MakeThing(3);
        // The cycle checks that loading one of the two things resolves the other without going
        // round forever.
        villain->m_Other = extra;
        extra->m_Other = villain;
        AssetBundleDescription description;
        description.fileName = fileName;
        description.bundleName = "sample";
        // The numbers are path IDs within the file. They keep clear of 1, which is
        // kAssetBundlePathID, the place where the bundle object is looked up.
        description.objects = {{hero, 10}, {villain, 11}, {extra, 12}};
        // The preload lists hold 3, 1, 0 and 0 objects, so the finished table has 4 entries.
        // "Assets/Hero.prefab" is given in mixed case, while lookups lower their query and so need
        // a lower-case key in the archive.
        description.assets = {{"Assets/Hero.prefab", hero, {extra, villain, hero}},
                              {"assets/Sub/Villain.asset", villain, {villain}},
                              {"assets/pair", villain, {}},
                              {"assets/pair", extra, {}}};
        description.mainAsset = hero;
        // The extension makes this a plain resource file, which OpenBundleFiles skips.
        description.extraFiles = {{fileName + ".resS", {1, 2, 3}}};
        SerializedFileWriteOptions fileOptions;
        fileOptions.typeTrees = typeTrees;
        WebArchiveWriteOptions archiveOptions;
        archiveOptions.compressed = compressed;
        archiveOptions.lzmaPreset = 1;
        std::vector<UInt8> archive;
        // The fatal ASSERT form cannot be used here, as it needs a function that returns void.
        EXPECT_TRUE(WriteAssetBundleArchive(description, fileOptions, archiveOptions, archive));
        // The originals are deleted before the archive is read, so the things found later must
        // have come out of the bundle.
        for (LoadThing* thing : {hero, villain, extra})
            DeleteObject(thing);
        return archive;
    }

    // Feeds the archive in pieces and flags the last one: 120000 bytes go in as 50000, 50000 and
    // 20000, and the piece at offset 100000 carries the flag. A cache key sends the files to the
    // download cache if its entry is free. The caller owns the one reference taken here and must
    // release it.
    static WebStream* Download(const std::vector<UInt8>& archive, const char* cacheKey = nullptr)
    {
        WebStream* stream = new WebStream(cacheKey, 0, 0, 0);
        stream->Retain();
        for (size_t at = 0; at < archive.size(); at += 50000)
            stream->FeedData(archive.data() + at, std::min<size_t>(50000, archive.size() - at),
                             at + 50000 >= archive.size());
        // The bundle can be created only from a finished stream, so decoding is waited for here.
        stream->WaitForDecompression();
        return stream;
    }

    // Stands in for the type test of the script binding: it accepts things by class ID and refuses
    // other objects.
    static AssetBundle::TypeFilter Things()
    {
        return [](Object& object) { return object.GetClassID() == kLoadThingClassID; };
    }
};

TEST_F(AssetBundleTest, PathQueriesFindTheirEntries)
{
    AssetBundle* bundle = MakeBundle();
    AssetInfo info;
    // The villain path is added twice on purpose: the container is a multimap, and both entries
    // must come back from one query.
    for (const char* path : {"assets/characters/hero.prefab", "assets/characters/hero.png",
                             "assets/other/villain.prefab", "assets/other/villain.prefab"})
        bundle->GetContainer().emplace(path, info);
    struct Case {
        const char* query;
        const char* found;
        size_t count;
    };
    // "villain" is swapped for its full key and so finds both entries. "villain.png" is compared
    // with extensions kept and finds none. "characters/hero.prefab" has a slash, so it counts as a
    // complete key and a partial path does not match.
    const Case cases[] = {
        {"Assets\\Characters\\HERO.PREFAB", "assets/characters/hero.prefab", 1},
        {"hero.prefab", "assets/characters/hero.prefab", 1},
        // Without an extension the first entry in key order whose name matches: ".png" sorts before ".prefab".
        {"Hero", "assets/characters/hero.png", 1},
        {"villain", "assets/other/villain.prefab", 2},
        {"villain.png", nullptr, 0},
        {"characters/hero.prefab", nullptr, 0},
        {"", nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        const AssetBundle::Range range = bundle->GetPathRange(c.query);
        EXPECT_EQ(c.count, size_t(std::distance(range.first, range.second)));
        // An empty range may point at the container's end, which must not be dereferenced. The
        // count check above has already reported the mismatch.
        if (c.found != nullptr && range.first != range.second) {
            EXPECT_EQ(c.found, range.first->first);
        }
    }
    DeleteObject(bundle);
}

// Runs the whole path from writer to loaded asset for the four combinations of type trees and
// compression, since each is stored differently but must load the same.
TEST_F(AssetBundleTest, DownloadedBundleLoadsAssetsWithTheirObjects)
{
    int run = 0;
    for (bool typeTrees : {true, false}) {
        for (bool compressed : {true, false}) {
            SCOPED_TRACE(::testing::Message() << (typeTrees ? "type trees " : "no trees ") << compressed);
            // Each run's file has a name of its own: the persistent manager keeps the earlier ones open.
            const std::string name = "CAB-sample" + std::to_string(run++);
            WebStream* stream = Download(SampleBundleArchive(typeTrees, compressed, name));
            ASSERT_FALSE(stream->IsFailed()) << stream->GetError();
            AssetBundle* bundle = CreateAssetBundleFromStream(*stream);
            ASSERT_NE(nullptr, bundle);
            EXPECT_STREQ("sample", bundle->GetAssetBundleName());
            EXPECT_EQ(1u, bundle->GetRuntimeCompatibility());
            // One reference is the test's from Download, the other the bundle's from SetWebStream.
            EXPECT_EQ(2u, stream->GetReferenceCount());
            EXPECT_EQ(4u, bundle->GetPreloadTable().size());

            // The short query takes the file-name route through GetPathRange, while the villain
            // below is asked for by its full path.
            auto* hero = static_cast<LoadThing*>(bundle->LoadAsset("hero", Things()));
            ASSERT_NE(nullptr, hero);
            EXPECT_EQ(1, hero->m_Value);
            EXPECT_EQ(hero, PPtrToObject(bundle->GetMainAsset().asset.GetInstanceID()));
            // The preload range loaded the others, which resolve each other.
            auto* villain = static_cast<LoadThing*>(bundle->LoadAsset("assets/sub/villain.asset", Things()));
            ASSERT_NE(nullptr, villain);
            EXPECT_EQ(2, villain->m_Value);
            ASSERT_NE(nullptr, static_cast<LoadThing*>(villain->m_Other));
            EXPECT_EQ(3, static_cast<LoadThing*>(villain->m_Other)->m_Value);

            std::vector<Object*> pair;
            bundle->LoadAssetWithSubAssets("assets/pair", Things(), pair);
            EXPECT_EQ(2u, pair.size());
            std::vector<Object*> all;
            bundle->LoadAssetWithSubAssets("", Things(), all);
            // Entries are counted, not distinct objects: the villain is listed under its own path
            // and again under "assets/pair", so three things give four results.
            EXPECT_EQ(4u, all.size());
            EXPECT_EQ(nullptr, bundle->LoadAsset("missing", Things()));
            // The asset exists and loads here, but a filter that refuses everything leaves no
            // result, the same answer as for a missing path.
            EXPECT_EQ(nullptr, bundle->LoadAsset("hero", [](Object&) { return false; }));

            // The resource file reaches the bundle's folder in memory.
            EXPECT_TRUE(IsFile(("mem:/" + name + "/" + name + ".resS").c_str()));
            // Destroying the bundle must give back its reference to the stream, which leaves the
            // test's own to be released last.
            DestroyObjectByInstanceID(bundle->GetInstanceID());
            EXPECT_EQ(1u, stream->GetReferenceCount());
            stream->Release();
        }
    }
}

TEST_F(AssetBundleTest, PreloadRangesOutsideTheTableLoadNothing)
{
    AssetBundle* bundle = MakeBundle();
    bundle->GetPreloadTable().push_back(0);
    AssetInfo info;
    // The start lies just past the single entry, and the size is the largest a signed 32-bit
    // number holds. The end, 2147483648, would turn negative in 32-bit arithmetic and slip past
    // the bounds check.
    info.preloadIndex = 1;
    info.preloadSize = 0x7FFFFFFF;
    // Capturing starts before the call so that the message it logs can be examined.
    LogCapture log;
    bundle->PreloadAssetRange(info, false);
    EXPECT_NE(std::string::npos, log.Stop().find("outside its table of 1 objects"));
    DeleteObject(bundle);
}

// The stored layouts of versions 1 and 2, written by hand and read through the checked read.
struct BundleVersion1 {
    // The name comes first and the version after it, the order AssetBundle::Transfer follows with
    // its base class and its own version.
    std::string m_Name = "old";
    StoredPathMap<PPtr<Object>> map;
    PPtr<Object> mainAsset;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Name, "m_Name");
        transfer.DeclareVersion(1);
        transfer.Transfer(map, "m_Container");
        transfer.Transfer(mainAsset, "m_MainAsset");
    }
};

// This layout holds just a few fields. The checked read goes by the stored type tree, so it can
// cope with the ones left out, among them the compatibility number.
struct BundleVersion2 {
    std::string m_Name = "two";
    std::vector<PPtr<Object>> m_PreloadTable;
    std::string m_AssetBundleName = "second";

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Name, "m_Name");
        transfer.DeclareVersion(2);
        transfer.Transfer(m_PreloadTable, "m_PreloadTable");
        transfer.Transfer(m_AssetBundleName, "m_AssetBundleName");
    }
};

// The layout supplies both the bytes and the type tree describing them. The bundle then reads
// those bytes by that description and not by its own current layout.
template <class Layout>
void CheckedReadInto(Layout& layout, AssetBundle& bundle)
{
    const std::vector<UInt8> bytes = SerializationTest::WriteToBytes(layout, "AssetBundle");
    TypeTree stored;
    SerializationTest::DeclareStoredTypeTree(layout, "AssetBundle", stored);
    ObjectTest::ReadObjectChecked(bundle, bytes, stored);
}

TEST_F(AssetBundleTest, OlderStoredLayoutsConvert)
{
    {
        BundleVersion1 old;
        old.map.entries = {{"a", PPtr<Object>::FromInstanceID(5)}, {"b", PPtr<Object>::FromInstanceID(6)}};
        old.mainAsset = PPtr<Object>::FromInstanceID(5);
        AssetBundle* bundle = MakeBundle();
        // The old entry and the old preload ID below must both be gone after the read, which shows
        // that conversion replaces the contents and does not add to them.
        bundle->GetContainer().emplace("stale", AssetInfo());
        bundle->GetPreloadTable().push_back(9);
        CheckedReadInto(old, *bundle);
        EXPECT_STREQ("old", bundle->GetName());
        ASSERT_EQ(2u, bundle->GetContainer().size());
        EXPECT_EQ(6, bundle->GetContainer().find("b")->second.asset.GetInstanceID());
        // Version 1 has no preload data, so a converted entry keeps size 0 and PreloadAssetRange
        // returns at once for it.
        EXPECT_EQ(0, bundle->GetContainer().find("b")->second.preloadSize);
        EXPECT_EQ(5, bundle->GetMainAsset().asset.GetInstanceID());
        EXPECT_TRUE(bundle->GetPreloadTable().empty());
        DeleteObject(bundle);
    }
    {
        BundleVersion2 two;
        two.m_PreloadTable = {PPtr<Object>::FromInstanceID(4)};
        AssetBundle* bundle = MakeBundle();
        CheckedReadInto(two, *bundle);
        // A new bundle starts at 1, so the 0 shows that the read reset the number before looking
        // for a stored one.
        EXPECT_EQ(0u, bundle->GetRuntimeCompatibility());
        EXPECT_STREQ("second", bundle->GetAssetBundleName());
        ASSERT_EQ(1u, bundle->GetPreloadTable().size());
        EXPECT_EQ(4, bundle->GetPreloadTable()[0]);
        DeleteObject(bundle);
    }
}

// Follows one cache entry through its life: downloaded, loaded and locked, protected from
// eviction, from a new download and from a second loader, then free again once the bundle is
// destroyed.
TEST_F(AssetBundleTest, CachedBundleKeepsItsEntryLockedWhileLoaded)
{
    const std::string url = "https://example.invalid/bundles/sample.vexil";
    WebStream* stream = Download(SampleBundleArchive(true, true), url.c_str());
    ASSERT_FALSE(stream->IsFailed()) << stream->GetError();
    // Passing the URL as cache key is what puts the files on disk. The rest of the test depends on
    // that entry being there.
    ASSERT_EQ(FileStream::kCompressedDiskCache, stream->GetFileStream()->GetKind());
    // The download is let go before the bundle is loaded, so the lock seen below is the bundle's.
    stream->Release();
    DownloadCache& cache = *DownloadCacheManager::Instance().GetCurrentCache();
    // The entry name comes from the URL and the hash. Both halves are 0, in line with the zeros
    // Download passes to its stream.
    const std::string entry =
        cache.GetFolder(DownloadCache::EntryNameForURL(url, DownloadCache::HashFromHalves(0, 0)), false);

    AssetBundle* bundle = LoadAssetBundleFromCacheEntry(entry);
    ASSERT_NE(nullptr, bundle);
    EXPECT_TRUE(cache.IsInUse(entry));
    EXPECT_TRUE(IsFileLocked(entry.c_str()));
    // With the limit set to what is already used, one more byte can fit only after an eviction.
    // The loaded entry is in use, so FreeSpace must fail and leave its folder in place.
    cache.SetMaximumBytes(cache.GetBytesUsed());
    EXPECT_FALSE(cache.FreeSpace(1));
    EXPECT_TRUE(IsDirectory(entry.c_str()));
    auto* hero = static_cast<LoadThing*>(bundle->LoadAsset("hero", Things()));
    ASSERT_NE(nullptr, hero);
    EXPECT_EQ(1, hero->m_Value);
    // A new download of the same URL leaves the loaded entry alone and keeps its files in memory.
    WebStream* again = Download(SampleBundleArchive(true, true, "CAB-again"), url.c_str());
    EXPECT_FALSE(again->IsFailed()) << again->GetError();
    EXPECT_EQ(FileStream::kCompressedMemory, again->GetFileStream()->GetKind());
    EXPECT_TRUE(IsFile(JoinPath(entry, "CAB-sample").c_str()));
    again->Release();
    // A second loader of the same entry is refused while the first holds it.
    LogCapture log;
    // The refused call must delete its own lock object without unlocking the entry for the bundle
    // that holds it.
    EXPECT_EQ(nullptr, LoadAssetBundleFromCacheEntry(entry));
    EXPECT_NE(std::string::npos, log.Stop().find("is held by another loader"));

    DestroyObjectByInstanceID(bundle->GetInstanceID());
    EXPECT_FALSE(cache.IsInUse(entry));
    EXPECT_FALSE(IsFileLocked(entry.c_str()));
    // The same request that failed above succeeds now, because deleting the bundle's lock made the
    // entry free to evict.
    EXPECT_TRUE(cache.FreeSpace(1));
    EXPECT_FALSE(IsDirectory(entry.c_str()));
}

// Polls the operation through each stage: no data, half the data, finished, and then a second
// stream that fails.
TEST_F(AssetBundleTest, CreateOperationMakesTheBundleOnceTheStreamFinishes)
{
    const std::vector<UInt8> archive = SampleBundleArchive(true, true, "CAB-async");
    WebStream* stream = new WebStream(nullptr, 0, 0, 0);
    stream->Retain();
    auto* operation = new AssetBundleCreateOperation(stream);
    stream->Release();  // the operation's reference keeps it
    EXPECT_FALSE(operation->IsDone());
    EXPECT_EQ(0.0f, operation->GetProgress());
    // Half an archive must not complete the operation, whatever part of it has been decoded by
    // then.
    stream->FeedData(archive.data(), archive.size() / 2, false);
    EXPECT_FALSE(operation->IsDone());
    stream->FeedData(archive.data() + archive.size() / 2, archive.size() - archive.size() / 2, true);
    // Decoding may still be running after the last piece, so the loop polls with 1 ms sleeps and
    // gives up after 5000 tries, about 5 seconds or more. The poll that finds the stream finished
    // also makes the bundle, on this thread.
    for (int i = 0; i < 5000 && !operation->IsDone(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(operation->IsDone());
    EXPECT_EQ("", operation->GetError());
    EXPECT_EQ(1.0f, operation->GetProgress());
    auto* bundle = static_cast<AssetBundle*>(PPtrToObject(operation->GetAssetBundleInstanceID()));
    ASSERT_NE(nullptr, bundle);
    EXPECT_EQ(stream, bundle->GetWebStream());
    EXPECT_NE(nullptr, bundle->LoadAsset("villain", Things()));
    // The operation gave up its reference when it completed, so the one counted below is the
    // bundle's.
    operation->Release();
    EXPECT_EQ(1u, stream->GetReferenceCount());
    // This drops the last reference to the stream, so the pointer must not be used afterwards.
    DestroyObjectByInstanceID(bundle->GetInstanceID());

    // A failed download: done, no bundle, the stream's error.
    WebStream* failing = new WebStream(nullptr, 0, 0, 0);
    failing->Retain();
    auto* failed = new AssetBundleCreateOperation(failing);
    failing->Release();
    // 300 equal letters are no archive header, so the stream fails while parsing and has no files
    // to offer.
    const std::vector<UInt8> garbage(300, 'g');
    failing->FeedData(garbage.data(), garbage.size(), true);
    for (int i = 0; i < 5000 && !failed->IsDone(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(failed->IsDone());
    // The ID keeps its initial 0, which is how a caller sees that no bundle was made.
    EXPECT_EQ(0, failed->GetAssetBundleInstanceID());
    EXPECT_EQ("Invalid Vexil Web File (Can't parse header).", failed->GetError());
    failed->Release();
}

TEST_F(AssetBundleTest, PreloadOrderingBringsTheRangesOfDependencyBundles)
{
    // "base" lists asset 100 with the range {100, 101} and asset 101 with {102}; it depends on itself, a cycle the
    // walk must end.
    AssetBundle* base = MakeBundle();
    base->SetAssetBundleName("base");
    for (SInt32 id : {100, 101, 102})
        base->GetPreloadTable().push_back(id);
    AssetInfo first;
    // Index 0 with size 2 covers 100 and 101. The second entry below, index 2 with size 1, covers
    // 102.
    first.preloadIndex = 0;
    first.preloadSize = 2;
    first.asset = PPtr<Object>::FromInstanceID(100);
    AssetInfo second;
    second.preloadIndex = 2;
    second.preloadSize = 1;
    second.asset = PPtr<Object>::FromInstanceID(101);
    base->GetContainer().emplace("x", first);
    base->GetContainer().emplace("y", second);
    base->GetDependencies().emplace_back("base", kMemString);
    RegisterLoadedBundle(*base);
    EXPECT_EQ(base, FindLoadedBundle("base"));

    // Fixed answers replace real files: the first query gives 1 for any ID, and the second places
    // any ID in file 1 at a path ID equal to itself. The objects then differ only by path ID, so
    // the expected order is plain ascending order.
    const PreloadOrderQueries queries = {
        [](SInt32) { return SInt32(1); },
        [](SInt32 id, FileObjectID& place) {
            place.fileIndex = 1;
            place.pathID = id;
            return true;
        },
    };
    // "missing" is not registered, so the walk has to pass over a dependency that is not loaded
    // and still reach "base".
    const std::vector<ConstantString> dependencies = {ConstantString("missing", kMemString),
                                                      ConstantString("base", kMemString)};
    dynamic_array<SInt32> ids;
    for (SInt32 id : {200, 100})
        ids.push_back(id);
    SortPreloadInstanceIDs(GetLoadedBundleRegistry(), dependencies, ids, false, queries);
    // 100 is an asset of "base" and brings its range {100, 101}; 101 is an asset too and brings
    // {102}. 200 belongs to no entry and stays as it is. 100 arrives twice but appears once in the
    // result.
    EXPECT_EQ((std::vector<SInt32>{100, 101, 102, 200}), std::vector<SInt32>(ids.begin(), ids.end()));

    // Destroyed, the bundle leaves the registry.
    DestroyObjectByInstanceID(base->GetInstanceID());
    EXPECT_EQ(nullptr, FindLoadedBundle("base"));
    ids.clear();
    ids.push_back(100);
    // The dependency names are unchanged, but with "base" gone nothing is found for 100, so it
    // stays alone.
    SortPreloadInstanceIDs(GetLoadedBundleRegistry(), dependencies, ids, false, queries);
    EXPECT_EQ(1u, ids.size());
}

TEST_F(AssetBundleTest, StoredCountsBeyondTheDataAreRefused)
{
    AssetBundle* source = MakeBundle();
    // A one-letter name fixes the offsets used below: 4 bytes of length, 1 character and 3 of
    // padding put the table's count at byte 8, and the empty table puts the container's count at
    // byte 12.
    source->SetName("b");
    const std::vector<UInt8> bytes = ObjectTest::WriteObject(*source);
    DeleteObject(source);
    // "m_Name" takes 8 bytes (length 1, one character, padding); the preload table's count follows, then the
    // container's (the table is empty).
    for (size_t countAt : {size_t(8), size_t(12)}) {
        SCOPED_TRACE(countAt);
        std::vector<UInt8> damaged = bytes;
        // Guards the copy below, which would otherwise write past the end if the stored form were
        // shorter than expected.
        ASSERT_GT(damaged.size(), countAt + 4);
        // The count is positive but far larger than the data could hold, so the read must refuse
        // it and not try to allocate or read that many elements.
        const SInt32 huge = 0x7FFFFFF0;
        std::memcpy(damaged.data() + countAt, &huge, 4);
        AssetBundle* bundle = MakeBundle();
        LogCapture log;
        ObjectTest::ReadObject(*bundle, damaged, false);
        EXPECT_NE(std::string::npos, log.Stop().find("is corrupted"));
        // The bundle must come out of the failed read empty, with no partly filled table or
        // container, whichever count was damaged.
        EXPECT_TRUE(bundle->GetPreloadTable().empty());
        EXPECT_TRUE(bundle->GetContainer().empty());
        DeleteObject(bundle);
    }
}

TEST_F(AssetBundleTest, RegisteredFilesReachThePersistentManagerAndTheArchiveFileSystem)
{
    const std::vector<UInt8> archive = SampleBundleArchive(false, false, "CAB-registered");
    WebStream* stream = new WebStream(nullptr, 0, 0, 0);
    stream->Retain();
    // Must be set before the data arrives. It asks the stream to register its files itself, so
    // this test does not call CreateAssetBundleFromStream.
    stream->SetRegisterFiles(true);
    stream->FeedData(archive.data(), archive.size(), true);
    // Receiving the last piece is not enough: the files reach the persistent manager during
    // UpdateAll.
    EXPECT_FALSE(PathManager().IsStreamLoaded("CAB-registered"));
    WebStream::UpdateAll();
    EXPECT_TRUE(PathManager().IsStreamLoaded("CAB-registered"));
    // The resource file is reached by its name under "archive:/".
    std::string bytes;
    EXPECT_TRUE(ReadTextFile(bytes, "archive:/CAB-registered.resS"));
    EXPECT_EQ(std::string("\x01\x02\x03"), bytes);
    // The bundle object is resolved by file name and path ID, the same steps OpenBundleFiles
    // takes, which shows that the registered file works without that function.
    auto* bundle = static_cast<AssetBundle*>(PPtrToObjectOfClass(
        Manager().ResolveFileObjectID("CAB-registered", kAssetBundlePathID), AssetBundle::GetClassIDStatic()));
    ASSERT_NE(nullptr, bundle);
    EXPECT_NE(nullptr, bundle->LoadAsset("hero", Things()));
    stream->Release();
}

}  // namespace
