/*
 * Keeps property overrides as an entry list plus a float buffer that the entries index by offset.
 * Additions funnel into AppendEntry, which grows both arrays or neither, while the setters look
 * for an entry with FindFirst and write through its offset, appending when there is none. The
 * stored hash is refreshed by ComputeHash and Clear alone, so after a write GetHash returns the
 * earlier value until ComputeHash runs again.
 */
#include "Runtime/Shaders/MaterialPropertyBlock.h"

#include "Runtime/Foundation/ColorSpace.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Shaders/ColorSpaceConversion.h"

#include <cstring>

namespace {

const uint32_t kHashSeed = 0x9747b28cu;
const char kShapeMismatch[] = "The material property is different from already stored property.";

// MurmurHash2A: MurmurHash2's mixing, with the length mixed in after the tail rather than at the start.
uint32_t MurmurHash2A(const void* bytes, size_t length, uint32_t seed)
{
    const uint32_t m = 0x5bd1e995u;
    const int r = 24;
    auto mix = [&](uint32_t& h, uint32_t k) {
        k *= m;
        k ^= k >> r;
        k *= m;
        h *= m;
        h ^= k;
    };
    const unsigned char* data = static_cast<const unsigned char*>(bytes);
    uint32_t h = seed;
    size_t remaining = length;
    while (remaining >= 4) {
        uint32_t k;
        // Copying four bytes avoids an unaligned read; the result depends on the machine's byte
        // order.
        std::memcpy(&k, data, 4);
        mix(h, k);
        data += 4;
        remaining -= 4;
    }
    uint32_t tail = 0;
    switch (remaining) {
    case 3:
        tail ^= uint32_t(data[2]) << 16;
        [[fallthrough]];
    case 2:
        tail ^= uint32_t(data[1]) << 8;
        [[fallthrough]];
    case 1:
        tail ^= uint32_t(data[0]);
    }
    // The tail is mixed in even when it is zero, as it is for any whole number of floats.
    mix(h, tail);
    mix(h, uint32_t(length));
    h ^= h >> 13;
    h *= m;
    h ^= h >> 15;
    return h;
}

// The null pointer is never read: with length 0 the loop and the switch are both skipped.
const uint32_t s_EmptyHash = MurmurHash2A(nullptr, 0, kHashSeed);

bool IsLinear() { return GetActiveColorSpace() == kLinearColorSpace; }

}  // namespace

MaterialPropertyBlock::MaterialPropertyBlock() : m_Properties(kMemShader), m_Buffer(kMemShader) {}

MaterialPropertyBlock::MaterialPropertyBlock(Property* properties, size_t propertyCount, float* buffer,
                                             size_t floatCount)
    : m_Properties(kMemShader), m_Buffer(kMemShader)
{
    m_Properties.AssignExternal(properties, properties + propertyCount);
    m_Buffer.AssignExternal(buffer, buffer + floatCount);
}

void MaterialPropertyBlock::AppendEntry(FastPropertyName name, const float* values, int32_t rows, int32_t cols,
                                        int32_t arraySize)
{
    // Counted in floats, not bytes. Since the resize below may move the buffer, values must not
    // point into this block's own buffer.
    const size_t offset = m_Buffer.size();
    const size_t count = size_t(rows) * size_t(cols) * size_t(arraySize);
    // The buffer grows to exactly its new length: blocks are copied whole into the command stream.
    if (!m_Buffer.resize_uninitialized(offset + count))
        return;
    Property property = {name.index, uint8_t(rows), uint8_t(cols), 0, 0, arraySize, int32_t(offset)};
    // If the entry cannot be stored, the floats just added are dropped again so that the buffer
    // matches the entries.
    if (!m_Properties.push_back(property)) {
        m_Buffer.resize_uninitialized(offset);
        return;
    }
    // An empty value still gets its entry; values may be null in that case.
    if (count != 0)
        std::memcpy(m_Buffer.data() + offset, values, count * sizeof(float));
}

void MaterialPropertyBlock::AddFloat(FastPropertyName name, float value) { AppendEntry(name, &value, 1, 1, 1); }

void MaterialPropertyBlock::AddVector(FastPropertyName name, const Vector4f& value)
{
    AppendEntry(name, value.GetPtr(), 1, 4, 1);
}

void MaterialPropertyBlock::AddMatrix(FastPropertyName name, const Matrix4x4f& value)
{
    AppendEntry(name, value.m_Data, 4, 4, 1);
}

