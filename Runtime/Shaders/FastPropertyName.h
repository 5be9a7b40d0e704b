#pragma once
// A shader property name interned as a 32-bit integer. Names that are not built in count up from 0 in the order
// they are first interned; built-in vector, matrix and texture parameters carry their group in the top two bits
// (01, 10, 11) and their index below, so that a lookup can go straight to the built-in value block.
// -1 means not set. The registry has no lock: interning runs on the main thread.
#include <cstdint>

struct FastPropertyName {
    int32_t index = -1;

    FastPropertyName() = default;
    explicit FastPropertyName(int32_t id) : index(id) {}

    // The ID of the name (NUL-terminated, case-sensitive); the same text yields the same ID for the process.
    static FastPropertyName FromString(const char* name);
    // The canonical text of an ID; "<noninit>" for -1 and for sequential IDs not yet handed out. Valid until
    // Cleanup. A built-in ID interned through a further name answers its table entry.
    static const char* NameOf(int32_t id);
    // The low 28 bits of the name's CRC-32, which animation bindings store.
    static uint32_t HashName(const char* name);
    // The ID of an interned name with this 28-bit hash (the last in name order wins), else -1.
    static int32_t FromHash(uint32_t hash);
    // Frees the registry at shutdown; IDs already handed out keep their values and the counter is not reset.
    static void Cleanup();

    const char* GetName() const { return NameOf(index); }
    bool IsValid() const { return index != -1; }
    bool IsBuiltin() const { return uint32_t(index) > 0x3FFFFFFFu && index != -1; }
    bool IsBuiltinVector() const { return (uint32_t(index) & 0xC0000000u) == 0x40000000u; }
    bool IsBuiltinMatrix() const { return (uint32_t(index) & 0xC0000000u) == 0x80000000u && index != -1; }
    bool IsBuiltinTexture() const { return (uint32_t(index) & 0xC0000000u) == 0xC0000000u && index != -1; }
    int32_t BuiltinIndex() const { return int32_t(uint32_t(index) & 0x3FFFFFFFu); }

    bool operator==(const FastPropertyName& other) const { return index == other.index; }
    bool operator!=(const FastPropertyName& other) const { return index != other.index; }
    bool operator<(const FastPropertyName& other) const { return index < other.index; }
};
