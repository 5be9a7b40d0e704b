/*
 * Derives archive directory names from the prefix of a bundle name, and recognises serialized
 * files by their extension.
 */
#include "Runtime/Serialization/Persistence/AssetBundle.h"

#include "Runtime/Foundation/PathUtilities.h"

std::string GetBundleDirectoryName(const std::string& name)
{
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    if (name.rfind("CustomAssetBundle", 0) == 0 || name.rfind("CAB", 0) == 0)
        return name + "/";
    if (name.rfind("BuildPlayer", 0) == 0)
        return StripExtension(LastPathComponent(name)) + "/";
    return std::string();
}

// A name with no known prefix yields just "archive:/".
std::string GetArchivePath(const std::string& name) { return "archive:/" + GetBundleDirectoryName(name); }

bool IsSerializedFileName(const std::string& name)
{
    const std::string extension = PathExtension(name);
    return extension.empty() || extension == "assets" || extension == "sharedAssets";
}
