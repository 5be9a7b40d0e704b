/*
 * Registers the script-visible reflection classes and implements their lookups, calls and field
 * access over the runtime's class, method and field records. A lookup starts in the Type members
 * at the end, which turn the script string into UTF-8 and pass it to the C++ finders; these walk
 * the class and its bases and yield a record or null. New wraps a record in a fresh script object
 * that keeps just the pointer, so equality and hashing go by record. Property access runs through
 * MethodInfo::Invoke and shares its checks and exception wrapping, whereas fields are read and
 * written directly in memory.
 */
#include "Platform/Transil/Reflection.h"

#include <algorithm>
#include <cstring>

#include "Platform/Transil/Exception.h"
#include "Platform/Transil/Invoke.h"
#include "Platform/Transil/String.h"

namespace Transil {

TRANSIL_DEFINE_CLASS(MethodInfo, "System.Reflection", "MethodInfo", "mscorlib", Object)
{
    // A native pointer to a runtime record means nothing outside this process, so it is kept out
    // of serialization.
    TRANSIL_FIELD(m_Method).Flags(kFieldPrivate | kFieldNotSerialized);
    TRANSIL_METHOD(get_Name);
    TRANSIL_METHOD(get_DeclaringType);
    TRANSIL_METHOD(get_ReturnType);
    TRANSIL_METHOD(get_IsStatic);
    TRANSIL_METHOD(get_IsPublic);
    TRANSIL_METHOD(get_IsVirtual);
    TRANSIL_METHOD(GetParameterTypes);
    TRANSIL_METHOD(Invoke);
    TRANSIL_METHOD(GetCustomAttributes);
    // The Impl methods are registered under the names script code calls, so two wrappers of one
    // record compare equal there.
    TRANSIL_METHOD_AS(EqualsImpl, "Equals");
    TRANSIL_METHOD_AS(GetHashCodeImpl, "GetHashCode");
    TRANSIL_METHOD_AS(ToStringImpl, "ToString");
}

TRANSIL_DEFINE_CLASS(PropertyInfo, "System.Reflection", "PropertyInfo", "mscorlib", Object)
{
    TRANSIL_FIELD(m_Name).Flags(kFieldPrivate);
    TRANSIL_FIELD(m_Owner).Flags(kFieldPrivate | kFieldNotSerialized);
    TRANSIL_FIELD(m_Getter).Flags(kFieldPrivate | kFieldNotSerialized);
    TRANSIL_FIELD(m_Setter).Flags(kFieldPrivate | kFieldNotSerialized);
    TRANSIL_METHOD(get_Name);
    TRANSIL_METHOD(get_PropertyType);
    TRANSIL_METHOD(get_DeclaringType);
    TRANSIL_METHOD(get_CanRead);
    TRANSIL_METHOD(get_CanWrite);
    TRANSIL_METHOD(GetGetMethod);
    TRANSIL_METHOD(GetSetMethod);
    TRANSIL_METHOD(GetValue);
    TRANSIL_METHOD(SetValue);
}

TRANSIL_DEFINE_CLASS(FieldInfo, "System.Reflection", "FieldInfo", "mscorlib", Object)
{
    TRANSIL_FIELD(m_Field).Flags(kFieldPrivate | kFieldNotSerialized);
    TRANSIL_METHOD(get_Name);
    TRANSIL_METHOD(get_FieldType);
    TRANSIL_METHOD(get_DeclaringType);
    TRANSIL_METHOD(get_IsStatic);
    TRANSIL_METHOD(get_IsPublic);
    TRANSIL_METHOD(get_IsNotSerialized);
    TRANSIL_METHOD(get_IsLiteral);
    TRANSIL_METHOD(GetValue);
    TRANSIL_METHOD(SetValue);
    TRANSIL_METHOD(GetCustomAttributes);
    // Shares its script name with the registration above; the parameter lists tell the two
    // overloads apart.
    TRANSIL_METHOD_AS(GetCustomAttributesOfType, "GetCustomAttributes");
    TRANSIL_METHOD(IsDefined);
    TRANSIL_METHOD_AS(EqualsImpl, "Equals");
    TRANSIL_METHOD_AS(GetHashCodeImpl, "GetHashCode");
    TRANSIL_METHOD_AS(ToStringImpl, "ToString");
}

TRANSIL_DEFINE_CLASS(Activator, "System", "Activator", "mscorlib", Object)
{
    // Abstract and sealed together are how the CLI expresses a static class: it can be neither
    // created nor derived from.
    b.Flags(kClassAbstract | kClassSealed);
    TRANSIL_METHOD(CreateInstance);
}

namespace {

// BindingFlags is an enum class without bit operators, hence the casts.
bool HasFlag(BindingFlags flags, BindingFlags bit)
{
    return (static_cast<int32_t>(flags) & static_cast<int32_t>(bit)) != 0;
}

// Case folding works byte by byte, so what it does to characters outside ASCII is up to the C
// locale.
bool NamesMatch(const char* a, const char* b, bool ignoreCase)
{
    if (!ignoreCase)
        return std::strcmp(a, b) == 0;
    // The casts to unsigned char are required: tolower is undefined for negative values, which
    // bytes of 0x80 and above would be where char is signed.
    for (; *a && *b; ++a, ++b)
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b)))
            return false;
    // True only if both strings ended together: "Get" against "GetX" stops at '\0' and 'X' and
    // fails.
    return *a == *b;
}

