// The text's input paths (text, SetText, SetCharArray), the character buffer they fill and the two scans that
// size the records and the mesh arrays before a layout pass.
#include "Packages/DistanceFieldText/SdfTextMesh.h"

#include "Platform/Transil/Exception.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace SdfText {

using VexilEngine::Color32;
using VexilEngine::Vector2;
using VexilEngine::Vector3;
using VexilEngine::Vector4;

namespace {

// The smallest power of two not below n (0 for 0).
int32_t InputNextPowerOfTwo(int32_t n)
{
    if (n <= 0)
        return 0;
    int64_t value = 1;
    while (value < n)
        value <<= 1;
    return static_cast<int32_t>(std::min<int64_t>(value, INT32_MAX));
}

// n + 256 past 1024, otherwise the power of two not below the given floor.
int32_t InputGrownLength(int32_t n, int32_t floor) { return n > 1024 ? n + 256 : InputNextPowerOfTwo(floor); }

constexpr int32_t kInputCapacity = 255;

// Copies characters with the two escapes (\n, \t) into the buffer and ends it with 0.
template <class GetChar>
void InputCopyEscaped(int32_t length, GetChar get, Transil::Array<int32_t>* buffer)
{
    int32_t write = 0;
    for (int32_t i = 0; i < length; ++i) {
        int32_t c = get(i);
        if (c == '\\' && i < length - 1) {
            int32_t next = get(i + 1);
            if (next == 'n') {
                (*buffer)[write++] = 10;
                ++i;
                continue;
            }
            if (next == 't') {
                (*buffer)[write++] = 9;
                ++i;
                continue;
            }
        }
        (*buffer)[write++] = c;
    }
    (*buffer)[write] = 0;
}

bool InputSameText(Transil::String* a, Transil::String* b)
{
    if (a == b)
        return true;
    if (a == nullptr || b == nullptr || a->Length() != b->Length())
        return false;
    return std::memcmp(a->Chars(), b->Chars(), sizeof(char16_t) * static_cast<size_t>(a->Length())) == 0;
}

bool InputSameNumber(float a, float b) { return a == b; }

}  // namespace

void SdfTextMesh::StringToCharArray(Transil::String* text, Transil::Array<int32_t>*& chars)
{
    if (text == nullptr)
        return;
    int32_t length = text->Length();
    if (chars == nullptr || length >= chars->Length())
        chars = Transil::Array<int32_t>::New(InputGrownLength(length, length + 1));
    const char16_t* source = text->Chars();
    InputCopyEscaped(
        length, [source](int32_t i) { return static_cast<int32_t>(source[i]); }, chars);
}

void SdfTextMesh::SetCharArray(Transil::Array<char16_t>* charArray)
{
    if (charArray == nullptr || charArray->Length() == 0)
        return;
    int32_t length = charArray->Length();
    if (m_char_buffer == nullptr || length >= m_char_buffer->Length())
        m_char_buffer = Transil::Array<int32_t>::New(InputNextPowerOfTwo(length + 1));
    char16_t* source = charArray->Data();
    InputCopyEscaped(
        length, [source](int32_t i) { return static_cast<int32_t>(source[i]); }, m_char_buffer);
    m_inputSource = TextInputSources::SetCharArray;
    isInputParsingRequired = true;
    havePropertiesChanged = true;
}

void SdfTextMesh::SetTextArrayToCharArray(Transil::Array<char16_t>* charArray, Transil::Array<int32_t>*& charBuffer)
{
    if (charArray == nullptr || m_charArray_Length == 0)
        return;
    int32_t length = std::min(m_charArray_Length, charArray->Length());
    if (charBuffer == nullptr || length >= charBuffer->Length())
        charBuffer = Transil::Array<int32_t>::New(InputGrownLength(length, length + 1));
    char16_t* source = charArray->Data();
    InputCopyEscaped(
        length, [source](int32_t i) { return static_cast<int32_t>(source[i]); }, charBuffer);
}

