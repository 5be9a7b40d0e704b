// The JSON writer: a walk over the values through their class plans onto the printer of RapidJSON.
#include "Platform/Transil/Json.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <vector>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "Platform/Transil/Array.h"
#include "Platform/Transil/Collections.h"
#include "Platform/Transil/DateTime.h"
#include "Platform/Transil/Internal/JsonPlan.h"
#include "Platform/Transil/Internal/JsonText.h"
#include "Platform/Transil/Invoke.h"
#include "Platform/Transil/String.h"

namespace Transil {

TRANSIL_DEFINE_CLASS(JsonException, "System.Text.Json", "JsonException", "mscorlib", Exception)
{
    TRANSIL_FIELD(m_Path).Flags(kFieldPrivate);
    TRANSIL_FIELD(m_LineNumber).Flags(kFieldPrivate);
    TRANSIL_FIELD(m_Column).Flags(kFieldPrivate);
    TRANSIL_METHOD(get_Path);
    TRANSIL_METHOD(get_LineNumber);
    TRANSIL_METHOD(get_Column);
}

TRANSIL_DEFINE_CLASS(JsonSerializer, "System.Text.Json", "JsonSerializer", "mscorlib", Object)
{
    // Abstract and sealed together are how the runtime's metadata marks a static class: it can be
    // neither created nor derived from.
    b.Flags(kClassAbstract | kClassSealed);
    TRANSIL_METHOD(Serialize);
    // The signature selects the overload to register, the one that takes the text and a type
    // object.
    TRANSIL_OVERLOAD(Deserialize, Object * (*)(String*, TypeObject*));
}

// Builds the message, fills the exception's position fields and throws. A negative offset means
// there is no position, which leaves line and column at 0; otherwise both count from 1. For the
// text "{", newline, two spaces, "x" and offset 4, the line is 2, lineStart is 2 and the column is
// 4 - 2 + 1 = 3.
void JsonText::Raise(const std::string& message, const std::string& path, std::u16string_view text, int64_t offset,
                     Exception* inner)
{
    std::string full = message;
    int32_t line = 0, column = 0;
    if (offset >= 0) {
        line = 1;
        size_t lineStart = 0;
        // An offset past the end is clamped, so an error at the end of the text is reported just
        // behind its last unit.
        size_t end = std::min<size_t>(static_cast<size_t>(offset), text.size());
        for (size_t i = 0; i < end; ++i)
            if (text[i] == u'\n') {
                ++line;
                lineStart = i + 1;
            }
        // Counts UTF-16 units, so a character made of a surrogate pair takes two columns.
        column = static_cast<int32_t>(end - lineStart) + 1;
    }
    if (!path.empty() || line > 0) {
        full += " (";
        if (!path.empty())
            full += "path " + path;
        if (line > 0)
            full += std::string(path.empty() ? "" : ", ") + "line " + std::to_string(line) + ", column " +
                    std::to_string(column);
        full += ")";
    }
    auto* exception = static_cast<JsonException*>(NewException(JsonException::StaticClass(), full.c_str(), inner));
    exception->m_Path = path.empty() ? nullptr : String::New(path);
    exception->m_LineNumber = line;
    exception->m_Column = column;
    Throw(exception);
}

namespace {

using namespace JsonPlan;
using Buffer = rapidjson::GenericStringBuffer<JsonText::Units>;
using Printer = rapidjson::Writer<Buffer, JsonText::Units, JsonText::Units>;

// One step of the path to the value being written. The name is borrowed, so its characters must
// stay alive and unmoved until the segment is popped.
struct Segment {
    const char16_t* name;  // null: an index
    size_t length;
    int64_t index;
};

// Writes one value and is then discarded. Value handles a slot, Reference handles an object, and
// the two call each other through Fields, Items, Members and Entries. A failure is thrown out of
// the walk without restoring m_Depth or m_Path, so an instance must not be used again after one.
class Writer {
public:
    String* Run(Object* value)
    {
        if (value == nullptr) {
            m_Printer.Null();
        } else {
            // The plan comes from the object's runtime class. A boxed value is opened first,
            // because Value expects the address of the bare bytes and not of the object.
            const TypePlan* plan = PlanOf(value->m_Class);
            if (value->m_Class->IsValueType())
                Value(UnboxAddress(value), plan);
            else
                Reference(value, plan);
        }
        // GetSize counts bytes, while the string takes UTF-16 units, hence the division.
        return String::NewUtf16(m_Buffer.GetString(), static_cast<int32_t>(m_Buffer.GetSize() / sizeof(char16_t)));
    }

private:
    [[noreturn]] void Fail(const std::string& message)
    {
        // The path text is put together only on failure, for example $.items[2].name; during the
        // walk just the segments are kept.
        std::string path = "$";
        for (const Segment& segment : m_Path)
            path += segment.name ? "." + Utf16ToUtf8(segment.name, segment.length)
                                 : "[" + std::to_string(segment.index) + "]";
        JsonText::Raise(message, path);
    }

