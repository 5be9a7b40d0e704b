/*
 * Registers the root types of the class library (the base object, value types, enums, primitives,
 * the type object and the basic interfaces) and supplies the native code behind their recorded
 * methods. Free helpers such as ObjectEquals and ObjectCompare settle null before they dispatch on
 * the object's class. Enum work runs on one widened int64_t: EnumValueOf reads it from a box,
 * Normalize cuts it to the enum's size, and the result is matched against the sorted list from
 * EnumMembers. Interface members find their target by name through InterfaceTarget at run time.
 * Primitive records are built on first request and kept in function-local statics.
 */
#include "Platform/Transil/CoreClasses.h"

#include <algorithm>
#include <cstring>

#include "Platform/Transil/Array.h"
#include "Platform/Transil/Exception.h"
#include "Platform/Transil/NumberFormat.h"
#include "Platform/Transil/Reflection.h"
#include "Platform/Transil/String.h"
#include "Platform/Transil/Unicode.h"

namespace Transil {

// ---- System.Object ----

TRANSIL_DEFINE_RECORD(Object, "System", "Object", "mscorlib", nullptr, Reference, kClassPublic | kClassSerializable)
{
    b.Method<&Object::EqualsImpl>("Equals").Virtual();
    b.Method<&Object::GetHashCodeImpl>("GetHashCode").Virtual();
    b.Method<&Object::ToStringImpl>("ToString").Virtual();
    b.Method<&Object::GetType>("GetType");
}

bool Object::EqualsImpl(Object* other) { return this == other; }
int32_t Object::GetHashCodeImpl()
{
    // Objects never move, so the address is a stable identity.
    uintptr_t address = reinterpret_cast<uintptr_t>(this);
    // The low four address bits are dropped and the bits from 36 up are folded in, so an address
    // of 0x12340 hashes to 0x1234. The shift by 36 needs a 64-bit uintptr_t.
    return static_cast<int32_t>((address >> 4) ^ (address >> 36));
}
String* Object::ToStringImpl() { return String::New(m_Class->FullName().c_str()); }
TypeObject* Object::GetType() { return static_cast<TypeObject*>(m_Class->TypeObject()); }

bool ObjectEquals(Object* a, Object* b)
{
    // Identity is settled before any virtual call, so two nulls are equal and an object equals
    // itself whatever its override says. After the next test an override sees neither a null
    // `this` nor a null argument.
    if (a == b)
        return true;
    if (a == nullptr || b == nullptr)
        return false;
    return CallVirtual<&Object::EqualsImpl>(a, b);
}
int32_t ObjectGetHashCode(Object* object)
{
    // Null raises here, whereas ObjectEquals and ObjectToString accept it.
    if (object == nullptr)
        ThrowNullReference();
    return CallVirtual<&Object::GetHashCodeImpl>(object);
}
String* ObjectToString(Object* object)
{
    if (object == nullptr)
        return nullptr;
    return CallVirtual<&Object::ToStringImpl>(object);
}

// ---- value types ----

TRANSIL_DEFINE_RECORD(ValueType, "System", "ValueType", "mscorlib", &ParentClassOf<Object>, Reference,
                      kClassPublic | kClassAbstract | kClassSerializable)
{
    b.Method<&ValueType::EqualsImpl>("Equals");
    b.Method<&ValueType::GetHashCodeImpl>("GetHashCode");
}

bool ValueType::EqualsImpl(Object* other)
{
    // The class test must come before the byte comparison: it guarantees that both boxes hold
    // ValueSize() bytes of the same layout, so memcmp stays inside each of them.
    if (other == nullptr || other->m_Class != m_Class)
        return false;
    return std::memcmp(UnboxAddress(this), UnboxAddress(other), static_cast<size_t>(m_Class->ValueSize())) == 0;
}
int32_t ValueType::GetHashCodeImpl()
{
    // Hashes exactly the bytes that EqualsImpl compares, so equal values get equal hashes. The
    // arithmetic is unsigned so that the multiplication wraps instead of overflowing a signed
    // type.
    const auto* bytes = static_cast<const unsigned char*>(UnboxAddress(this));
    uint32_t hash = 2166136261u;
    for (int32_t i = 0; i < m_Class->ValueSize(); ++i)
        hash = (hash ^ bytes[i]) * 16777619u;
    return static_cast<int32_t>(hash);
}

TRANSIL_DEFINE_RECORD(Enum, "System", "Enum", "mscorlib", &ParentClassOf<ValueType>, Reference,
                      kClassPublic | kClassAbstract | kClassSerializable)
{
    b.Method<&Enum::ToStringImpl>("ToString");
    b.Method<&Enum::ToStringFormat>("ToString");
    b.Method<&Enum::Parse>("Parse");
    b.Method<&Enum::ParseCaseSensitive>("Parse");
    b.Method<&Enum::GetNames>("GetNames");
    b.Method<&Enum::GetValues>("GetValues");
    b.Method<&Enum::GetName>("GetName");
    b.Method<&Enum::IsDefined>("IsDefined");
}

// The record has no members because its presence alone matters: EnumToString tests for it to
// choose between one name and a list of names.
TRANSIL_DEFINE_CLASS(FlagsAttribute, "System", "FlagsAttribute", "mscorlib", Attribute) {}

namespace {

// One named constant of an enum. The name pointer is borrowed from the Field record, so nothing
// here frees it.
struct EnumMember {
    const char* m_Name;
    // Carries the constant's bits in signed form; an unsigned 64-bit constant above INT64_MAX
    // appears negative here.
    int64_t m_Value;
};

// Named values in value order (unsigned, as the class library sorts them), declaration order
// among equal values.
std::vector<EnumMember> EnumMembers(Class* enumClass)
{
    std::vector<EnumMember> members;
    // Only literal fields are named constants; any other field of the enum class would otherwise
    // show up as a bogus member.
    for (Field* field : enumClass->Fields())
        if (field->m_Flags & kFieldLiteral)
            members.push_back(EnumMember{field->m_Name, field->m_Constant});
    std::stable_sort(members.begin(), members.end(), [](const EnumMember& a, const EnumMember& b) {
        // Comparing as unsigned puts negative constants last: -1, 0, 1 come out as 0, 1, -1. The
        // sort has to be stable, because lookups take the first match among aliases of one value.
        return static_cast<uint64_t>(a.m_Value) < static_cast<uint64_t>(b.m_Value);
    });
    return members;
}

// Gate for the static Enum methods: it raises on null and on types that are not enums, so the
// class it returns can be asked for its underlying type through ElementClass().
Class* EnumClassOf(TypeObject* enumType)
{
    if (enumType == nullptr)
        ThrowArgumentNull("enumType");
    Class* klass = enumType->m_ClassRecord;
    if (!klass->IsEnum())
        ThrowArgument("Type provided must be an Enum.", "enumType");
    return klass;
}

int32_t EnumBytes(Class* enumClass) { return enumClass->ValueSize(); }

// The value truncated to the enum's size and widened back, as stored values read.
int64_t Normalize(Class* enumClass, int64_t value)
{
    // An enum's ElementClass() is its integer type, which decides both the width and whether the
    // sign is extended. For example 300 in a Byte enum becomes 44, and 255 in an SByte enum
    // becomes -1. Member lookups compare whole int64_t values, so without this step stray high
    // bits would prevent a match.
    Class* underlying = enumClass->ElementClass();
    switch (underlying->GetType()->m_Kind) {
    case TypeKind::SByte:
        return static_cast<int8_t>(value);
    case TypeKind::Byte:
        return static_cast<uint8_t>(value);
    case TypeKind::Int16:
        return static_cast<int16_t>(value);
    case TypeKind::UInt16:
        return static_cast<uint16_t>(value);
    case TypeKind::Int32:
        return static_cast<int32_t>(value);
    case TypeKind::UInt32:
        return static_cast<uint32_t>(value);
    // The 64-bit kinds already fill the int64_t, so their bits pass through untouched.
    default:
        return value;
    }
}

bool IsUnsignedKind(TypeKind kind)
{
    return kind == TypeKind::Byte || kind == TypeKind::UInt16 || kind == TypeKind::UInt32 || kind == TypeKind::UInt64 ||
           kind == TypeKind::Boolean || kind == TypeKind::Char;
}

std::u16string EnumNumber(Class* enumClass, int64_t value, std::u16string_view format)
{
    std::u16string text;
    // The signedness of the underlying type must be restored before printing: a UInt64 enum value
    // held as -1 is passed on as 18446744073709551615.
    if (IsUnsignedKind(enumClass->ElementClass()->GetType()->m_Kind))
        AppendUnsigned(text, static_cast<uint64_t>(value), EnumBytes(enumClass), format);
    else
        AppendInteger(text, value, EnumBytes(enumClass), format);
    return text;
}

// Names of the flags making up the value ("A, B"), or the number when they do not cover it.
std::u16string FlagsText(Class* enumClass, int64_t value)
{
    std::vector<EnumMember> members = EnumMembers(enumClass);
    // Zero has no bits to match, so it is handled apart: the first member equal to zero supplies
    // the name, and "0" is the text when there is none.
    if (value == 0) {
        for (const EnumMember& m : members)
            if (m.m_Value == 0)
                return String::New(m.m_Name)->View().data();
        return u"0";
    }
    uint64_t remaining = static_cast<uint64_t>(value);
    std::vector<const char*> names;
    // Walks from the largest value down so that a combined member wins over its parts. With A=1,
    // B=2, AB=3 the value 3 gives "AB"; without AB it takes B, then A. Each match clears its bits,
    // so a smaller member is named only if all its bits are still left.
    for (auto it = members.rbegin(); it != members.rend() && remaining != 0; ++it) {
        uint64_t bits = static_cast<uint64_t>(it->m_Value);
        if (bits != 0 && (remaining & bits) == bits) {
            remaining &= ~bits;
            names.push_back(it->m_Name);
        }
    }
    // Bits that no member covers make the whole text a number, never a partial list: with A=1 and
    // B=2 the value 5 prints as "5", not as "A" and a rest.
    if (remaining != 0)
        return EnumNumber(enumClass, value, u"");
    std::string joined;
    // The names were gathered from high to low, so they are read backwards to list them in
    // ascending value order, as in "A, B".
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (!joined.empty())
            joined += ", ";
        joined += *it;
    }
    return std::u16string(String::New(joined)->View());
}

}  // namespace

