/*
 * Loads GI data from files named by a content hash and hands the caller a newly allocated object
 * to free. A Read function builds the name and gives it to ReadGIFile, which opens the file, runs
 * the matching Parse function over a paged stream and closes the file on the way out. The parsers
 * also work on other streams. Sizes found in the data are compared with the bytes left before
 * memory of that size is allocated, and a failed parse frees what it had built. Failures are
 * logged with the file's name and returned as false.
 */
#include "Runtime/GI/GIKit/GIDataFiles.h"

#include "Runtime/Foundation/FileAccessor.h"
#include "Runtime/Foundation/FileSystem.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/MemoryLabel.h"

#include <cstring>
#include <new>

namespace GIDataFilesDetail {

// Bytes left between the stream's position and its end; 0 past the end.
uint64_t Remaining(const Geo::IGeoStream& stream, uint64_t streamSize)
{
    const uint64_t position = stream.GetPosition();
    // Compared before subtracting, because the unsigned difference would wrap: position 120 in a
    // stream of 100 bytes would give a huge remainder and let almost any length through.
    return position < streamSize ? streamSize - position : 0;
}

bool ReadInt32(Geo::IGeoStream& stream, int32_t& value) { return stream.Read(&value, sizeof(value), 1) == 1; }

// Reads one block: its two 16-bit values, its length and its data. A negative length or one past the stream's
// end is refused (nothing allocated).
bool ReadBlock(Geo::IGeoStream& stream, uint64_t streamSize, gikit::DataBlock& block)
{
    // Cleared first, so a read that fails early leaves null data and length 0, not old values.
    block = gikit::DataBlock{};
    if (stream.Read(&block.first, sizeof(uint16_t), 1) != 1 || stream.Read(&block.second, sizeof(uint16_t), 1) != 1 ||
        !ReadInt32(stream, block.length))
        return false;
    if (block.length < 0 || uint64_t(block.length) > Remaining(stream, streamSize)) {
        // The length goes back to 0 so that the block does not claim bytes it has no memory for.
        block.length = 0;
        return false;
    }
    // An empty block is valid and keeps null data, so readers must go by the length.
    if (block.length < 1)
        return true;
    block.data = gikit::Allocate(size_t(block.length), 16, "GI data block");
    if (!block.data)
        return false;
    // After a short read the memory stays in the block; ParseKitObject then releases it through
    // FreeObject.
    return stream.Read(block.data, 1, size_t(block.length)) == size_t(block.length);
}

// Reads magic, version, header and blocks, in that order. T supplies its version, sizes, alignment
// and block count as constants, which lets the four kit types share this one path. The result is a
// complete object or null.
template <typename T>
T* ParseKitObject(Geo::IGeoStream& stream, uint64_t streamSize)
{
    uint32_t magic = 0, version = 0;
    if (stream.Read(&magic, sizeof(magic), 1) != 1 || stream.Read(&version, sizeof(version), 1) != 1)
        return nullptr;
    // Checked before the object is allocated. The version must match exactly, so older data is
    // refused as well as newer.
    if (magic != gikit::kDataMagic || version != T::kVersion)
        return nullptr;
    void* memory = gikit::Allocate(sizeof(T), T::kAlignment, T::kTypeName);
    if (!memory)
        return nullptr;
    // The braces clear the object, so blocks that are never reached after a failure are empty when
    // FreeObject sees them.
    T* object = new (memory) T{};
    bool ok = stream.Read(object->header, 1, T::kHeaderSize) == T::kHeaderSize;
    if (ok)
        gikit::ConvertHeader(*object);
    // The first failing block ends the loop through ok, since the position of the following ones
    // is then unknown.
    for (int i = 0; ok && i < T::kBlockCount; ++i)
        ok = ReadBlock(stream, streamSize, object->blocks[i]);
    if (ok && stream.IsOk() && gikit::FinishLoad(*object))
        return object;
    gikit::FreeObject(object);
    return nullptr;
}

// Closes the file on whichever way ReadGIFile is left. The flag is set only after a successful
// open, because OpenGIDataFile closes the file itself when it fails.
struct OpenedFile {
    FileAccessor file;
    bool open = false;
    ~OpenedFile()
    {
        if (open)
            file.Close();
    }
};

void LogReadFailure(const std::string& name)
{
    VEXIL_ERROR(FormatString("Failed reading from: '%s'.\n", name.c_str()).c_str());
}

// Opens the named file of the folder and runs parse over it; parse returns whether it produced the object.
template <typename Parse>
bool ReadGIFile(const std::string& folder, const std::string& name, Parse parse)
{
    OpenedFile opened;
    if (!OpenGIDataFile(opened.file, folder, name))
        return false;
    opened.open = true;
    const uint64_t size = opened.file.Size();
    // Keeps a reference to the file. Being declared after opened, it is destroyed before the file
    // is closed.
    VexilGeoStream stream(opened.file);
    if (!parse(stream, size)) {
        LogReadFailure(name);
        return false;
    }
    return true;
}

// The folder decides for the path, which begins with it: an absolute folder makes the path
// absolute already. Without a file system the path is returned unchanged.
std::string AbsoluteGIPath(const std::string& folder, const std::string& path)
{
    FileSystemRegistry* files = GetFileSystem();
    if (!files || files->IsAbsolutePath(folder.c_str()))
        return path;
    return files->ToAbsolutePath(path.c_str());
}

std::string ParentFolder(const std::string& path)
{
    // "a/b/c" gives "a/b"; a path without a slash has no parent and gives an empty string.
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

}  // namespace GIDataFilesDetail

VexilGeoStream::VexilGeoStream(FileAccessor& file) : m_File(file) {}

VexilGeoStream::~VexilGeoStream() = default;

bool VexilGeoStream::SetPosition(uint64_t position)
{
    // Nothing is checked or read here; a position past the end shows up in the next Read.
    m_Position = position;
    return true;
}

// Serves small reads from one buffered page and larger ones straight from the file. Returns the
// number of whole elements; the position moves only when the full request was met. An overflowing
// size, a failed read or a short one clears m_Ok, which the parsers also test through IsOk.
size_t VexilGeoStream::Read(void* destination, size_t elementSize, size_t count)
{
    if (elementSize != 0 && count > SIZE_MAX / elementSize) {
        m_Ok = false;
        return 0;
    }
    const uint64_t bytes = uint64_t(elementSize) * count;
    // Not an error: a caller asking for 0 elements gets back the 0 it compares with, which is how
    // a texture without texels gets through.
    if (bytes == 0)
        return 0;
    const uint64_t end = m_Position + bytes;
    // The end can only be smaller than the start when the 64-bit sum wrapped around.
    if (end < m_Position) {
        m_Ok = false;
        return 0;
    }
    const bool inWindow = m_Position >= m_WindowStart && end <= m_WindowStart + m_WindowLength;
    if (!inWindow) {
        // Rounds down to a page boundary, which needs kPageSize to be a power of two. If it were
        // 4096, position 5000 would give page 4096.
        const uint64_t page = m_Position & ~(kPageSize - 1);
        // The page is loaded only if the whole request ends inside it. With the same page size,
        // 100 bytes at 5000 fit, while 200 bytes at 8100 end at 8300, past 8192, and are read
        // directly.
        if (page + kPageSize >= end) {
            uint64_t got = 0;
            ++m_FileReads;
            if (!m_File.ReadAt(page, kPageSize, m_Buffer, &got)) {
                m_WindowLength = 0;
                m_Ok = false;
                return 0;
            }
            m_WindowStart = page;
            // At the end of the file this can be less than a page. The test below then fails for a
            // request past the valid bytes, and the direct read reports how much there is.
            m_WindowLength = got;
        }
    }
    if (m_Position >= m_WindowStart && end <= m_WindowStart + m_WindowLength) {
        memcpy(destination, m_Buffer + (m_Position - m_WindowStart), size_t(bytes));
    } else {
        uint64_t got = 0;
        ++m_FileReads;
        const bool read = m_File.ReadAt(m_Position, bytes, destination, &got);
        if (!read || got < bytes) {
            m_Ok = false;
            // Only whole elements count: 10 bytes read for elements of 4 give 2.
            return read ? size_t(got / elementSize) : 0;
        }
    }
    m_Position = end;
    return count;
}

size_t VexilGeoStream::Write(const void* source, size_t elementSize, size_t count)
{
    if (elementSize != 0 && count > SIZE_MAX / elementSize) {
        m_Ok = false;
        return 0;
    }
    const uint64_t bytes = uint64_t(elementSize) * count;
    // The buffer can take the write only if it starts inside or right at the end of the valid
    // bytes and ends within a page of the window's start. With a window at 0 holding 100 bytes, a
    // write at 150 would leave a gap, so the buffer is written out and a new window begins at 150.
    if (m_Position < m_WindowStart || m_WindowStart + kPageSize < m_Position + bytes ||
        m_WindowStart + m_WindowLength < m_Position) {
        uint64_t written = 0;
        if (m_WindowLength > 0 &&
            (!m_File.WriteAt(m_WindowStart, m_WindowLength, m_Buffer, &written) || written != m_WindowLength)) {
            m_Ok = false;
            return 0;
        }
        m_WindowLength = 0;
        m_WindowStart = m_Position;
    }
    if (m_WindowStart + kPageSize >= m_Position + bytes && m_WindowStart + m_WindowLength >= m_Position) {
        memcpy(m_Buffer + (m_Position - m_WindowStart), source, size_t(bytes));
        // The window grows only when the write ends past its valid bytes; overwriting in the
        // middle leaves the length alone.
        if (m_Position + bytes > m_WindowStart + m_WindowLength)
            m_WindowLength = m_Position + bytes - m_WindowStart;
        m_Position += bytes;
        return count;
    }
    // Reached when the data is larger than a page and so does not fit even the fresh window.
    uint64_t written = 0;
    if (!m_File.WriteAt(m_Position, bytes, source, &written) || written != bytes) {
        m_Ok = false;
        return 0;
    }
    m_Position += bytes;
    return count;
}

const char* GetGIPlatformTag(int platform)
{
    static const char* const kTags[] = {"ref", "sse", "nil", "ps3", "wiu", "neo"};
    // -1 is accepted as another way to ask for the last tag, the same as 5. Other values outside 0
    // to 5 give "nil", the same as 2.
    if (platform == -1)
        return "neo";
    if (platform < 0 || platform > 5)
        return "nil";
    return kTags[platform];
}

std::string GetGIDataFileName(const Hash128& hash, const char* extension, int platform)
{
    const LabeledString hex = Hash128ToString(hash);
    // The first two hex digits name a subfolder. For a hash beginning with 3f, the "rsc" file on
    // platform 1 lies in folder 3f, starts with 3f and ends in ".rsc.sse".
    std::string name = std::string(hex.c_str(), 2) + "/" + hex.c_str() + "." + extension;
    // Only these three kinds differ by platform; for the others the platform argument has no
    // effect on the name.
    if (!strcmp(extension, "rsc") || !strcmp(extension, "iws") || !strcmp(extension, "rpc"))
        name += std::string(".") + GetGIPlatformTag(platform);
    return name;
}

// "Levels/Town.level" gives "Levels/GI/Town", and "Town.level" gives "GI/Town". The extension is
// cut from the file part alone, so a dot in a folder name does no harm, and only the last dot
// counts: "Town.v2.level" keeps "Town.v2".
std::string GetGIDataFolder(const std::string& levelPath)
{
    const size_t slash = levelPath.find_last_of('/');
    const std::string parent = slash == std::string::npos ? std::string() : levelPath.substr(0, slash);
    std::string file = slash == std::string::npos ? levelPath : levelPath.substr(slash + 1);
    const size_t dot = file.find_last_of('.');
    if (dot != std::string::npos)
        file.erase(dot);
    return (parent.empty() ? std::string("GI") : parent + "/GI") + "/" + file;
}

// Tries the level's own folder first. On false the file has been closed and the failure logged, so
// the caller has nothing to undo.
bool OpenGIDataFile(FileAccessor& file, const std::string& folder, const std::string& fileName)
{
    if (file.Open(GIDataFilesDetail::AbsoluteGIPath(folder, folder + "/" + fileName).c_str(), kFileModeRead))
        return true;
    // Matches only at the start of the folder. The second place is two levels up:
    // "archive:/x/GI/Town" leads to "archive:/x/Lightmaps".
    if (folder.rfind("archive:/", 0) == 0) {
        const std::string lightmaps =
            GIDataFilesDetail::ParentFolder(GIDataFilesDetail::ParentFolder(folder)) + "/Lightmaps";
        const std::string path = GIDataFilesDetail::AbsoluteGIPath(lightmaps, lightmaps + "/" + fileName);
        // The accessor is used again for the second try, so the first attempt is closed before its
        // entry is set.
        file.Close();
        if (file.GetEntry().Set(path.c_str()) && file.Open(file.GetEntry(), kFileModeRead))
            return true;
    }
    file.Close();
    VEXIL_ERROR(FormatString("Failed opening GI file: '%s'.\n", fileName.c_str()).c_str());
    return false;
}

gikit::InputWorkspace* ParseGIInputWorkspace(Geo::IGeoStream& stream, uint64_t streamSize)
{
    return GIDataFilesDetail::ParseKitObject<gikit::InputWorkspace>(stream, streamSize);
}

gikit::TextureAlbedoWorkspaceMaterialData* ParseGIAlbedoWorkspace(Geo::IGeoStream& stream, uint64_t streamSize)
{
    return GIDataFilesDetail::ParseKitObject<gikit::TextureAlbedoWorkspaceMaterialData>(stream, streamSize);
}

gikit::RadSystemCore* ParseGISystemCore(Geo::IGeoStream& stream, uint64_t streamSize)
{
    return GIDataFilesDetail::ParseKitObject<gikit::RadSystemCore>(stream, streamSize);
}

gikit::RadProbeSetCore* ParseGIProbeSet(Geo::IGeoStream& stream, uint64_t streamSize)
{
    return GIDataFilesDetail::ParseKitObject<gikit::RadProbeSetCore>(stream, streamSize);
}

// This format has no magic or version, only a 32-bit length and that many bytes. A length of 0 is
// accepted with null data and still goes through FinishVisibilityLoad.
bool ParseGIVisibility(Geo::IGeoStream& stream, uint64_t streamSize, gikit::DataBlock& out)
{
    out = gikit::DataBlock{};
    int32_t length = 0;
    if (!GIDataFilesDetail::ReadInt32(stream, length) || length < 0 ||
        uint64_t(length) > GIDataFilesDetail::Remaining(stream, streamSize))
        return false;
    out.length = length;
    if (length > 0) {
        out.data = gikit::Allocate(size_t(length), 16, "visibilityData");
        if (!out.data || stream.Read(out.data, 1, size_t(length)) != size_t(length)) {
            gikit::FreeBlock(out);
            return false;
        }
    }
    if (stream.IsOk() && gikit::FinishVisibilityLoad(out))
        return true;
    gikit::FreeBlock(out);
    return false;
}

// A width and height whose texel count (4 bytes each) fits in what is left of the stream.
static bool GITexelCountFits(const Geo::IGeoStream& stream, uint64_t streamSize, int32_t width, int32_t height)
{
    // The signs come first, as a negative side would turn into a huge number in the cast. Two
    // sides below 2^31 cannot overflow the 64-bit product. 64 by 32 texels need 8192 bytes left in
    // the stream.
    return width >= 0 && height >= 0 &&
           uint64_t(width) * uint64_t(height) <= GIDataFilesDetail::Remaining(stream, streamSize) / 4;
}

RadiosityNormalTexture* ParseGINormalTexture(Geo::IGeoStream& stream, uint64_t streamSize)
{
    int32_t width = 0, height = 0;
    if (!GIDataFilesDetail::ReadInt32(stream, width) || !GIDataFilesDetail::ReadInt32(stream, height) ||
        !GITexelCountFits(stream, streamSize, width, height))
        return nullptr;
    const size_t texels = size_t(width) * size_t(height);
    // One allocation holds the struct in its first 16 bytes and the texels behind it, so a single
    // Free releases both. The struct must not outgrow these 16 bytes.
    void* memory = gikit::Allocate(texels * 4 + 16, 16, "RadiosityNormalTexture");
    if (!memory)
        return nullptr;
    RadiosityNormalTexture* texture = static_cast<RadiosityNormalTexture*>(memory);
    texture->width = width;
    texture->height = height;
    texture->texels = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(memory) + 16);
    if (stream.Read(texture->texels, 4, texels) != texels) {
        FreeGINormalTexture(texture);
        return nullptr;
    }
    return texture;
}

