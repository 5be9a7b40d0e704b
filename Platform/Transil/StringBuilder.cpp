/*
 * Builds UTF-16 text in a growable char16_t array and exposes the operations to scripts as the
 * mscorlib StringBuilder class. The text is the first m_Length units of m_Chars; units beyond that
 * are spare room and may hold leftovers. Variable-length writes go through Reserve, which makes
 * room but leaves m_Length alone, so the caller writes first and then advances the length. Numbers
 * and composite formats are rendered into a local u16string and then appended, while ToString
 * copies the text out into a new String.
 */
#include "Platform/Transil/StringBuilder.h"

#include <cstring>

#include "Platform/Transil/Exception.h"
#include "Platform/Transil/NumberFormat.h"

namespace Transil {

// Overloads have distinct C++ names and are registered under one script name with
// TRANSIL_METHOD_AS, as AppendChar and AppendInt32 both are for "Append". Reserve, AppendUnits and
// AppendUtf8 are not registered here and serve C++ callers.
TRANSIL_DEFINE_CLASS(StringBuilder, "System.Text", "StringBuilder", "mscorlib", Object)
{
    b.Flags(kClassSealed);
    TRANSIL_FIELD(m_Chars).Flags(kFieldPrivate);
    TRANSIL_FIELD(m_Length).Flags(kFieldPrivate);
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_CONSTRUCTOR(CtorCapacity);
    TRANSIL_CONSTRUCTOR(CtorString);
    TRANSIL_METHOD(get_Length);
    TRANSIL_METHOD(set_Length);
    TRANSIL_METHOD(get_Capacity);
    TRANSIL_METHOD(get_Chars);
    TRANSIL_METHOD(set_Chars);
    TRANSIL_METHOD(Append);
    TRANSIL_METHOD_AS(AppendChar, "Append");
    TRANSIL_METHOD_AS(AppendRepeated, "Append");
    TRANSIL_METHOD_AS(AppendInt32, "Append");
    TRANSIL_METHOD_AS(AppendInt64, "Append");
    TRANSIL_METHOD_AS(AppendSingle, "Append");
    TRANSIL_METHOD_AS(AppendDouble, "Append");
    TRANSIL_METHOD_AS(AppendBoolean, "Append");
    TRANSIL_METHOD_AS(AppendObject, "Append");
    TRANSIL_METHOD(AppendLine);
    TRANSIL_METHOD_AS(AppendLineString, "AppendLine");
    TRANSIL_METHOD(AppendFormat);
    TRANSIL_METHOD_AS(AppendFormat1, "AppendFormat");
    TRANSIL_METHOD_AS(AppendFormat2, "AppendFormat");
    TRANSIL_METHOD(Insert);
    TRANSIL_METHOD(Remove);
    TRANSIL_METHOD(Replace);
    TRANSIL_METHOD_AS(ReplaceChar, "Replace");
    TRANSIL_METHOD(Clear);
    TRANSIL_METHOD_AS(ToStringImpl, "ToString");
    TRANSIL_METHOD_AS(ToStringRange, "ToString");
}

StringBuilder* StringBuilder::New(int32_t capacity)
{
    auto* builder = static_cast<StringBuilder*>(NewObject(StaticClass()));
    builder->CtorCapacity(capacity);
    return builder;
}

void StringBuilder::CtorCapacity(int32_t capacity)
{
    if (capacity < 0)
        ThrowArgumentOutOfRange("capacity");
    // A capacity of 0 still allocates 16 units.
    m_Chars = Array<char16_t>::New(capacity > 0 ? capacity : 16);
    m_Length = 0;
}

// Sizes the array up front so that the Append below never has to grow it: 20 units of text give a
// capacity of 20, 5 units give 16. A null value gives an empty builder.
void StringBuilder::CtorString(String* value)
{
    CtorCapacity(value && value->Length() > 16 ? value->Length() : 16);
    Append(value);
}

// Returns the place just past the text, with room for `extra` units. Growth replaces m_Chars, so a
// data pointer taken before the call may be stale after it.
char16_t* StringBuilder::Reserve(int32_t extra)
{
    // The sum is taken in 64 bits so that it cannot wrap. Past this check, m_Length + extra fits
    // an int32, which the plain additions below rely on.
    if (extra < 0 || static_cast<int64_t>(m_Length) + extra > 0x7FFFFFF0)
        ThrowArgumentOutOfRange("requiredLength");
    int32_t capacity = get_Capacity();
    if (m_Length + extra > capacity) {
        // Doubling keeps repeated small appends cheap, and a larger request wins over it: at
        // capacity 16 with 10 units used, extra 30 needs 40, so 32 is raised to 40.
        int64_t grown = capacity < 8 ? 16 : static_cast<int64_t>(capacity) * 2;
        if (grown < m_Length + extra)
            grown = m_Length + extra;
        if (grown > 0x7FFFFFF0)
            grown = 0x7FFFFFF0;
        Array<char16_t>* chars = Array<char16_t>::New(static_cast<int32_t>(grown));
        if (m_Length > 0)
            std::memcpy(chars->Data(), m_Chars->Data(), static_cast<size_t>(m_Length) * sizeof(char16_t));
        m_Chars = chars;
    }
    return m_Chars->Data() + m_Length;
}

void StringBuilder::set_Length(int32_t length)
{
    if (length < 0)
        ThrowArgumentOutOfRange("value");
    // Growing must clear the new units, because an earlier shrink or Clear leaves old text in the
    // array: "abc" cut to 1 and set back to 3 reads as 'a', 0, 0.
    if (length > m_Length) {
        char16_t* end = Reserve(length - m_Length);
        std::memset(end, 0, static_cast<size_t>(length - m_Length) * sizeof(char16_t));
    }
    m_Length = length;
}

char16_t StringBuilder::get_Chars(int32_t index)
{
    // As unsigned, a negative index becomes a huge value, so one comparison covers both ends. The
    // bound is the text length, not the capacity. The getter raises IndexOutOfRange, while the
    // setter raises ArgumentOutOfRange.
    if (static_cast<uint32_t>(index) >= static_cast<uint32_t>(m_Length))
        ThrowIndexOutOfRange();
    return m_Chars->Data()[index];
}

void StringBuilder::set_Chars(int32_t index, char16_t value)
{
    if (static_cast<uint32_t>(index) >= static_cast<uint32_t>(m_Length))
        ThrowArgumentOutOfRange("index");
    m_Chars->Data()[index] = value;
}

StringBuilder* StringBuilder::AppendUnits(const char16_t* units, int32_t count)
{
    if (count > 0) {
        std::memcpy(Reserve(count), units, static_cast<size_t>(count) * sizeof(char16_t));
        m_Length += count;
    }
    return this;
}

StringBuilder* StringBuilder::Append(String* value)
{
    return value ? AppendUnits(value->Chars(), value->Length()) : this;
}
StringBuilder* StringBuilder::AppendChar(char16_t value) { return AppendUnits(&value, 1); }
StringBuilder* StringBuilder::AppendRepeated(char16_t value, int32_t count)
{
    // Checked ahead of Reserve so that the exception names this method's own parameter.
    if (count < 0)
        ThrowArgumentOutOfRange("repeatCount");
    char16_t* end = Reserve(count);
    for (int32_t i = 0; i < count; ++i)
        end[i] = value;
    m_Length += count;
    return this;
}

namespace {

StringBuilder* AppendText(StringBuilder* builder, const std::u16string& text)
{
    return builder->AppendUnits(text.data(), static_cast<int32_t>(text.size()));
}

}  // namespace

StringBuilder* StringBuilder::AppendInt32(int32_t value)
{
    std::u16string text;
    AppendInteger(text, value, 4, u"");
    return AppendText(this, text);
}
StringBuilder* StringBuilder::AppendInt64(int64_t value)
{
    std::u16string text;
    AppendInteger(text, value, 8, u"");
    return AppendText(this, text);
}
StringBuilder* StringBuilder::AppendSingle(float value)
{
    std::u16string text;
    AppendFloating(text, value, true, u"");
    return AppendText(this, text);
}
StringBuilder* StringBuilder::AppendDouble(double value)
{
    std::u16string text;
    AppendFloating(text, value, false, u"");
    return AppendText(this, text);
}
StringBuilder* StringBuilder::AppendBoolean(bool value) { return AppendUtf8(value ? "True" : "False"); }
StringBuilder* StringBuilder::AppendObject(Object* value) { return Append(ObjectToString(value)); }
// Goes through a temporary String; null text becomes a null String, which Append ignores.
StringBuilder* StringBuilder::AppendUtf8(const char* text) { return Append(String::New(text)); }
// The line end is a single '\n' on every platform.
StringBuilder* StringBuilder::AppendLine() { return AppendChar(u'\n'); }
StringBuilder* StringBuilder::AppendLineString(String* value) { return Append(value)->AppendChar(u'\n'); }

StringBuilder* StringBuilder::AppendFormat(String* format, Array<Object*>* arguments)
{
    if (format == nullptr)
        ThrowArgumentNull("format");
    if (arguments == nullptr)
        ThrowArgumentNull("args");
    std::u16string text;
    // Formatting goes to a local buffer first, so a bad item that raises leaves the builder's text
    // unchanged.
    AppendComposite(text, format->View(), arguments->Data(), arguments->Length());
    return AppendText(this, text);
}
StringBuilder* StringBuilder::AppendFormat1(String* format, Object* a)
{
    if (format == nullptr)
        ThrowArgumentNull("format");
    std::u16string text;
    AppendComposite(text, format->View(), &a, 1);
    return AppendText(this, text);
}
StringBuilder* StringBuilder::AppendFormat2(String* format, Object* a, Object* b)
{
    if (format == nullptr)
        ThrowArgumentNull("format");
    Object* arguments[] = {a, b};
    std::u16string text;
    AppendComposite(text, format->View(), arguments, 2);
    return AppendText(this, text);
}

StringBuilder* StringBuilder::Insert(int32_t index, String* value)
{
    // An index equal to m_Length is allowed and appends.
    if (index < 0 || index > m_Length)
        ThrowArgumentOutOfRange("index");
    if (value == nullptr || value->Length() == 0)
        return this;
    int32_t count = value->Length();
    Reserve(count);
    // Read after Reserve, which may have replaced the array.
    char16_t* data = m_Chars->Data();
    // The tail moves right before the gap is filled, and memmove is needed as the ranges can
    // overlap. Inserting "XY" at 1 in "abcd" moves "bcd" to 3, giving "aXYbcd".
    std::memmove(data + index + count, data + index, static_cast<size_t>(m_Length - index) * sizeof(char16_t));
    std::memcpy(data + index, value->Chars(), static_cast<size_t>(count) * sizeof(char16_t));
    m_Length += count;
    return this;
}

StringBuilder* StringBuilder::Remove(int32_t start, int32_t length)
{
    if (start < 0)
        ThrowArgumentOutOfRange("startIndex");
    // Also catches a start beyond the end: with 5 units and start 6, the limit is -1, so even
    // length 0 raises. Subtracting avoids the overflow that start + length could have.
    if (length < 0 || length > m_Length - start)
        ThrowArgumentOutOfRange("length");
    char16_t* data = m_Chars->Data();
    // Closes the gap by moving the tail left: removing 2 units at 1 from "abcdef" moves "def" to
    // 1, giving "adef".
    std::memmove(data + start, data + start + length,
                 static_cast<size_t>(m_Length - start - length) * sizeof(char16_t));
    m_Length -= length;
    return this;
}

StringBuilder* StringBuilder::Replace(String* oldValue, String* newValue)
{
    String* current = ToStringImpl();
    // Works on a String copy, so an exception here comes before m_Length is reset and the text
    // survives.
    String* replaced = current->Replace(oldValue, newValue);  // raises for a null or empty old value
    if (replaced != current) {
        m_Length = 0;
        Append(replaced);
    }
    return this;
}

// One unit replaces one unit, so this edits in place and the length stays the same.
StringBuilder* StringBuilder::ReplaceChar(char16_t oldUnit, char16_t newUnit)
{
    for (int32_t i = 0; i < m_Length; ++i)
        if (m_Chars->Data()[i] == oldUnit)
            m_Chars->Data()[i] = newUnit;
    return this;
}

StringBuilder* StringBuilder::Clear()
{
    // The array is kept, so later appends reuse its capacity.
    m_Length = 0;
    return this;
}

// Copes with a null m_Chars, as in an object whose constructor has not run.
String* StringBuilder::ToStringImpl() { return String::NewUtf16(m_Chars ? m_Chars->Data() : u"", m_Length); }

String* StringBuilder::ToStringRange(int32_t start, int32_t length)
{
    if (start < 0 || start > m_Length)
        ThrowArgumentOutOfRange("startIndex");
    if (length < 0 || length > m_Length - start)
        ThrowArgumentOutOfRange("length");
    return String::NewUtf16(m_Chars->Data() + start, length);
}

}  // namespace Transil
