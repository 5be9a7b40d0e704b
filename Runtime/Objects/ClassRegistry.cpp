/*
 * Holds the class records and lifecycle callbacks, and derives from them the bit table behind
 * IsDerivedFromClassID. The callbacks live apart from the registry and may be set before it
 * exists. InitializeClassRegistry needs both: it runs the register callbacks, which are the place
 * for AddClassToRegistry calls, and then builds the table from the records' base chains. Object
 * creation looks up a record, runs its factory and settles the object's ID and registration.
 * RunClassCleanupCallbacks drops the callbacks, and DestroyClassRegistryStructures frees the
 * records and the table.
 */
#include "Runtime/Objects/ClassRegistry.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Serialization/LabelAllocator.h"

#include <cstring>
#include <map>

// Points into the registry's own derivedFrom array and owns nothing. It stays null until the table
// is complete.
const UInt32* g_ClassDerivedFromBits = nullptr;

namespace {
// Compares the text. The default order on const char* would compare addresses, and a look-up with
// the caller's own string would miss.
struct CStringLess {
    bool operator()(const char* a, const char* b) const { return strcmp(a, b) < 0; }
};

typedef std::map<int, ClassRecord*, std::less<int>, LabelAllocator<std::pair<const int, ClassRecord*>, kMemBaseObject>>
    ClassIDMap;
typedef std::map<const char*, int, CStringLess, LabelAllocator<std::pair<const char* const, int>, kMemBaseObject>>
    ClassNameMap;
typedef std::vector<ClassLifecycleCallbacks, LabelAllocator<ClassLifecycleCallbacks, kMemBaseObject>> CallbackVector;

struct ClassRegistry {
    ClassIDMap idMap;
    ClassNameMap nameMap;
    UInt32 derivedFrom[kDerivedFromWordCount];
    UInt32 registered[(kClassCount + 31) / 32];
};

ClassRegistry* s_Registry = nullptr;
CallbackVector* s_Callbacks = nullptr;

void SetBit(UInt32* bits, unsigned bit, bool value)
{
    if (value)
        bits[bit >> 5] |= 1u << (bit & 31);
    else
        bits[bit >> 5] &= ~(1u << (bit & 31));
}

// Runs one kind of callback of every class that has one, in class-ID order. Index loop: a callback must not add
// callbacks, but a grown vector would stay valid by index.
void RunEachClassCallback(ClassLifecycleFunction ClassLifecycleCallbacks::*kind)
{
    for (size_t i = 0; i < s_Callbacks->size(); ++i) {
        if ((*s_Callbacks)[i].*kind != nullptr)
            ((*s_Callbacks)[i].*kind)();
    }
}

bool TestBit(const UInt32* bits, unsigned bit) { return (bits[bit >> 5] >> (bit & 31)) & 1u; }
}  // namespace

void CreateClassRegistryStructures()
{
    if (s_Registry != nullptr)
        return;
    s_Registry = VexilNew<ClassRegistry>(kMemBaseObject);
    memset(s_Registry->derivedFrom, 0, sizeof(s_Registry->derivedFrom));
    memset(s_Registry->registered, 0, sizeof(s_Registry->registered));
}

void DestroyClassRegistryStructures()
{
    if (s_Registry == nullptr)
        return;
    // The table is part of the registry freed below, so the pointer goes first and
    // IsDerivedFromClassID answers false from here on.
    g_ClassDerivedFromBits = nullptr;
    for (auto& entry : s_Registry->idMap) {
        // The name map's keys are these same copies. They can be freed before the map because
        // destroying it compares no keys.
        FreeWithLabel(const_cast<char*>(entry.second->name), kMemBaseObject);
        VexilDelete(entry.second, kMemBaseObject);
    }
    VexilDelete(s_Registry, kMemBaseObject);
    s_Registry = nullptr;
}

