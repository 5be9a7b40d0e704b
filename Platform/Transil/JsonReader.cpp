// The JSON reader: RapidJSON's event parser over the UTF-16 text, with a stack of frames that build
// the values as their events arrive. The frames live on the collected heap, so everything made so far
// stays reachable while later values are made.
#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>

#include "Platform/Transil/Array.h"
#include "Platform/Transil/DateTime.h"
#include "Platform/Transil/Heap.h"
#include "Platform/Transil/Internal/JsonPlan.h"
#include "Platform/Transil/Internal/JsonText.h"
#include "Platform/Transil/Invoke.h"
#include "Platform/Transil/Json.h"
#include "Platform/Transil/String.h"

namespace Transil {

namespace {

using namespace JsonPlan;
using Stream = rapidjson::GenericStringStream<JsonText::Units>;

enum class FrameKind : uint8_t { Root, Object, Struct, Array, Dictionary, Skip };

struct Frame {
    Object* target;          // Object: the object; Struct: its box; Array: the items so far; Dictionary: it
    Object* key;             // Dictionary: the key of the next value (a string or a boxed number)
    Object* scratch;         // Root, Dictionary: a reference value, or the box of a value, on its way
    const TypePlan* plan;    // what the frame fills; Root: the type asked for
    const FieldPlan* field;  // Object, Struct: the field of the next value; null: the value is skipped
    int32_t count;           // Array: the items so far; Skip: containers open inside the skipped one
    int32_t hint;            // Object, Struct: where to look for the next key first
    FrameKind kind;
};

// A scalar as the parser reports it.
struct Scalar {
    enum Kind : uint8_t { Null, Bool, Signed, Unsigned, Real, Text } kind;
    bool boolean = false;
    int64_t integer = 0;
    uint64_t natural = 0;
    double real = 0;
    const char16_t* text = nullptr;
    size_t length = 0;
};

const char* Describe(const Scalar& value)
{
    switch (value.kind) {
    case Scalar::Null:
        return "null";
    case Scalar::Bool:
        return "a JSON boolean";
    case Scalar::Text:
        return "a JSON string";
    default:
        return "a JSON number";
    }
}

bool SameText(const std::u16string& name, const char16_t* text, size_t length)
{
    return name.size() == length && std::memcmp(name.data(), text, length * sizeof(char16_t)) == 0;
}

template <class T>
void Put(void* at, T value)
{
    std::memcpy(at, &value, sizeof(T));
}

// S: the parser's stream, read for the places of values.
template <class S>
class Builder {
public:
    Builder(std::u16string_view text, const TypePlan* plan, S& stream) : m_Text(text), m_Stream(stream)
    {
        m_Frames = NewFrames(m_FrameCapacity);
        m_Frames[0].kind = FrameKind::Root;
        m_Frames[0].plan = plan;
    }

    // The value read: a reference, or the box of a value.
    Object* Result() const { return m_Frames[0].scratch; }
    bool Failed() const { return !m_Error.empty(); }
    [[noreturn]] void RaiseError() { JsonText::Raise(m_Error, m_ErrorPath, m_Text, m_ErrorOffset, m_Inner); }
    Frame* Frames() const { return m_Frames; }

