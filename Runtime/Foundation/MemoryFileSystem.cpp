#include "Runtime/Foundation/Internal/MemoryFileSystem.h"

#include "Runtime/Foundation/Internal/FileSystemInternal.h"
#include "Runtime/Foundation/Internal/MemoryFileData.h"
#include "Runtime/Foundation/PathUtilities.h"
#include "Runtime/Foundation/StringUtilities.h"

#include <cstring>
#include <functional>
#include <map>

namespace {
enum : int32_t {
    kNodeOpenForReading = 1,
    kNodeOpenForWriting = 2,
    kNodeClosed = 8,
};

struct Node {
    MemoryFileData* data = nullptr;  // null for a directory
    DateTime modificationTime;       // always zero
    int32_t state = kNodeClosed;
};

void ReleaseData(MemoryFileData* data)
{
    if (data != nullptr)
        data->Release(data->GetLabel());
}

MemoryFile* OpenFileOf(const FileEntry& entry) { return static_cast<MemoryFile*>(entry.GetOpenFile()); }
}  // namespace

// Byte-wise key order: a directory's descendants follow it, after any sibling that only shares its prefix.
struct MemoryFileSystem::NodeMap {
    typedef std::map<FileString, Node, std::less<FileString>,
                     FileLabelAllocator<std::pair<const FileString, Node>, kMemFile>>
        Map;
    Map nodes;

    FileString KeyOf(const std::string& prefix, const char* path) const
    {
        FileString key(SkipPathPrefix(path, prefix.c_str(), prefix.size(), false));
        ToLowerInPlace(key.data(), key.size());
        return key;
    }
};

MemoryFileSystem::MemoryFileSystem(const char* prefix) : m_Prefix(prefix)
{
    if (!m_Prefix.empty() && m_Prefix.back() == '/')
        m_Prefix.pop_back();
    m_Nodes = VexilNew<NodeMap>(kMemFile);
    m_Nodes->nodes.emplace(FileString(), Node());
}

MemoryFileSystem::~MemoryFileSystem()
{
    for (auto& item : m_Nodes->nodes)
        ReleaseData(item.second.data);
    VexilDelete(m_Nodes, kMemFile);
}

// ---- Open files ----

bool MemoryFileSystem::Open(FileEntry& entry, int32_t mode, int32_t)
{
    const FileString key = m_Nodes->KeyOf(m_Prefix, entry.GetPath());
    MemoryFile* file = nullptr;
    {
        AutoLock lock(m_Mutex);
        if (mode == kFileModeRead) {
            auto it = m_Nodes->nodes.find(key);
            if (it == m_Nodes->nodes.end())
                return false;
            Node& node = it->second;
            if (node.data != nullptr && node.state == kNodeOpenForWriting)
                return false;
            node.state = kNodeOpenForReading;
            if (node.data != nullptr) {
                file = VexilNew<MemoryFile>(kMemFile, node.data, mode, kMemFile);
            } else {
                // A directory reads as an empty file.
                MemoryFileData* empty = MultiBlocksMemoryFileData::Create(kMemFile);
                file = VexilNew<MemoryFile>(kMemFile, empty, mode, kMemFile);
                ReleaseData(empty);
            }
        } else if (mode >= kFileModeWrite && mode <= kFileModeAppend) {
            auto it = m_Nodes->nodes.find(key);
            if (it == m_Nodes->nodes.end()) {
                Node node;
                node.data = MultiBlocksMemoryFileData::Create(kMemFile);
                it = m_Nodes->nodes.emplace(key, node).first;
            }
            Node& node = it->second;
            if (node.data == nullptr || node.state == kNodeOpenForWriting)
                return false;
            const int32_t previousState = node.state;
            node.state = kNodeOpenForWriting;
            file = VexilNew<MemoryFile>(kMemFile, node.data, mode, kMemFile);
            bool positioned = true;
            if (file != nullptr && mode == kFileModeWrite)
                positioned = file->Truncate(0);
            else if (file != nullptr && mode == kFileModeAppend)
                positioned = file->Seek(0, kFileSeekEnd);
            if (file == nullptr || !positioned) {
                VexilDelete(file, kMemFile);
                node.state = previousState;
                return false;
            }
        } else {
            return false;
        }
    }
    if (file == nullptr || !file->IsValid()) {
        VexilDelete(file, kMemFile);
        entry.SetLastError(-1);
        return false;
    }
    entry.SetHandlers(this, this);
    entry.SetOpenFile(file);
    return true;
}

bool MemoryFileSystem::ReadAt(FileEntry& entry, uint64_t position, uint64_t size, void* buffer, uint64_t* count)
{
    MemoryFile* file = OpenFileOf(entry);
    return file != nullptr && file->ReadAt(position, size, buffer, count);
}

bool MemoryFileSystem::Read(FileEntry& entry, uint64_t size, void* buffer, uint64_t* count)
{
    MemoryFile* file = OpenFileOf(entry);
    return file != nullptr && file->Read(size, buffer, count);
}

