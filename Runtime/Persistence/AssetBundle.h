#pragma once
// AssetBundle: the object of a downloaded archive that indexes its assets by lower-case path, each with the
// range of the preload table that must be loaded with it, plus a main asset and the names of the bundles it
// depends on. Assets load out of it by path and type; a bundle made from a web stream or a cache entry keeps
// that stream (counted) or the entry (locked) while it lives. Also the naming of bundle folders in archives.
#include "Runtime/Foundation/DynamicArray.h"
#include "Runtime/Objects/ConstantString.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Objects/PPtr.h"

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

class CacheEntryLock;
class WebStream;

struct AssetInfo {
    SInt32 preloadIndex = 0;
    SInt32 preloadSize = 0;
    PPtr<Object> asset;

    static const char* GetTypeString() { return "AssetInfo"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

class AssetBundle : public NamedObject {
    VEXIL_DECLARE_OBJECT_CLASS(AssetBundle, NamedObject)
public:
    // Keys compared byte-wise as stored (lower case in built bundles); one path may hold several assets.
    typedef std::multimap<std::string, AssetInfo> Container;
    typedef std::pair<Container::const_iterator, Container::const_iterator> Range;
    // Whether a loaded asset is of the type asked for (the script binding tests its wrapper's class).
    typedef std::function<bool(Object& asset)> TypeFilter;

    AssetBundle(MemoryLabel label, ObjectCreationMode mode);
    ~AssetBundle() override;

    // The entries of the path: lowered, '\' as '/'; a query without '/' also matches the first entry whose
    // file name (without extension, when the query has none) is equal.
    Range GetPathRange(const std::string& path) const;
    // The first asset under the path that passes the filter, its objects preloaded (scripts first); null when
    // none.
    Object* LoadAsset(const std::string& path, const TypeFilter& filter);
    // Appends every asset under the path (every asset for an empty path) that passes the filter.
    void LoadAssetWithSubAssets(const std::string& path, const TypeFilter& filter, std::vector<Object*>& output);
    // The asset's range of the preload table, ordered, then every object of it dereferenced.
    void PreloadAssetRange(const AssetInfo& info, bool scriptsOnly);

    Container& GetContainer() { return m_Container; }
    dynamic_array<SInt32>& GetPreloadTable() { return m_PreloadTable; }
    AssetInfo& GetMainAsset() { return m_MainAsset; }
    std::vector<ConstantString>& GetDependencies() { return m_Dependencies; }
    const char* GetAssetBundleName() const { return m_AssetBundleName.c_str(); }
    void SetAssetBundleName(const char* name) { m_AssetBundleName.Assign(name, GetMemoryLabel()); }
    UInt32 GetRuntimeCompatibility() const { return m_RuntimeCompatibility; }
    void SetRuntimeCompatibility(UInt32 value) { m_RuntimeCompatibility = value; }
    bool IsStreamedSceneAssetBundle() const { return m_IsStreamedSceneAssetBundle; }
    void SetIsStreamedSceneAssetBundle(bool value) { m_IsStreamedSceneAssetBundle = value; }

    // The archive the bundle was loaded from: retained here, released when the bundle goes.
    void SetWebStream(WebStream* stream);
    WebStream* GetWebStream() const { return m_WebStream; }
    // Taken over: destroyed (unlocking the entry) when the bundle goes.
    void SetCacheEntry(CacheEntryLock* lock);
    CacheEntryLock* GetCacheEntry() const { return m_CacheEntry; }
    void SetOwnerBundle(AssetBundle* owner) { m_OwnerBundle = owner; }
    AssetBundle* GetOwnerBundle() const { return m_OwnerBundle; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    void LoadAssetsInRange(Range range, const TypeFilter& filter, std::vector<Object*>& output, bool firstOnly);

    UInt32 m_RuntimeCompatibility = 1;
    AssetInfo m_MainAsset;
    dynamic_array<SInt32> m_PreloadTable;
    Container m_Container;
    WebStream* m_WebStream = nullptr;
    CacheEntryLock* m_CacheEntry = nullptr;
    AssetBundle* m_OwnerBundle = nullptr;
    ConstantString m_AssetBundleName;
    std::vector<ConstantString> m_Dependencies;
    bool m_IsStreamedSceneAssetBundle = false;
};

// The path ID of the AssetBundle object in a bundle's serialized file.
constexpr SInt64 kAssetBundlePathID = 1;

// A bundle from a web stream whose files are complete: each serialized file of the stream is opened by the
// persistent manager under its entry name, the bundle is the object at kAssetBundlePathID of the first one,
// and it keeps the stream. Null (logged) when the stream failed or holds no bundle.
AssetBundle* CreateAssetBundleFromStream(WebStream& stream);
// The same from an entry folder of the download cache, which stays locked and in use while the bundle lives.
AssetBundle* LoadAssetBundleFromCacheEntry(const std::string& folder);

// name + "/" for "CustomAssetBundle" and "CAB" names; the last component without extension + "/" for
// "BuildPlayer" names; else empty.
std::string GetBundleDirectoryName(const std::string& name);
// "archive:/" + GetBundleDirectoryName (name).
std::string GetArchivePath(const std::string& name);
// No extension, or "assets" or "sharedAssets".
bool IsSerializedFileName(const std::string& name);
