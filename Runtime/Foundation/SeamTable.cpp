#include "Runtime/Foundation/SeamTable.h"

#include "Runtime/Foundation/LogAssert.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace {

// A registered table. Whether an entry is filled is read from the table itself (it differs from the default), so
// a Reset function that assigns the default table needs no word with the registry; an entry's owner only counts
// while the entry is filled.
struct Record {
    const SeamTableDetail::Layout* layout;
    void* installed;
    std::string name;
    std::vector<std::string> entries;
    std::vector<const char*> owners;
};

struct Registry {
    std::mutex mutex;
    std::vector<Record> records;
};

// Never destroyed: static destructors may still install or reset a table at exit.
Registry& GetRegistry()
{
    static Registry* registry = new Registry;
    return *registry;
}

bool IsIdentifierCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The identifier that ends at end (exclusive) in text.
std::string IdentifierBefore(std::string_view text, size_t end)
{
    size_t begin = end;
    while (begin > 0 && IsIdentifierCharacter(text[begin - 1]))
        --begin;
    return std::string(text.substr(begin, end - begin));
}

// "... TypeText() [with T = PlayerShaderHooks; ...]" (GCC) or "... TypeText() [T = PlayerShaderHooks]" (Clang):
// the type's own name, without namespaces.
std::string TableName(std::string_view text)
{
    const size_t start = text.find("T = ");
    if (start == std::string_view::npos)
        return std::string(text);
    size_t end = text.find_first_of(";]", start);
    if (end == std::string_view::npos)
        end = text.size();
    return IdentifierBefore(text, end);
}

// "... MemberText() [with auto Ref = MemberRef<...>{(& kDefaults<T>.T::entry)}; ...]" (GCC) or
// "... [Ref = {&kDefaults.entry}]" (Clang): the member's name, the identifier before the last brace (a type in
// an unnamed namespace brings braces of its own earlier on, "{anonymous}::").
std::string EntryName(std::string_view text)
{
    size_t end = text.rfind('}');
    if (end == std::string_view::npos)
        return std::string(text);
    while (end > 0 && text[end - 1] == ')')
        --end;
    return IdentifierBefore(text, end);
}

// The part of a source file name below the source tree, found from this file's own name.
const char* SourcePath(const char* file)
{
    static const std::string_view kRoot = [] {
        const std::string_view self = __FILE__;
        const std::string_view kSelf = "Runtime/Foundation/SeamTable.cpp";
        return self.size() >= kSelf.size() && self.substr(self.size() - kSelf.size()) == kSelf
                   ? self.substr(0, self.size() - kSelf.size())
                   : std::string_view();
    }();
    if (file == nullptr)
        return "";
    if (!kRoot.empty() && std::strncmp(file, kRoot.data(), kRoot.size()) == 0)
        return file + kRoot.size();
    // A file compiled in another checkout of the tree (a compiler cache shared between worktrees hands out its
    // objects): the part from the first of the tree's top folders on.
    const char* best = nullptr;
    for (const char* top : {"/Runtime/", "/Classes/", "/Platform/", "/Packages/", "/Game/", "/Tools/", "/Benchmarks/",
                            "/TestSupport/", "/Content/"}) {
        const char* at = std::strstr(file, top);
        if (at != nullptr && (best == nullptr || at < best))
            best = at;
    }
    return best != nullptr ? best + 1 : file;
}

bool SameOwner(const char* a, const char* b) { return a == b || (a && b && std::strcmp(a, b) == 0); }

std::uintptr_t EntryAt(const void* table, size_t index)
{
    std::uintptr_t entry;
    std::memcpy(&entry, static_cast<const char*>(table) + index * sizeof(entry), sizeof(entry));
    return entry;
}