GIChartMap* ParseGIChartMap(Geo::IGeoStream& stream, uint64_t streamSize)
{
    int32_t width = 0, height = 0;
    if (!GIDataFilesDetail::ReadInt32(stream, width) || !GIDataFilesDetail::ReadInt32(stream, height))
        return nullptr;
    GIChartMap* map = static_cast<GIChartMap*>(MallocWithLabel(sizeof(GIChartMap), 16, kMemGI));
    if (!map)
        return nullptr;
    *map = GIChartMap{nullptr, width, height};
    // A map with no texels is empty; a negative side with a positive one is refused.
    if (width == 0 || height == 0)
        return map;
    if (!GITexelCountFits(stream, streamSize, width, height)) {
        // values is still null here, so only the struct is released.
        FreeGIChartMap(map);
        return nullptr;
    }
    const size_t count = size_t(width) * size_t(height);
    // Attached to the map before the read, so that FreeGIChartMap releases both allocations if it
    // falls short.
    map->values = static_cast<int32_t*>(MallocWithLabel(count * 4, 16, kMemGI));
    if (!map->values || stream.Read(map->values, 4, count) != count) {
        FreeGIChartMap(map);
        return nullptr;
    }
    return map;
}

void FreeGINormalTexture(RadiosityNormalTexture* texture) { gikit::Free(texture); }

