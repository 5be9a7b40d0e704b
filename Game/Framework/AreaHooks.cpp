#include "Game/Framework/AreaHooks.h"

#include <cstddef>
#include <cstring>
#include <type_traits>

namespace Game {

namespace {

constinit ProfileHooks s_ProfileAreaHooks;
constinit RunHooks s_RunAreaHooks;
constinit HubHooks s_HubAreaHooks;

using AreaHookEntry = void (*)();

// A table is nothing but its entries, function pointers one after the other: the given ones that are not null
// replace the installed ones, entry by entry, whatever the table's entries are.
template <class Table>
void AreaHooksInstall(Table& into, const Table& given)
{
    static_assert(std::is_standard_layout_v<Table> && std::is_trivially_copyable_v<Table>);
    static_assert(sizeof(Table) % sizeof(AreaHookEntry) == 0, "a table holds function pointers only");
    constexpr size_t kEntries = sizeof(Table) / sizeof(AreaHookEntry);
    AreaHookEntry from[kEntries];
    AreaHookEntry to[kEntries];
    std::memcpy(from, &given, sizeof(Table));
    std::memcpy(to, &into, sizeof(Table));
    for (size_t i = 0; i < kEntries; ++i)
        if (from[i] != nullptr)
            to[i] = from[i];
    std::memcpy(&into, to, sizeof(Table));
}

}  // namespace

const ProfileHooks& ProfileArea() { return s_ProfileAreaHooks; }
const RunHooks& RunArea() { return s_RunAreaHooks; }
const HubHooks& HubArea() { return s_HubAreaHooks; }

void SetProfileHooks(const ProfileHooks& hooks) { AreaHooksInstall(s_ProfileAreaHooks, hooks); }
void SetRunHooks(const RunHooks& hooks) { AreaHooksInstall(s_RunAreaHooks, hooks); }
void SetHubHooks(const HubHooks& hooks) { AreaHooksInstall(s_HubAreaHooks, hooks); }

}  // namespace Game
