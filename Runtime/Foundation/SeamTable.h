#pragma once
// Installing a seam table: a struct of function pointers only, each carrying its default as a default member
// initializer, filled by one owner: the source file that calls the table's SetXHooks, whose last parameter
// defaults to __builtin_FILE() (evaluated where the call is written; std::source_location is not available to
// every compiler we build with). The rules InstallSeamTable keeps:
//   - an entry given as null, or left out (it arrives as its default), keeps what is installed; only the
//     table's Reset function (plain assignment of a default-constructed table) puts the defaults back;
//   - an entry given again with the pointer already installed changes nothing;
//   - once one owner has filled an entry, the table is that owner's: an install from any other source file is
//     refused entry by entry, each refusal logged as an error naming the table and the entry.
// Every table is listed in a registry (SeamTableRegistration for tables nobody may install, else the first
// install) that tests query: which entries were filled and by whom. Table and entry names come from the
// compiler (the table's type, its members through structured bindings), so no table repeats its entries.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

namespace SeamTableDetail {

using Entry = void (*)();

// What the registry knows of a table type: its name and its entries' names as the compiler spells them inside
// a function signature (the registry cuts the names out), and a default-constructed table.
struct Layout {
    std::string_view typeText;
    const std::string_view* entryTexts;
    size_t count;
    const void* defaults;
};

void Register(const Layout& layout, void* installed);
void Unregister(const void* installed);
void Install(const Layout& layout, void* installed, const void* given, const char* owner);
void Reset(const Layout& layout);

template <class Table>
inline constexpr Table kDefaults{};

template <class T>
struct MemberRef {
    const T* pointer;
};

template <class T>
consteval std::string_view TypeText()
{
    return __PRETTY_FUNCTION__;
}

template <auto Ref>
consteval std::string_view MemberText()
{
    return __PRETTY_FUNCTION__;
}

template <class... Members>
constexpr auto MemberPointers(const Members&... members)
{
    return std::tuple<const Members*...>(&members...);
}

// The members of a table as a tuple of pointers into kDefaults, by structured bindings of the table's entry count.
// clang-format off
#define VEXIL_SEAM_B1 m0
#define VEXIL_SEAM_B2 VEXIL_SEAM_B1, m1
#define VEXIL_SEAM_B3 VEXIL_SEAM_B2, m2
#define VEXIL_SEAM_B4 VEXIL_SEAM_B3, m3
#define VEXIL_SEAM_B5 VEXIL_SEAM_B4, m4
#define VEXIL_SEAM_B6 VEXIL_SEAM_B5, m5
#define VEXIL_SEAM_B7 VEXIL_SEAM_B6, m6
#define VEXIL_SEAM_B8 VEXIL_SEAM_B7, m7
#define VEXIL_SEAM_B9 VEXIL_SEAM_B8, m8
#define VEXIL_SEAM_B10 VEXIL_SEAM_B9, m9
#define VEXIL_SEAM_B11 VEXIL_SEAM_B10, m10
#define VEXIL_SEAM_B12 VEXIL_SEAM_B11, m11
#define VEXIL_SEAM_B13 VEXIL_SEAM_B12, m12
#define VEXIL_SEAM_B14 VEXIL_SEAM_B13, m13
#define VEXIL_SEAM_B15 VEXIL_SEAM_B14, m14
#define VEXIL_SEAM_B16 VEXIL_SEAM_B15, m15
#define VEXIL_SEAM_B17 VEXIL_SEAM_B16, m16
#define VEXIL_SEAM_B18 VEXIL_SEAM_B17, m17
#define VEXIL_SEAM_B19 VEXIL_SEAM_B18, m18
#define VEXIL_SEAM_B20 VEXIL_SEAM_B19, m19
#define VEXIL_SEAM_B21 VEXIL_SEAM_B20, m20
#define VEXIL_SEAM_B22 VEXIL_SEAM_B21, m21
#define VEXIL_SEAM_B23 VEXIL_SEAM_B22, m22
#define VEXIL_SEAM_B24 VEXIL_SEAM_B23, m23
#define VEXIL_SEAM_B25 VEXIL_SEAM_B24, m24
#define VEXIL_SEAM_B26 VEXIL_SEAM_B25, m25
#define VEXIL_SEAM_B27 VEXIL_SEAM_B26, m26
#define VEXIL_SEAM_B28 VEXIL_SEAM_B27, m27
#define VEXIL_SEAM_B29 VEXIL_SEAM_B28, m28
#define VEXIL_SEAM_B30 VEXIL_SEAM_B29, m29
#define VEXIL_SEAM_B31 VEXIL_SEAM_B30, m30
#define VEXIL_SEAM_B32 VEXIL_SEAM_B31, m31
#define VEXIL_SEAM_B33 VEXIL_SEAM_B32, m32
#define VEXIL_SEAM_B34 VEXIL_SEAM_B33, m33
#define VEXIL_SEAM_B35 VEXIL_SEAM_B34, m34
#define VEXIL_SEAM_B36 VEXIL_SEAM_B35, m35
#define VEXIL_SEAM_B37 VEXIL_SEAM_B36, m36
#define VEXIL_SEAM_B38 VEXIL_SEAM_B37, m37
#define VEXIL_SEAM_B39 VEXIL_SEAM_B38, m38
#define VEXIL_SEAM_B40 VEXIL_SEAM_B39, m39
#define VEXIL_SEAM_CASE(n) else if constexpr (kCount == n) { const auto& [VEXIL_SEAM_B##n] = kDefaults<Table>; return MemberPointers(VEXIL_SEAM_B##n); }
// clang-format on

template <class Table>
consteval auto Members()
{
    constexpr size_t kCount = sizeof(Table) / sizeof(Entry);
    static_assert(kCount >= 1 && kCount <= 40, "a seam table holds 1 to 40 entries");
    // clang-format off
    if constexpr (false) {
    }
    VEXIL_SEAM_CASE(1) VEXIL_SEAM_CASE(2) VEXIL_SEAM_CASE(3) VEXIL_SEAM_CASE(4) VEXIL_SEAM_CASE(5)
    VEXIL_SEAM_CASE(6) VEXIL_SEAM_CASE(7) VEXIL_SEAM_CASE(8) VEXIL_SEAM_CASE(9) VEXIL_SEAM_CASE(10)
    VEXIL_SEAM_CASE(11) VEXIL_SEAM_CASE(12) VEXIL_SEAM_CASE(13) VEXIL_SEAM_CASE(14) VEXIL_SEAM_CASE(15)
    VEXIL_SEAM_CASE(16) VEXIL_SEAM_CASE(17) VEXIL_SEAM_CASE(18) VEXIL_SEAM_CASE(19) VEXIL_SEAM_CASE(20)
    VEXIL_SEAM_CASE(21) VEXIL_SEAM_CASE(22) VEXIL_SEAM_CASE(23) VEXIL_SEAM_CASE(24) VEXIL_SEAM_CASE(25)
    VEXIL_SEAM_CASE(26) VEXIL_SEAM_CASE(27) VEXIL_SEAM_CASE(28) VEXIL_SEAM_CASE(29) VEXIL_SEAM_CASE(30)
    VEXIL_SEAM_CASE(31) VEXIL_SEAM_CASE(32) VEXIL_SEAM_CASE(33) VEXIL_SEAM_CASE(34) VEXIL_SEAM_CASE(35)
    VEXIL_SEAM_CASE(36) VEXIL_SEAM_CASE(37) VEXIL_SEAM_CASE(38) VEXIL_SEAM_CASE(39) VEXIL_SEAM_CASE(40)
    // clang-format on
}
#undef VEXIL_SEAM_CASE

template <class Table, size_t... I>
consteval std::array<std::string_view, sizeof...(I)> EntryTexts(std::index_sequence<I...>)
{
    constexpr auto kMembers = Members<Table>();
    return {MemberText<MemberRef<std::remove_cvref_t<decltype(*std::get<I>(kMembers))>>{std::get<I>(kMembers)}>()...};
}

template <class Table>
inline constexpr auto kEntryTexts = EntryTexts<Table>(std::make_index_sequence<sizeof(Table) / sizeof(Entry)>());

template <class Table>
constexpr Layout LayoutOf()
{
    static_assert(std::is_trivially_copyable_v<Table> && std::is_standard_layout_v<Table> && std::is_aggregate_v<Table>,
                  "a seam table is a plain struct of function pointers");
    static_assert(sizeof(Entry) == sizeof(std::uintptr_t) && sizeof(Table) % sizeof(Entry) == 0,
                  "a seam table holds function pointers only");
    return {TypeText<Table>(), kEntryTexts<Table>.data(), kEntryTexts<Table>.size(), &kDefaults<Table>};
}

template <class Table>
inline constexpr Layout kLayout = LayoutOf<Table>();

}  // namespace SeamTableDetail