// Public, instance and static when no flags say otherwise.
bool Accepts(const Method* method, BindingFlags flags)
{
    if (method->IsOpenGeneric() || method->m_Name[0] == '.')  // constructors are not methods
        return false;
    // Default is tested before the bits because it has none set. Any other value must name both an
    // access and a kind: IgnoreCase alone (1) accepts nothing, while Public | Instance (20)
    // accepts public instance methods.
    if (flags == BindingFlags::Default)
        return (method->m_Flags & 0x7) == kMethodPublic;
    bool isPublic = (method->m_Flags & 0x7) == kMethodPublic;
    if (!(isPublic ? HasFlag(flags, BindingFlags::Public) : HasFlag(flags, BindingFlags::NonPublic)))
        return false;
    return method->IsStatic() ? HasFlag(flags, BindingFlags::Static) : HasFlag(flags, BindingFlags::Instance);
}

TypeObject* TypeOfClass(Class* klass) { return klass ? static_cast<TypeObject*>(klass->TypeObject()) : nullptr; }

// Raises ArgumentNullException for a null name, so the finders' own null check on the name is not
// reached from the Type members.
std::string Utf8(String* name)
{
    if (name == nullptr)
        ThrowArgumentNull("name");
    return String::ToUtf8(name);
}

}  // namespace

// Searches from the class towards the root and returns the first match, so a method of a derived
// class hides one of the same name and parameters in a base. With null parameters the first
// acceptable overload in record order wins; an empty vector instead asks for the overload without
// parameters.
const Method* FindMethodForReflection(Class* klass, const char* name, const std::vector<Class*>* parameters,
                                      BindingFlags flags)
{
    if (klass == nullptr || name == nullptr)
        return nullptr;
    bool ignoreCase = HasFlag(flags, BindingFlags::IgnoreCase);
    for (Class* c = klass; c; c = c->Parent()) {
        for (const Method* method : c->Methods()) {
            if (!NamesMatch(method->m_Name, name, ignoreCase) || !Accepts(method, flags))
                continue;
            if (parameters != nullptr) {
                if (method->m_Parameters.size() != parameters->size())
                    continue;
                bool same = true;
                // Classes must be identical, with no conversion: asking for Int16 does not find a
                // method that takes Int32.
                for (size_t i = 0; i < parameters->size() && same; ++i)
                    same = method->m_Parameters[i]->m_Class == (*parameters)[i];
                if (!same)
                    continue;
            }
            return method;
        }
        // Checked after the class's own methods were tried, so DeclaredOnly still searches klass
        // itself.
        if (HasFlag(flags, BindingFlags::DeclaredOnly))
            break;
    }
    return nullptr;
}

