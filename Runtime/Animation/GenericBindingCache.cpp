/*
 * Turns animation bindings, which name a property by hash, into something that can be read and
 * written on each frame. Property tables are built from an object's type tree, one per native
 * class or script class, and are kept in a single cache between its creation and destruction. The
 * bind functions pick a route by custom type and class, look the hash up in a table or ask a
 * registered custom binding, and fill a BoundBinding. The get and set functions then work from
 * that BoundBinding alone, choosing by its kind between a raw memory address, the game object's
 * active state and a custom binding. Script tables are dropped by a global callback, while class
 * tables last as long as the cache.
 */
#include "Runtime/Animation/GenericBindingCache.h"

#include "Runtime/Animation/Internal/AnimationShared.h"
#include "Runtime/Foundation/Crc32.h"
#include "Runtime/Foundation/MemoryLabel.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GlobalCallbacks.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/ScriptingBackendApi.h"
#include "Runtime/Objects/ScriptingBridge.h"
#include "Runtime/Objects/TransilManager.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TypeTreeGeneration.h"
#include "Runtime/Serialization/TypeTree.h"
#include "Runtime/Transil/TransilBehaviour.h"
#include "Runtime/Transil/TransilScript.h"

#include <algorithm>
#include <cstring>
#include <string>

using animation_internal::IsOn;
using animation_internal::kGameObjectClassID;
using animation_internal::kTransilBehaviourClassID;

