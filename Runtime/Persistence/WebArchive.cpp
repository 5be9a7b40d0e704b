// The web archive's header and directory, the LZMA header and its decoder allocator, the CRC check and the
// cache folder names. The file streams that use them are in WebArchiveFileStreams.cpp.
#include "Runtime/Persistence/WebArchive.h"

#include "Runtime/Foundation/Crc32.h"
#include "Runtime/Foundation/FileSystem.h"
#include "Runtime/Foundation/FileUtilities.h"
#include "Runtime/Foundation/InitCleanupHooks.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/MemoryLabel.h"
#include "Runtime/Foundation/PathUtilities.h"
#include "Runtime/Foundation/StringUtilities.h"
#include "Runtime/Persistence/Internal/WebArchiveInternal.h"

#include <nettle/sha1.h>

#include <algorithm>
#include <cstring>
#include <set>

namespace {

// A cursor over [begin, end) reading the header's big-endian integers and NUL-terminated strings.
struct BigEndianCursor {
    const UInt8* position;
    const UInt8* end;

    UInt64 Left() const { return UInt64(end - position); }
    bool ReadUInt32(UInt32& value)
    {
        if (Left() < 4)
            return false;
        value = (UInt32(position[0]) << 24) | (UInt32(position[1]) << 16) | (UInt32(position[2]) << 8) | position[3];
        position += 4;
        return true;
    }
    bool ReadString(std::string& text)
    {
        const UInt8* terminator = static_cast<const UInt8*>(std::memchr(position, 0, size_t(Left())));
        if (terminator == nullptr)
            return false;
        text.assign(reinterpret_cast<const char*>(position), size_t(terminator - position));
        position = terminator + 1;
        return true;
    }
};

}  // namespace

int WebArchiveHeader::Parse(WebArchiveHeader& header, const UInt8* begin, const UInt8* end)
{
    header.parsed = false;
    if (begin == nullptr || end < begin)
        return kNeedMoreData;
    BigEndianCursor cursor = {begin, end};
    std::string signature;
    if (!cursor.ReadString(signature))
        return kNeedMoreData;
    if (signature != "VexilWeb" && signature != "VexilRaw")
        return kInvalid;
    header.compressed = signature == "VexilWeb";
    if (!cursor.ReadUInt32(header.streamVersion) || !cursor.ReadString(header.playerVersion) ||
        !cursor.ReadString(header.engineVersion) || !cursor.ReadUInt32(header.sizeField) ||
        !cursor.ReadUInt32(header.headerSize))
        return kNeedMoreData;
    if (UInt64(header.headerSize) > UInt64(end - begin))
        return kNeedMoreData;
    UInt32 levelCount = 0;
    if (!cursor.ReadUInt32(header.levelsBeforeStreaming) || !cursor.ReadUInt32(levelCount))
        return kNeedMoreData;
    if (header.levelsBeforeStreaming > levelCount)
        return kInvalid;
    // The stored count sizes the table only once its bytes are there: a damaged count must not allocate.
    if (UInt64(levelCount) * 8 > cursor.Left())
        return kNeedMoreData;
    header.levels.resize(levelCount);
    for (auto& level : header.levels) {
        cursor.ReadUInt32(level.first);
        cursor.ReadUInt32(level.second);
    }
    header.completeFileSize = 0;
    if (header.streamVersion >= 2) {
        if (!cursor.ReadUInt32(header.completeFileSize))
            return kNeedMoreData;
        // The data stream's length is complete size - header size: a smaller complete size would be negative.
        if (header.completeFileSize != 0 && header.completeFileSize < header.headerSize)
            return kInvalid;
        if (header.streamVersion >= 3) {
            UInt32 reserved = 0;
            if (!cursor.ReadUInt32(reserved))
                return kNeedMoreData;
        }
    }
    header.parsed = true;
    return kParsed;
}

bool IsSafeArchiveEntryName(const std::string& name)
{
    if (name.empty() || name[0] == '/')
        return false;
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7F || c == '\\' || c == ':')
            return false;
    }
    for (const std::string& component : SplitByChar(name.c_str(), name.size(), '/')) {
        if (component == "." || component == "..")
            return false;
    }
    // SplitByChar drops empty pieces: "a//b" and a trailing '/' are caught here.
    return name.find("//") == std::string::npos && name.back() != '/';
}

namespace {

constexpr UInt64 kDirectoryCountSize = 4;
// A name of one character (an empty name is refused), its NUL, the offset and the size.
constexpr UInt64 kSmallestDirectoryEntry = 2 + 8;

}  // namespace

