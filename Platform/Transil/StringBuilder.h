#pragma once
// System.Text.StringBuilder: a growable run of UTF-16 units on the collected heap. Appended
// numbers use the invariant text of NumberFormat.h; AppendLine ends lines with "\n".
#include "Platform/Transil/String.h"

namespace Transil {

struct StringBuilder : Object {
    TRANSIL_CLASS(StringBuilder);
    Array<char16_t>* m_Chars;  // 16: capacity = its length
    int32_t m_Length;          // 24

    static StringBuilder* New(int32_t capacity = 16);
    void Ctor() { CtorCapacity(16); }
    void CtorCapacity(int32_t capacity);
    void CtorString(String* value);

    int32_t get_Length() const noexcept { return m_Length; }
    void set_Length(int32_t length);  // longer pads with U+0000
    int32_t get_Capacity() const noexcept { return m_Chars ? m_Chars->Length() : 0; }
    char16_t get_Chars(int32_t index);
    void set_Chars(int32_t index, char16_t value);

    StringBuilder* Append(String* value);
    StringBuilder* AppendChar(char16_t value);
    StringBuilder* AppendRepeated(char16_t value, int32_t count);
    StringBuilder* AppendInt32(int32_t value);
    StringBuilder* AppendInt64(int64_t value);
    StringBuilder* AppendSingle(float value);
    StringBuilder* AppendDouble(double value);
    StringBuilder* AppendBoolean(bool value);
    StringBuilder* AppendObject(Object* value);  // its ToString; null appends nothing
    StringBuilder* AppendUnits(const char16_t* units, int32_t count);
    StringBuilder* AppendUtf8(const char* text);
    StringBuilder* AppendLine();
    StringBuilder* AppendLineString(String* value);
    StringBuilder* AppendFormat(String* format, Array<Object*>* arguments);
    StringBuilder* AppendFormat1(String* format, Object* a);
    StringBuilder* AppendFormat2(String* format, Object* a, Object* b);
    StringBuilder* Insert(int32_t index, String* value);
    StringBuilder* Remove(int32_t start, int32_t length);
    StringBuilder* Replace(String* oldValue, String* newValue);
    StringBuilder* ReplaceChar(char16_t oldUnit, char16_t newUnit);
    StringBuilder* Clear();
    String* ToStringImpl();
    String* ToStringRange(int32_t start, int32_t length);

private:
    char16_t* Reserve(int32_t extra);  // room for `extra` more units; returns the end
};

}  // namespace Transil