    // ---- the parser's events ----
    // The parser has read past a literal or bracket when it reports it, and not yet past a number or a
    // string: errors name where the value starts.
    bool Null()
    {
        Mark(4);
        return Scalar_({Scalar::Null});
    }
    bool Bool(bool value)
    {
        Mark(value ? 4 : 5);
        Scalar scalar{Scalar::Bool};
        scalar.boolean = value;
        return Scalar_(scalar);
    }
    bool Int(int value) { return Int64(value); }
    bool Uint(unsigned value) { return Uint64(value); }
    bool Int64(int64_t value)
    {
        Mark(0);
        Scalar scalar{Scalar::Signed};
        scalar.integer = value;
        return Scalar_(scalar);
    }
    bool Uint64(uint64_t value)
    {
        Mark(0);
        Scalar scalar{Scalar::Unsigned};
        scalar.natural = value;
        return Scalar_(scalar);
    }
    bool Double(double value)
    {
        Mark(0);
        Scalar scalar{Scalar::Real};
        scalar.real = Exact(value);
        return Scalar_(scalar);
    }
    bool RawNumber(const char16_t*, rapidjson::SizeType, bool) { return Fail("The JSON number could not be read"); }
    bool String(const char16_t* text, rapidjson::SizeType length, bool)
    {
        Mark(0);
        Scalar scalar{Scalar::Text};
        scalar.text = text;
        scalar.length = length;
        return Scalar_(scalar);
    }
    bool StartObject()
    {
        Mark(1);
        return Open(true);
    }
    bool EndObject(rapidjson::SizeType)
    {
        Mark(1);
        return Close();
    }
    bool StartArray()
    {
        Mark(1);
        return Open(false);
    }
    bool EndArray(rapidjson::SizeType)
    {
        Mark(1);
        return Close();
    }
    bool Key(const char16_t* text, rapidjson::SizeType length, bool)
    {
        Mark(0);
        Frame& top = m_Frames[m_Depth];
        if (top.kind == FrameKind::Object || top.kind == FrameKind::Struct) {
            const std::vector<FieldPlan>& fields = top.plan->fields;
            top.field = nullptr;
            size_t count = fields.size();
            for (size_t n = 0; n < count; ++n) {  // keys mostly come in field order: start after the last
                size_t i = (static_cast<size_t>(top.hint) + n) % count;
                if (SameText(fields[i].name, text, length)) {
                    top.field = &fields[i];
                    top.hint = static_cast<int32_t>(i + 1);
                    break;
                }
            }
            if (top.field == nullptr)
                m_SkippedKey.assign(text, length);
        } else if (top.kind == FrameKind::Dictionary) {
            return MakeKey(top, text, length);
        }
        return true;
    }

private:
    // The parser's own reading of a number with a fraction or an exponent may be off in its last bit:
    // the number's text, which starts where the event was reported, is read again, exactly.
    double Exact(double parsed) const
    {
        size_t start = static_cast<size_t>(m_Start), end = start;
        while (end < m_Text.size() &&
               ((m_Text[end] >= u'0' && m_Text[end] <= u'9') || m_Text[end] == u'-' || m_Text[end] == u'+' ||
                m_Text[end] == u'.' || m_Text[end] == u'e' || m_Text[end] == u'E'))
            ++end;
        std::string digits(end - start, '\0');
        for (size_t i = start; i < end; ++i)
            digits[i - start] = static_cast<char>(m_Text[i]);
        double value;
        std::from_chars_result result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (result.ec == std::errc() && result.ptr == digits.data() + digits.size())
            return value;
        if (result.ec == std::errc::result_out_of_range && std::fabs(parsed) < 1)
            return std::signbit(parsed) ? -0.0 : 0.0;  // below the smallest double
        return parsed;
    }

    void Mark(size_t consumed) { m_Start = static_cast<int64_t>(m_Stream.Tell() - consumed); }

    bool Fail(const std::string& message, Exception* inner = nullptr)
    {
        if (m_Error.empty()) {
            m_Error = message;
            m_ErrorOffset = m_Start;
            m_ErrorPath = Path();
            m_Inner = inner;
        }
        return false;
    }
    bool Mismatch(const char* what, const TypePlan* plan)
    {
        return Fail(std::string("Cannot convert ") + what + " to " + plan->klass->FullName());
    }