    void Enter()
    {
        // Each call must be matched by a --m_Depth once the container is closed. The limit also
        // ends reference cycles, which would otherwise recurse until the stack ran out; exactly
        // kMaxDepth levels still pass.
        if (++m_Depth > JsonSerializer::kMaxDepth)
            Fail("The value nests deeper than " + std::to_string(JsonSerializer::kMaxDepth) +
                 " levels (does it refer to itself?)");
    }

    void Ascii(std::string_view text)
    {
        char16_t units[64];
        // Text is cut at 64 units, so this suits only short texts such as the number names and
        // dates it gets here.
        size_t length = std::min(text.size(), sizeof units / sizeof units[0]);
        for (size_t i = 0; i < length; ++i)
            units[i] = static_cast<unsigned char>(text[i]);
        m_Printer.String(units, static_cast<rapidjson::SizeType>(length));
    }

    void Number(double value, bool single)
    {
        // JSON has no number syntax for these three values, so they are written as strings.
        if (std::isnan(value) || std::isinf(value)) {
            Ascii(std::isnan(value) ? "NaN" : value > 0 ? "Infinity" : "-Infinity");
            return;
        }
        char text[40];
        // A float is formatted as a float to get its own shortest digits: 0.1f gives 0.1, where
        // the same value formatted as a double gives 0.10000000149011612.
        auto result = single ? std::to_chars(text, text + sizeof text, static_cast<float>(value))
                             : std::to_chars(text, text + sizeof text, value);
        size_t length = static_cast<size_t>(result.ptr - text);
        // A point keeps a float apart from an integer, and -0 its sign.
        if (std::string_view(text, length).find_first_of(".e") == std::string_view::npos) {
            text[length++] = '.';
            text[length++] = '0';
        }
        char16_t units[40];
        for (size_t i = 0; i < length; ++i)
            units[i] = static_cast<unsigned char>(text[i]);
        // Written raw, because the printer's own double formatting would replace the digits chosen
        // above.
        m_Printer.RawValue(units, length, rapidjson::kNumberType);
    }

    void Integer(const void* at, Shape shape)
    {
        // Each case reads exactly the width of its type; a wider read would take in the bytes of
        // the neighbouring field or element. For an enum the caller passes the shape of the
        // underlying integer.
        switch (shape) {
        case Shape::SByte:
            m_Printer.Int(*static_cast<const int8_t*>(at));
            break;
        case Shape::Byte:
            m_Printer.Uint(*static_cast<const uint8_t*>(at));
            break;
        case Shape::Int16:
            m_Printer.Int(*static_cast<const int16_t*>(at));
            break;
        case Shape::UInt16:
            m_Printer.Uint(*static_cast<const uint16_t*>(at));
            break;
        case Shape::Int32:
            m_Printer.Int(*static_cast<const int32_t*>(at));
            break;
        case Shape::UInt32:
            m_Printer.Uint(*static_cast<const uint32_t*>(at));
            break;
        case Shape::Int64:
            m_Printer.Int64(*static_cast<const int64_t*>(at));
            break;
        default:
            m_Printer.Uint64(*static_cast<const uint64_t*>(at));
            break;
        }
    }

    // Decimal text of an integer or enum key.
    static std::string KeyText(const void* at, Shape shape)
    {
        // JSON member names have to be strings, so integer keys become text. The longest 64-bit
        // values need 20 characters, sign included.
        char text[24];
        std::to_chars_result result{};
        switch (shape) {
        case Shape::SByte:
            result = std::to_chars(text, text + sizeof text, *static_cast<const int8_t*>(at));
            break;
        case Shape::Byte:
            result = std::to_chars(text, text + sizeof text, *static_cast<const uint8_t*>(at));
            break;
        case Shape::Int16:
            result = std::to_chars(text, text + sizeof text, *static_cast<const int16_t*>(at));
            break;
        case Shape::UInt16:
            result = std::to_chars(text, text + sizeof text, *static_cast<const uint16_t*>(at));
            break;
        case Shape::Int32:
            result = std::to_chars(text, text + sizeof text, *static_cast<const int32_t*>(at));
            break;
        case Shape::UInt32:
            result = std::to_chars(text, text + sizeof text, *static_cast<const uint32_t*>(at));
            break;
        case Shape::Int64:
            result = std::to_chars(text, text + sizeof text, *static_cast<const int64_t*>(at));
            break;
        default:
            result = std::to_chars(text, text + sizeof text, *static_cast<const uint64_t*>(at));
            break;
        }
        // to_chars writes no terminating zero, so the end comes from result.ptr.
        return std::string(text, result.ptr);
    }

