#pragma once
// Instantiation: deep copies of engine objects. A game object is copied with all its components and its
// whole transform subtree; a component copies its game object's subtree and answers the copy of itself; any
// other object is copied alone. References between copied objects are redirected to the copies, references
// to anything outside the copied set are kept. Main thread.
#include "Runtime/Foundation/DynamicArray.h"
#include "Runtime/Serialization/PPtrRemapTransfer.h"

#include <utility>

class Object;
struct Quaternionf;
struct Vector3f;

// Source instance ID -> copy instance ID. Filled in production order, then sorted by source ID and searched
// by halving.
class TempRemapTable {
public:
    struct Entry {
        SInt32 source;
        SInt32 copy;
    };

    TempRemapTable();
    void Add(SInt32 source, SInt32 copy) { m_Entries.push_back(Entry{source, copy}); }
    void Sort();
    // The copy's ID, or 0 when the source is not in the table. The table must be sorted.
    SInt32 Find(SInt32 source) const;
    size_t Size() const { return m_Entries.size(); }
    const Entry& operator[](size_t index) const { return m_Entries[index]; }

private:
    dynamic_array<Entry> m_Entries;
};

// Hands the remap transfer the copy of every referenced source; references out of the table stay.
class RemapFunctorTempRemapTable : public GenerateIDFunctor {
public:
    explicit RemapFunctorTempRemapTable(const TempRemapTable& table) : m_Table(table) {}
    SInt32 GenerateInstanceID(SInt32 oldInstanceID, UInt32 metaFlags) override;

private:
    const TempRemapTable& m_Table;
};

// A new, registered object of the source's class; a script behaviour copy first takes its source's script.
// The caller holds the object mutex. Null when the class cannot be produced.
Object* ProduceClone(Object& source);
// Produces every copy and copies the data; answers the copy of the source, or null.
Object* CloneObjectData(Object& source, TempRemapTable& table);
// Every copy gets hide flags 0 and is awoken in class order with the mode of instantiated objects.
void AwakeClonedObjects(TempRemapTable& table);

// Clone, name "(Clone)", awake. Null when nothing could be copied.
Object* InstantiateObject(Object& source);
// As InstantiateObject, with the copy's root transform placed in world space before the awake.
Object* InstantiateObjectAt(Object& source, const Vector3f& position, const Quaternionf& rotation);