    std::string Path() const
    {
        std::string path = "$";
        for (int32_t i = 0; i <= m_Depth; ++i) {
            const Frame& frame = m_Frames[i];
            switch (frame.kind) {
            case FrameKind::Object:
            case FrameKind::Struct:
                if (frame.field)
                    path += "." + Utf16ToUtf8(frame.field->name.data(), frame.field->name.size());
                else if (!m_SkippedKey.empty() && i == m_Depth)
                    path += "." + Utf16ToUtf8(m_SkippedKey.data(), m_SkippedKey.size());
                break;
            case FrameKind::Array:
                path += "[" + std::to_string(frame.count) + "]";
                break;
            case FrameKind::Dictionary:
                if (frame.key)
                    path += "['" +
                            (frame.key->m_Class->IsString() ? static_cast<Transil::String*>(frame.key)->ToUtf8()
                                                            : std::string("?")) +
                            "']";
                break;
            default:
                break;
            }
        }
        return path;
    }

    // The type the next value of the frame must have; null when it is skipped.
    static const TypePlan* Expected(const Frame& frame)
    {
        switch (frame.kind) {
        case FrameKind::Root:
            return frame.plan;
        case FrameKind::Object:
        case FrameKind::Struct:
            return frame.field ? frame.field->type : nullptr;
        case FrameKind::Array:
        case FrameKind::Dictionary:
            return frame.plan->element;
        default:
            return nullptr;
        }
    }

    Object* NewBox(Class* valueClass)
    {
        Object* box = NewObject(valueClass);  // zero-filled: a value of all zero bytes
        return box;
    }

    // Where the next value of the frame goes.
    void* Slot(Frame& frame, const TypePlan* plan)
    {
        switch (frame.kind) {
        case FrameKind::Object:
        case FrameKind::Struct:
            return reinterpret_cast<uint8_t*>(frame.target) + frame.field->offset;
        case FrameKind::Array: {
            auto* items = static_cast<ArrayBase*>(frame.target);
            if (items == nullptr || items->Length() == frame.count) {
                int32_t capacity = items == nullptr ? 4 : items->Length() * 2;
                auto* grown = ArrayBase::NewOfClass(frame.plan->arrayClass, capacity);
                if (items)
                    std::memcpy(grown->Data(), items->Data(),
                                static_cast<size_t>(items->Length()) * static_cast<size_t>(items->ElementSize()));
                frame.target = items = grown;
            }
            return static_cast<uint8_t*>(items->Data()) + static_cast<ptrdiff_t>(frame.count) * items->ElementSize();
        }
        default:  // Root, Dictionary
            if (plan->klass->IsValueType()) {
                if (frame.scratch == nullptr || frame.kind == FrameKind::Root)
                    frame.scratch = NewBox(plan->klass);
                else
                    std::memset(UnboxAddress(frame.scratch), 0, static_cast<size_t>(plan->size));
                return UnboxAddress(frame.scratch);
            }
            return &frame.scratch;
        }
    }

    // After a value went into its slot.
    bool Commit(Frame& frame, const TypePlan* plan)
    {
        if (frame.kind == FrameKind::Array) {
            ++frame.count;
        } else if (frame.kind == FrameKind::Dictionary) {
            void* args[2];
            args[0] = frame.plan->key->shape == Shape::String ? static_cast<void*>(frame.key) : UnboxAddress(frame.key);
            args[1] = plan->klass->IsValueType() ? UnboxAddress(frame.scratch) : static_cast<void*>(frame.scratch);
            Object* exception = nullptr;
            Invoke(frame.plan->setItem, frame.target, args, &exception);
            frame.key = nullptr;
            if (exception)
                return Fail("The dictionary refused the entry", static_cast<Exception*>(exception));
        }
        return true;
    }

    // A set, queue or stack from the items read, given back one by one (a stack's last first); null after
    // a failure. A set keeps the first of equal items.
    Object* MakeCollection(const TypePlan* plan, ArrayBase* items, int32_t count)
    {
        Object* made = NewObject(plan->klass);
        Object* exception = nullptr;
        RunDefaultConstructor(made, &exception);
        if (exception) {
            Fail("The constructor of " + plan->klass->FullName() + " raised an exception",
                 static_cast<Exception*>(exception));
            return nullptr;
        }
        const bool values = plan->element->klass->IsValueType();
        for (int32_t n = 0; n < count; ++n) {
            const int32_t i = plan->addReversed ? count - 1 - n : n;
            auto* at = static_cast<uint8_t*>(items->Data()) + static_cast<ptrdiff_t>(i) * items->ElementSize();
            void* args[1] = {values ? static_cast<void*>(at) : static_cast<void*>(*reinterpret_cast<Object**>(at))};
            Invoke(plan->add, made, args, &exception);
            if (exception) {
                Fail("The collection refused an item", static_cast<Exception*>(exception));
                return nullptr;
            }
        }
        return made;
    }