namespace {

constexpr int kTransilScriptClassID = 115;
constexpr UInt32 kNotAnimatableMetaFlag = 0x800000;
// Separates a UInt8 that stands for a bool from a plain byte, which AnimatableType rejects.
constexpr UInt32 kBoolAsByteMetaFlag = 0x100;
constexpr int kClassTypeKind = 18;

// Null before CreateGenericAnimationBindingCache and after DestroyGenericAnimationBindingCache, so
// users have to test it. Access is not locked here.
GenericAnimationBindingCache* s_Cache = nullptr;

// Decides by type name whether a node can be driven as a float or a bool. The not-animatable flag
// is tested first and overrides the type. Structs, integers and references all yield
// kBoundBindingNone, and CollectEntries handles those cases itself.
SInt32 AnimatableType(const TypeTreeCursor& node)
{
    const UInt32 flags = node.GetNode().m_MetaFlag;
    if ((flags & kNotAnimatableMetaFlag) != 0)
        return kBoundBindingNone;
    const char* type = node.GetTypeName();
    if (std::strcmp(type, "float") == 0)
        return kBoundBindingFloat;
    if (std::strcmp(type, "bool") == 0 || (std::strcmp(type, "UInt8") == 0 && (flags & kBoolAsByteMetaFlag) != 0))
        return kBoundBindingBool;
    return kBoundBindingNone;
}

// The engine class a top-level script field refers to, with the field's offset in the instance; false when the
// field is no reference to an engine class that can be animated.
bool ScriptReferenceField(ScriptingClassPtr scriptClass, const char* name, UInt32& offset, SInt32& classID)
{
    if (scriptClass == nullptr)
        return false;
    ScriptingFieldPtr field = ScriptingClassGetField(scriptClass, name);
    if (field == nullptr)
        return false;
    ScriptingTypePtr type = ScriptingFieldGetType(field);
    // The kind is checked before the type is converted to a class, so value types and other kinds
    // never reach ClassIDForScriptingClass.
    if (ScriptingTypeGetKind(type) != kClassTypeKind)
        return false;
    const int id = ClassIDForScriptingClass(ScriptingTypeToClass(type));
    // Besides classes with no usable engine ID, references to script behaviours are turned down
    // here.
    if (id == -1 || id == 0 || id == kTransilBehaviourClassID)
        return false;
    // A negative offset has to be refused before the cast below, which would turn it into a huge
    // unsigned one.
    const int fieldOffset = ScriptingFieldGetOffset(field);
    if (fieldOffset < 0)
        return false;
    // The outputs are written only once every check has passed, so on failure the caller's values
    // stay as they were.
    offset = UInt32(fieldOffset);
    classID = id;
    return true;
}

UInt32 MetaFlagsOf(const TypeTreeCursor& node) { return node.GetNode().m_MetaFlag; }

// A native field holding a material or a sprite reference.
void RecordAssetReference(const TypeTreeCursor& node, UInt32 hash, UInt32 offset,
                          std::vector<AnimatablePropertyEntry>& entries)
{
    const char* type = node.GetTypeName();
    SInt32 classID = -1;
    if (std::strcmp(type, "PPtr<Material>") == 0)
        classID = ClassNameToID("Material");
    else if (std::strcmp(type, "PPtr<Sprite>") == 0)
        classID = ClassNameToID("Sprite");
    // The -1 left by any other type name adds no entry.
    if (classID > 0)
        entries.push_back({hash, offset, kBoundBindingScriptReference, classID});
}

// Walks the tree depth first and records a node under the CRC of its dotted path. The running CRC
// state is passed down unfinished, and Crc32End is applied only for an entry, so children can
// extend their parent's state. A top-level "m_Color" with a child "r" is hashed as "m_Color", then
// ".", then "r", the same as hashing "m_Color.r" in one go.
void CollectEntries(const TypeTreeCursor& node, UInt32 parentState, bool topLevel, ScriptingClassPtr scriptClass,
                    std::vector<AnimatablePropertyEntry>& entries)
{
    const char* name = node.GetName();
    UInt32 state = parentState;
    // The tree's root is not visited, so a top-level name starts the path and takes no leading
    // dot.
    if (!topLevel)
        state = Crc32Update(state, ".", 1);
    state = Crc32Update(state, name, std::strlen(name));
    const SInt32 offset = node.FieldOffset();
    // The -1 test must come first: as an unsigned number -1 has every bit set and would pass for
    // an offset with the secondary data bit.
    const bool inScript = offset != -1 && (UInt32(offset) & kSecondaryDataOffsetBit) != 0;
    const SInt32 type = AnimatableType(node);
    // A table describes either native memory or the script instance, not both, because
    // BindThroughPropertyTable adds every offset to one base. Without a script class, fields in
    // secondary data are left out; with one, native fields are.
    if (scriptClass == nullptr) {
        if (offset != -1 && !inScript && type != kBoundBindingNone)
            entries.push_back({Crc32End(state), UInt32(offset), type, -1});
        else if (offset != -1 && !inScript && (MetaFlagsOf(node) & kNotAnimatableMetaFlag) == 0)
            RecordAssetReference(node, Crc32End(state), UInt32(offset), entries);
    } else if (type != kBoundBindingNone) {
        // The marker bit is removed so that the stored offset counts from the start of the script
        // instance data.
        if (offset != -1 && inScript)
            entries.push_back({Crc32End(state), UInt32(offset) & ~kSecondaryDataOffsetBit, type, -1});
    } else if (topLevel) {
        // Reference fields take their offset from the scripting class and not from the tree. The
        // lookup is by plain field name on the script's own class, which is why nested nodes are
        // not tried.
        UInt32 fieldOffset = 0;
        SInt32 classID = -1;
        if (ScriptReferenceField(scriptClass, name, fieldOffset, classID))
            entries.push_back({Crc32End(state), fieldOffset, kBoundBindingScriptReference, classID});
    }
    // Children are visited whatever happened to this node, so a struct that gets no entry of its
    // own, even one flagged as not animatable, can still contribute its members.
    for (TypeTreeCursor child = node.FirstChild(); !child.IsNull(); child = child.NextSibling())
        CollectEntries(child, state, false, scriptClass, entries);
}

// Builds a table from one sample object; ScriptTable and ClassTable then reuse it for other
// objects of the same class, so entries hold offsets and no addresses. The caller owns the result
// and releases it with FreeAnimatablePropertyTable.
AnimatablePropertyTable* BuildAnimatablePropertyTable(int classID, ScriptingClassPtr scriptClass, Object& object)
{
    TypeTree tree;
    GenerateTypeTreeForObject(object, tree, 0);
    std::vector<AnimatablePropertyEntry> entries;
    for (TypeTreeCursor child = tree.Root().FirstChild(); !child.IsNull(); child = child.NextSibling())
        CollectEntries(child, Crc32Begin(), true, scriptClass, entries);
    // Both lookups use std::lower_bound on the hash and depend on this order.
    std::sort(entries.begin(), entries.end(),
              [](const AnimatablePropertyEntry& a, const AnimatablePropertyEntry& b) { return a.hash < b.hash; });
    // Rounds the header size up to the entry alignment so that the array can follow it in the same
    // block. With a size of 30 and an alignment of 4, (30 + 3) & ~3 gives 32.
    const size_t header = (sizeof(AnimatablePropertyTable) + alignof(AnimatablePropertyEntry) - 1) &
                          ~(alignof(AnimatablePropertyEntry) - 1);
    void* block = MallocWithLabel(header + sizeof(AnimatablePropertyEntry) * entries.size(),
                                  alignof(AnimatablePropertyTable), kMemAnimation);
    // Header and entries share one allocation, and freeing it runs no destructor. A member that
    // needs destruction must therefore not be added to the table or entry type without changing
    // FreeAnimatablePropertyTable.
    auto* table = new (block) AnimatablePropertyTable();
    table->scriptClass = scriptClass;
    table->classID = classID;
    table->count = entries.size();
    table->entries = reinterpret_cast<AnimatablePropertyEntry*>(static_cast<char*>(block) + header);
    // An empty vector may return a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (!entries.empty())
        std::memcpy(table->entries, entries.data(), sizeof(AnimatablePropertyEntry) * entries.size());
    return table;
}

void FreeTable(AnimatablePropertyTable* table) { FreeAnimatablePropertyTable(table); }

// Clears whatever was already written to the output, so a failed bind leaves no stale address or
// object behind.
SInt32 Fail(BoundBinding& out)
{
    out = BoundBinding();
    return kBoundValueNone;
}

// Resolves the hash to an address inside the owner. The result is kBoundValueFloat or
// kBoundValueBool for a value curve, and the class ID of the referenced type for a reference
// curve. The base must match the table: the component itself for a class table, the script
// instance data for a script table.
SInt32 BindThroughPropertyTable(const AnimatablePropertyTable& table, const GenericBinding& binding, char* base,
                                Object& owner, BoundBinding& out)
{
    const AnimatablePropertyEntry* begin = table.entries;
    const AnimatablePropertyEntry* end = table.entries + table.count;
    const AnimatablePropertyEntry* entry =
        std::lower_bound(begin, end, binding.attribute,
                         [](const AnimatablePropertyEntry& item, UInt32 hash) { return item.hash < hash; });
    if (entry == end || entry->hash != binding.attribute)
        return Fail(out);
    // The output is filled before the curve type is compared with the entry; a mismatch, such as a
    // reference curve on a float field, ends in Fail below, which wipes it again.
    out.target = UInt64(reinterpret_cast<uintptr_t>(base + entry->offset));
    out.kind = entry->type;
    out.binding = nullptr;
    out.targetObject = &owner;
    if (binding.isPPtrCurve == 0) {
        if (entry->type == kBoundBindingBool)
            return kBoundValueBool;
        if (entry->type == kBoundBindingFloat)
            return kBoundValueFloat;
    } else if (entry->type == kBoundBindingScriptReference) {
        return entry->classID;
    }
    return Fail(out);
}

// Searches by class pointer and builds the table on the first miss, using the given object as the
// sample. That object must be an instance of scriptClass, since its tree supplies the offsets for
// later instances too. The cache keeps ownership.
AnimatablePropertyTable* ScriptTable(GenericAnimationBindingCache& cache, ScriptingClassPtr scriptClass, Object& object)
{
    for (AnimatablePropertyTable* candidate : cache.scriptTables) {
        if (candidate->scriptClass == scriptClass)
            return candidate;
    }
    AnimatablePropertyTable* table = BuildAnimatablePropertyTable(object.GetClassID(), scriptClass, object);
    cache.scriptTables.push_back(table);
    return table;
}

// For a class below the table count.
AnimatablePropertyTable* ClassTable(GenericAnimationBindingCache& cache, Object& object)
{
    // Taken by reference so that the table built below is stored in the cache slot itself.
    AnimatablePropertyTable*& table = cache.classTables[size_t(object.GetClassID())];
    if (table == nullptr)
        table = BuildAnimatablePropertyTable(object.GetClassID(), nullptr, object);
    return table;
}

// The behaviour of the game object that runs the binding's script (or a class derived from it).
TransilBehaviour* FindScriptBehaviour(const GenericBinding& binding, Transform& transform)
{
    Object* object = GetInstanceIDMap() != nullptr ? GetInstanceIDMap()->FindObject(binding.script) : nullptr;
    if (object == nullptr || !IsDerivedFromClassID(object->GetClassID(), kTransilScriptClassID))
        return nullptr;
    auto* script = static_cast<TransilScript*>(object);
    Vexil::GameObject* gameObject = transform.GetGameObjectPtr();
    if (gameObject == nullptr)
        return nullptr;
    ScriptingClassPtr scriptClass = script->GetClass();
    // Components are tried in index order and the first match wins, even if a later one would
    // match the script exactly and this one only by inheritance.
    for (int i = 0; i < gameObject->GetComponentCount(); ++i) {
        if (!IsDerivedFromClassID(gameObject->GetComponentClassIDAtIndex(i), kTransilBehaviourClassID))
            continue;
        auto& behaviour = static_cast<TransilBehaviour&>(gameObject->GetComponentAtIndex(i));
        // Comparing instance IDs finds the behaviour even when either side has no scripting class;
        // the class comparison below needs both.
        if (behaviour.GetScriptInstanceID() == script->GetInstanceID())
            return &behaviour;
        ScriptingClassPtr behaviourClass = behaviour.GetClass();
        if (scriptClass != nullptr && behaviourClass != nullptr &&
            (behaviourClass == scriptClass || ScriptingClassIsSubclassOf(behaviourClass, scriptClass)))
            return &behaviour;
    }
    return nullptr;
}

// Gives the address that script table offsets are added to, or null when the behaviour has no
// instance data. The const is cast away because the setters write through addresses derived from
// it.
char* ScriptInstanceBase(TransilBehaviour& behaviour)
{
    const void* data = nullptr;
    SInt32 size = 0;
    if (!ScriptingBridgeScriptInstanceData(&behaviour, data, size) || data == nullptr)
        return nullptr;
    return static_cast<char*>(const_cast<void*>(data));
}

SInt32 BindScript(GenericAnimationBindingCache& cache, const GenericBinding& binding, Transform& transform,
                  BoundBinding& out)
{
    TransilBehaviour* behaviour = FindScriptBehaviour(binding, transform);
    char* base = behaviour != nullptr ? ScriptInstanceBase(*behaviour) : nullptr;
    if (base == nullptr)
        return Fail(out);
    ScriptingClassPtr scriptClass = behaviour->GetClass();
    if (scriptClass == nullptr)
        return Fail(out);
    // The table belongs to the behaviour's own class, which may derive from the class named by the
    // binding, so inherited and added fields are both found at that class's offsets.
    return BindThroughPropertyTable(*ScriptTable(cache, scriptClass, *behaviour), binding, base, *behaviour, out);
}

SInt32 BindClass(GenericAnimationBindingCache& cache, const GenericBinding& binding, Transform& transform,
                 BoundBinding& out)
{
    Vexil::GameObject* gameObject = transform.GetGameObjectPtr();
    if (binding.classID >= kPropertyTableClassSlotCount || gameObject == nullptr)
        return Fail(out);
    Object* component = gameObject->FindComponentDerivedFrom(binding.classID);
    // Tables are kept per class of the object itself: a derived class's fields lie where its own tree says.
    if (component == nullptr || component->GetClassID() >= kPropertyTableClassSlotCount)
        return Fail(out);
    AnimatablePropertyTable* table = ClassTable(cache, *component);
    return BindThroughPropertyTable(*table, binding, reinterpret_cast<char*>(component), *component, out);
}

// Binds through a registered IAnimationBinding, which interprets the property itself, so no
// property table is involved. An unregistered or out-of-range custom type fails, as does a missing
// component.
SInt32 BindCustom(GenericAnimationBindingCache& cache, const GenericBinding& binding, Transform& transform,
                  BoundBinding& out)
{
    Object* component = nullptr;
    // For scripts the class ID alone would match any behaviour, so the one running the binding's
    // script is looked up instead.
    if (binding.classID == kTransilBehaviourClassID) {
        component = FindScriptBehaviour(binding, transform);
    } else if (Vexil::GameObject* gameObject = transform.GetGameObjectPtr()) {
        component = gameObject->FindComponentDerivedFrom(binding.classID);
    }
    IAnimationBinding* custom =
        binding.customType < kCustomBindingSlotCount ? cache.customBindings[binding.customType] : nullptr;
    if (custom == nullptr || component == nullptr)
        return Fail(out);
    BoundCurve curve;
    curve.targetObject = component;
    curve.customType = binding.customType;
    curve.binding = custom;
    const SInt32 type = custom->BindValue(*component, binding, curve);
    if (type == kBoundValueNone)
        return Fail(out);
    // For custom bindings the target carries an index and not an address. Going through UInt32
    // keeps negative values intact: -1 is stored as 0xFFFFFFFF, and CurveOf turns it back into -1.
    out.target = UInt64(UInt32(curve.valueIndex));
    // The kind now holds the custom type number. The get and set functions tell the cases apart by
    // kind alone, so a custom type must not share its number with a kind they test for.
    out.kind = binding.customType;
    out.binding = custom;
    out.targetObject = component;
    return type;
}

// Rebuilds the curve that BindCustom had packed into the BoundBinding. It is meaningful only for
// custom bindings, since for the others the target is an address or zero, and the kind is cut to 8
// bits here.
BoundCurve CurveOf(const BoundBinding& bound)
{
    BoundCurve curve;
    curve.targetObject = bound.targetObject;
    curve.valueIndex = SInt32(UInt32(bound.target));
    curve.customType = UInt8(bound.kind);
    curve.binding = bound.binding;
    return curve;
}

// Returns the reference slot inside the script instance, so assigning to the result changes the
// field. Valid only for kBoundBindingScriptReference and while that instance data stays where it
// was at bind time.
ScriptingObjectPtr& ScriptReferenceAt(const BoundBinding& bound)
{
    return *reinterpret_cast<ScriptingObjectPtr*>(uintptr_t(bound.target));
}

}  // namespace