// Properties have no record of their own here; one exists when a get_ method without parameters or
// a set_ method with one parameter is found. The accessors are searched for separately, so the
// getter may come from a derived class and the setter from its base.
PropertyInfo* FindProperty(Class* klass, const char* name, BindingFlags flags)
{
    if (klass == nullptr || name == nullptr)
        return nullptr;
    std::string getterName = std::string("get_") + name;
    std::string setterName = std::string("set_") + name;
    const Method* getter = nullptr;
    const Method* setter = nullptr;
    bool ignoreCase = HasFlag(flags, BindingFlags::IgnoreCase);
    // Goes on to the bases while either accessor is missing, so a read-only property is looked for
    // up to the root before the setter is given up.
    for (Class* c = klass; c && !(getter && setter); c = c->Parent()) {
        for (const Method* method : c->Methods()) {
            if (!Accepts(method, flags))
                continue;
            // The first hit is kept: an accessor found in a derived class is not replaced by one
            // of a base.
            if (!getter && method->ParameterCount() == 0 && NamesMatch(method->m_Name, getterName.c_str(), ignoreCase))
                getter = method;
            if (!setter && method->ParameterCount() == 1 && NamesMatch(method->m_Name, setterName.c_str(), ignoreCase))
                setter = method;
        }
        if (HasFlag(flags, BindingFlags::DeclaredOnly))
            break;
    }
    if (getter == nullptr && setter == nullptr)
        return nullptr;
    auto* property = static_cast<PropertyInfo*>(NewObject(PropertyInfo::StaticClass()));
    // Skips the four characters of "get_" or "set_". Taking the name from the record gives the
    // declared spelling, so "speed" looked up with IgnoreCase still yields "Speed".
    const char* declared = (getter ? getter : setter)->m_Name + 4;
    property->m_Name = String::New(declared);
    property->m_Owner = klass;
    property->m_Getter = getter;
    property->m_Setter = setter;
    return property;
}

namespace {

// The same access and kind rules as Accepts, applied to field records: Default means public, and
// other flags must name both an access and a kind.
bool AcceptsField(const Field* field, BindingFlags flags)
{
    bool isPublic = (field->m_Flags & kFieldAccessMask) == kFieldPublic;
    if (flags == BindingFlags::Default)
        return isPublic;
    if (!(isPublic ? HasFlag(flags, BindingFlags::Public) : HasFlag(flags, BindingFlags::NonPublic)))
        return false;
    return field->IsStatic() ? HasFlag(flags, BindingFlags::Static) : HasFlag(flags, BindingFlags::Instance);
}

// Builds the attribute objects of one record list; a null attributeClass takes them all, otherwise
// classes derived from it match too.
Array<Object*>* AttributeObjects(const std::vector<AttributeRecord>& records, Class* attributeClass)
{
    std::vector<Object*> found;
    for (const AttributeRecord& record : records)
        if (attributeClass == nullptr || (record.m_Class && record.m_Class->IsSubclassOf(attributeClass)))
            if (Object* attribute = Class::CreateAttribute(record))
                found.push_back(attribute);
    // The array is made last because its length is known only now: records that do not match or
    // give no object are left out, so it holds no null entries and may be empty.
    Array<Object*>* result = Array<Object*>::New(static_cast<int32_t>(found.size()));
    for (size_t i = 0; i < found.size(); ++i)
        result->Data()[i] = found[i];
    return result;
}

}  // namespace

const Field* FindFieldForReflection(Class* klass, const char* name, BindingFlags flags)
{
    if (klass == nullptr || name == nullptr)
        return nullptr;
    bool ignoreCase = HasFlag(flags, BindingFlags::IgnoreCase);
    // The step expression ends the walk after the first class when DeclaredOnly is set.
    for (Class* c = klass; c; c = HasFlag(flags, BindingFlags::DeclaredOnly) ? nullptr : c->Parent())
        for (const Field* field : c->Fields())
            if (NamesMatch(field->m_Name, name, ignoreCase) && AcceptsField(field, flags))
                return field;
    return nullptr;
}