    bool MakeKey(Frame& frame, const char16_t* text, size_t length)
    {
        const TypePlan* key = frame.plan->key;
        if (key->shape == Shape::String) {
            frame.key = Transil::String::NewUtf16(text, static_cast<int32_t>(length));
            return true;
        }
        // Integer and enum keys are decimal text.
        Shape shape = key->shape == Shape::Enum ? key->number : key->shape;
        bool negative = length > 0 && text[0] == u'-';
        uint64_t magnitude = 0;
        bool digits = length > (negative ? 1u : 0u) && length <= (negative ? 21u : 20u);
        for (size_t i = negative ? 1 : 0; digits && i < length; ++i) {
            uint64_t digit = static_cast<uint64_t>(text[i] - u'0');
            if (text[i] < u'0' || text[i] > u'9' || magnitude > (UINT64_MAX - digit) / 10)
                digits = false;
            else
                magnitude = magnitude * 10 + digit;
        }
        Scalar number{negative ? Scalar::Signed : Scalar::Unsigned};
        if (negative) {
            digits = digits && magnitude <= uint64_t(INT64_MAX) + 1;
            number.integer = static_cast<int64_t>(0 - magnitude);
        } else {
            number.natural = magnitude;
        }
        frame.key = NewBox(key->klass);
        if (!digits || !StoreInteger(number, shape, UnboxAddress(frame.key), key)) {
            frame.key = nullptr;
            return m_Error.empty()
                       ? Fail("Cannot convert the key '" + Utf16ToUtf8(text, length) + "' to " + key->klass->FullName())
                       : false;
        }
        return true;
    }

    bool StoreInteger(const Scalar& value, Shape shape, void* at, const TypePlan* plan)
    {
        bool negative;
        uint64_t magnitude;
        switch (value.kind) {
        case Scalar::Signed:
            negative = value.integer < 0;
            magnitude = negative ? 0 - static_cast<uint64_t>(value.integer) : static_cast<uint64_t>(value.integer);
            break;
        case Scalar::Unsigned:
            negative = false;
            magnitude = value.natural;
            break;
        case Scalar::Real:
            // A whole number in any notation ("3.0", "1e2") is fine; a fraction is not.
            if (!std::isfinite(value.real) || std::trunc(value.real) != value.real ||
                std::fabs(value.real) >= 1.8446744073709552e19)
                return Fail(std::string("Cannot convert the JSON number to ") + plan->klass->FullName() +
                            ": it is not a whole number in range");
            negative = value.real < 0;
            magnitude = static_cast<uint64_t>(std::fabs(value.real));
            break;
        default:
            return Mismatch(Describe(value), plan);
        }
        bool fits = negative ? MinimumOf(shape) < 0 && magnitude <= static_cast<uint64_t>(-(MinimumOf(shape) + 1)) + 1
                             : magnitude <= MaximumOf(shape);
        if (!fits)
            return Fail(std::string("The JSON number is out of the range of ") + plan->klass->FullName());
        uint64_t bits = negative ? 0 - magnitude : magnitude;
        switch (shape) {
        case Shape::SByte:
        case Shape::Byte:
            Put(at, static_cast<uint8_t>(bits));
            break;
        case Shape::Int16:
        case Shape::UInt16:
            Put(at, static_cast<uint16_t>(bits));
            break;
        case Shape::Int32:
        case Shape::UInt32:
            Put(at, static_cast<uint32_t>(bits));
            break;
        default:
            Put(at, bits);
            break;
        }
        return true;
    }

