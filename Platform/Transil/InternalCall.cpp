/*
 * Keeps two process-wide lists, the functions registered by name and the call sites that need
 * them, each under its own mutex. Sites add themselves when constructed, and resolving looks their
 * names up in the table. CheckInternalCalls compares the two and logs the names without a
 * function. It skips the work while the table's version and the number of sites are unchanged
 * since a check that succeeded.
 */
#include "Platform/Transil/InternalCall.h"

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>

#include "Platform/Transil/Exception.h"
#include "Platform/Transil/Log.h"

namespace Transil {
namespace {

// Hashed by name and found by a view of it: every start of the runtime registers the engine's calls again and
// resolves its call sites by name.
struct InternalCallNameHash {
    using is_transparent = void;
    // A std::string and a view of the same text hash alike, which lookup by view depends on;
    // std::equal_to<> is the other half of it.
    size_t operator()(std::string_view name) const noexcept { return std::hash<std::string_view>()(name); }
};

struct Table {
    std::mutex mutex;
    std::unordered_map<std::string, const void*, InternalCallNameHash, std::equal_to<>> functions;
    // Starts above 0, the value CheckInternalCalls uses for no successful check yet.
    uint64_t version = 1;  // counts the registrations
};
Table& GetTable()
{
    // Built on the first call, so static initialisers in other sources can use it in any order,
    // and never deleted, so it also outlasts static destruction.
    static Table* table = new Table();  // filled during static start-up by the engine's list
    return *table;
}

struct Sites {
    std::mutex mutex;
    std::vector<const InternalCallSite*> sites;
};
Sites& GetSites()
{
    static Sites* sites = new Sites();  // call sites register during static initialisation
    return *sites;
}

}  // namespace

void RegisterInternalCall(const char* name, const void* function) noexcept
{
    if (name == nullptr || name[0] == '\0' || function == nullptr) {
        LogError("RegisterInternalCall: a name and a function are needed (%s)", name ? name : "null");
        return;
    }
    Table& table = GetTable();
    std::lock_guard<std::mutex> lock(table.mutex);
    // A name registered twice keeps the later function. The version rises even then, which makes
    // the next check run in full.
    table.functions[name] = function;
    ++table.version;
}

uint64_t InternalCallTableVersion() noexcept
{
    Table& table = GetTable();
    std::lock_guard<std::mutex> lock(table.mutex);
    return table.version;
}

const void* ResolveInternalCall(const char* name) noexcept
{
    if (name == nullptr)
        return nullptr;
    Table& table = GetTable();
    std::lock_guard<std::mutex> lock(table.mutex);
    auto found = table.functions.find(std::string_view(name));
    if (found != table.functions.end())
        return found->second;
    // The full name is tried first, so an overload registered with its signature wins. Otherwise
    // "A::B(int)" falls back to "A::B".
    const char* parenthesis = std::strchr(name, '(');
    if (parenthesis == nullptr)
        return nullptr;
    found = table.functions.find(std::string_view(name, static_cast<size_t>(parenthesis - name)));
    return found != table.functions.end() ? found->second : nullptr;
}

size_t InternalCallCount() noexcept
{
    Table& table = GetTable();
    std::lock_guard<std::mutex> lock(table.mutex);
    return table.functions.size();
}

void* ResolveInternalCallOrThrow(const char* name, std::atomic<void*>& slot)
{
    const void* function = ResolveInternalCall(name);
    if (function == nullptr) {
        LogError("No internal call is registered for %s", name ? name : "null");
        std::string message = std::string("Internal call not found: ") + (name ? name : "null");
        Raise<MissingMethodException>(message.c_str());
    }
    // Reached only on success: after a failure the slot is unchanged, and a later call can try
    // again.
    slot.store(const_cast<void*>(function), std::memory_order_relaxed);
    return const_cast<void*>(function);
}

InternalCallSite::InternalCallSite(const char* name) noexcept : m_Name(name)
{
    Sites& sites = GetSites();
    std::lock_guard<std::mutex> lock(sites.mutex);
    // The address is kept and never removed, so a site must live as long as checks can run.
    sites.sites.push_back(this);
}

std::vector<std::string> UnresolvedInternalCalls()
{
    std::vector<const InternalCallSite*> sites;
    {
        Sites& all = GetSites();
        std::lock_guard<std::mutex> lock(all.mutex);
        // Copied so that the table's mutex, taken for each lookup, is never locked while this one
        // is held.
        sites = all.sites;
    }
    std::vector<std::string> names;
    for (const InternalCallSite* site : sites)
        if (ResolveInternalCall(site->m_Name) == nullptr)
            names.emplace_back(site->m_Name);
    // Sorting brings equal names together, as std::unique removes only neighbours; several sites
    // may share a name.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

bool CheckInternalCalls() noexcept
{
    // The table and the call sites as they were at the last check that found every site resolved: it would find
    // the same again (every start of the runtime checks, and in one process the table rarely changes between).
    static std::atomic<uint64_t> s_AllResolvedAtVersion{0};
    static std::atomic<size_t> s_AllResolvedSiteCount{0};
    // Version and count are read before the scan. A registration during it leaves a newer version
    // in the table, so the next call checks again.
    const uint64_t version = InternalCallTableVersion();
    size_t siteCount;
    {
        Sites& all = GetSites();
        std::lock_guard<std::mutex> lock(all.mutex);
        // Sites are only ever added, so an equal count means the same sites.
        siteCount = all.sites.size();
    }
    if (s_AllResolvedAtVersion.load(std::memory_order_acquire) == version &&
        s_AllResolvedSiteCount.load(std::memory_order_relaxed) == siteCount)
        return true;
    std::vector<std::string> names = UnresolvedInternalCalls();
    if (names.empty()) {
        s_AllResolvedSiteCount.store(siteCount, std::memory_order_relaxed);
        // Stored last with release, so a thread that reads this version also sees the count stored
        // before it.
        s_AllResolvedAtVersion.store(version, std::memory_order_release);
        return true;
    }
    std::string text;
    for (const std::string& name : names)
        text += "\n  " + name;
    LogError("%d internal calls have no registered function:%s", static_cast<int>(names.size()), text.c_str());
    return false;
}

}  // namespace Transil