    // A value in its slot: the bytes of a value, or a reference.
    void Value(const void* at, const TypePlan* plan)
    {
        switch (plan->shape) {
        case Shape::Boolean:
            m_Printer.Bool(*static_cast<const uint8_t*>(at) != 0);
            break;
        case Shape::Char:
            m_Printer.String(static_cast<const char16_t*>(at), 1);
            break;
        case Shape::Single:
            Number(*static_cast<const float*>(at), true);
            break;
        case Shape::Double:
            Number(*static_cast<const double*>(at), false);
            break;
        case Shape::Enum:
            Integer(at, plan->number);
            break;
        case Shape::DateTime:
            Ascii(static_cast<const DateTime*>(at)->Format(u"o"));
            break;
        case Shape::TimeSpan: {
            String* text = static_cast<const TimeSpan*>(at)->ToStringImpl();
            m_Printer.String(text->Chars(), static_cast<rapidjson::SizeType>(text->Length()));
            break;
        }
        case Shape::Struct:
            Enter();
            m_Printer.StartObject();
            // Field offsets count from the start of an object, header included, but a struct in a
            // slot has no header. Stepping back by the header size makes both agree: with a
            // 16-byte header, a first field at offset 16 lands exactly on at.
            Fields(static_cast<const uint8_t*>(at) - sizeof(Object), Ready(plan));
            m_Printer.EndObject();
            --m_Depth;
            break;
        case Shape::String:
        case Shape::Object:
        case Shape::Array:
        case Shape::List:
        case Shape::Collection:
        case Shape::Dictionary:
        case Shape::Dynamic:
            // The slot holds a pointer, so it is loaded once here; a null is then handled by
            // Reference.
            Reference(*static_cast<Object* const*>(at), plan);
            break;
        case Shape::Skip:
            // Something has to be written even for a skipped value: in an object its key is
            // already out, and a key without a value would break the JSON.
            m_Printer.Null();
            break;
        case Shape::Unsupported:
            Fail(plan->klass->FullName() + " cannot be written as JSON");
        default:
            // The shapes left over are the plain integers, whose shape is also their number
            // format.
            Integer(at, plan->shape);
            break;
        }
    }

    void Fields(const uint8_t* base, const TypePlan* plan)
    {
        for (const FieldPlan& field : plan->fields) {
            m_Printer.Key(field.name.data(), static_cast<rapidjson::SizeType>(field.name.size()));
            // Pushed only around the field's own value, so a failure inside it names this field.
            // The plan owns the name, which keeps the borrowed pointer valid.
            m_Path.push_back({field.name.data(), field.name.size(), 0});
            Value(base + field.offset, field.type);
            m_Path.pop_back();
        }
    }

    void Items(const ArrayBase* items, int32_t count, const TypePlan* element)
    {
        Enter();
        m_Printer.StartArray();
        // A null array is accepted only together with a count of 0, since the loop then does not
        // run and items is not read.
        int32_t size = items ? items->ElementSize() : 0;
        for (int32_t i = 0; i < count; ++i) {
            m_Path.push_back({nullptr, 0, i});
            // The index is widened before multiplying: element 300,000,000 of size 16 lies at byte
            // 4,800,000,000, beyond the range of int32_t.
            Value(static_cast<const uint8_t*>(items->Data()) + static_cast<ptrdiff_t>(i) * size, element);
            m_Path.pop_back();
        }
        m_Printer.EndArray();
        --m_Depth;
    }

    // A set, queue or stack: its items as its enumerator gives them (boxed when they are values).
    void Members(Object* collection, const TypePlan* plan)
    {
        Object* exception = nullptr;
        // Invoke hands a script exception back as an object, so it is thrown again here to reach
        // the caller of Serialize.
        Object* enumerator = Invoke(plan->getEnumerator, collection, nullptr, &exception);
        if (exception)
            Throw(static_cast<Exception*>(exception));
        Enter();
        m_Printer.StartArray();
        auto* items = static_cast<IEnumerator*>(enumerator);
        // The declared element class decides for the whole collection: value items arrive boxed
        // and are opened, others go to Reference, which looks at each item's own class and accepts
        // null.
        const bool values = plan->element->klass->IsValueType();
        for (int64_t i = 0; items->MoveNext(); ++i) {
            Object* item = items->get_Current();
            m_Path.push_back({nullptr, 0, i});
            if (values)
                Value(UnboxAddress(item), plan->element);
            else
                Reference(item, plan->element);
            m_Path.pop_back();
        }
        m_Printer.EndArray();
        --m_Depth;
    }