    static bool NonFinite(const Scalar& value, double& out)
    {
        std::u16string_view text(value.text, value.length);
        if (text == u"NaN")
            out = std::nan("");
        else if (text == u"Infinity")
            out = INFINITY;
        else if (text == u"-Infinity")
            out = -INFINITY;
        else
            return false;
        return true;
    }

    bool StoreReal(const Scalar& value, void* at, const TypePlan* plan, bool single)
    {
        double real;
        switch (value.kind) {
        case Scalar::Signed:
            real = static_cast<double>(value.integer);
            break;
        case Scalar::Unsigned:
            real = static_cast<double>(value.natural);
            break;
        case Scalar::Real:
            real = value.real;
            break;
        case Scalar::Text:
            if (NonFinite(value, real))
                break;
            [[fallthrough]];
        default:
            return Mismatch(Describe(value), plan);
        }
        if (single) {
            if (std::isfinite(real) && std::fabs(real) > FLT_MAX)
                return Fail("The JSON number is out of the range of System.Single");
            Put(at, static_cast<float>(real));
        } else {
            Put(at, real);
        }
        return true;
    }

    // A scalar into its slot, converted to the slot's type.
    bool Store(const Scalar& value, const TypePlan* plan, void* at)
    {
        switch (plan->shape) {
        case Shape::Boolean:
            if (value.kind != Scalar::Bool)
                return Mismatch(Describe(value), plan);
            Put(at, static_cast<uint8_t>(value.boolean));
            return true;
        case Shape::Char:
            if (value.kind != Scalar::Text || value.length != 1)
                return value.kind == Scalar::Text ? Fail("A char takes a string of one character")
                                                  : Mismatch(Describe(value), plan);
            Put(at, value.text[0]);
            return true;
        case Shape::Single:
            return StoreReal(value, at, plan, true);
        case Shape::Double:
            return StoreReal(value, at, plan, false);
        case Shape::Enum:
            return StoreInteger(value, plan->number, at, plan);
        case Shape::String:
            if (value.kind == Scalar::Null) {
                Put<Object*>(at, nullptr);
                return true;
            }
            if (value.kind != Scalar::Text)
                return Mismatch(Describe(value), plan);
            // "" is the one empty string, as a conversion of no bytes gives it: lists hold many.
            Put<Object*>(at, value.length == 0
                                 ? Transil::String::Empty()
                                 : Transil::String::NewUtf16(value.text, static_cast<int32_t>(value.length)));
            return true;
        case Shape::DateTime: {
            DateTime time;
            if (value.kind != Scalar::Text)
                return Mismatch(Describe(value), plan);
            if (!DateTime::TryParse(std::u16string_view(value.text, value.length), time))
                return Fail("The JSON string is not a date and time");
            Put(at, time);
            return true;
        }
        case Shape::TimeSpan: {
            TimeSpan span;
            if (value.kind != Scalar::Text)
                return Mismatch(Describe(value), plan);
            if (!TimeSpan::TryParse(Transil::String::NewUtf16(value.text, static_cast<int32_t>(value.length)), span))
                return Fail("The JSON string is not a time span");
            Put(at, span);
            return true;
        }
        case Shape::Object:
        case Shape::Array:
        case Shape::List:
        case Shape::Collection:
        case Shape::Dictionary:
            if (value.kind != Scalar::Null)
                return Mismatch(Describe(value), plan);
            Put<Object*>(at, nullptr);
            return true;
        case Shape::Dynamic: {
            Object* boxed = nullptr;
            switch (value.kind) {
            case Scalar::Null:
                break;
            case Scalar::Bool:
                boxed = BoxValue(value.boolean);
                break;
            case Scalar::Signed:
                boxed = BoxValue(value.integer);
                break;
            case Scalar::Unsigned:
                boxed = value.natural <= uint64_t(INT64_MAX) ? BoxValue(static_cast<int64_t>(value.natural))
                                                             : BoxValue(value.natural);
                break;
            case Scalar::Real:
                boxed = BoxValue(value.real);
                break;
            case Scalar::Text:
                boxed = Transil::String::NewUtf16(value.text, static_cast<int32_t>(value.length));
                break;
            }
            Put(at, boxed);
            return true;
        }
        case Shape::Struct:
            return Mismatch(Describe(value), plan);
        case Shape::Unsupported:
        case Shape::Skip:
            return Fail(plan->klass->FullName() + " cannot be read from JSON");
        default:
            return StoreInteger(value, plan->shape, at, plan);
        }
    }