// Does nothing when the registry has not been created, the name is null or the ID is taken. The
// name is copied, so the caller's string need not outlive the call.
void AddClassToRegistry(int classID, int baseClassID, const char* name, int size, ObjectFactory factory,
                        bool isAbstract, int flag)
{
    if (s_Registry == nullptr || name == nullptr)
        return;
    if (s_Registry->idMap.find(classID) != s_Registry->idMap.end())
        return;
    ClassRecord* record = VexilNew<ClassRecord>(kMemBaseObject);
    memset(record, 0, sizeof(*record));
    const size_t length = strlen(name);
    char* copy = static_cast<char*>(MallocWithLabel(length + 1, 16, kMemBaseObject, 0, __FILE__, __LINE__));
    memcpy(copy, name, length + 1);
    // The base must be registered before its derived classes. A base without a record gives null
    // here, which ends the chain at this class.
    record->base = baseClassID == -1 ? nullptr : GetClassRecord(baseClassID);
    record->factory = factory;
    record->classID = classID;
    record->name = copy;
    record->size = size;
    record->isAbstract = isAbstract;
    record->flag = flag;
    s_Registry->idMap.emplace(classID, record);
    // The key is the record's copy, which lives as long as the record. If two IDs share a name,
    // emplace keeps the first, and ClassNameToID returns that one.
    s_Registry->nameMap.emplace(record->name, classID);
}

const ClassRecord* GetClassRecord(int classID)
{
    if (s_Registry == nullptr)
        return nullptr;
    auto found = s_Registry->idMap.find(classID);
    return found == s_Registry->idMap.end() ? nullptr : found->second;
}

const char* ClassIDToName(int classID)
{
    const ClassRecord* record = GetClassRecord(classID);
    return record != nullptr ? record->name : "";
}

int ClassNameToID(const char* name)
{
    if (s_Registry == nullptr || name == nullptr)
        return -1;
    auto found = s_Registry->nameMap.find(name);
    return found == s_Registry->nameMap.end() ? -1 : found->second;
}

int GetBaseClassID(int classID)
{
    const ClassRecord* record = GetClassRecord(classID);
    return record != nullptr && record->base != nullptr ? record->base->classID : 0;
}

// Walks the base chains instead of reading the bit table, so it also works before the table is
// built and for IDs of 301 and above. Results are appended, and whatever the vector already held
// stays.
void FindAllDerivedClasses(int baseClassID, std::vector<SInt32>& classIDs, bool onlyNonAbstract)
{
    if (s_Registry == nullptr)
        return;
    // The ID map is ordered, so the result comes out ascending.
    for (const auto& entry : s_Registry->idMap) {
        const ClassRecord* record = entry.second;
        if (onlyNonAbstract && record->isAbstract)
            continue;
        // The walk starts at the class itself, which is why the base is among its own results.
        for (const ClassRecord* walk = record; walk != nullptr; walk = walk->base) {
            if (walk->classID == baseClassID) {
                classIDs.push_back(record->classID);
                break;
            }
        }
    }
}

Object* CreateObjectFromClassID(int classID, SInt32 instanceID, MemoryLabel label, ObjectCreationMode mode)
{
    const ClassRecord* record = GetClassRecord(classID);
    if (record == nullptr || record->factory == nullptr)
        return nullptr;
    Object* object = record->factory(label, mode);
    if (object == nullptr)
        return nullptr;
    // With an ID given, the mode decides on the map entry: the default mode takes the object mutex
    // around it, the NoLock mode leaves the locking to the caller, and with other modes the object
    // is not entered here.
    if (instanceID != 0) {
        object->SetInstanceID(instanceID);
        SetClassIDFromQuery(object);
        if (mode == kCreateObjectDefault) {
            LockObjectMutex();
            RegisterObjectInIDMap(object);
            UnlockObjectMutex();
        } else if (mode == kCreateObjectDefaultNoLock) {
            RegisterObjectInIDMap(object);
        }
        return object;
    }
    if (mode == kCreateObjectDefaultNoLock) {
        object->SetInstanceID(TakeNextRuntimeInstanceIDUnlocked());
        SetClassIDAndRegister(object);
    } else {
        AssignNewInstanceID(object);
    }
    return object;
}