Record& FindOrAdd(Registry& registry, const SeamTableDetail::Layout& layout, void* installed)
{
    for (Record& record : registry.records) {
        if (record.installed == installed)
            return record;
    }
    Record record{&layout, installed, TableName(layout.typeText), {}, std::vector<const char*>(layout.count)};
    for (size_t i = 0; i < layout.count; ++i)
        record.entries.push_back(EntryName(layout.entryTexts[i]));
    registry.records.push_back(std::move(record));
    return registry.records.back();
}

bool IsFilled(const Record& record, size_t index)
{
    return EntryAt(record.installed, index) != EntryAt(record.layout->defaults, index);
}

// The owner of the table: that of any filled entry (one owner fills them all).
const char* TableOwner(const Record& record)
{
    for (size_t i = 0; i < record.layout->count; ++i) {
        if (IsFilled(record, i) && record.owners[i] != nullptr)
            return record.owners[i];
    }
    return nullptr;
}

}  // namespace

namespace SeamTableDetail {

void Register(const Layout& layout, void* installed)
{
    Registry& registry = GetRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    FindOrAdd(registry, layout, installed);
}

void Unregister(const void* installed)
{
    Registry& registry = GetRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    std::erase_if(registry.records, [installed](const Record& record) { return record.installed == installed; });
}

void Install(const Layout& layout, void* installed, const void* given, const char* owner)
{
    std::vector<std::string> refusals;
    {
        Registry& registry = GetRegistry();
        std::lock_guard<std::mutex> lock(registry.mutex);
        Record& record = FindOrAdd(registry, layout, installed);
        const char* tableOwner = TableOwner(record);
        for (size_t i = 0; i < layout.count; ++i) {
            // An entry left out of SetXHooks({.entry = &Fn}) arrives as its default, not as null: both keep what
            // is installed, so only a Reset puts a default back.
            const std::uintptr_t entry = EntryAt(given, i);
            if (entry == 0 || entry == EntryAt(layout.defaults, i) || entry == EntryAt(installed, i))
                continue;
            if (tableOwner != nullptr && !SameOwner(tableOwner, owner)) {
                const std::string prefix = "Seam table " + record.name + ": entry " + record.entries[i];
                if (IsFilled(record, i))
                    refusals.push_back(prefix + " is already filled by another module (" +
                                       SourcePath(record.owners[i]) + "); the new entry from " + SourcePath(owner) +
                                       " is refused");
                else
                    refusals.push_back(prefix + " is refused: the table belongs to another module (" +
                                       SourcePath(tableOwner) + "), not " + SourcePath(owner));
                continue;
            }
            std::memcpy(static_cast<char*>(installed) + i * sizeof(entry), &entry, sizeof(entry));
            record.owners[i] = owner;
        }
    }
    // Logged outside the registry's lock: the log may reach tables of its own.
    for (const std::string& refusal : refusals)
        VEXIL_ERROR(refusal.c_str());
}

void Reset(const Layout& layout)
{
    Registry& registry = GetRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    // By the type's text: a layout is one object per type, but the text says the same without relying on it.
    for (Record& record : registry.records) {
        if (record.layout->typeText == layout.typeText)
            std::memcpy(record.installed, layout.defaults, layout.count * sizeof(std::uintptr_t));
    }
}

}  // namespace SeamTableDetail

SeamTableRegistration::~SeamTableRegistration()
{
    for (const void* table : m_Tables)
        SeamTableDetail::Unregister(table);
}

std::vector<SeamEntryState> ListSeamEntries()
{
    Registry& registry = GetRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    std::vector<SeamEntryState> states;
    for (const Record& record : registry.records) {
        for (size_t i = 0; i < record.layout->count; ++i) {
            const bool filled = IsFilled(record, i);
            states.push_back({record.name, record.entries[i], filled,
                              filled && record.owners[i] != nullptr ? SourcePath(record.owners[i]) : ""});
        }
    }
    return states;
}

std::vector<std::string> ListSeamEntriesAtDefault()
{
    std::vector<std::string> names;
    for (const SeamEntryState& state : ListSeamEntries()) {
        if (!state.filled)
            names.push_back(state.table + "." + state.entry);
    }
    return names;
}