// Installs the entries given (not null) into the table, by the rules above. The owner is the SetXHooks caller's
// source file, or a name: a string that lives as long as the program, compared by its text.
template <class Table>
void InstallSeamTable(Table& installed, const Table& given, const char* owner)
{
    SeamTableDetail::Install(SeamTableDetail::kLayout<Table>, &installed, &given, owner);
}

// Puts every registered table of this type back to its defaults, as the table's own Reset function does; for
// tests of tables that have none.
template <class Table>
void ResetSeamTable()
{
    SeamTableDetail::Reset(SeamTableDetail::kLayout<Table>);
}

// Lists tables in the registry before anything installs them, so entries that no module fills are seen:
//   PlayerShaderHooks s_Shader;  const SeamTableRegistration kShaderRegistration(s_Shader);
// The table must outlive the registration (the registration takes it out of the registry when it goes).
class SeamTableRegistration {
public:
    template <class... Tables>
    explicit SeamTableRegistration(Tables&... tables) : m_Tables{static_cast<const void*>(&tables)...}
    {
        (SeamTableDetail::Register(SeamTableDetail::kLayout<Tables>, &tables), ...);
    }
    ~SeamTableRegistration();
    SeamTableRegistration(const SeamTableRegistration&) = delete;
    SeamTableRegistration& operator=(const SeamTableRegistration&) = delete;

private:
    std::vector<const void*> m_Tables;
};

// A table's storage (`s_<Table>`, registered; named after the table, so that the tables of one batch keep apart),
// its SetXHooks and its GetXHooks, for the table's own source file:
//   VEXIL_DEFINE_SEAM_TABLE(BillboardAssetHooks)  // SetBillboardAssetHooks, GetBillboardAssetHooks
#define VEXIL_DEFINE_SEAM_TABLE(Table)                                                                    \
    namespace {                                                                                           \
    Table s_##Table;                                                                                      \
    const SeamTableRegistration k##Table##Registration(s_##Table);                                        \
    }                                                                                                     \
    void Set##Table(const Table& hooks, const char* owner) { InstallSeamTable(s_##Table, hooks, owner); } \
    const Table& Get##Table() { return s_##Table; }

// One entry of a registered table: "filled" when it differs from the table's default, with the source file of
// the install that filled it.
struct SeamEntryState {
    std::string table;
    std::string entry;
    bool filled = false;
    std::string owner;  // "" when not filled
};

// Every entry of every registered table, tables in the order they were registered.
std::vector<SeamEntryState> ListSeamEntries();
// The entries still at their defaults, as "Table.entry".
std::vector<std::string> ListSeamEntriesAtDefault();