WebDirectoryScan::Result WebDirectoryScan::Advance(const UInt8* begin, UInt64 length, UInt64 maximumEntries)
{
    if (!countRead) {
        BigEndianCursor cursor = {begin, begin + length};
        if (!cursor.ReadUInt32(count))
            return kIncomplete;
        countRead = true;
        scanned = searched = kDirectoryCountSize;
    }
    if (count > maximumEntries)
        return kRefused;
    while (entriesSeen < count) {
        // The name's NUL is looked for only in bytes not looked through before: a long name arriving in many
        // pieces is searched once.
        const UInt8* terminator =
            static_cast<const UInt8*>(std::memchr(begin + searched, 0, size_t(length - searched)));
        if (terminator == nullptr) {
            searched = length;
            return kIncomplete;
        }
        const UInt64 entryEnd = UInt64(terminator - begin) + 1 + 8;
        if (entryEnd > length) {
            searched = UInt64(terminator - begin);
            return kIncomplete;
        }
        scanned = searched = entryEnd;
        ++entriesSeen;
    }
    return kComplete;
}

namespace WebArchive {

UInt64 MaximumDirectoryEntries(const FileStream& stream)
{
    if (!stream.IsTotalSizeKnown())
        return UInt64(UINT32_MAX);
    const UInt64 total = stream.GetTotalSize();
    return total < kDirectoryCountSize ? 0 : (total - kDirectoryCountSize) / kSmallestDirectoryEntry;
}

bool ReadDirectory(FileStream& stream, const UInt8* begin, UInt64 length)
{
    static const char kError[] = "Invalid Vexil Web File (Can't read Directory).";
    AutoLock lock(stream.GetFilesMutex());
    stream.GetFiles().clear();
    BigEndianCursor cursor = {begin, begin + length};
    UInt32 count = 0;
    bool cutOff = !cursor.ReadUInt32(count);
    std::vector<std::pair<UInt64, UInt64>> ranges;
    std::set<std::string> lowerNames;
    // A count the data cannot hold is refused before any entry is read; one whose entries can all be in the
    // bytes given sizes the entries once.
    bool refused = !cutOff && count > MaximumDirectoryEntries(stream);
    if (!cutOff && !refused && UInt64(count) <= (length - kDirectoryCountSize) / kSmallestDirectoryEntry) {
        stream.GetFiles().reserve(count);
        ranges.reserve(count);
    }
    for (UInt32 i = 0; !cutOff && !refused && i < count; ++i) {
        std::string name;
        UInt32 offset = 0, size = 0;
        if (!cursor.ReadString(name) || !cursor.ReadUInt32(offset) || !cursor.ReadUInt32(size)) {
            cutOff = true;
            break;
        }
        stream.AddFile(name, offset, UInt64(offset) + size);
        // Names become paths below the stream's folder; the memory file system ignores case.
        refused = !IsSafeArchiveEntryName(name) || !lowerNames.insert(std::string(ToLower(name).c_str())).second;
        ranges.push_back({offset, UInt64(offset) + size});
    }
    if (!cutOff && !refused) {
        // Files lie after the directory, in data order, without overlap, inside the data when its size is known.
        UInt64 previousEnd = UInt64(cursor.position - begin);
        for (const auto& range : ranges) {
            if (range.first < previousEnd || (stream.IsTotalSizeKnown() && range.second > stream.GetTotalSize())) {
                refused = true;
                break;
            }
            previousEnd = range.second;
        }
    }
    if (!cutOff && !refused)
        return true;
    stream.SetError(kError);
    return false;
}

const UInt8* ReadLzmaHeader(CompressedFileStream& stream, const UInt8* data, UInt64& length)
{
    if (length < kLzmaHeaderSize) {
        stream.SetError(FormatString("Invalid Vexil Web File (LZMA header to short, got %d, needed %d).", int(length),
                                     int(kLzmaHeaderSize)));
        return nullptr;
    }
    // Only the low 32 bits of the 64-bit size are used.
    const UInt64 size = UInt64(data[5]) | (UInt64(data[6]) << 8) | (UInt64(data[7]) << 16) | (UInt64(data[8]) << 24);
    stream.SetUncompressedSize(size);
    if (!stream.CreateDecoder(data))
        return nullptr;
    length -= kLzmaHeaderSize;
    return data + kLzmaHeaderSize;
}

bool CheckCRC(FileStream& stream)
{
    if (stream.GetExpectedCRC() == 0)
        return true;
    const UInt32 calculated = Crc32End(stream.GetRunningCRC());
    if (calculated == stream.GetExpectedCRC())
        return true;
    stream.SetError(
        FormatString("CRC Mismatch. Provided %x, calculated %x from downloaded data. Will not load AssetBundle",
                     stream.GetExpectedCRC(), calculated));
    return false;
}

}  // namespace WebArchive