GenericAnimationBindingCache* GetGenericAnimationBindingCache() { return s_Cache; }

// Returns a cached table where possible. When it has to build one outside the cache, it also
// stores it in *temporary, and the caller must then free it with FreeAnimatablePropertyTable. If
// *temporary is null the cache owns the table and the caller must not free it; a script table
// obtained this way lasts only until the next purge.
const AnimatablePropertyTable* AcquireAnimatablePropertyTable(Object& object, ScriptingClassPtr scriptClass,
                                                              AnimatablePropertyTable** temporary)
{
    *temporary = nullptr;
    if (s_Cache != nullptr && scriptClass != nullptr)
        return ScriptTable(*s_Cache, scriptClass, object);
    // The class ID indexes classTables directly, so both ends of the range are checked; objects
    // outside it get a temporary table.
    if (s_Cache != nullptr && object.GetClassID() >= 0 && object.GetClassID() < kPropertyTableClassSlotCount)
        return ClassTable(*s_Cache, object);
    *temporary = BuildAnimatablePropertyTable(object.GetClassID(), scriptClass, object);
    return *temporary;
}

void FreeAnimatablePropertyTable(AnimatablePropertyTable* table)
{
    if (table != nullptr)
        FreeWithLabel(table, kMemAnimation);
}

// The returned entry points into the table and lives no longer than it does. An unknown hash, or
// an empty table, gives null.
const AnimatablePropertyEntry* FindAnimatableProperty(const AnimatablePropertyTable& table, UInt32 hash)
{
    const AnimatablePropertyEntry* begin = table.entries;
    const AnimatablePropertyEntry* end = table.entries + table.count;
    const AnimatablePropertyEntry* entry = std::lower_bound(
        begin, end, hash, [](const AnimatablePropertyEntry& item, UInt32 value) { return item.hash < value; });
    return entry != end && entry->hash == hash ? entry : nullptr;
}