int64_t EnumValueOf(Object* boxed)
{
    if (boxed == nullptr)
        ThrowArgumentNull("value");
    Class* klass = boxed->m_Class;
    // A boxed plain integer is accepted as well as a boxed enum, which lets GetName and IsDefined
    // take either form.
    Class* underlying = klass->IsEnum() ? klass->ElementClass() : klass;
    const void* p = UnboxAddress(boxed);
    switch (underlying->GetType()->m_Kind) {
    case TypeKind::SByte:
        return *static_cast<const int8_t*>(p);
    case TypeKind::Byte:
    case TypeKind::Boolean:
        return *static_cast<const uint8_t*>(p);
    case TypeKind::Int16:
        return *static_cast<const int16_t*>(p);
    case TypeKind::UInt16:
    case TypeKind::Char:
        return *static_cast<const uint16_t*>(p);
    case TypeKind::Int32:
        return *static_cast<const int32_t*>(p);
    case TypeKind::UInt32:
        return *static_cast<const uint32_t*>(p);
    case TypeKind::Int64:
    // UInt64 is read through a signed pointer: the bits are kept, and values above INT64_MAX come
    // back negative until they are cast to uint64_t.
    case TypeKind::UInt64:
        return *static_cast<const int64_t*>(p);
    // Kinds that cannot underlie an enum, such as the floating-point ones, raise here.
    default:
        ThrowArgument("The value passed in must be an enum base or an underlying type for an enum.", "value");
    }
}