std::string MakeUniqueCacheDirectory(FileStream& stream, const std::string& base)
{
    FileSystemRegistry* registry = GetFileSystem();
    if (registry == nullptr)
        return std::string();
    std::string firstName;
    {
        AutoLock lock(stream.GetFilesMutex());
        if (!stream.GetFiles().empty())
            firstName = stream.GetFiles().front().name;
    }
    const std::string last = LastPathComponent(firstName);
    if (!firstName.empty() && IsSafeArchiveEntryName(firstName) &&
        (last.find("CAB-") != std::string::npos || last.find("BuildPlayer-") != std::string::npos ||
         last.find("CustomAssetBundle-") != std::string::npos)) {
        const std::string candidate = base + firstName;
        if (!IsFile(candidate.c_str()) && !IsDirectory(candidate.c_str())) {
            registry->CreateDirectoryRecursive(candidate.c_str());
            if (IsDirectory(candidate.c_str()))
                return candidate;
        }
    }
    for (int i = 1; i <= 9999; ++i) {
        const std::string candidate = JoinPath(base, "VexilWebStream-") + std::to_string(i);
        if (IsFile(candidate.c_str()) || IsDirectory(candidate.c_str()))
            continue;
        registry->CreateDirectoryRecursive(candidate.c_str());
        if (IsDirectory(candidate.c_str()))
            return candidate;
    }
    return std::string();
}

std::string Sha1Hex(const void* data, size_t length)
{
    sha1_ctx context;
    sha1_init(&context);
    sha1_update(&context, length, static_cast<const uint8_t*>(data));
    uint8_t digest[SHA1_DIGEST_SIZE];
    sha1_digest(&context, SHA1_DIGEST_SIZE, digest);
    static const char kDigits[] = "0123456789abcdef";
    std::string text(SHA1_DIGEST_SIZE * 2, '0');
    for (size_t i = 0; i < SHA1_DIGEST_SIZE; ++i) {
        text[2 * i] = kDigits[digest[i] >> 4];
        text[2 * i + 1] = kDigits[digest[i] & 15];
    }
    return text;
}

// The decoder's allocations. The usual settings' 8 MiB dictionary is kept between archives: one shared buffer,
// taken under a global mutex, so two archives decoding at once make the second allocate its own.
namespace {

Mutex* s_SharedDictionaryMutex = nullptr;
void* s_SharedDictionary = nullptr;
bool s_SharedDictionaryInUse = false;

Mutex& SharedDictionaryMutex()
{
    // Made on first use and never freed: streams may be destroyed from any thread until the process ends.
    static Mutex* mutex = new Mutex();
    s_SharedDictionaryMutex = mutex;
    return *mutex;
}

void CleanupSharedDictionaryHook(void*) { ReleaseLzmaSharedDictionary(); }
const bool s_DictionaryHookRegistered = RegisterInitCleanupHook(nullptr, nullptr, CleanupSharedDictionaryHook, 0);

}  // namespace

void* LzmaAllocate(size_t size)
{
    (void)s_DictionaryHookRegistered;
    if (size == kLzmaSharedDictionarySize) {
        AutoLock lock(SharedDictionaryMutex());
        if (!s_SharedDictionaryInUse) {
            if (s_SharedDictionary == nullptr)
                s_SharedDictionary = MallocWithLabel(kLzmaSharedDictionarySize, 16, kMemFile);
            if (s_SharedDictionary != nullptr) {
                s_SharedDictionaryInUse = true;
                return s_SharedDictionary;
            }
        }
    }
    return MallocWithLabel(size, 16, kMemFile, kAllocateOptionReturnNullIfOutOfMemory);
}

void LzmaFree(void* address)
{
    if (address == nullptr)
        return;
    {
        AutoLock lock(SharedDictionaryMutex());
        if (address == s_SharedDictionary) {
            s_SharedDictionaryInUse = false;
            return;
        }
    }
    FreeWithLabel(address, kMemFile);
}

void ReleaseLzmaSharedDictionary()
{
    AutoLock lock(SharedDictionaryMutex());
    if (s_SharedDictionary != nullptr && !s_SharedDictionaryInUse) {
        FreeWithLabel(s_SharedDictionary, kMemFile);
        s_SharedDictionary = nullptr;
    }
}