// A second call does nothing, which also keeps the purge callback from being registered twice.
void CreateGenericAnimationBindingCache()
{
    if (s_Cache != nullptr)
        return;
    s_Cache = VexilNew<GenericAnimationBindingCache>(kMemAnimation);
    // Both arrays get their full size up front, so a range check against the matching constant is
    // enough before indexing, and a null slot means not registered or not built yet.
    s_Cache->customBindings.assign(kCustomBindingSlotCount, nullptr);
    s_Cache->classTables.assign(kPropertyTableClassSlotCount, nullptr);
    s_Cache->isActiveHash = HashBindingText("m_IsActive");
    GetGlobalCallbacks().legacyAnimation.Register(&PurgeScriptPropertyTables);
}

void DestroyGenericAnimationBindingCache()
{
    GetGlobalCallbacks().legacyAnimation.Unregister(&PurgeScriptPropertyTables);
    if (s_Cache == nullptr)
        return;
    // The vectors hold plain pointers, so the tables have to be freed before the cache that lists
    // them. Unused class slots are null, which FreeAnimatablePropertyTable accepts.
    for (AnimatablePropertyTable* table : s_Cache->classTables)
        FreeTable(table);
    for (AnimatablePropertyTable* table : s_Cache->scriptTables)
        FreeTable(table);
    VexilDelete(s_Cache, kMemAnimation);
    s_Cache = nullptr;
}