String* EnumToString(Class* enumClass, int64_t value, const char16_t* format, size_t formatLength)
{
    // A null format counts as empty whatever length is passed with it, and empty means "G".
    std::u16string_view formatText(format ? format : u"", format ? formatLength : 0);
    value = Normalize(enumClass, value);
    char16_t letter = formatText.empty() ? u'G' : formatText[0];
    // Formats are a single letter, so a longer one is turned into 0, which matches no case and
    // ends in the format error.
    if (formatText.size() > 1)
        letter = 0;
    std::u16string text;
    switch (letter) {
    case 'G':
    case 'g':
        if (enumClass->HasAttribute(FlagsAttribute::StaticClass())) {
            text = FlagsText(enumClass, value);
        } else {
            // The first hit wins, so of two names sharing a value the one declared earlier is
            // returned. A combination without a name of its own prints as a number here, since the
            // enum lacks the flags attribute.
            for (const EnumMember& m : EnumMembers(enumClass))
                if (m.m_Value == value)
                    return String::New(m.m_Name);
            text = EnumNumber(enumClass, value, u"");
        }
        break;
    case 'F':
    case 'f':
        text = FlagsText(enumClass, value);
        break;
    case 'D':
    case 'd':
        text = EnumNumber(enumClass, value, u"");
        break;
    case 'X':
    case 'x': {
        // Builds a two-digit width of two hex digits per byte: 1 byte gives "X02", 4 bytes "X08"
        // and 8 bytes "X16". The text is therefore zero-padded to the full size of the enum.
        std::u16string hex = u"X" + std::u16string(1, static_cast<char16_t>('0' + EnumBytes(enumClass) * 2 / 10)) +
                             std::u16string(1, static_cast<char16_t>('0' + EnumBytes(enumClass) * 2 % 10));
        AppendUnsigned(text, static_cast<uint64_t>(value), EnumBytes(enumClass), hex);
        break;
    }
    default:
        ThrowFormat("Format String can be only \"G\", \"g\", \"X\", \"x\", \"F\", \"f\", \"D\" or \"d\".");
    }
    return String::NewUtf16(text.data(), static_cast<int32_t>(text.size()));
}