    bool Scalar_(const Scalar& value)
    {
        Frame& top = m_Frames[m_Depth];
        const TypePlan* plan = Expected(top);
        if (plan == nullptr)
            return true;  // skipped
        void* at = Slot(top, plan);
        return Store(value, plan, at) && Commit(top, plan);
    }

    bool Open(bool object)
    {
        if (m_Nesting++ >= JsonSerializer::kMaxDepth)
            return Fail("The JSON nests deeper than " + std::to_string(JsonSerializer::kMaxDepth) + " levels");
        Frame& top = m_Frames[m_Depth];
        if (top.kind == FrameKind::Skip) {
            ++top.count;
            return true;
        }
        const TypePlan* plan = Expected(top);
        Frame next{};
        if (plan == nullptr) {
            next.kind = FrameKind::Skip;
        } else if (object) {
            switch (plan->shape) {
            case Shape::Object: {
                plan = Ready(plan);
                if (plan->klass->IsAbstract())
                    return Fail("Cannot make an instance of the abstract class " + plan->klass->FullName());
                next.kind = FrameKind::Object;
                next.target = NewObject(plan->klass);
                if (plan->constructor) {
                    Object* exception = nullptr;
                    Invoke(plan->constructor, next.target, nullptr, &exception);
                    if (exception)
                        return Fail("The constructor of " + plan->klass->FullName() + " raised an exception",
                                    static_cast<Exception*>(exception));
                }
                break;
            }
            case Shape::Struct:
                plan = Ready(plan);
                next.kind = FrameKind::Struct;
                next.target = NewBox(plan->klass);
                break;
            case Shape::Dictionary: {
                next.kind = FrameKind::Dictionary;
                next.target = NewObject(plan->klass);
                Object* exception = nullptr;
                RunDefaultConstructor(next.target, &exception);
                if (exception)
                    return Fail("The constructor of " + plan->klass->FullName() + " raised an exception",
                                static_cast<Exception*>(exception));
                break;
            }
            default:
                return Mismatch("a JSON object", plan);
            }
        } else {
            if (plan->shape != Shape::Array && plan->shape != Shape::List && plan->shape != Shape::Collection)
                return Mismatch("a JSON array", plan);
            next.kind = FrameKind::Array;
        }
        next.plan = plan;
        if (m_Depth + 1 == m_FrameCapacity) {  // a deeper text than most: twice the frames, up to the limit
            m_FrameCapacity = std::min(m_FrameCapacity * 2, JsonSerializer::kMaxDepth + 2);
            Frame* frames = NewFrames(m_FrameCapacity);
            std::memcpy(static_cast<void*>(frames), m_Frames, sizeof(Frame) * static_cast<size_t>(m_Depth + 1));
            m_Frames = frames;
        }
        m_Frames[++m_Depth] = next;
        return true;
    }

    static Frame* NewFrames(int32_t count)
    {
        auto* frames = static_cast<Frame*>(Heap::Allocate(sizeof(Frame) * static_cast<size_t>(count)));
        if (frames == nullptr)
            ThrowOutOfMemory();
        return frames;
    }

