/*
 * Builds web archives in memory and optionally writes them to disk. The named files are laid out
 * as one data stream, a directory followed by contents, which is stored as it is or
 * LZMA-compressed behind a big-endian header. Level ends in that header are positions in the
 * uncompressed stream, so the code that lays out the stream and the code that computes the ends
 * must agree on the directory size. The bundle functions sit on top: they serialize a temporary
 * AssetBundle object with the caller's objects and pass the result on as the archive's first file.
 */
#include "Tools/WebArchiveWriter/WebArchiveWriter.h"

#include "Runtime/Foundation/Crc32.h"
#include "Runtime/Foundation/StringUtilities.h"
#include "Runtime/Objects/BaseObject.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Persistence/AssetBundle.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"

#include <lzma.h>

#include <cstdio>
#include <cstring>

namespace {

// Appends the most significant byte first, whatever the host's byte order: 0x01020304 becomes 01
// 02 03 04.
void PutUInt32(std::vector<UInt8>& out, UInt32 value)
{
    out.push_back(UInt8(value >> 24));
    out.push_back(UInt8(value >> 16));
    out.push_back(UInt8(value >> 8));
    out.push_back(UInt8(value));
}

// The terminating zero is the only mark of where the text ends, so the text itself must not
// contain one.
void PutString(std::vector<UInt8>& out, const std::string& text)
{
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
}

// Callers may pass null when they don't want the reason; the text is then dropped.
void SetError(std::string* error, const std::string& text)
{
    if (error != nullptr)
        *error = text;
}

size_t ContentSize(const std::vector<WebArchiveFileData>& files)
{
    size_t size = 0;
    for (const WebArchiveFileData& file : files)
        size += file.bytes.size();
    return size;
}

}  // namespace

std::vector<UInt8> BuildWebArchiveDataStream(const std::vector<WebArchiveFileData>& files)
{
    // Offsets count from the start of the stream, so the directory's size must be known before its
    // first entry is written. It is 4 bytes for the count, then per file the name, its zero and
    // two 4-byte fields. One file "a" of 3 bytes gives 4 + 1 + 1 + 8 = 14, so its contents start
    // at 14 and end at 17.
    size_t directorySize = 4;
    for (const WebArchiveFileData& file : files)
        directorySize += file.name.size() + 1 + 8;
    std::vector<UInt8> out;
    PutUInt32(out, UInt32(files.size()));
    UInt64 offset = directorySize;
    for (const WebArchiveFileData& file : files) {
        PutString(out, file.name);
        PutUInt32(out, UInt32(offset));
        PutUInt32(out, UInt32(file.bytes.size()));
        offset += file.bytes.size();
    }
    for (const WebArchiveFileData& file : files)
        out.insert(out.end(), file.bytes.begin(), file.bytes.end());
    return out;
}

std::vector<UInt32> WebArchiveFileEnds(const std::vector<WebArchiveFileData>& files)
{
    // Must stay the same sum as in BuildWebArchiveDataStream; a change to the directory entry made
    // in only one of them would shift every level end.
    size_t directorySize = 4;
    for (const WebArchiveFileData& file : files)
        directorySize += file.name.size() + 1 + 8;
    std::vector<UInt32> ends;
    UInt64 offset = directorySize;
    for (const WebArchiveFileData& file : files) {
        offset += file.bytes.size();
        ends.push_back(UInt32(offset));
    }
    return ends;
}

// Names and directory are left out, so renaming a file keeps the CRC, and an empty file adds
// nothing to it.
UInt32 WebArchiveContentCRC(const std::vector<WebArchiveFileData>& files)
{
    UInt32 crc = Crc32Begin();
    for (const WebArchiveFileData& file : files)
        crc = Crc32Update(crc, file.bytes.data(), file.bytes.size());
    return Crc32End(crc);
}