// Script tables are keyed by scripting class pointers, so they are thrown away together and
// rebuilt on demand by ScriptTable. Class tables hold no such pointer and stay. Existing
// BoundBindings do not point into a table, so freeing one does not touch them.
void PurgeScriptPropertyTables()
{
    if (s_Cache == nullptr)
        return;
    for (AnimatablePropertyTable* table : s_Cache->scriptTables)
        FreeTable(table);
    // Without this, ScriptTable would go on to compare against and return freed tables.
    s_Cache->scriptTables.clear();
}

// Fills the slot that BindCustom reads. An out-of-range type is ignored without notice.
// Registering a type again replaces the binding, while the registrations list keeps both records.
void RegisterAnimationBinding(GenericAnimationBindingCache& cache, int classID, int customType,
                              IAnimationBinding* binding)
{
    if (customType < 0 || customType >= kCustomBindingSlotCount)
        return;
    cache.registrations.push_back({classID, customType});
    cache.customBindings[size_t(customType)] = binding;
}

// Routes a value curve, and the order matters: a custom type takes precedence over the class, so
// even a script or game object binding goes to BindCustom when one is set. Returns the value type,
// or kBoundValueNone on failure.
SInt32 BindGenericFloat(GenericAnimationBindingCache& cache, const GenericBinding& binding, Transform& transform,
                        BoundBinding& out)
{
    if (binding.customType != 0)
        return BindCustom(cache, binding, transform, out);
    if (binding.classID == kTransilBehaviourClassID)
        return BindScript(cache, binding, transform, out);
    // Reported as a float without resolving any target; out keeps whatever the caller had in it.
    if (binding.classID == kAnimatorClassID)
        return kBoundValueFloat;
    if (binding.classID == kGameObjectClassID) {
        // The active state is the only game object property bound here, and a binding whose path
        // is 0 is refused.
        if (binding.attribute != cache.isActiveHash || binding.path == 0 || transform.GetGameObjectPtr() == nullptr)
            return Fail(out);
        // There is no address to store, because the active state is read and written through the
        // target object's own methods.
        out.target = 0;
        out.kind = kBoundBindingActive;
        out.binding = nullptr;
        out.targetObject = transform.GetGameObjectPtr();
        return kBoundValueBool;
    }
    return BindClass(cache, binding, transform, out);
}