// Each class's fields come before those of its base. Nothing is removed for hiding, so a field
// redeclared in a derived class appears along with the base's field of the same name.
std::vector<const Field*> FieldsForReflection(Class* klass, BindingFlags flags)
{
    std::vector<const Field*> fields;
    for (Class* c = klass; c; c = HasFlag(flags, BindingFlags::DeclaredOnly) ? nullptr : c->Parent())
        for (const Field* field : c->Fields())
            if (AcceptsField(field, flags))
                fields.push_back(field);
    return fields;
}

// Like AttributeObjects, but gathers over the base chain when inherit is set, the class's own
// attributes first. An attribute present on both class and base is listed twice.
Array<Object*>* CustomAttributesOf(Class* klass, Class* attributeClass, bool inherit)
{
    std::vector<Object*> found;
    for (Class* c = klass; c; c = inherit ? c->Parent() : nullptr)
        for (const AttributeRecord& record : c->Attributes())
            if (attributeClass == nullptr || (record.m_Class && record.m_Class->IsSubclassOf(attributeClass)))
                if (Object* attribute = Class::CreateAttribute(record))
                    found.push_back(attribute);
    Array<Object*>* result = Array<Object*>::New(static_cast<int32_t>(found.size()));
    for (size_t i = 0; i < found.size(); ++i)
        result->Data()[i] = found[i];
    return result;
}

// ---- MethodInfo ----

MethodInfo* MethodInfo::New(const Method* method)
{
    if (method == nullptr)
        return nullptr;
    auto* info = static_cast<MethodInfo*>(NewObject(StaticClass()));
    info->m_Method = method;
    return info;
}

String* MethodInfo::get_Name() { return String::New(m_Method->m_Name); }
TypeObject* MethodInfo::get_DeclaringType() { return TypeOfClass(m_Method->m_Class); }
TypeObject* MethodInfo::get_ReturnType()
{
    // Null when the record has no return type or that type has no class; ToStringImpl prints the
    // same case as "Void".
    return TypeOfClass(m_Method->m_ReturnType ? m_Method->m_ReturnType->m_Class : nullptr);
}

Array<TypeObject*>* MethodInfo::GetParameterTypes()
{
    Array<TypeObject*>* types = Array<TypeObject*>::New(m_Method->ParameterCount());
    for (int32_t i = 0; i < m_Method->ParameterCount(); ++i)
        types->Data()[i] = TypeOfClass(m_Method->m_Parameters[i]->m_Class);
    return types;
}

// Checks in a fixed order: argument count, target, then each argument. Failures up to there reach
// the caller as they are; what the method itself throws is wrapped.
Object* MethodInfo::Invoke(Object* target, Array<Object*>* arguments)
{
    int32_t count = arguments ? arguments->Length() : 0;
    if (count != m_Method->ParameterCount())
        Raise<TargetParameterCountException>(nullptr);
    if (m_Method->IsInstance()) {
        // A static method skips both target checks, so null is a valid target for it.
        if (target == nullptr)
            Raise<TargetException>(nullptr);
        if (!target->m_Class->IsSubclassOf(m_Method->m_Class))
            Raise<TargetException>("Object does not match target type.");
    }
    // The record may be a base's declaration; an instance call is dispatched to the target's own
    // override. The checks below go on using m_Method's parameters.
    const Method* method = m_Method->IsInstance() ? GetVirtualMethod(target, m_Method) : m_Method;
    void* args[kMaxInvokeArguments] = {};
    // Must come before the loop, which would otherwise write past the end of args.
    if (count > kMaxInvokeArguments)
        ThrowNotSupported("Too many arguments for a reflected call.");
    for (int32_t i = 0; i < count; ++i) {
        // Arguments that cannot be the parameter are the caller's fault: ArgumentException, not
        // wrapped. Numbers are left to the call, which widens them.
        Object* argument = arguments->Data()[i];
        const Type* parameter = m_Method->m_Parameters[i];
        Class* parameterClass = parameter->m_Class;
        // A null argument and a by-reference parameter are not checked here. Two value types pass
        // whatever they are, so an Int16 for an Int32 parameter goes through, while a boxed number
        // for a String parameter is refused.
        if (argument != nullptr && !parameter->m_ByRef && !argument->m_Class->IsSubclassOf(parameterClass) &&
            !(parameterClass->IsValueType() && argument->m_Class->IsValueType())) {
            std::string message = "Object of type '" + argument->m_Class->FullName() +
                                  "' cannot be converted to type '" + parameterClass->FullName() + "'.";
            ThrowArgument(message.c_str());
        }
        args[i] = argument;
    }
    Object* exception = nullptr;
    // The exception comes back through the out parameter, which lets it be raised again as the
    // inner exception of a TargetInvocationException.
    Object* result = Transil::Invoke(method, target, args, &exception, kInvokeBoxed);
    if (exception != nullptr)
        Raise<TargetInvocationException>(nullptr, static_cast<Exception*>(exception));
    return result;
}