Object* BoxEnum(Class* enumClass, int64_t value)
{
    value = Normalize(enumClass, value);
    return Box(enumClass, &value);  // little-endian: the low bytes are the value
}

// Tries a number first, then a comma-separated list of names whose values are ORed together.
// Blanks around the text and around each name are ignored; null, blank text and unknown names
// raise.
int64_t ParseEnum(Class* enumClass, const String* text, bool ignoreCase)
{
    if (text == nullptr)
        ThrowArgumentNull("value");
    std::u16string_view view = text->View();
    while (!view.empty() && IsWhiteSpace(view.front()))
        view.remove_prefix(1);
    while (!view.empty() && IsWhiteSpace(view.back()))
        view.remove_suffix(1);
    if (view.empty())
        ThrowArgument("Must specify valid information for parsing in the string.");
    char16_t first = view.front();
    // Only a leading digit or sign makes the number attempts worthwhile. Text that starts this way
    // but is rejected by both parsers falls through to the name lookup and its error message.
    if ((first >= '0' && first <= '9') || first == '-' || first == '+') {
        int64_t number;
        if (ParseInteger(view, INT64_MIN, INT64_MAX, number) == ParseStatus::Ok)
            return Normalize(enumClass, number);
        // The second attempt picks up numbers between INT64_MAX and UINT64_MAX, which the signed
        // parser cannot hold; 18446744073709551615 is returned as -1, the same bits.
        uint64_t unsignedNumber;
        if (ParseUnsigned(view, UINT64_MAX, unsignedNumber) == ParseStatus::Ok)
            return static_cast<int64_t>(unsignedNumber);
    }
    int64_t value = 0;
    size_t start = 0;
    // The bound is inclusive so that a trailing comma still yields one last, empty part, which is
    // looked up like any other name. "A, B" with A=1 and B=2 gives the parts "A" and "B" and the
    // value 3.
    while (start <= view.size()) {
        size_t comma = view.find(u',', start);
        std::u16string_view part = view.substr(start, comma == std::u16string_view::npos ? view.npos : comma - start);
        while (!part.empty() && IsWhiteSpace(part.front()))
            part.remove_prefix(1);
        while (!part.empty() && IsWhiteSpace(part.back()))
            part.remove_suffix(1);
        std::string name = Utf16ToUtf8(part.data(), part.size());
        bool found = false;
        int64_t member = enumClass->EnumValue(name.c_str(), ignoreCase, &found);
        if (!found) {
            std::string message = "Requested value '" + name + "' was not found.";
            ThrowArgument(message.c_str());
        }
        // Names combine whether or not the enum carries the flags attribute.
        value |= member;
        if (comma == std::u16string_view::npos)
            break;
        start = comma + 1;
    }
    return Normalize(enumClass, value);
}

String* Enum::ToStringImpl() { return EnumToString(m_Class, EnumValueOf(this), nullptr, 0); }
String* Enum::ToStringFormat(String* format)
{
    return format ? EnumToString(m_Class, EnumValueOf(this), format->Chars(), static_cast<size_t>(format->Length()))
                  : ToStringImpl();
}
Object* Enum::Parse(TypeObject* enumType, String* value, bool ignoreCase)
{
    Class* klass = EnumClassOf(enumType);
    return BoxEnum(klass, ParseEnum(klass, value, ignoreCase));
}
ArrayBase* Enum::GetNames(TypeObject* enumType)
{
    // The order comes from EnumMembers, as it does in GetValues, so entry i of one array belongs
    // to entry i of the other.
    std::vector<EnumMember> members = EnumMembers(EnumClassOf(enumType));
    Array<String*>* names = Array<String*>::New(static_cast<int32_t>(members.size()));
    for (size_t i = 0; i < members.size(); ++i)
        names->Data()[i] = String::New(members[i].m_Name);
    return names;
}
ArrayBase* Enum::GetValues(TypeObject* enumType)
{
    Class* klass = EnumClassOf(enumType);
    std::vector<EnumMember> members = EnumMembers(klass);
    ArrayBase* values = ArrayBase::New(klass, static_cast<int32_t>(members.size()));
    for (size_t i = 0; i < members.size(); ++i)
        std::memcpy(values->ElementAddress(static_cast<int32_t>(i), klass->ValueSize()), &members[i].m_Value,
                    static_cast<size_t>(klass->ValueSize()));
    return values;
}
String* Enum::GetName(TypeObject* enumType, Object* value)
{
    Class* klass = EnumClassOf(enumType);
    // The boxed value may be of a wider or differently signed type than the enum, so it is
    // normalized before comparing. Only an exact member matches: with A=1 and B=2 the value 3
    // gives null.
    int64_t v = Normalize(klass, EnumValueOf(value));
    for (const EnumMember& m : EnumMembers(klass))
        if (m.m_Value == v)
            return String::New(m.m_Name);
    return nullptr;
}
bool Enum::IsDefined(TypeObject* enumType, Object* value)
{
    Class* klass = EnumClassOf(enumType);
    // A string is looked up as one case-sensitive name, without the trimming or comma splitting
    // that ParseEnum does. A null value goes on to GetName, where EnumValueOf raises.
    if (value != nullptr && value->m_Class->IsString()) {
        bool found = false;
        klass->EnumValue(String::ToUtf8(static_cast<String*>(value)).c_str(), false, &found);
        return found;
    }
    return GetName(enumType, value) != nullptr;
}