    bool Close()
    {
        --m_Nesting;
        Frame& done = m_Frames[m_Depth];
        if (done.kind == FrameKind::Skip && done.count > 0) {
            --done.count;
            return true;
        }
        Frame finished = done;
        done = Frame{};
        --m_Depth;
        if (finished.kind == FrameKind::Skip)
            return true;
        Frame& parent = m_Frames[m_Depth];
        const TypePlan* slotPlan = Expected(parent);
        void* at = Slot(parent, slotPlan);
        switch (finished.kind) {
        case FrameKind::Struct:
            std::memcpy(at, UnboxAddress(finished.target), static_cast<size_t>(finished.plan->size));
            break;
        case FrameKind::Array: {
            auto* items = static_cast<ArrayBase*>(finished.target);
            Object* made;
            if (finished.plan->shape == Shape::Collection) {
                made = MakeCollection(finished.plan, items, finished.count);
                if (made == nullptr)
                    return false;
            } else if (finished.plan->shape == Shape::List) {  // the items so far become the list's array
                if (items == nullptr)
                    items = ArrayBase::NewOfClass(finished.plan->arrayClass, 0);
                made = NewObject(finished.plan->klass);
                auto* bytes = reinterpret_cast<uint8_t*>(made);
                Put<Object*>(bytes + finished.plan->itemsOffset, items);
                Put<int32_t>(bytes + finished.plan->sizeOffset, finished.count);
            } else if (items != nullptr && items->Length() == finished.count) {
                made = items;
            } else {
                auto* exact = ArrayBase::NewOfClass(finished.plan->arrayClass, finished.count);
                if (finished.count > 0)
                    std::memcpy(exact->Data(), items->Data(),
                                static_cast<size_t>(finished.count) * static_cast<size_t>(items->ElementSize()));
                made = exact;
            }
            Put(at, made);
            break;
        }
        default:  // Object, Dictionary
            Put(at, finished.target);
            break;
        }
        return Commit(parent, slotPlan);
    }