Array<Object*>* MethodInfo::GetCustomAttributes(bool) { return AttributeObjects(m_Method->m_Attributes, nullptr); }

// The class is compared first because the static_cast is valid only for another MethodInfo. Each
// lookup makes a new object, so comparing the objects' addresses would not do.
bool MethodInfo::EqualsImpl(Object* other)
{
    return other && other->m_Class == m_Class && static_cast<MethodInfo*>(other)->m_Method == m_Method;
}
int32_t MethodInfo::GetHashCodeImpl()
{
    auto bits = reinterpret_cast<uintptr_t>(m_Method);
    // Folds a 64-bit address into 32 bits: the first shift supplies bits 4 to 35, the second bits
    // 36 to 63. For 0x7f0000001230 that is 0x123 ^ 0x7f0 = 0x6d3. Equal records hash alike, as
    // EqualsImpl needs.
    return static_cast<int32_t>((bits >> 4) ^ (bits >> 36));
}
String* MethodInfo::ToStringImpl()
{
    std::string text =
        m_Method->m_ReturnType && m_Method->m_ReturnType->m_Class ? m_Method->m_ReturnType->m_Class->Name() : "Void";
    text += " ";
    // Keeps what follows the first colon of the stack frame text. Without a colon, npos + 1 wraps
    // to 0 and the whole text is kept.
    text += FormatStackFrame(m_Method).substr(FormatStackFrame(m_Method).find(':') + 1);
    return String::New(text);
}

// ---- PropertyInfo ----

TypeObject* PropertyInfo::get_PropertyType()
{
    if (m_Getter)
        return TypeOfClass(m_Getter->m_ReturnType->m_Class);
    // FindProperty makes no property without an accessor, so the setter is there when the getter
    // is not; its single parameter has the property's type.
    return TypeOfClass(m_Setter->m_Parameters[0]->m_Class);
}
// The getter decides when the accessors come from different classes.
TypeObject* PropertyInfo::get_DeclaringType() { return TypeOfClass((m_Getter ? m_Getter : m_Setter)->m_Class); }

Object* PropertyInfo::GetValue(Object* target, Array<Object*>* index)
{
    if (index != nullptr && index->Length() > 0)
        Raise<TargetParameterCountException>(nullptr);
    if (m_Getter == nullptr)
        ThrowArgument("Property get method not found.");
    // Going through Invoke brings the target checks, the virtual dispatch and the wrapping of the
    // getter's exception. The null argument array counts as zero arguments.
    return MethodInfo::New(m_Getter)->Invoke(target, nullptr);
}