bool MemoryFileSystem::WriteAt(FileEntry& entry, uint64_t position, uint64_t size, const void* data, uint64_t* count)
{
    MemoryFile* file = OpenFileOf(entry);
    return file != nullptr && file->WriteAt(position, size, data, count);
}

bool MemoryFileSystem::Write(FileEntry& entry, uint64_t size, const void* data, uint64_t* count)
{
    MemoryFile* file = OpenFileOf(entry);
    return file != nullptr && file->Write(size, data, count);
}

bool MemoryFileSystem::Close(FileEntry& entry)
{
    MemoryFile* file = OpenFileOf(entry);
    if (file == nullptr)
        return false;
    VexilDelete(file, file->GetLabel());
    entry.SetOpenFile(nullptr);
    entry.SetLastError(0);
    const FileString key = m_Nodes->KeyOf(m_Prefix, entry.GetPath());
    AutoLock lock(m_Mutex);
    auto it = m_Nodes->nodes.find(key);
    if (it != m_Nodes->nodes.end()) {
        Node& node = it->second;
        if (node.data == nullptr || node.data->GetRefCount() == 1)
            node.state = kNodeClosed;
    }
    return true;
}

bool MemoryFileSystem::Seek(FileEntry& entry, int64_t offset, int32_t origin)
{
    MemoryFile* file = OpenFileOf(entry);
    return file != nullptr && file->Seek(offset, origin);
}

uint64_t MemoryFileSystem::Tell(FileEntry& entry)
{
    MemoryFile* file = OpenFileOf(entry);
    return file != nullptr ? file->Tell() : 0;
}

bool MemoryFileSystem::Truncate(FileEntry& entry, uint64_t size)
{
    MemoryFile* file = OpenFileOf(entry);
    return file != nullptr && file->Truncate(size);
}

uint64_t MemoryFileSystem::Size(FileEntry& entry)
{
    if (MemoryFile* file = OpenFileOf(entry))
        return file->Size();
    const FileString key = m_Nodes->KeyOf(m_Prefix, entry.GetPath());
    AutoLock lock(m_Mutex);
    auto it = m_Nodes->nodes.find(key);
    if (it == m_Nodes->nodes.end() || it->second.data == nullptr)
        return 0;
    return it->second.data->GetSize();
}

// ---- Paths ----

bool MemoryFileSystem::Claims(const char* path) const { return strstr(path, m_Prefix.c_str()) != nullptr; }

std::string MemoryFileSystem::ToAbsolutePath(const char* path) const { return JoinPath(m_Prefix, path); }

bool MemoryFileSystem::IsAbsolutePath(const char* path) const
{
    return strncmp(path, m_Prefix.c_str(), m_Prefix.size()) == 0;
}

void MemoryFileSystem::Attach(FileEntry& entry) { entry.SetHandlers(this, this); }
void MemoryFileSystem::Detach(FileEntry&) {}
const char* MemoryFileSystem::GetName() const { return "Memory"; }

bool MemoryFileSystem::GetParentDirectory(const char* path, std::string& parent) const
{
    parent = ParentPath(path);
    const FileString key = m_Nodes->KeyOf(m_Prefix, parent.c_str());
    AutoLock lock(m_Mutex);
    return m_Nodes->nodes.count(key) != 0;
}

bool MemoryFileSystem::IsDirectory(const FileEntry& entry) const
{
    const FileString key = m_Nodes->KeyOf(m_Prefix, entry.GetPath());
    AutoLock lock(m_Mutex);
    auto it = m_Nodes->nodes.find(key);
    return it != m_Nodes->nodes.end() && it->second.data == nullptr;
}

bool MemoryFileSystem::IsSymlink(const FileEntry&) const { return false; }

DateTime MemoryFileSystem::GetModificationTime(const FileEntry& entry) const
{
    const FileString key = m_Nodes->KeyOf(m_Prefix, entry.GetPath());
    AutoLock lock(m_Mutex);
    auto it = m_Nodes->nodes.find(key);
    return it != m_Nodes->nodes.end() ? it->second.modificationTime : DateTime();
}

bool MemoryFileSystem::IsLocked(const FileEntry& entry) const
{
    const FileString key = m_Nodes->KeyOf(m_Prefix, entry.GetPath());
    AutoLock lock(m_Mutex);
    auto it = m_Nodes->nodes.find(key);
    return it != m_Nodes->nodes.end() && it->second.data != nullptr && it->second.state == kNodeOpenForWriting;
}

bool MemoryFileSystem::SetFileFlags(const FileEntry&, uint32_t, uint32_t) { return false; }
bool MemoryFileSystem::ResolveSymlink(const FileEntry&, FileEntry&) { return false; }
bool MemoryFileSystem::CopyFile(FileEntry&, FileEntry&) { return false; }
bool MemoryFileSystem::MoveFile(FileEntry&, FileEntry&) { return false; }

