#pragma once
// Writes web archives the engine's streams read: "VexilWeb" (the data stream LZMA-compressed, LZMA-alone) or
// "VexilRaw" (stored), of stream versions 1 to 3, from a list of named files. Used by the tests' fixtures and
// the file tool.
#include "Runtime/Serialization/SerializationTypes.h"

#include <string>
#include <vector>

struct WebArchiveFileData {
    std::string name;
    std::vector<UInt8> bytes;
};

struct WebArchiveWriteOptions {
    bool compressed = true;
    UInt32 streamVersion = 3;  // 1 to 3
    std::string playerVersion = "vexil";
    std::string engineVersion = "5.0.2p2";
    // Files per level, in order; empty: one level of all files. The remainder after the listed levels forms
    // one more level.
    std::vector<size_t> levelFileCounts;
    UInt32 levelsBeforeStreaming = 1;
    // liblzma preset 0-9; the dictionary follows it (preset 6: 8 MiB).
    UInt32 lzmaPreset = 6;
};

// The data stream: the directory (count, then name, offset, size per file, big-endian), then the files' bytes.
std::vector<UInt8> BuildWebArchiveDataStream(const std::vector<WebArchiveFileData>& files);
// The end of each file in the data stream, in order.
std::vector<UInt32> WebArchiveFileEnds(const std::vector<WebArchiveFileData>& files);
// CRC-32 over the files' bytes in directory order: what a download gives as the expected CRC.
UInt32 WebArchiveContentCRC(const std::vector<WebArchiveFileData>& files);
// LZMA-alone bytes of data (13-byte header with the real size, then the stream).
bool LzmaAloneCompress(const std::vector<UInt8>& data, UInt32 preset, std::vector<UInt8>& output);

// False (with the reason in error) when an option is out of range or the encoder fails.
bool WriteWebArchive(const std::vector<WebArchiveFileData>& files, const WebArchiveWriteOptions& options,
                     std::vector<UInt8>& output, std::string* error = nullptr);
bool WriteWebArchiveToFile(const std::vector<WebArchiveFileData>& files, const WebArchiveWriteOptions& options,
                           const std::string& path, std::string* error = nullptr);

class Object;
struct SerializedFileWriteOptions;

// One asset of a bundle: its path (stored lower case), the asset and the objects to load with it.
struct AssetBundleAssetDescription {
    std::string path;
    Object* asset = nullptr;
    std::vector<Object*> preload;
};

// A bundle: one serialized file holding an AssetBundle object (path ID 1) and the given objects.
struct AssetBundleDescription {
    std::string fileName = "CAB-bundle";  // the serialized file's name in the archive
    std::string bundleName;
    std::vector<std::pair<Object*, SInt64>> objects;  // path IDs other than 1
    std::vector<AssetBundleAssetDescription> assets;
    Object* mainAsset = nullptr;
    std::vector<std::string> dependencies;
    // Other files of the archive (resources), stored after the serialized file.
    std::vector<WebArchiveFileData> extraFiles;
};

// The bundle's serialized file, written with the serialized-file writer.
bool WriteAssetBundleFile(const AssetBundleDescription& bundle, const SerializedFileWriteOptions& fileOptions,
                          std::vector<UInt8>& output);
// The serialized file and the extra files as one archive.
bool WriteAssetBundleArchive(const AssetBundleDescription& bundle, const SerializedFileWriteOptions& fileOptions,
                             const WebArchiveWriteOptions& archiveOptions, std::vector<UInt8>& output,
                             std::string* error = nullptr);
