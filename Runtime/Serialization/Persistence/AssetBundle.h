#pragma once
// Asset bundles: the names of their directories inside archives, and which archive files are serialized files.
#include <string>

// name + "/" for "CustomAssetBundle" and "CAB" names; the last component without extension + "/" for
// "BuildPlayer" names; else empty.
std::string GetBundleDirectoryName(const std::string& name);
// "archive:/" + GetBundleDirectoryName (name).
std::string GetArchivePath(const std::string& name);
// No extension, or "assets" or "sharedAssets".
bool IsSerializedFileName(const std::string& name);