namespace {

// The boxed form of a primitive: the methods recorded on its class take the value as `this`.
template <class T>
struct Primitive {
    T m_value;

    String* ToStringImpl()
    {
        // The branches are resolved at compile time, so each type instantiates just its own
        // conversion. A pointer is printed as a signed integer of its own width.
        if constexpr (std::is_same_v<T, bool>)
            return String::New(m_value ? "True" : "False");
        else if constexpr (std::is_same_v<T, char16_t>)
            return String::NewUtf16(&m_value, 1);
        else if constexpr (std::is_same_v<T, void*>)
            return NumberToString(reinterpret_cast<intptr_t>(m_value));
        else
            return NumberToString(m_value);
    }
    String* ToStringFormat(String* format) { return NumberToString(m_value, format); }
    int32_t CompareToImpl(Object* other)
    {
        if (other == nullptr)
            return 1;
        // The class must match exactly; no numeric conversion takes place, so comparing an Int32
        // with a boxed Int64 raises.
        if (other->m_Class != ClassOf<T>())
            ThrowArgument("Object must be of the same type.");
        // `this` points at the bare value without an object header, so it is boxed again for
        // ObjectCompare. That function orders these kinds in its own switch and does not call back
        // into this method.
        return ObjectCompare(BoxValue(m_value), other);
    }
};

template <class T>
void DescribePrimitive(ClassBuilderBase& base)
{
    ClassBuilder<Primitive<T>> b(base);
    // Void has no value, so it gets neither field nor methods, and the members of Primitive<void>
    // are never instantiated.
    if constexpr (!std::is_void_v<T>) {
        // The offset is that of the boxed form, in which the value follows the object header.
        b.AddField("m_value", base.GetClass()->GetType(), static_cast<int32_t>(sizeof(Object)), nullptr, kFieldPrivate);
        b.template Method<&Primitive<T>::ToStringImpl>("ToString");
        if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char16_t>)
            b.template Method<&Primitive<T>::ToStringFormat>("ToString");
        // IntPtr is left out because the switch in ObjectCompare has no pointer case: a recorded
        // CompareTo would be called from there and would call it again without end.
        if constexpr (!std::is_same_v<T, void*>) {
            b.template Interface<IComparable>();
            b.template Method<&Primitive<T>::CompareToImpl>("CompareTo");
        }
    }
    if constexpr (std::is_same_v<T, int32_t>) {
        b.template Method<&ParseInt32>("Parse");
        b.template Method<&TryParseInt32>("TryParse");
    } else if constexpr (std::is_same_v<T, int64_t>) {
        b.template Method<&ParseInt64>("Parse");
    } else if constexpr (std::is_same_v<T, float>) {
        b.template Method<&ParseSingle>("Parse");
        b.template Method<&TryParseSingle>("TryParse");
    } else if constexpr (std::is_same_v<T, double>) {
        b.template Method<&ParseDouble>("Parse");
    } else if constexpr (std::is_same_v<T, char16_t>) {
        b.template Method<&IsWhiteSpace>("IsWhiteSpace");
        b.template Method<&IsDigit>("IsDigit");
        b.template Method<&IsLetter>("IsLetter");
        b.template Method<&IsLetterOrDigit>("IsLetterOrDigit");
        b.template Method<&IsUpper>("IsUpper");
        b.template Method<&IsLower>("IsLower");
        b.template Method<&IsPunctuation>("IsPunctuation");
        // Both spellings are bound to the same invariant function, so ToUpper and ToLower do not
        // depend on a culture.
        b.template Method<&ToUpperInvariant>("ToUpper");
        b.template Method<&ToLowerInvariant>("ToLower");
        b.template Method<&ToUpperInvariant>("ToUpperInvariant");
        b.template Method<&ToLowerInvariant>("ToLowerInvariant");
    }
}