// Takes null, and a map without values, which is what an empty map looks like.
void FreeGIChartMap(GIChartMap* map)
{
    if (!map)
        return;
    if (map->values)
        FreeWithLabel(map->values, kMemGI);
    FreeWithLabel(map, kMemGI);
}

bool ReadGIInputWorkspaceFile(gikit::InputWorkspace*& out, const std::string& folder, const Hash128& hash, int platform)
{
    return GIDataFilesDetail::ReadGIFile(folder, GetGIDataFileName(hash, "iws", platform),
                                         [&](Geo::IGeoStream& s, uint64_t n) {
                                             // A failed parse leaves null in out, while a file
                                             // that could not be opened leaves out as it was.
                                             out = ParseGIInputWorkspace(s, n);
                                             return out != nullptr;
                                         });
}

// Success comes from the parser's own result and not from the data pointer, because an empty block
// is a valid one.
bool ReadGIVisibilityFile(gikit::DataBlock& out, const std::string& folder, const Hash128& hash)
{
    return GIDataFilesDetail::ReadGIFile(folder, GetGIDataFileName(hash, "vis"),
                                         [&](Geo::IGeoStream& s, uint64_t n) { return ParseGIVisibility(s, n, out); });
}

bool ReadGIAlbedoWorkspaceFile(gikit::TextureAlbedoWorkspaceMaterialData*& out, const std::string& folder,
                               const Hash128& hash)
{
    // The name carries no platform tag, so the same file is read on each platform.
    return GIDataFilesDetail::ReadGIFile(folder, GetGIDataFileName(hash, "taw"), [&](Geo::IGeoStream& s, uint64_t n) {
        out = ParseGIAlbedoWorkspace(s, n);
        return out != nullptr;
    });
}