void SetClassLifecycleCallbacks(int classID, ClassLifecycleFunction registerClass, ClassLifecycleFunction initialize,
                                ClassLifecycleFunction postInitialize, ClassLifecycleFunction cleanup)
{
    if (classID < 0)
        return;
    if (s_Callbacks == nullptr)
        s_Callbacks = VexilNew<CallbackVector>(kMemBaseObject);
    // The class ID is the index, so ID 5 grows the vector to 6 entries with the gaps left null.
    // This is what makes the callbacks run in ID order. Growing may move the entries, so the
    // reference is taken afterwards.
    if (s_Callbacks->size() < size_t(classID) + 1)
        s_Callbacks->resize(size_t(classID) + 1, ClassLifecycleCallbacks{nullptr, nullptr, nullptr, nullptr});
    ClassLifecycleCallbacks& entry = (*s_Callbacks)[classID];
    // An entry counts as registered once one of its four functions is set. A second registration
    // logs the error and then replaces the first.
    if (entry.registerClass != nullptr || entry.initialize != nullptr || entry.postInitialize != nullptr ||
        entry.cleanup != nullptr) {
        const std::string message =
            FormatString("ClassID: %d is already registered. ClassID's have to be unique", classID);
        LogMessage(message.c_str(), 0, __FILE__, __LINE__, 0x8011);  // an error of the class Error
    }
    entry = ClassLifecycleCallbacks{registerClass, initialize, postInitialize, cleanup};
}

void InitializeClassRegistry()
{
    if (s_Callbacks == nullptr || s_Registry == nullptr)
        return;
    RunEachClassCallback(&ClassLifecycleCallbacks::registerClass);
    UInt32* derived = s_Registry->derivedFrom;
    UInt32* registered = s_Registry->registered;
    // Filled only after the register callbacks have run, since they create the records it tests
    // for.
    for (int c = 0; c < kClassCount; ++c)
        SetBit(registered, unsigned(c), GetClassRecord(c) != nullptr);
    for (int c = 0; c < kClassCount; ++c) {
        const ClassRecord* record = GetClassRecord(c);
        if (record == nullptr)
            continue;
        for (int b = 0; b < kClassCount; ++b) {
            if (!TestBit(registered, unsigned(b)))
                continue;
            bool derives = false;
            for (const ClassRecord* walk = record; walk != nullptr && !derives; walk = walk->base)
                derives = walk->classID == b;
            // Row c, column b: class 2 with base 1 is bit 2 * 301 + 1 = 603, which is bit 27 of
            // word 18. IsDerivedFromClassID computes the same position, so both must change
            // together. The walk starts at the class itself, so each registered class counts as
            // derived from itself.
            SetBit(derived, unsigned(c * kClassCount + b), derives);
        }
    }
    // Published last, so a register callback or the loops above never expose a half-filled table.
    g_ClassDerivedFromBits = derived;
}

void RunClassInitializeCallbacks()
{
    if (s_Callbacks == nullptr)
        return;
    RunEachClassCallback(&ClassLifecycleCallbacks::initialize);
}

void RunClassPostInitializeCallbacks()
{
    if (s_Callbacks == nullptr)
        return;
    RunEachClassCallback(&ClassLifecycleCallbacks::postInitialize);
}

void RunClassCleanupCallbacks()
{
    if (s_Callbacks == nullptr)
        return;
    RunEachClassCallback(&ClassLifecycleCallbacks::cleanup);
    // With the vector gone, a second call returns at once, and a new start-up has to set the
    // callbacks again.
    VexilDelete(s_Callbacks, kMemBaseObject);
    s_Callbacks = nullptr;
}
