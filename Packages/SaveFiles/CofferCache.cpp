#include "Packages/SaveFiles/CofferCache.h"

#include "Platform/Transil/Exception.h"

#include <algorithm>

namespace Packages {

std::vector<std::pair<std::string, std::shared_ptr<CofferCachedFile>>> CofferCache::fileCaches;

void CofferCachedFile::AddTag(const CofferTag& tag)
{
    for (auto& entry : tagCache) {
        if (entry.first == tag.tag) {
            entry.second = tag;
            return;
        }
    }
    tagCache.emplace_back(tag.tag, tag);
}

CofferTag CofferCachedFile::AddOrUpdateTag(const std::string& tag, int64_t position, int64_t settingsPosition,
                                           int64_t nextTagPosition)
{
    for (auto& entry : tagCache) {
        if (entry.first == tag) {
            entry.second.position = position;
            entry.second.settingsPosition = settingsPosition;
            entry.second.nextTagPosition = nextTagPosition;
            return entry.second;
        }
    }
    AddTag(tag, position, settingsPosition, nextTagPosition);
    return tagCache.back().second;
}

CofferTag CofferCachedFile::GetTag(const std::string& tag) const
{
    for (const auto& entry : tagCache)
        if (entry.first == tag)
            return entry.second;
    return CofferTag(true);
}

bool CofferCachedFile::RemoveTag(const std::string& tag)
{
    auto it = std::find_if(tagCache.begin(), tagCache.end(), [&](const auto& entry) { return entry.first == tag; });
    if (it == tagCache.end())
        return false;
    tagCache.erase(it);
    return true;
}

void CofferCachedFile::RenameTag(const std::string& oldTag, const std::string& newTag)
{
    auto it = std::find_if(tagCache.begin(), tagCache.end(), [&](const auto& entry) { return entry.first == oldTag; });
    if (it == tagCache.end())
        Transil::ThrowKeyNotFound();
    CofferTag moved = it->second;
    tagCache.erase(it);
    for (auto& entry : tagCache) {
        if (entry.first == newTag) {
            entry.second = moved;
            return;
        }
    }
    tagCache.emplace_back(newTag, moved);
}

std::string CofferCachedFile::ToString() const
{
    std::string text;
    for (const auto& entry : tagCache) {
        const CofferTag& t = entry.second;
        text += "{tag:" + t.tag + ", position:" + std::to_string(t.position) +
                ", settingsPosition:" + std::to_string(t.settingsPosition) +
                ", nextTagPosition:" + std::to_string(t.nextTagPosition) + "}\n";
    }
    return text;
}

std::shared_ptr<CofferCachedFile> CofferCache::GetCachedFile(const std::string& absolutePath)
{
    for (auto& entry : fileCaches)
        if (entry.first == absolutePath)
            return entry.second;
    return nullptr;
}

std::shared_ptr<CofferCachedFile> CofferCache::AddNewCachedFile(const std::string& absolutePath)
{
    auto file = std::make_shared<CofferCachedFile>();
    for (auto& entry : fileCaches) {
        if (entry.first == absolutePath) {
            entry.second = file;
            return file;
        }
    }
    fileCaches.emplace_back(absolutePath, file);
    return file;
}

std::shared_ptr<CofferCachedFile> CofferCache::GetOrCreateCachedFile(const std::string& absolutePath)
{
    if (auto file = GetCachedFile(absolutePath))
        return file;
    return AddNewCachedFile(absolutePath);
}

bool CofferCache::DeleteCachedFile(const std::string& absolutePath)
{
    auto it = std::find_if(fileCaches.begin(), fileCaches.end(),
                           [&](const auto& entry) { return entry.first == absolutePath; });
    if (it == fileCaches.end())
        return false;
    fileCaches.erase(it);
    return true;
}

std::string CofferCache::ToString()
{
    std::string text;
    for (const auto& entry : fileCaches)
        text += "{" + entry.first + ":\n" + entry.second->ToString() + "\n}\n";
    return text;
}

}  // namespace Packages