bool ReadGISystemCoreFile(gikit::RadSystemCore*& out, const std::string& folder, const Hash128& hash, int platform)
{
    return GIDataFilesDetail::ReadGIFile(folder, GetGIDataFileName(hash, "rsc", platform),
                                         [&](Geo::IGeoStream& s, uint64_t n) {
                                             out = ParseGISystemCore(s, n);
                                             return out != nullptr;
                                         });
}

bool ReadGINormalTextureFile(RadiosityNormalTexture*& out, const std::string& folder, const Hash128& hash)
{
    return GIDataFilesDetail::ReadGIFile(folder, GetGIDataFileName(hash, "rnt"), [&](Geo::IGeoStream& s, uint64_t n) {
        out = ParseGINormalTexture(s, n);
        return out != nullptr;
    });
}

bool ReadGIChartMapFile(GIChartMap*& out, const std::string& folder, const Hash128& hash)
{
    return GIDataFilesDetail::ReadGIFile(folder, GetGIDataFileName(hash, "ecm"), [&](Geo::IGeoStream& s, uint64_t n) {
        out = ParseGIChartMap(s, n);
        // An empty chart map is not null and so counts as read.
        return out != nullptr;
    });
}

bool ReadGIProbeSetFile(gikit::RadProbeSetCore*& out, const std::string& folder, const Hash128& hash, int platform)
{
    return GIDataFilesDetail::ReadGIFile(folder, GetGIDataFileName(hash, "rpc", platform),
                                         [&](Geo::IGeoStream& s, uint64_t n) {
                                             out = ParseGIProbeSet(s, n);
                                             return out != nullptr;
                                         });
}