void PropertyInfo::SetValue(Object* target, Object* value, Array<Object*>* index)
{
    if (index != nullptr && index->Length() > 0)
        Raise<TargetParameterCountException>(nullptr);
    if (m_Setter == nullptr)
        ThrowArgument("Property set method not found.");
    // Invoke takes its arguments as an array, so the value travels in one of length 1, matching
    // the one parameter FindProperty demanded.
    Array<Object*>* arguments = Array<Object*>::New(1);
    arguments->Data()[0] = value;
    MethodInfo::New(m_Setter)->Invoke(target, arguments);
}

// ---- FieldInfo ----

FieldInfo* FieldInfo::New(const Field* field)
{
    if (field == nullptr)
        return nullptr;
    auto* info = static_cast<FieldInfo*>(NewObject(StaticClass()));
    info->m_Field = field;
    return info;
}

String* FieldInfo::get_Name() { return String::New(m_Field->m_Name); }
TypeObject* FieldInfo::get_FieldType() { return TypeOfClass(m_Field->m_Type->m_Class); }
TypeObject* FieldInfo::get_DeclaringType() { return TypeOfClass(m_Field->m_Parent); }

// Finds where the field's value lives, for both reading and writing. A static field ignores the
// target; an instance field needs one of the declaring class or a class derived from it.
void* FieldInfo::Address(Object* target)
{
    if (m_Field->IsStatic()) {
        // Must run before the address is used, so that a first access through reflection sees
        // initialized statics.
        m_Field->m_Parent->EnsureStaticInitialized();
        return m_Field->m_StaticAddress;
    }
    if (target == nullptr)
        Raise<TargetException>("Non-static field requires a target.");
    if (!target->m_Class->IsSubclassOf(m_Field->m_Parent)) {
        std::string message =
            std::string("Field '") + m_Field->m_Name + "' defined on type '" + m_Field->m_Parent->FullName() +
            "' is not a field on the target object which is of type '" + target->m_Class->FullName() + "'.";
        ThrowArgument(message.c_str());
    }
    // m_Offset counts from the start of the object, so no header size is added.
    return reinterpret_cast<char*>(target) + m_Field->m_Offset;
}

Object* FieldInfo::GetValue(Object* target)
{
    Class* type = m_Field->m_Type->m_Class;
    // A constant is answered from its record before Address is called, so it needs no target.
    if ((m_Field->m_Flags & kFieldLiteral) != 0)
        return type->IsEnum() ? BoxEnum(type, m_Field->m_Constant) : Box(type, &m_Field->m_Constant);
    void* address = Address(target);
    if (type->IsValueType())
        return Box(type, address);
    // A reference field stores a pointer to the object, which is returned as it is: the caller
    // gets the same object, not a box.
    return *static_cast<Object**>(address);
}

void FieldInfo::SetValue(Object* target, Object* value)
{
    // Comes before Address, so a constant is refused with ArgumentException whatever the target
    // is.
    if ((m_Field->m_Flags & kFieldLiteral) != 0)
        ThrowArgument("A constant field cannot be set.");
    void* address = Address(target);
    Class* type = m_Field->m_Type->m_Class;
    // Apart from the field's own class, the one pair let through is an enum and its underlying
    // integer, in either direction. Unlike in Invoke nothing is widened, because the memcpy below
    // takes ValueSize bytes straight from the box: an enum over Int16 accepts a boxed Int16 but
    // not an Int32.
    if (value != nullptr && !value->m_Class->IsSubclassOf(type) &&
        !(type->IsValueType() && value->m_Class->IsValueType() &&
          (type->IsEnum() ? type->ElementClass() == value->m_Class
                          : value->m_Class->IsEnum() && value->m_Class->ElementClass() == type))) {
        std::string message = "Object of type '" + value->m_Class->FullName() + "' cannot be converted to type '" +
                              type->FullName() + "'.";
        ThrowArgument(message.c_str());
    }
    if (!type->IsValueType()) {
        *static_cast<Object**>(address) = value;
        return;
    }
    // Null stands for the zero value. All checks are done by now, so a refused write leaves the
    // field as it was.
    if (value == nullptr)
        std::memset(address, 0, static_cast<size_t>(type->ValueSize()));
    else
        std::memcpy(address, UnboxAddress(value), static_cast<size_t>(type->ValueSize()));
}