template <class T>
Class* RegisterPrimitive(const char* name)
{
    // sizeof(void) is not valid, so Void keeps the size 0.
    int32_t size = 0;
    if constexpr (!std::is_void_v<T>)
        size = static_cast<int32_t>(sizeof(T));
    return Class::Register(ClassDesc{"System", name, "mscorlib", nullptr, size,
                                     kClassPublic | kClassSealed | kClassSerializable | kClassPointerFree,
                                     ClassDesc::Kind::Value, &DescribePrimitive<T>, nullptr, size});
}

}  // namespace

// Defines the class getter of one primitive and a registrar that holds its address. The local
// static makes registration happen once, on the first call from any side. The registrar's name is
// built from __LINE__, so two uses must not share a source line.
#define TRANSIL_PRIMITIVE(T, NAME)                          \
    Class* ClassTraits<T>::Get() noexcept                   \
    {                                                       \
        static Class* s_Class = RegisterPrimitive<T>(NAME); \
        return s_Class;                                     \
    }                                                       \
    static const ClassRegistrar TRANSIL_CONCAT(s_Primitive, __LINE__){&ClassTraits<T>::Get};
TRANSIL_PRIMITIVE(void, "Void")
TRANSIL_PRIMITIVE(bool, "Boolean")
TRANSIL_PRIMITIVE(char16_t, "Char")
TRANSIL_PRIMITIVE(int8_t, "SByte")
TRANSIL_PRIMITIVE(uint8_t, "Byte")
TRANSIL_PRIMITIVE(int16_t, "Int16")
TRANSIL_PRIMITIVE(uint16_t, "UInt16")
TRANSIL_PRIMITIVE(int32_t, "Int32")
TRANSIL_PRIMITIVE(uint32_t, "UInt32")
TRANSIL_PRIMITIVE(int64_t, "Int64")
TRANSIL_PRIMITIVE(uint64_t, "UInt64")
TRANSIL_PRIMITIVE(float, "Single")
TRANSIL_PRIMITIVE(double, "Double")
TRANSIL_PRIMITIVE(void*, "IntPtr")
#undef TRANSIL_PRIMITIVE

// ---- System.Type ----

TRANSIL_DEFINE_CLASS(TypeObject, "System", "Type", "mscorlib", Object)
{
    TRANSIL_FIELD(m_ClassRecord).Flags(kFieldPrivate | kFieldNotSerialized);
    TRANSIL_METHOD(get_Name);
    TRANSIL_METHOD(get_Namespace);
    TRANSIL_METHOD(get_FullName);
    TRANSIL_METHOD(get_AssemblyQualifiedName);
    TRANSIL_METHOD(get_IsEnum);
    TRANSIL_METHOD(get_IsValueType);
    TRANSIL_METHOD(get_IsInterface);
    TRANSIL_METHOD(get_IsAbstract);
    TRANSIL_METHOD(get_BaseType);
    TRANSIL_METHOD(IsAssignableFrom);
    TRANSIL_METHOD(IsSubclassOf);
    TRANSIL_METHOD(GetType);
    TRANSIL_METHOD(GetMethod);
    // Overloads have distinct C++ names and are recorded under one shared name, here GetMethod.
    TRANSIL_METHOD_AS(GetMethodWithTypes, "GetMethod");
    TRANSIL_METHOD_AS(GetMethodWithFlags, "GetMethod");
    TRANSIL_METHOD(GetProperty);
    TRANSIL_METHOD_AS(GetPropertyWithFlags, "GetProperty");
    TRANSIL_METHOD(GetField);
    TRANSIL_METHOD_AS(GetFieldWithFlags, "GetField");
    TRANSIL_METHOD(GetFields);
    TRANSIL_METHOD_AS(GetFieldsWithFlags, "GetFields");
    TRANSIL_METHOD(GetInterfaces);
    TRANSIL_METHOD(GetCustomAttributes);
    TRANSIL_METHOD_AS(GetCustomAttributesOfType, "GetCustomAttributes");
    TRANSIL_METHOD(IsDefined);
    TRANSIL_METHOD(IsInstanceOfType);
    TRANSIL_METHOD(get_IsClass);
    TRANSIL_METHOD_AS(ToStringImpl, "ToString");
}

