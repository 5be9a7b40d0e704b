#include "Game/Framework/AreaHooks.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"

#include "Platform/Transil/String.h"

#include <cstddef>
#include <cstring>
#include <string>
#include <type_traits>

namespace Game {

namespace {

using AreaHookEntry = void (*)();

// A table as installed, with the file that owns it: null until an install fills one of its entries.
template <class Table>
struct AreaHookSlot {
    Table installed;
    const char* owner = nullptr;
};

constinit AreaHookSlot<ProfileHooks> s_ProfileAreaHooks;
constinit AreaHookSlot<RunHooks> s_RunAreaHooks;
constinit AreaHookSlot<HubHooks> s_HubAreaHooks;

template <class Table>
AreaHookSlot<Table>& SlotOf();
template <>
AreaHookSlot<ProfileHooks>& SlotOf()
{
    return s_ProfileAreaHooks;
}
template <>
AreaHookSlot<RunHooks>& SlotOf()
{
    return s_RunAreaHooks;
}
template <>
AreaHookSlot<HubHooks>& SlotOf()
{
    return s_HubAreaHooks;
}

bool SameOwner(const char* a, const char* b) { return a == b || std::strcmp(a, b) == 0; }

// A table is nothing but its entries, function pointers one after the other, so the rules read them by position
// whatever the table's entries are. A refusal names the entry by position (the tables' member lists in
// AreaHooks.h count from 0).
template <class Table>
void AreaHooksInstall(const char* tableName, const Table& given, const char* owner)
{
    static_assert(std::is_standard_layout_v<Table> && std::is_trivially_copyable_v<Table>);
    static_assert(sizeof(Table) % sizeof(AreaHookEntry) == 0, "a table holds function pointers only");
    constexpr size_t kEntries = sizeof(Table) / sizeof(AreaHookEntry);
    static constexpr Table kDefaults{};
    AreaHookSlot<Table>& slot = SlotOf<Table>();
    AreaHookEntry from[kEntries];
    AreaHookEntry to[kEntries];
    AreaHookEntry defaults[kEntries];
    std::memcpy(from, &given, sizeof(Table));
    std::memcpy(to, &slot.installed, sizeof(Table));
    std::memcpy(defaults, &kDefaults, sizeof(Table));
    bool filled = false;
    for (size_t i = 0; i < kEntries; ++i) {
        // An entry left out of SetXHooks({.entry = &Fn}) arrives as its default, not as null: both keep what is
        // installed, so only the reset puts a default back.
        if (from[i] == nullptr || from[i] == defaults[i] || from[i] == to[i])
            continue;
        if (slot.owner != nullptr && !SameOwner(slot.owner, owner)) {
            Transil::String* line =
                Transil::String::New((std::string(tableName) + ": entry " + std::to_string(i) + " from " + owner +
                                      " is refused: the table is " + slot.owner + "'s")
                                         .c_str());
            VexilEngine::Debug::LogError(line);
            continue;
        }
        to[i] = from[i];
        filled = true;
    }
    // A table whose install filled nothing stays anyone's; another file's install fills nothing once it has an owner.
    if (!filled)
        return;
    if (slot.owner == nullptr)
        slot.owner = owner;
    std::memcpy(&slot.installed, to, sizeof(Table));
}

}  // namespace

const ProfileHooks& ProfileArea() { return s_ProfileAreaHooks.installed; }
const RunHooks& RunArea() { return s_RunAreaHooks.installed; }
const HubHooks& HubArea() { return s_HubAreaHooks.installed; }

void SetProfileHooks(const ProfileHooks& hooks, const char* owner) { AreaHooksInstall("ProfileHooks", hooks, owner); }
void SetRunHooks(const RunHooks& hooks, const char* owner) { AreaHooksInstall("RunHooks", hooks, owner); }
void SetHubHooks(const HubHooks& hooks, const char* owner) { AreaHooksInstall("HubHooks", hooks, owner); }

template <class Table>
void ResetAreaHooks()
{
    SlotOf<Table>() = AreaHookSlot<Table>{};
}

template <class Table>
const char* AreaHooksOwner()
{
    return SlotOf<Table>().owner;
}

template void ResetAreaHooks<ProfileHooks>();
template void ResetAreaHooks<RunHooks>();
template void ResetAreaHooks<HubHooks>();
template const char* AreaHooksOwner<ProfileHooks>();
template const char* AreaHooksOwner<RunHooks>();
template const char* AreaHooksOwner<HubHooks>();

}  // namespace Game