Array<Object*>* FieldInfo::GetCustomAttributes(bool) { return AttributeObjects(m_Field->m_Attributes, nullptr); }
Array<Object*>* FieldInfo::GetCustomAttributesOfType(TypeObject* attributeType, bool)
{
    if (attributeType == nullptr)
        ThrowArgumentNull("attributeType");
    return AttributeObjects(m_Field->m_Attributes, attributeType->m_ClassRecord);
}
bool FieldInfo::IsDefined(TypeObject* attributeType, bool)
{
    if (attributeType == nullptr)
        ThrowArgumentNull("attributeType");
    // Asks the record directly and builds no attribute objects, unlike GetCustomAttributesOfType.
    return m_Field->HasAttribute(attributeType->m_ClassRecord);
}
bool FieldInfo::EqualsImpl(Object* other)
{
    return other && other->m_Class == m_Class && static_cast<FieldInfo*>(other)->m_Field == m_Field;
}
int32_t FieldInfo::GetHashCodeImpl()
{
    // The same folding as for methods, so two wrappers of one field record hash alike.
    auto bits = reinterpret_cast<uintptr_t>(m_Field);
    return static_cast<int32_t>((bits >> 4) ^ (bits >> 36));
}
String* FieldInfo::ToStringImpl()
{
    // Gives the type's short name and the field's name, such as "Int32 m_Health".
    return String::New(std::string(m_Field->m_Type->m_Class->Name()) + " " + m_Field->m_Name);
}

// ---- Activator ----

Object* Activator::CreateInstance(TypeObject* type)
{
    if (type == nullptr)
        ThrowArgumentNull("type");
    Class* klass = type->m_ClassRecord;
    if (klass->IsValueType()) {
        // The vector's elements start at zero, which gives the value type's default; no
        // constructor is run for it.
        std::vector<unsigned char> zero(static_cast<size_t>(klass->ValueSize()));
        return Box(klass, zero.data());
    }
    Object* object = NewObject(klass);
    Object* exception = nullptr;
    // An exception thrown by the constructor is handed back here, not thrown, and is then wrapped
    // as in MethodInfo::Invoke.
    RunDefaultConstructor(object, &exception);
    if (exception != nullptr)
        Raise<TargetInvocationException>(nullptr, static_cast<Exception*>(exception));
    return object;
}

// ---- System.Type's reflection members ----

MethodInfo* TypeObject::GetMethod(String* name)
{
    // The temporary UTF-8 string lives until the end of the full expression, so its c_str() stays
    // valid during the lookup. A lookup that finds nothing passes null on through New.
    return MethodInfo::New(FindMethodForReflection(m_ClassRecord, Utf8(name).c_str(), nullptr, BindingFlags::Default));
}

MethodInfo* TypeObject::GetMethodWithTypes(String* name, ArrayBase* types)
{
    // Tested before the name is converted, so when both are null the exception names "types".
    if (types == nullptr)
        ThrowArgumentNull("types");
    std::vector<Class*> parameters;
    for (int32_t i = 0; i < types->Length(); ++i) {
        // A null element is refused with the array's name; an empty array is fine and selects the
        // overload without parameters.
        Object* type = types->GetObject(i);
        if (type == nullptr)
            ThrowArgumentNull("types");
        parameters.push_back(Class::FromTypeObject(type));
    }
    return MethodInfo::New(
        FindMethodForReflection(m_ClassRecord, Utf8(name).c_str(), &parameters, BindingFlags::Default));
}

MethodInfo* TypeObject::GetMethodWithFlags(String* name, int32_t bindingFlags)
{
    return MethodInfo::New(
        FindMethodForReflection(m_ClassRecord, Utf8(name).c_str(), nullptr, static_cast<BindingFlags>(bindingFlags)));
}