void SdfTextMesh::SetText(Transil::String* text, float arg0, float arg1, float arg2)
{
    if (InputSameText(text, old_text) && InputSameNumber(arg0, old_arg0) && InputSameNumber(arg1, old_arg1) &&
        InputSameNumber(arg2, old_arg2))
        return;
    old_text = text;
    old_arg1 = 255.0f;
    old_arg2 = 255.0f;
    Transil::CheckNull(text);
    int32_t length = text->Length();
    const char16_t* format = text->Chars();
    int32_t index = 0;
    int32_t precision = 0;
    char16_t* out = m_input_CharArray->Data();
    for (int32_t i = 0; i < length && index < kInputCapacity;) {
        char16_t c = format[i];
        if (c == '{') {
            bool hasPrecision = i + 2 < length && format[i + 2] == ':';
            int32_t span = hasPrecision ? 5 : 3;
            // A placeholder cut by the end of the format is kept as text.
            if (i + span <= length) {
                if (hasPrecision)
                    precision = std::clamp(format[i + 3] - '0', 0, kInputCapacity);
                switch (format[i + 1]) {
                case '0':
                    old_arg0 = arg0;
                    AddFloatToCharArray(arg0, index, precision);
                    break;
                case '1':
                    old_arg1 = arg1;
                    AddFloatToCharArray(arg1, index, precision);
                    break;
                case '2':
                    old_arg2 = arg2;
                    AddFloatToCharArray(arg2, index, precision);
                    break;
                default:
                    break;
                }
                i += span;
                continue;
            }
        }
        out[index++] = c;
        ++i;
    }
    out[index] = 0;
    m_charArray_Length = index;
    m_inputSource = TextInputSources::SetText;
    isInputParsingRequired = true;
    havePropertiesChanged = true;
}