SInt32 BindGenericPPtr(GenericAnimationBindingCache& cache, const GenericBinding& binding, Transform& transform,
                       BoundBinding& out)
{
    if (binding.customType != 0)
        return BindCustom(cache, binding, transform, out);
    if (binding.classID == kTransilBehaviourClassID)
        return BindScript(cache, binding, transform, out);
    // Native components have no table route for references, so they can be bound here only through
    // a custom type.
    return Fail(out);
}

float GetBoundFloatValue(const BoundBinding& bound)
{
    switch (bound.kind) {
    case kBoundBindingFloat:
        return *reinterpret_cast<const float*>(uintptr_t(bound.target));
    case kBoundBindingBool:
        // Read as a byte, so any non-zero value counts as true.
        return *reinterpret_cast<const UInt8*>(uintptr_t(bound.target)) != 0 ? 1.0f : 0.0f;
    case kBoundBindingActive:
        return static_cast<Vexil::GameObject*>(bound.targetObject)->IsActive() ? 1.0f : 0.0f;
    default:
        return bound.binding != nullptr ? bound.binding->GetFloatValue(CurveOf(bound)) : 0.0f;
    }
}

// Returns true only when a direct memory write changed the stored value. Active state and custom
// bindings go through setters and report false whether or not anything changed, so false does not
// mean that the value stayed the same.
bool SetBoundFloatValue(const BoundBinding& bound, float value)
{
    switch (bound.kind) {
    case kBoundBindingFloat: {
        float& stored = *reinterpret_cast<float*>(uintptr_t(bound.target));
        // Float comparison rules apply: writing NaN reports a change each time, and replacing 0.0
        // with -0.0 reports none although the bits are stored.
        const bool changed = stored != value;
        stored = value;
        return changed;
    }
    case kBoundBindingBool: {
        UInt8& stored = *reinterpret_cast<UInt8*>(uintptr_t(bound.target));
        // The stored byte is normalised to 0 or 1. If it held 2 and the value is on, it becomes 1
        // and counts as a change.
        const UInt8 next = IsOn(value) ? 1 : 0;
        const bool changed = stored != next;
        stored = next;
        return changed;
    }
    case kBoundBindingActive:
        static_cast<Vexil::GameObject*>(bound.targetObject)->SetActive(IsOn(value));
        return false;
    default:
        if (bound.binding != nullptr)
            bound.binding->SetFloatValue(CurveOf(bound), value);
        return false;
    }
}