bool LzmaAloneCompress(const std::vector<UInt8>& data, UInt32 preset, std::vector<UInt8>& output)
{
    lzma_options_lzma options;
    // lzma_lzma_preset returns true when the preset is not supported, the reverse of the usual
    // sense.
    if (lzma_lzma_preset(&options, preset))
        return false;
    lzma_stream stream = LZMA_STREAM_INIT;
    if (lzma_alone_encoder(&stream, &options) != LZMA_OK)
        return false;
    // A first guess with room for data that doesn't shrink; the fixed part covers tiny or empty
    // input.
    output.resize(data.size() + data.size() / 2 + 4096);
    stream.next_in = data.data();
    stream.avail_in = data.size();
    stream.next_out = output.data();
    stream.avail_out = output.size();
    lzma_ret result;
    // All input is supplied up front, hence LZMA_FINISH from the first call. LZMA_OK means that
    // the output filled up before the end, so the buffer doubles and coding goes on. The resize
    // may move the buffer, which is why next_out is set again from the bytes already used.
    while ((result = lzma_code(&stream, LZMA_FINISH)) == LZMA_OK) {
        const size_t used = output.size() - stream.avail_out;
        output.resize(output.size() * 2);
        stream.next_out = output.data() + used;
        stream.avail_out = output.size() - used;
    }
    // Cuts off the unused tail. The encoder is released before the result is checked, so the
    // failure path frees it too.
    output.resize(output.size() - stream.avail_out);
    lzma_end(&stream);
    if (result != LZMA_STREAM_END || output.size() < 13)
        return false;
    // The encoder records the size as unknown; readers take it from bytes 5 to 12.
    const UInt64 size = data.size();
    // Little-endian, unlike the archive's own fields: a size of 300 puts 2C 01 in bytes 5 and 6
    // and zeros in the rest.
    for (int i = 0; i < 8; ++i)
        output[size_t(5 + i)] = UInt8(size >> (8 * i));
    return true;
}

// The output is assigned only at the very end, so a failed call leaves it as it was.
bool WriteWebArchive(const std::vector<WebArchiveFileData>& files, const WebArchiveWriteOptions& options,
                     std::vector<UInt8>& output, std::string* error)
{
    if (options.streamVersion < 1 || options.streamVersion > 3) {
        SetError(error, "stream version must be 1, 2 or 3");
        return false;
    }
    const std::vector<UInt8> dataStream = BuildWebArchiveDataStream(files);
    std::vector<UInt8> stored;
    if (options.compressed) {
        if (!LzmaAloneCompress(dataStream, options.lzmaPreset, stored)) {
            SetError(error, "the LZMA encoder failed");
            return false;
        }
    } else {
        stored = dataStream;
    }

    // Levels end at the data-stream end of their last file; the last level always ends with the data.
    const std::vector<UInt32> ends = WebArchiveFileEnds(files);
    std::vector<UInt32> levelEnds;
    size_t fileIndex = 0;
    // Counts are summed into a running file index. With three files and counts {1}, the first
    // level ends at ends[0] and the remainder forms a second level ending with the data.
    for (size_t count : options.levelFileCounts) {
        fileIndex += count;
        if (fileIndex > files.size()) {
            SetError(error, "the levels list more files than the archive has");
            return false;
        }
        // While no file has been counted yet there is no previous end, so the level ends where the
        // directory does: the stream's size less all contents.
        levelEnds.push_back(fileIndex == 0 ? UInt32(dataStream.size() - ContentSize(files)) : ends[fileIndex - 1]);
    }
    // The empty case also gives an archive without files its one level.
    if (levelEnds.empty() || fileIndex < files.size())
        levelEnds.push_back(UInt32(dataStream.size()));
    if (options.levelsBeforeStreaming > levelEnds.size()) {
        SetError(error, "more levels before streaming than levels");
        return false;
    }

    std::vector<UInt8> header;
    PutString(header, options.compressed ? "VexilWeb" : "VexilRaw");
    PutUInt32(header, options.streamVersion);
    PutString(header, options.playerVersion);
    PutString(header, options.engineVersion);
    // Positions are kept as indexes, not pointers, because later appends may move the header's
    // storage.
    const size_t sizeFieldAt = header.size();
    PutUInt32(header, 0);  // size field
    const size_t headerSizeAt = header.size();
    PutUInt32(header, 0);  // header size
    PutUInt32(header, options.levelsBeforeStreaming);
    PutUInt32(header, UInt32(levelEnds.size()));
    for (UInt32 end : levelEnds) {
        PutUInt32(header, end);
        PutUInt32(header, end);
    }
    const size_t completeSizeAt = header.size();
    if (options.streamVersion >= 2)
        PutUInt32(header, 0);
    if (options.streamVersion >= 3)
        PutUInt32(header, 0);
    // Taken once every field is in place; the patches below overwrite bytes without changing the
    // length. The complete size counts the stored bytes, so it is the compressed size when
    // compression is on.
    const UInt32 headerSize = UInt32(header.size());
    const UInt32 completeSize = UInt32(header.size() + stored.size());
    auto patch = [&](size_t at, UInt32 value) {
        header[at] = UInt8(value >> 24);
        header[at + 1] = UInt8(value >> 16);
        header[at + 2] = UInt8(value >> 8);
        header[at + 3] = UInt8(value);
    };
    patch(sizeFieldAt, completeSize);
    patch(headerSizeAt, headerSize);
    if (options.streamVersion >= 2)
        patch(completeSizeAt, completeSize);

    output = header;
    output.insert(output.end(), stored.begin(), stored.end());
    return true;
}

