#include "Platform/Transil/Collections.h"

#include "Platform/Transil/Heap.h"

namespace Transil {
namespace {

Class* RegisterDefinition(const char* name)
{
    return Class::Register(ClassDesc{
        "System.Collections.Generic", name, "mscorlib", &ParentClassOf<Object>, static_cast<int32_t>(sizeof(Object)),
        kClassPublic | kClassSerializable | kClassGenericDefinition, ClassDesc::Kind::Reference, nullptr});
}

}  // namespace

Class* ListDefinition() noexcept
{
    static Class* s_Class = RegisterDefinition("List`1");
    return s_Class;
}
Class* DictionaryDefinition() noexcept
{
    static Class* s_Class = RegisterDefinition("Dictionary`2");
    return s_Class;
}
static const ClassRegistrar s_ListDefinition{&ListDefinition};
static const ClassRegistrar s_DictionaryDefinition{&DictionaryDefinition};

void ThrowCollectionModified()
{
    ThrowInvalidOperation("Collection was modified; enumeration operation may not execute.");
}
void ThrowListIndex()
{
    ThrowArgumentOutOfRange("index",
                            "Index was out of range. Must be non-negative and less than the size of the collection.");
}
void ThrowDuplicateKey() { ThrowArgument("An item with the same key has already been added."); }

void* AllocateScannedBlock(size_t bytes)
{
    void* block = Heap::Allocate(bytes);
    if (block == nullptr)
        ThrowOutOfMemory();
    return block;
}

int32_t NextCapacity(int32_t minimum) noexcept
{
    static const int32_t kPrimes[] = {
        3,       7,        17,       37,       79,       163,       331,       673,       1361,      2729,
        5471,    10949,    21911,    43853,    87719,    175447,    350899,    701819,    1403641,   2807303,
        5614657, 11229331, 22458671, 44917381, 89834777, 179669557, 359339171, 718678369, 1437356741};
    for (int32_t prime : kPrimes)
        if (prime >= minimum)
            return prime;
    return minimum | 1;
}

}  // namespace Transil
