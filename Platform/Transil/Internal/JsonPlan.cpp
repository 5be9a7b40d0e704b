/*
 * Builds the plans in two steps and caches them by class. PlanLocked enters a plan and Describe
 * sets its shape, sizes and the plans of its items; Ready later adds the fields of objects and
 * structs. The split lets classes refer to themselves or each other without endless recursion.
 * PlanOf does both steps for the class asked for, but the plans it points to may still lack
 * fields, so a caller passes those to Ready before reading them.
 */
#include "Platform/Transil/Internal/JsonPlan.h"

#include <memory>
#include <mutex>
#include <unordered_map>

#include "Platform/Transil/Collections.h"
#include "Platform/Transil/DateTime.h"
#include "Platform/Transil/String.h"

namespace Transil::JsonPlan {

namespace {

// Guards the map and the filling of plans. It isn't recursive: code that runs under it calls
// PlanLocked, since PlanOf or Ready would lock it again and hang.
std::mutex g_Mutex;
// The plans are held by pointer so that their addresses stay valid when the map grows, as other
// plans keep them.
std::unordered_map<Class*, std::unique_ptr<TypePlan>> g_Plans;

Shape ShapeOfKind(TypeKind kind)
{
    switch (kind) {
    case TypeKind::Boolean:
        return Shape::Boolean;
    case TypeKind::Char:
        return Shape::Char;
    case TypeKind::SByte:
        return Shape::SByte;
    case TypeKind::Byte:
        return Shape::Byte;
    case TypeKind::Int16:
        return Shape::Int16;
    case TypeKind::UInt16:
        return Shape::UInt16;
    case TypeKind::Int32:
        return Shape::Int32;
    case TypeKind::UInt32:
        return Shape::UInt32;
    case TypeKind::Int64:
        return Shape::Int64;
    case TypeKind::UInt64:
        return Shape::UInt64;
    case TypeKind::Single:
        return Shape::Single;
    case TypeKind::Double:
        return Shape::Double;
    case TypeKind::String:
        return Shape::String;
    case TypeKind::Object:
        return Shape::Dynamic;
    case TypeKind::IntPtr:
    case TypeKind::UIntPtr:
    case TypeKind::Void:
        return Shape::Skip;
    default:
        return Shape::Unsupported;
    }
}

bool IsMappedField(const Field* field)
{
    // Access is a value of several bits, so it is masked and compared as a whole, not tested as a
    // flag.
    return !field->IsStatic() && (field->m_Flags & kFieldAccessMask) == kFieldPublic &&
           (field->m_Flags & (kFieldLiteral | kFieldNotSerialized)) == 0;
}

TypePlan* PlanLocked(Class* klass);

bool IsCollectionDefinition(Class* definition)
{
    return definition != nullptr &&
           (definition == HashSetDefinition() || definition == QueueDefinition() || definition == StackDefinition());
}

// Shapes and sizes; fields of objects and structs come later (FillFields).
void Describe(TypePlan& plan, Class* klass)
{
    // The order of the tests matters: enums, DateTime and TimeSpan are value types too and would
    // end as Struct if that branch came first.
    plan.klass = klass;
    // Right for references; the value type branches replace it.
    plan.size = sizeof(void*);
    TypeKind kind = klass->GetType()->m_Kind;
    if (klass->IsEnum()) {
        plan.shape = Shape::Enum;
        plan.number = klass->ElementClass() ? ShapeOfKind(klass->ElementClass()->GetType()->m_Kind) : Shape::Int32;
        plan.size = klass->ValueSize();
        // An enum over Boolean or Char is refused here, as both lie outside the integer shapes.
        if (!IsInteger(plan.number))
            plan.shape = Shape::Unsupported;
    } else if (klass == DateTime::StaticClass()) {
        plan.shape = Shape::DateTime;
        plan.size = 8;
    } else if (klass == TimeSpan::StaticClass()) {
        plan.shape = Shape::TimeSpan;
        plan.size = 8;
    } else if (kind != TypeKind::ValueType && kind != TypeKind::Class && kind != TypeKind::GenericInstance &&
               kind != TypeKind::SzArray && kind != TypeKind::Array) {
        plan.shape = ShapeOfKind(kind);
        if (klass->IsValueType())
            plan.size = klass->ValueSize();
    } else if (klass->IsValueType()) {
        plan.shape = Shape::Struct;
        plan.size = klass->ValueSize();
    } else if (klass->IsArray()) {
        plan.shape = klass->Rank() == 1 && klass->ElementClass() ? Shape::Array : Shape::Unsupported;
        if (plan.shape == Shape::Array) {
            plan.element = PlanLocked(klass->ElementClass());
            plan.arrayClass = klass;
        }
    } else if (klass->IsDelegate() || klass->IsInterface()) {
        plan.shape = klass->IsDelegate() ? Shape::Skip : Shape::Unsupported;
    } else if (klass->GenericDefinition() == ListDefinition() && klass->GenericArguments().size() == 1) {
        // Lists are reached through the offsets of these two fields, so renaming either in the
        // list class makes lists Unsupported.
        Field* items = klass->FindField("m_Items");
        Field* size = klass->FindField("m_Size");
        plan.shape = items && size ? Shape::List : Shape::Unsupported;
        if (plan.shape == Shape::List) {
            plan.element = PlanLocked(klass->GenericArguments()[0]);
            plan.arrayClass = Class::ArrayClassOf(klass->GenericArguments()[0], 1);
            plan.itemsOffset = items->m_Offset;
            plan.sizeOffset = size->m_Offset;
        }
    } else if (IsCollectionDefinition(klass->GenericDefinition()) && klass->GenericArguments().size() == 1) {
        Class* definition = klass->GenericDefinition();
        plan.shape = Shape::Collection;
        plan.element = PlanLocked(klass->GenericArguments()[0]);
        plan.arrayClass = Class::ArrayClassOf(klass->GenericArguments()[0], 1);
        plan.getEnumerator = klass->FindMethod("GetEnumerator", 0);
        // The name must match the collection's own method with one parameter; if it isn't found,
        // the shape falls back to Unsupported below.
        plan.add = klass->FindMethod(definition == HashSetDefinition() ? "Add"
                                     : definition == QueueDefinition() ? "Enqueue"
                                                                       : "Push",
                                     1);
        plan.addReversed = definition == StackDefinition();
        if (!plan.getEnumerator || !plan.add)
            plan.shape = Shape::Unsupported;
    } else if (klass->GenericDefinition() == DictionaryDefinition() && klass->GenericArguments().size() == 2) {
        plan.shape = Shape::Dictionary;
        plan.key = PlanLocked(klass->GenericArguments()[0]);
        plan.element = PlanLocked(klass->GenericArguments()[1]);
        plan.getEnumerator = klass->FindMethod("GetEnumerator", 0);
        plan.setItem = klass->FindMethod("set_Item", 2);
        Shape key = plan.key->shape;
        // Member names in JSON are text, so a key must be a string, an integer or an enum. An enum
        // key that was itself refused has the shape Unsupported and fails here too.
        if ((key != Shape::String && !IsInteger(key) && key != Shape::Enum) || !plan.getEnumerator || !plan.setItem)
            plan.shape = Shape::Unsupported;
    } else {
        plan.shape = Shape::Object;
    }
}

TypePlan* PlanLocked(Class* klass)
{
    auto found = g_Plans.find(klass);
    if (found != g_Plans.end())
        return found->second.get();
    // The raw pointer is taken at once because Describe may add plans to the map, which would
    // invalidate an iterator into it.
    TypePlan* plan = (g_Plans[klass] = std::make_unique<TypePlan>()).get();
    Describe(*plan, klass);  // entered first: a class may hold fields of its own type
    return plan;
}

void FillFields(TypePlan& plan)
{
    std::vector<Class*> chain;
    // Inserting at the front puts the base first: for C derived from B derived from A the fields
    // come in the order A, B, C.
    for (Class* c = plan.klass; c && c != Object::StaticClass() && c != ValueType::StaticClass(); c = c->Parent())
        chain.insert(chain.begin(), c);
    for (Class* c : chain) {
        for (Field* field : c->Fields()) {
            if (!IsMappedField(field) || field->m_Type == nullptr || field->m_Type->m_Class == nullptr)
                continue;
            // Only the shape of this plan is needed now; its own fields may not be filled yet.
            TypePlan* type = PlanLocked(field->m_Type->m_Class);
            // Skip drops the field silently, whereas an Unsupported one stays in the plan so that
            // it can be refused when met.
            if (type->shape == Shape::Skip)
                continue;
            std::string name = field->m_Name;
            std::u16string units(Utf16LengthOfUtf8(name.data(), name.size()), u'\0');
            Utf8ToUtf16(name.data(), name.size(), units.data());
            plan.fields.push_back(FieldPlan{std::move(units), field->m_Offset, type});
        }
    }
    // Goes upward from the class itself and stops at the nearest parameterless constructor. It
    // stays null if no class in the chain has one.
    for (Class* c = plan.klass; c && !plan.constructor; c = c->Parent())
        plan.constructor = c->FindMethod(".ctor", 0, kSearchThisClassOnly);
}

}  // namespace

const TypePlan* Ready(const TypePlan* plan)
{
    // The acquire pairs with the release below: whoever sees true also sees the finished fields,
    // without taking the lock. Other shapes have no fields to fill and never set the flag.
    if (plan->ready.load(std::memory_order_acquire) || (plan->shape != Shape::Object && plan->shape != Shape::Struct))
        return plan;
    std::lock_guard<std::mutex> lock(g_Mutex);
    auto* writable = const_cast<TypePlan*>(plan);
    // Another thread may have filled the plan while this one waited for the lock; filling again
    // would append the fields twice.
    if (!writable->ready.load(std::memory_order_relaxed)) {
        FillFields(*writable);
        writable->ready.store(true, std::memory_order_release);
    }
    return plan;
}

const TypePlan* PlanOf(Class* klass)
{
    const TypePlan* plan;
    {
        // The block releases the lock before Ready, which takes the same mutex.
        std::lock_guard<std::mutex> lock(g_Mutex);
        plan = PlanLocked(klass);
    }
    return Ready(plan);
}

// Relies on the enum listing the integer shapes without a gap from SByte to UInt64; a shape
// inserted between them would count as an integer.
bool IsInteger(Shape shape) { return shape >= Shape::SByte && shape <= Shape::UInt64; }

int64_t MinimumOf(Shape shape)
{
    switch (shape) {
    case Shape::SByte:
        return INT8_MIN;
    case Shape::Int16:
        return INT16_MIN;
    case Shape::Int32:
        return INT32_MIN;
    case Shape::Int64:
        return INT64_MIN;
    default:
        // Unsigned shapes start at 0; shapes that aren't integers get 0 as well, so check
        // IsInteger first.
        return 0;
    }
}

// Unsigned, because the maximum of UInt64 doesn't fit in int64_t.
uint64_t MaximumOf(Shape shape)
{
    switch (shape) {
    case Shape::SByte:
        return INT8_MAX;
    case Shape::Byte:
        return UINT8_MAX;
    case Shape::Int16:
        return INT16_MAX;
    case Shape::UInt16:
        return UINT16_MAX;
    case Shape::Int32:
        return INT32_MAX;
    case Shape::UInt32:
        return UINT32_MAX;
    case Shape::Int64:
        return INT64_MAX;
    case Shape::UInt64:
        return UINT64_MAX;
    default:
        return 0;
    }
}

}  // namespace Transil::JsonPlan