// Returns the instance ID of the referenced object, with 0 standing for no object or no binding.
SInt32 GetBoundPPtrValue(const BoundBinding& bound)
{
    if (bound.kind == kBoundBindingScriptReference) {
        ScriptingObjectPtr reference = ScriptReferenceAt(bound);
        const auto* object = static_cast<const Object*>(ScriptingObjectGetCachedPtr(reference));
        return object != nullptr ? object->GetInstanceID() : 0;
    }
    return bound.binding != nullptr ? bound.binding->GetPPtrValue(CurveOf(bound)) : 0;
}

bool SetBoundPPtrValue(const BoundBinding& bound, SInt32 instanceID)
{
    if (bound.kind == kBoundBindingScriptReference) {
        // An ID that finds no object leads to a null wrapper, so the field is cleared and not left
        // at its old value.
        Object* object = GetInstanceIDMap() != nullptr ? GetInstanceIDMap()->FindObject(instanceID) : nullptr;
        ScriptingObjectPtr wrapper = object != nullptr ? GetOrCreateScriptingObject(object) : nullptr;
        ScriptingObjectPtr& stored = ScriptReferenceAt(bound);
        const bool changed = stored != wrapper;
        stored = wrapper;
        return changed;
    }
    if (bound.binding != nullptr)
        bound.binding->SetPPtrValue(CurveOf(bound), instanceID);
    return false;
}

// Number of floats a channel takes up: four for a rotation, three for a position or scale, and one
// for anything else.
int ValueTypeComponentCount(UInt32 channel)
{
    if (channel == kTransformChannelRotation)
        return 4;
    if (channel == kTransformChannelPosition || channel == kTransformChannelScale)
        return 3;
    return 1;
}

// Has to stay the same CRC that CollectEntries builds piece by piece, because its results are
// compared with binding hashes. The text is the full dotted path, without the terminating zero.
UInt32 HashBindingText(const char* text) { return Crc32End(Crc32Update(Crc32Begin(), text, std::strlen(text))); }
