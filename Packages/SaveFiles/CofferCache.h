#pragma once
// Where the records of a file lie, kept per file path once CacheFile has walked it, so that later readers of
// that path seek straight to a record's header. Offsets only, never data; every write to a path drops its
// entry (a rewritten file moves its records).
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Packages {

struct CofferTag {
    std::string tag;
    int64_t position = 0;
    int64_t settingsPosition = 0;
    int64_t nextTagPosition = 0;
    bool isNull = false;

    CofferTag() = default;
    CofferTag(std::string name, int64_t start, int64_t header, int64_t next)
        : tag(std::move(name)), position(start), settingsPosition(header), nextTagPosition(next)
    {
    }
    explicit CofferTag(bool null) : isNull(null) {}
};

class CofferCachedFile {
public:
    void AddTag(const CofferTag& tag);
    void AddTag(const std::string& tag, int64_t position, int64_t settingsPosition, int64_t nextTagPosition)
    {
        AddTag(CofferTag(tag, position, settingsPosition, nextTagPosition));
    }
    CofferTag AddOrUpdateTag(const std::string& tag, int64_t position, int64_t settingsPosition,
                             int64_t nextTagPosition);
    // The null tag when the name has no entry.
    CofferTag GetTag(const std::string& tag) const;
    bool RemoveTag(const std::string& tag);
    // The entry, unchanged, moves to the new name; a name without an entry raises KeyNotFoundException.
    void RenameTag(const std::string& oldTag, const std::string& newTag);
    std::string ToString() const;

    std::vector<std::pair<std::string, CofferTag>> tagCache;
};

struct CofferCache {
    static std::vector<std::pair<std::string, std::shared_ptr<CofferCachedFile>>> fileCaches;

    static std::shared_ptr<CofferCachedFile> GetCachedFile(const std::string& absolutePath);
    static std::shared_ptr<CofferCachedFile> AddNewCachedFile(const std::string& absolutePath);
    static std::shared_ptr<CofferCachedFile> GetOrCreateCachedFile(const std::string& absolutePath);
    static bool DeleteCachedFile(const std::string& absolutePath);
    static std::string ToString();
};

}  // namespace Packages