PropertyInfo* TypeObject::GetProperty(String* name)
{
    return FindProperty(m_ClassRecord, Utf8(name).c_str(), BindingFlags::Default);
}

PropertyInfo* TypeObject::GetPropertyWithFlags(String* name, int32_t bindingFlags)
{
    return FindProperty(m_ClassRecord, Utf8(name).c_str(), static_cast<BindingFlags>(bindingFlags));
}

FieldInfo* TypeObject::GetField(String* name)
{
    return FieldInfo::New(FindFieldForReflection(m_ClassRecord, Utf8(name).c_str(), BindingFlags::Default));
}

FieldInfo* TypeObject::GetFieldWithFlags(String* name, int32_t bindingFlags)
{
    return FieldInfo::New(
        FindFieldForReflection(m_ClassRecord, Utf8(name).c_str(), static_cast<BindingFlags>(bindingFlags)));
}

ArrayBase* TypeObject::GetFields() { return GetFieldsWithFlags(static_cast<int32_t>(BindingFlags::Default)); }

// Returns an empty array, not null, when no field fits the flags.
ArrayBase* TypeObject::GetFieldsWithFlags(int32_t bindingFlags)
{
    std::vector<const Field*> fields = FieldsForReflection(m_ClassRecord, static_cast<BindingFlags>(bindingFlags));
    Array<FieldInfo*>* infos = Array<FieldInfo*>::New(static_cast<int32_t>(fields.size()));
    for (size_t i = 0; i < fields.size(); ++i)
        infos->Data()[i] = FieldInfo::New(fields[i]);
    return infos;
}

// Lists each interface once, breadth first: those declared by the class, then by its bases, then
// the interfaces these extend.
ArrayBase* TypeObject::GetInterfaces()
{
    std::vector<Class*> interfaces;
    std::vector<Class*> pending;
    for (Class* c = m_ClassRecord; c; c = c->Parent())
        pending.insert(pending.end(), c->Interfaces().begin(), c->Interfaces().end());
    while (!pending.empty()) {
        Class* i = pending.front();
        pending.erase(pending.begin());
        // An interface can be reached along several paths. Skipping a repeat loses nothing, since
        // its own interfaces were queued when it was first taken.
        if (std::find(interfaces.begin(), interfaces.end(), i) != interfaces.end())
            continue;
        interfaces.push_back(i);
        pending.insert(pending.end(), i->Interfaces().begin(), i->Interfaces().end());
    }
    Array<TypeObject*>* result = Array<TypeObject*>::New(static_cast<int32_t>(interfaces.size()));
    for (size_t i = 0; i < interfaces.size(); ++i)
        result->Data()[i] = TypeOfClass(interfaces[i]);
    return result;
}

ArrayBase* TypeObject::GetCustomAttributes(bool inherit) { return CustomAttributesOf(m_ClassRecord, nullptr, inherit); }

ArrayBase* TypeObject::GetCustomAttributesOfType(TypeObject* attributeType, bool inherit)
{
    if (attributeType == nullptr)
        ThrowArgumentNull("attributeType");
    return CustomAttributesOf(m_ClassRecord, attributeType->m_ClassRecord, inherit);
}

bool TypeObject::IsDefined(TypeObject* attributeType, bool inherit)
{
    if (attributeType == nullptr)
        ThrowArgumentNull("attributeType");
    // Without inherit the step yields null, so only the class itself is asked.
    for (Class* c = m_ClassRecord; c; c = inherit ? c->Parent() : nullptr)
        if (c->HasAttribute(attributeType->m_ClassRecord))
            return true;
    return false;
}

bool TypeObject::IsInstanceOfType(Object* object)
{
    // Null is an instance of no type.
    return object != nullptr && object->m_Class->IsSubclassOf(m_ClassRecord);
}

// Whatever is neither a value type nor an interface counts as a class, abstract and sealed ones
// included.
bool TypeObject::get_IsClass() { return !m_ClassRecord->IsValueType() && !m_ClassRecord->IsInterface(); }

}  // namespace Transil