    std::u16string_view m_Text;
    S& m_Stream;
    Frame* m_Frames;
    int32_t m_FrameCapacity = 8;  // most texts nest a few levels: the frames grow to the depth limit only when used
    int32_t m_Depth = 0;          // the frame in use
    int32_t m_Nesting = 0;        // containers open, skipped ones included
    std::u16string m_SkippedKey;
    std::string m_Error;
    std::string m_ErrorPath;
    int64_t m_ErrorOffset = -1;
    int64_t m_Start = 0;           // where the value of the event being handled starts
    Exception* m_Inner = nullptr;  // the builder lives on the stack, which the collector scans
};

// Whether the text holds a backslash, four units a step (a unit equal to it leaves a zero lane after the xor).
bool HasBackslash(std::u16string_view text) noexcept
{
    constexpr uint64_t kLow = 0x0001000100010001ull, kHigh = 0x8000800080008000ull;
    size_t i = 0;
    for (; i + 4 <= text.size(); i += 4) {
        uint64_t word;
        std::memcpy(&word, text.data() + i, sizeof(word));
        word ^= kLow * u'\\';
        if ((word - kLow) & ~word & kHigh)
            return true;
    }
    for (; i < text.size(); ++i)
        if (text[i] == u'\\')
            return true;
    return false;
}

// The offset of a \u escape of a low surrogate that no high one comes before, or -1. The parser takes
// such an escape for a character and then fails an internal check on it, so it never sees one.
int64_t LoneLowSurrogateEscape(std::u16string_view text)
{
    auto hex = [&](size_t at, uint32_t& value) {
        value = 0;
        if (at + 4 > text.size())
            return false;
        for (size_t i = at; i < at + 4; ++i) {
            char16_t c = text[i];
            uint32_t digit = c >= u'0' && c <= u'9'   ? c - u'0'
                             : c >= u'a' && c <= u'f' ? c - u'a' + 10
                             : c >= u'A' && c <= u'F' ? c - u'A' + 10
                                                      : 16;
            if (digit == 16)
                return false;
            value = value * 16 + digit;
        }
        return true;
    };
    bool inString = false, afterHigh = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        if (!inString) {
            inString = c == u'"';
            continue;
        }
        if (c == u'"') {
            inString = afterHigh = false;
        } else if (c == u'\\' && i + 1 < text.size()) {
            uint32_t value;
            if (text[i + 1] == u'u' && hex(i + 2, value)) {
                if (value >= 0xDC00 && value <= 0xDFFF && !afterHigh)
                    return static_cast<int64_t>(i);
                afterHigh = value >= 0xD800 && value <= 0xDBFF;
                i += 5;
                continue;
            }
            ++i;  // any other escape
            afterHigh = false;
        } else {
            afterHigh = false;
        }
    }
    return -1;
}

template <unsigned kFlags, class S>
Object* Parse(S& stream, std::u16string_view text, const TypePlan* plan)
{
    Builder<S> builder(text, plan, stream);
    rapidjson::GenericReader<JsonText::Units, JsonText::Units> reader;
    rapidjson::ParseResult result = reader.template Parse<kFlags>(stream, builder);
    if (builder.Failed())
        builder.RaiseError();
    if (result.IsError())
        JsonText::Raise(std::string("The text is not valid JSON: ") + rapidjson::GetParseError_En(result.Code()), "",
                        text, static_cast<int64_t>(result.Offset()));
    return builder.Result();
}

// The text must be followed by a zero unit, where the parser stops (as it stops at any zero unit). `escapes`:
// whether it holds a backslash (most texts hold none, and then need no walk for a lone surrogate escape). `own`:
// null, or the text itself in memory of the caller's own, which the parser may write over.
Object* ReadUnits(std::u16string_view text, const TypePlan* plan, bool escapes, char16_t* own = nullptr)
{
    int64_t lone = escapes ? LoneLowSurrogateEscape(text) : -1;
    if (lone >= 0)
        JsonText::Raise("The text is not valid JSON: The surrogate pair in string is invalid.", "", text, lone);
    if (own != nullptr && !escapes) {
        // Without escapes, reading in place only puts a zero unit over each string's closing quote: the places
        // that errors name and the numbers read again are as they were, and no string is copied before it is made.
        rapidjson::GenericInsituStringStream<JsonText::Units> stream(own);
        return Parse<rapidjson::kParseInsituFlag>(stream, text, plan);
    }
    Stream stream(text.data());
    return Parse<rapidjson::kParseDefaultFlags>(stream, text, plan);
}

}  // namespace

Object* JsonSerializer::Deserialize(String* json, Class* type)
{
    if (json == nullptr)
        ThrowArgumentNull("json");
    if (type == nullptr)
        ThrowArgumentNull("returnType");
    const TypePlan* plan = PlanOf(type);
    return ReadUnits(json->View(), plan, HasBackslash(json->View()));  // every string ends in a zero unit
}

Object* JsonSerializer::DeserializeUtf8(std::string_view utf8, Class* type)
{
    if (type == nullptr)
        ThrowArgumentNull("returnType");
    const TypePlan* plan = PlanOf(type);
    // String::New's conversion (a word at a time over ASCII), into memory of our own that ends in a zero unit:
    // no string of the whole text is made on the collected heap.
    const size_t length = Utf16LengthOfUtf8(utf8.data(), utf8.size());
    std::unique_ptr<char16_t[]> units(new char16_t[length + 1]);  // not zero-filled first: all of it is written
    Utf8ToUtf16(utf8.data(), utf8.size(), units.get());
    units[length] = u'\0';
    // A backslash unit comes only from a backslash byte, which no other sequence holds.
    const bool escapes = !utf8.empty() && std::memchr(utf8.data(), '\\', utf8.size()) != nullptr;
    return ReadUnits(std::u16string_view(units.get(), length), plan, escapes, units.get());
}

Object* JsonSerializer::Deserialize(String* json, TypeObject* returnType)
{
    if (returnType == nullptr)
        ThrowArgumentNull("returnType");
    return Deserialize(json, Class::FromTypeObject(returnType));
}

}  // namespace Transil