    void Entries(Object* dictionary, const TypePlan* plan)
    {
        Object* exception = nullptr;
        Object* enumerator = Invoke(plan->getEnumerator, dictionary, nullptr, &exception);
        if (exception)
            Throw(static_cast<Exception*>(exception));
        Enter();
        m_Printer.StartObject();
        // -1 means not looked up yet. The offsets are found on the first pair and reused for the
        // others, which rests on all pairs of one enumerator having the same class.
        int32_t keyOffset = -1, valueOffset = -1;
        auto* entries = static_cast<IEnumerator*>(enumerator);
        while (entries->MoveNext()) {
            Object* pair = entries->get_Current();
            if (keyOffset < 0) {
                keyOffset = pair->m_Class->FindField("key")->m_Offset;
                valueOffset = pair->m_Class->FindField("value")->m_Offset;
            }
            // The offset already includes the object header, so it is added to the boxed pair
            // itself and not to its unboxed address.
            const uint8_t* key = reinterpret_cast<const uint8_t*>(pair) + keyOffset;
            // Has to outlive the Value call below, because the path segment points into its
            // characters.
            std::u16string name;
            if (plan->key->shape == Shape::String) {
                const String* text = *reinterpret_cast<String* const*>(key);
                name.assign(text->Chars(), static_cast<size_t>(text->Length()));
            } else {
                // An enum key is written as its number, so a key of value 4 becomes the member
                // name "4".
                std::string text = KeyText(key, plan->key->shape == Shape::Enum ? plan->key->number : plan->key->shape);
                name.assign(text.begin(), text.end());
            }
            m_Printer.Key(name.data(), static_cast<rapidjson::SizeType>(name.size()));
            m_Path.push_back({name.data(), name.size(), 0});
            Value(reinterpret_cast<const uint8_t*>(pair) + valueOffset, plan->element);
            m_Path.pop_back();
        }
        m_Printer.EndObject();
        --m_Depth;
    }

    void Reference(Object* object, const TypePlan* declared)
    {
        if (object == nullptr) {
            m_Printer.Null();
            return;
        }
        // The object's own class decides what is written, so a derived object in a slot of its
        // base type gets all the fields of its own plan. When the classes are equal, the declared
        // plan saves the lookup.
        const TypePlan* plan = object->m_Class == declared->klass ? declared : PlanOf(object->m_Class);
        switch (plan->shape) {
        case Shape::String: {
            auto* text = static_cast<String*>(object);
            m_Printer.String(text->Chars(), static_cast<rapidjson::SizeType>(text->Length()));
            break;
        }
        case Shape::Array: {
            auto* items = static_cast<ArrayBase*>(object);
            Items(items, items->Length(), plan->element);
            break;
        }
        case Shape::List: {
            auto* bytes = reinterpret_cast<const uint8_t*>(object);
            // Takes the backing array and the item count straight from the list's fields. The
            // count is passed separately because the array may have spare room behind the last
            // item.
            Items(*reinterpret_cast<ArrayBase* const*>(bytes + plan->itemsOffset),
                  *reinterpret_cast<const int32_t*>(bytes + plan->sizeOffset), plan->element);
            break;
        }
        case Shape::Collection:
            Members(object, plan);
            break;
        case Shape::Dictionary:
            Entries(object, plan);
            break;
        case Shape::Object:
            Enter();
            m_Printer.StartObject();
            // Here the base is the object itself, since its header is really there, unlike in the
            // struct case of Value.
            Fields(reinterpret_cast<const uint8_t*>(object), Ready(plan));
            m_Printer.EndObject();
            --m_Depth;
            break;
        case Shape::Dynamic:  // a bare System.Object
            Enter();
            m_Printer.StartObject();
            m_Printer.EndObject();
            --m_Depth;
            break;
        default:  // a boxed value
            // Plans marked Skip or Unsupported land here too; Value writes null for the first and
            // fails for the second.
            Value(UnboxAddress(object), plan);
            break;
        }
    }

    // Declared before m_Printer, which is built on it and keeps pointing to it; for the same
    // reason a Writer must stay where it was created.
    Buffer m_Buffer;
    Printer m_Printer{m_Buffer};
    // Number of containers open at the moment; scalars do not count towards the limit.
    int32_t m_Depth = 0;
    std::vector<Segment> m_Path;
};

}  // namespace

String* JsonSerializer::Serialize(Object* value)
{
    // A new Writer for each call, so calls share no buffer, depth or path, and one that throws
    // leaves nothing behind for the next.
    Writer writer;
    return writer.Run(value);
}

}  // namespace Transil