void MaterialPropertyBlock::AddColor(FastPropertyName name, const ColorRGBAf& color)
{
    // Works on a copy because r, g and b may be converted; alpha is stored as given.
    float values[4] = {color.r, color.g, color.b, color.a};
    if (IsLinear())
        for (int i = 0; i < 3; ++i)
            values[i] = GammaToLinearSpace(values[i]);
    AppendEntry(name, values, 1, 4, 1);
}

void MaterialPropertyBlock::AppendTexture(FastPropertyName name, int32_t dimension, uint64_t handle)
{
    float values[2];
    // The 64 bits of the handle are carried unchanged in two floats, which are storage here and
    // not numbers.
    std::memcpy(values, &handle, sizeof(handle));
    const size_t index = m_Properties.size();
    AppendEntry(name, values, 1, 1, 2);
    // AppendEntry can fail without a result, so the entry is tagged only if the list really grew.
    if (m_Properties.size() > index)
        m_Properties[index].texDim = uint8_t(dimension);
}

// Matches the name alone, whatever the shape. If a name has a vector entry followed by a float
// entry, SetFloat meets the vector and reports a mismatch, although GetFloat finds the float.
MaterialPropertyBlock::Property* MaterialPropertyBlock::FindFirst(int32_t name)
{
    for (Property& property : m_Properties)
        if (property.nameIndex == name)
            return &property;
    return nullptr;
}

void MaterialPropertyBlock::SetFloat(FastPropertyName name, float value) { SetVectorComponent(name, 1, 0, value); }

void MaterialPropertyBlock::SetVectorComponent(FastPropertyName name, int32_t cols, int32_t index, float value)
{
    if (index < 0 || index >= cols)
        return;
    if (Property* property = FindFirst(name.index)) {
        // The arraySize test keeps a float from being written over half of a texture handle, whose
        // entry is also 1 x 1.
        VEXIL_FAIL_IF(property->rows != 1 || property->cols != cols || property->arraySize != 1, kShapeMismatch);
        m_Buffer[size_t(property->offset + index)] = value;
        return;
    }
    float values[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    // New entries are built in the four-float local array; wider ones can be changed above but not
    // created here.
    if (cols > 4)
        return;
    values[index] = value;
    AppendEntry(name, values, 1, cols, 1);
}

void MaterialPropertyBlock::SetColorComponent(FastPropertyName name, int32_t cols, int32_t index, float value)
{
    // Converts whichever component is named, alpha included, unlike AddColor.
    SetVectorComponent(name, cols, index, IsLinear() ? GammaToLinearSpace(value) : value);
}

void MaterialPropertyBlock::SetTexture(FastPropertyName name, int32_t dimension, uint64_t handle)
{
    Property* property = FindFirst(name.index);
    if (property == nullptr) {
        AppendTexture(name, dimension, handle);
        return;
    }
    VEXIL_FAIL_IF(property->rows != 1 || property->cols != 1 || property->arraySize != 2, kShapeMismatch);
    std::memcpy(m_Buffer.data() + property->offset, &handle, sizeof(handle));
    property->texDim = uint8_t(dimension);
}

// Does not compare arraySize, so an array entry answers with its first element. The pointer goes
// stale when the buffer grows.
const float* MaterialPropertyBlock::FindProperty(FastPropertyName name, int32_t rows, int32_t cols) const
{
    for (const Property& property : m_Properties)
        if (property.nameIndex == name.index && property.cols == cols && property.rows == rows)
            return m_Buffer.data() + property.offset;
    return nullptr;
}

bool MaterialPropertyBlock::GetColor(FastPropertyName name, ColorRGBAf& color) const
{
    const float* values = FindProperty(name, 1, 4);
    if (values == nullptr)
        return false;
    color = ColorRGBAf(values[0], values[1], values[2], values[3]);
    if (IsLinear()) {
        color.r = LinearToGammaSpace(color.r);
        color.g = LinearToGammaSpace(color.g);
        color.b = LinearToGammaSpace(color.b);
    }
    return true;
}

uint32_t MaterialPropertyBlock::ComputeHash()
{
    m_Hash = MurmurHash2A(m_Buffer.data(), m_Buffer.size() * sizeof(float), kHashSeed);
    return m_Hash;
}

void MaterialPropertyBlock::Clear()
{
    m_Properties.clear();
    m_Buffer.clear();
    m_Hash = s_EmptyHash;
}

uint32_t MaterialPropertyBlock::GetEmptyHash() { return s_EmptyHash; }

uint64_t MaterialPropertyBlock::GetTextureHandle(const Property& property, const float* buffer)
{
    uint64_t handle;
    // Copied rather than cast because a handle may start at any float: offset 21 is byte 84, which
    // is not a multiple of 8.
    std::memcpy(&handle, buffer + property.offset, sizeof(handle));
    return handle;
}