String* TypeObject::get_Name() { return String::New(m_ClassRecord->Name()); }
String* TypeObject::get_Namespace() { return String::New(m_ClassRecord->Namespace()); }
String* TypeObject::get_FullName() { return String::New(m_ClassRecord->FullName().c_str()); }
String* TypeObject::get_AssemblyQualifiedName()
{
    // Joins the full name and the image name with a comma, giving the "Namespace.Name, Assembly"
    // form.
    std::string name = m_ClassRecord->FullName() + ", " + m_ClassRecord->GetImage()->Name();
    return String::New(name.c_str());
}
bool TypeObject::get_IsEnum() { return m_ClassRecord->IsEnum(); }
bool TypeObject::get_IsValueType() { return m_ClassRecord->IsValueType(); }
bool TypeObject::get_IsInterface() { return m_ClassRecord->IsInterface(); }
bool TypeObject::get_IsAbstract() { return m_ClassRecord->IsAbstract(); }
TypeObject* TypeObject::get_BaseType()
{
    // A root class such as Object has no parent, which is reported as null and not as an error.
    Class* parent = m_ClassRecord->Parent();
    return parent ? static_cast<TypeObject*>(parent->TypeObject()) : nullptr;
}
bool TypeObject::IsAssignableFrom(TypeObject* other)
{
    return other && m_ClassRecord->IsAssignableFrom(other->m_ClassRecord);
}
bool TypeObject::IsSubclassOf(TypeObject* other)
{
    if (other == nullptr)
        ThrowArgumentNull("c");
    // Class::IsSubclassOf also holds for a class itself and for the interfaces it implements, as
    // ObjectCompare relies on; both cases are excluded here to leave true base classes only. A
    // null argument raises, while IsAssignableFrom answers false.
    return m_ClassRecord != other->m_ClassRecord && !other->m_ClassRecord->IsInterface() &&
           m_ClassRecord->IsSubclassOf(other->m_ClassRecord);
}
TypeObject* TypeObject::GetType(String* name)
{
    if (name == nullptr)
        ThrowArgumentNull("typeName");
    Class* klass = FindClassByFullName(String::ToUtf8(name).c_str());
    return klass ? static_cast<TypeObject*>(klass->TypeObject()) : nullptr;
}

// ---- attributes and interfaces ----

TRANSIL_DEFINE_RECORD(Attribute, "System", "Attribute", "mscorlib", &ParentClassOf<Object>, Reference,
                      kClassPublic | kClassAbstract | kClassSerializable)
{
}

// The method names in these interface records must stay equal to the strings that the C++ members
// below pass to InterfaceTarget, since the declaration is found by that text.
TRANSIL_DEFINE_INTERFACE(IEnumerator, "System.Collections", "IEnumerator", "mscorlib")
{
    b.Declaration("MoveNext", {}, TypeOf<bool>(), kMethodPublic);
    b.Declaration("get_Current", {}, TypeOf<Object*>(), kMethodPublic);
    b.Declaration("Reset", {}, TypeOf<void>(), kMethodPublic);
}

TRANSIL_DEFINE_INTERFACE(IEnumerable, "System.Collections", "IEnumerable", "mscorlib")
{
    b.Declaration("GetEnumerator", {}, TypeOf<IEnumerator*>(), kMethodPublic);
}

TRANSIL_DEFINE_INTERFACE(IComparable, "System", "IComparable", "mscorlib")
{
    b.Declaration("CompareTo", {TypeOf<Object*>()}, TypeOf<int32_t>(), kMethodPublic);
}

TRANSIL_DEFINE_INTERFACE(IComparer, "System.Collections", "IComparer", "mscorlib")
{
    b.Declaration("Compare", {TypeOf<Object*>(), TypeOf<Object*>()}, TypeOf<int32_t>(), kMethodPublic);
}

TRANSIL_DEFINE_INTERFACE(IDisposable, "System", "IDisposable", "mscorlib")
{
    b.Declaration("Dispose", {}, TypeOf<void>(), kMethodPublic);
}

const Method* InterfaceTarget(Object* self, Class* interfaceClass, const char* name)
{
    if (self == nullptr)
        ThrowNullReference();
    Method* declared = interfaceClass->FindMethod(name);
    const Method* target = self->m_Class->ResolveVirtual(declared);
    // An entry without a direct function pointer counts as missing too, because callers cast
    // m_Direct and call it at once. The pointer returned can therefore be used unchecked.
    if (target == nullptr || target->m_Direct == nullptr) {
        std::string message =
            self->m_Class->FullName() + " does not implement " + interfaceClass->FullName() + "." + name;
        ThrowMissingMethod(message.c_str());
    }
    return target;
}