bool MemoryFileSystem::CreateFile(const FileEntry& entry)
{
    const FileString key = m_Nodes->KeyOf(m_Prefix, entry.GetPath());
    AutoLock lock(m_Mutex);
    if (m_Nodes->nodes.count(key) != 0)
        return false;
    Node node;
    node.data = MultiBlocksMemoryFileData::Create(kMemFile);
    m_Nodes->nodes.emplace(key, node);
    return true;
}

bool MemoryFileSystem::CreateDirectory(const FileEntry& entry)
{
    const FileString key = m_Nodes->KeyOf(m_Prefix, entry.GetPath());
    AutoLock lock(m_Mutex);
    if (m_Nodes->nodes.count(key) != 0)
        return false;
    m_Nodes->nodes.emplace(key, Node());
    return true;
}

bool MemoryFileSystem::Delete(const FileEntry& entry, bool recursive)
{
    const FileString key = m_Nodes->KeyOf(m_Prefix, entry.GetPath());
    if (key.empty())
        return false;
    AutoLock lock(m_Mutex);
    auto& nodes = m_Nodes->nodes;
    auto it = nodes.find(key);
    if (it == nodes.end())
        return false;
    if (it->second.data != nullptr) {
        ReleaseData(it->second.data);
        nodes.erase(it);
        return true;
    }
    // Descendants are the keys in [key + "/", key + "0"): '0' follows '/' in byte order.
    const auto first = nodes.lower_bound(key + "/");
    const auto last = nodes.lower_bound(key + "0");
    if (first != last && !recursive)
        return false;
    for (auto child = first; child != last; ++child)
        ReleaseData(child->second.data);
    nodes.erase(first, last);
    nodes.erase(key);
    return true;
}

bool MemoryFileSystem::Enumerate(const FileEntry& entry, FileEntryInfoList& list, bool recursive, int32_t*,
                                 int32_t flags)
{
    const bool absolute = IsAbsolutePath(entry.GetPath());
    FileString key = m_Nodes->KeyOf(m_Prefix, entry.GetPath());
    if (!key.empty() && key.back() == '/')
        key.pop_back();
    const size_t childStart = key.empty() ? 0 : key.size() + 1;

    AutoLock lock(m_Mutex);
    auto& nodes = m_Nodes->nodes;
    auto it = nodes.find(key);
    if (it == nodes.end())
        return false;
    for (++it; it != nodes.end(); ++it) {
        const FileString& candidate = it->first;
        if (candidate.compare(0, key.size(), key) != 0)
            break;
        // Keys that only share the directory's text ("ab" under "a") sort among its children.
        if (!key.empty() && (candidate.size() <= key.size() || candidate[key.size()] != '/'))
            continue;
        if (!recursive && candidate.find('/', childStart) != FileString::npos)
            continue;
        std::string path = absolute ? m_Prefix + "/" : std::string();
        path.append(candidate.data(), candidate.size());
        const bool isDirectory = it->second.data == nullptr;
        if (IsDroppedByEnumerateFlags(flags, isDirectory, false, LastPathComponent(path).c_str()))
            continue;
        FileEntryInfo info;
        if (!FillFileEntryInfo(info, path.c_str(), isDirectory, false))
            return false;
        list.push_back(info);
    }
    return true;
}

bool MemoryFileSystem::Exists(const FileEntry& entry) const
{
    const FileString key = m_Nodes->KeyOf(m_Prefix, entry.GetPath());
    AutoLock lock(m_Mutex);
    return m_Nodes->nodes.count(key) != 0;
}

bool MemoryFileSystem::NameSameNode(const char* a, const char* b) const
{
    return m_Nodes->KeyOf(m_Prefix, a) == m_Nodes->KeyOf(m_Prefix, b);
}

bool MemoryFileSystem::IsEmpty() const
{
    AutoLock lock(m_Mutex);
    return m_Nodes->nodes.size() == 1;
}

bool MemoryFileSystem::SetFileData(const char* path, void* memory, uint64_t size, bool takeOwnership)
{
    if (strlen(path) > size_t(kFileEntryMaxPathLength))
        return false;
    const FileString key = m_Nodes->KeyOf(m_Prefix, path);
    if (key.empty())
        return false;  // the root stays a directory
    MemoryFileData* data = SingleBlockMemoryFileData::Create(kMemFile, memory, size, takeOwnership);
    if (data == nullptr)
        return false;
    AutoLock lock(m_Mutex);
    Node& node = m_Nodes->nodes[key];
    ReleaseData(node.data);
    node.data = data;
    return true;
}

bool CreateMemoryFileWithCapacity(MemoryFileSystem* fileSystem, const char* path, uint64_t size)
{
    return fileSystem != nullptr && fileSystem->SetFileData(path, nullptr, size, false);
}