void SdfTextMesh::AddIntToCharArray(int32_t number, int32_t& index, int32_t /*precision*/)
{
    char16_t* out = m_input_CharArray->Data();
    int64_t value = number;
    if (value < 0) {
        if (index < kInputCapacity)
            out[index++] = '-';
        value = -value;
    }
    char16_t digits[12];
    int32_t count = 0;
    do {
        digits[count++] = static_cast<char16_t>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (count > 0 && index < kInputCapacity)
        out[index++] = digits[--count];
}

void SdfTextMesh::AddFloatToCharArray(float number, int32_t& index, int32_t precision)
{
    char16_t* out = m_input_CharArray->Data();
    if (std::isnan(number))
        number = 0.0f;
    if (number < 0.0f) {
        if (index < kInputCapacity)
            out[index++] = '-';
        number = -number;
    }
    precision = std::max(precision, 0);
    number += (*k_Power)[std::min(9, precision)];
    // Beyond the 32-bit range the whole part saturates and no fraction is shown as digits.
    bool saturated = !(number < 2147483648.0f);
    int32_t whole = saturated ? INT32_MAX : static_cast<int32_t>(number);
    AddIntToCharArray(whole, index, precision);
    if (precision > 0) {
        if (index < kInputCapacity)
            out[index++] = '.';
        float fraction = saturated ? 0.0f : number - static_cast<float>(whole);
        for (int32_t p = 0; p < precision && index < kInputCapacity; ++p) {
            fraction *= 10.0f;
            int32_t digit = std::clamp(static_cast<int32_t>(fraction), 0, 9);
            out[index++] = static_cast<char16_t>('0' + digit);
            fraction -= static_cast<float>(digit);
        }
    }
}

int32_t SdfTextMesh::GetArraySizes(Transil::Array<int32_t>* chars)
{
    m_isUsingBold = false;
    m_VisibleCharacters->Clear();
    int32_t count = 0;
    int32_t length = chars != nullptr ? chars->Length() : 0;
    for (int32_t i = 0; i < length && (*chars)[i] != 0; ++i) {
        int32_t c = (*chars)[i];
        int32_t end = 0;
        if (m_isRichText && c == '<' && ValidateHtmlTag(chars, i + 1, end)) {
            i = end;
            if (HasStyle(m_style, FontStyles::Bold))
                m_isUsingBold = true;
            continue;
        }
        m_VisibleCharacters->Add(static_cast<char16_t>(c));
        ++count;
    }
    return count;
}

int32_t SdfTextMesh::SetArraySizes(Transil::Array<int32_t>* chars)
{
    m_isUsingBold = false;
    m_VisibleCharacters->Clear();
    int32_t count = 0;
    int32_t quads = 0;
    int32_t characterQuads = 0;
    int32_t length = chars != nullptr ? chars->Length() : 0;
    for (int32_t i = 0; i < length && (*chars)[i] != 0; ++i) {
        int32_t c = (*chars)[i];
        int32_t end = 0;
        if (m_isRichText && c == '<' && ValidateHtmlTag(chars, i + 1, end)) {
            i = end;
            if (HasStyle(m_style, FontStyles::Bold))
                m_isUsingBold = true;
            if (HasStyle(m_style, FontStyles::Underline))
                quads += 3;
            continue;
        }
        bool drawn = c != 9 && c != 10 && c != 13 && c != 32;
        // Vertex indices and record numbers of characters are 16-bit: the text is cut where they would wrap.
        if ((drawn && characterQuads >= kMaxVisibleQuads) || i >= INT16_MAX) {
            (*chars)[i] = 0;
            m_isTextTruncated = true;
            break;
        }
        m_VisibleCharacters->Add(static_cast<char16_t>(c));
        ++count;
        if (drawn) {
            ++quads;
            ++characterQuads;
        }
    }
    if (m_textInfo->characterInfo == nullptr || m_textInfo->characterInfo->Length() < count)
        m_textInfo->characterInfo = Transil::Array<SdfText_CharacterInfo>::New(InputGrownLength(count, count));
    if (m_vertices == nullptr || m_vertices->Length() < quads * 4) {
        if (m_isFirstAllocation) {
            SetMeshArrays(quads);
            m_isFirstAllocation = false;
        } else {
            SetMeshArrays(InputGrownLength(quads, quads));
        }
    }
    return count;
}

void SdfTextMesh::SetMeshArrays(int32_t size)
{
    size = std::max(size, 0);
    int32_t vertexCount = size * 4;
    m_vertices = Transil::Array<Vector3>::New(vertexCount);
    m_normals = Transil::Array<Vector3>::New(vertexCount);
    m_tangents = Transil::Array<Vector4>::New(vertexCount);
    m_uvs = Transil::Array<Vector2>::New(vertexCount);
    m_uv2s = Transil::Array<Vector2>::New(vertexCount);
    m_vertColors = Transil::Array<Color32>::New(vertexCount);
    m_triangles = Transil::Array<int32_t>::New(size * 6);
    for (int32_t q = 0; q < size; ++q) {
        int32_t v = q * 4;
        int32_t t = q * 6;
        for (int32_t k = 0; k < 4; ++k) {
            (*m_normals)[v + k] = Vector3{0, 0, -1};
            (*m_tangents)[v + k] = Vector4{-1, 0, 0, 1};
        }
        (*m_triangles)[t + 0] = v;
        (*m_triangles)[t + 1] = v + 1;
        (*m_triangles)[t + 2] = v + 2;
        (*m_triangles)[t + 3] = v + 3;
        (*m_triangles)[t + 4] = v + 2;
        (*m_triangles)[t + 5] = v + 1;
    }
    if (m_mesh == nullptr)
        return;
    m_mesh->set_vertices(m_vertices);
    m_mesh->set_uv(m_uvs);
    m_mesh->set_normals(m_normals);
    m_mesh->set_tangents(m_tangents);
    m_mesh->set_triangles(m_triangles);
    m_mesh->set_bounds(m_default_bounds);
}

}  // namespace SdfText