bool IEnumerator::MoveNext()
{
    // The interface's class is fetched once and cached, but the target is resolved on each call
    // since it depends on the object. The cast must repeat the implementation's signature, with
    // the object first; the compiler cannot check it.
    static Class* klass = StaticClass();
    return reinterpret_cast<bool (*)(Object*)>(InterfaceTarget(this, klass, "MoveNext")->m_Direct)(this);
}
Object* IEnumerator::get_Current()
{
    static Class* klass = StaticClass();
    return reinterpret_cast<Object* (*)(Object*)>(InterfaceTarget(this, klass, "get_Current")->m_Direct)(this);
}
void IEnumerator::Reset()
{
    static Class* klass = StaticClass();
    reinterpret_cast<void (*)(Object*)>(InterfaceTarget(this, klass, "Reset")->m_Direct)(this);
}
IEnumerator* IEnumerable::GetEnumerator()
{
    static Class* klass = StaticClass();
    return reinterpret_cast<IEnumerator* (*)(Object*)>(InterfaceTarget(this, klass, "GetEnumerator")->m_Direct)(this);
}
int32_t IComparable::CompareTo(Object* other)
{
    static Class* klass = StaticClass();
    return reinterpret_cast<int32_t (*)(Object*, Object*)>(InterfaceTarget(this, klass, "CompareTo")->m_Direct)(this,
                                                                                                                other);
}
int32_t IComparer::Compare(Object* a, Object* b)
{
    static Class* klass = StaticClass();
    return reinterpret_cast<int32_t (*)(Object*, Object*, Object*)>(InterfaceTarget(this, klass, "Compare")->m_Direct)(
        this, a, b);
}

namespace {

template <class T>
int32_t CompareValues(const void* a, const void* b)
{
    T x = *static_cast<const T*>(a), y = *static_cast<const T*>(b);
    if constexpr (std::is_floating_point_v<T>) {
        // Every `<` with NaN is false, so without this test NaN would equal all numbers and a sort
        // would have no consistent order. NaN against 1.0 gives -1, 1.0 against NaN gives 1, and
        // two NaNs give 0.
        if (x != x || y != y)  // NaN sorts first, as the class library orders it
            return (x != x) ? ((y != y) ? 0 : -1) : 1;
    }
    // Uses comparisons and not a subtraction, which could overflow for operands such as INT32_MIN
    // and 1.
    return x < y ? -1 : (y < x ? 1 : 0);
}

}  // namespace

int32_t ObjectCompare(Object* a, Object* b)
{
    if (a == b)
        return 0;
    if (a == nullptr)
        return -1;
    if (b == nullptr)
        return 1;
    Class* ka = a->m_Class;
    // The boxed bytes are read directly only when both classes are identical. An enum is ordered
    // by its underlying type, so in a Byte enum 200 sorts after 100, where a signed read would
    // reverse them.
    if (ka == b->m_Class && ka->IsValueType()) {
        const void* x = UnboxAddress(a);
        const void* y = UnboxAddress(b);
        Class* underlying = ka->IsEnum() ? ka->ElementClass() : ka;
        switch (underlying->GetType()->m_Kind) {
        case TypeKind::Boolean:
        case TypeKind::Byte:
            return CompareValues<uint8_t>(x, y);
        case TypeKind::SByte:
            return CompareValues<int8_t>(x, y);
        case TypeKind::Char:
        case TypeKind::UInt16:
            return CompareValues<uint16_t>(x, y);
        case TypeKind::Int16:
            return CompareValues<int16_t>(x, y);
        case TypeKind::Int32:
            return CompareValues<int32_t>(x, y);
        case TypeKind::UInt32:
            return CompareValues<uint32_t>(x, y);
        case TypeKind::Int64:
            return CompareValues<int64_t>(x, y);
        case TypeKind::UInt64:
            return CompareValues<uint64_t>(x, y);
        case TypeKind::Single:
            return CompareValues<float>(x, y);
        case TypeKind::Double:
            return CompareValues<double>(x, y);
        // Other value types leave the switch and get their order from IComparable below.
        default:
            break;
        }
    }
    if (ka->IsString() && b->m_Class->IsString())
        return String::CompareOrdinal(static_cast<String*>(a), static_cast<String*>(b));
    // Only the left operand is asked, so an implementation on `b` alone does not help and the call
    // ends in the exception.
    if (ka->IsSubclassOf(IComparable::StaticClass()))
        return static_cast<IComparable*>(a)->CompareTo(b);
    ThrowArgument("At least one object must implement IComparable.");
}

void IDisposable::Dispose()
{
    static Class* klass = StaticClass();
    reinterpret_cast<void (*)(Object*)>(InterfaceTarget(this, klass, "Dispose")->m_Direct)(this);
}

}  // namespace Transil
