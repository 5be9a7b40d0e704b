#pragma once
// Installing a seam table: a struct of function pointers only, each carrying its default as a default member
// initializer. The given table is copied whole; an entry given as null takes the default-constructed table's
// entry instead, so a caller never meets a null entry.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

template <class Table>
void InstallSeamTable(Table& installed, const Table& given)
{
    using Entry = void (*)();
    static_assert(std::is_trivially_copyable_v<Table> && std::is_standard_layout_v<Table>,
                  "a seam table is a plain struct of function pointers");
    static_assert(sizeof(Entry) == sizeof(std::uintptr_t) && sizeof(Table) % sizeof(Entry) == 0,
                  "a seam table holds function pointers only");
    constexpr size_t kCount = sizeof(Table) / sizeof(Entry);
    const Table defaults{};
    // Compared as bytes: a null function pointer is all zero bits on every platform we build for.
    std::uintptr_t entries[kCount];
    std::uintptr_t fallbacks[kCount];
    std::memcpy(entries, &given, sizeof(Table));
    std::memcpy(fallbacks, &defaults, sizeof(Table));
    for (size_t i = 0; i < kCount; ++i) {
        if (entries[i] == 0)
            entries[i] = fallbacks[i];
    }
    std::memcpy(&installed, entries, sizeof(Table));
}