bool WriteWebArchiveToFile(const std::vector<WebArchiveFileData>& files, const WebArchiveWriteOptions& options,
                           const std::string& path, std::string* error)
{
    std::vector<UInt8> bytes;
    // The archive is built before the file is opened, so a refused option doesn't truncate an
    // existing file.
    if (!WriteWebArchive(files, options, bytes, error))
        return false;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        SetError(error, "cannot open \"" + path + "\" for writing");
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Buffered bytes may reach the disk only on closing, so a failed close counts as a failed
    // write.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        SetError(error, "cannot write \"" + path + "\"");
        return false;
    }
    return true;
}

bool WriteAssetBundleFile(const AssetBundleDescription& bundle, const SerializedFileWriteOptions& fileOptions,
                          std::vector<UInt8>& output)
{
    auto* object = static_cast<AssetBundle*>(
        CreateObjectFromClassID(AssetBundle::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
    if (object == nullptr)
        return false;
    object->SetName(bundle.bundleName.c_str());
    object->SetAssetBundleName(bundle.bundleName.c_str());
    for (const AssetBundleAssetDescription& asset : bundle.assets) {
        AssetInfo info;
        // Each asset owns a consecutive run of the shared preload table, and its start must be
        // read before its entries are added. If the first asset has 2 preloads and the second 3,
        // they get index 0 size 2 and index 2 size 3.
        info.preloadIndex = SInt32(object->GetPreloadTable().size());
        info.preloadSize = SInt32(asset.preload.size());
        info.asset = PPtr<Object>(asset.asset);
        // Each preload is dereferenced here, so the list must hold no null pointers.
        for (Object* preload : asset.preload)
            object->GetPreloadTable().push_back(preload->GetInstanceID());
        object->GetContainer().emplace(std::string(ToLower(asset.path).c_str()), info);
    }
    object->GetMainAsset().asset = PPtr<Object>(bundle.mainAsset);
    for (const std::string& name : bundle.dependencies)
        object->GetDependencies().emplace_back(name.c_str(), kMemBaseObject);
    SerializedFileBuilder builder(fileOptions);
    builder.AddObject(*object, kAssetBundlePathID);
    for (const auto& [added, pathID] : bundle.objects)
        builder.AddObject(*added, pathID);
    const bool written = builder.WriteToMemory(output);
    // The AssetBundle object exists only for this write and is deleted whether or not it
    // succeeded, but not before the builder has finished with it. The caller's objects are left
    // alone.
    DeleteObject(object);
    return written;
}

bool WriteAssetBundleArchive(const AssetBundleDescription& bundle, const SerializedFileWriteOptions& fileOptions,
                             const WebArchiveWriteOptions& archiveOptions, std::vector<UInt8>& output,
                             std::string* error)
{
    // The serialized file comes first, so levelFileCounts must count it: {1} puts it alone in the
    // first level and any extra files in the next.
    std::vector<WebArchiveFileData> files(1);
    files[0].name = bundle.fileName;
    if (!WriteAssetBundleFile(bundle, fileOptions, files[0].bytes)) {
        SetError(error, "the bundle's serialized file could not be written");
        return false;
    }
    files.insert(files.end(), bundle.extraFiles.begin(), bundle.extraFiles.end());
    return WriteWebArchive(files, archiveOptions, output, error);
}
