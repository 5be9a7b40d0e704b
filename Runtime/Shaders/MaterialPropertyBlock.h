#pragma once
// Per-renderer property overrides applied on top of a material's sheet without touching the material: a flat
// list of 16-byte entries in insertion order and one float buffer holding their values back to back. Built by
// appending, searched linearly, hashed over the values alone so that renderers compare blocks cheaply. The
// threaded device copies both arrays into its command stream as they are and rebuilds a block over them, which
// is why the entry layout is fixed and a block can borrow storage it never frees. One thread at a time.
#include "Runtime/Foundation/Color.h"
#include "Runtime/Foundation/DynamicArray.h"
#include "Runtime/Foundation/Matrix4x4.h"
#include "Runtime/Foundation/Vector4.h"
#include "Runtime/Shaders/FastPropertyName.h"

#include <cstdint>

class MaterialPropertyBlock {
public:
    // 16 bytes. A value of rows x columns x arraySize floats starts at buffer[offset]. Shapes: float 1 x 1 x 1,
    // vector 1 x 4 x 1, matrix 4 x 4 x 1, texture 1 x 1 x 2 (the two floats hold the texture handle).
    struct Property {
        int32_t nameIndex;
        uint8_t rows;
        uint8_t cols;
        uint8_t texDim;  // 0 for values
        uint8_t padding;
        int32_t arraySize;
        int32_t offset;
    };

    MaterialPropertyBlock();
    // Over caller-owned arrays, neither copied nor ever freed by the block (growing copies them first).
    MaterialPropertyBlock(Property* properties, size_t propertyCount, float* buffer, size_t floatCount);

    // Appends; a name may repeat, and searches find its first entry.
    void AppendEntry(FastPropertyName name, const float* values, int32_t rows, int32_t cols, int32_t arraySize);
    void AddFloat(FastPropertyName name, float value);
    void AddVector(FastPropertyName name, const Vector4f& value);
    void AddMatrix(FastPropertyName name, const Matrix4x4f& value);
    // r, g, b go linear when the player renders in linear colour space.
    void AddColor(FastPropertyName name, const ColorRGBAf& color);
    void AppendTexture(FastPropertyName name, int32_t dimension, uint64_t handle);

    // Replace a value of the first entry of the name, or append one. An entry of another shape is reported and
    // the block left as it was.
    void SetFloat(FastPropertyName name, float value);
    void SetVectorComponent(FastPropertyName name, int32_t cols, int32_t index, float value);
    void SetColorComponent(FastPropertyName name, int32_t cols, int32_t index, float value);
    void SetTexture(FastPropertyName name, int32_t dimension, uint64_t handle);

    // The first entry of the name with this shape, or null.
    const float* FindProperty(FastPropertyName name, int32_t rows, int32_t cols) const;
    const float* GetFloat(FastPropertyName name) const { return FindProperty(name, 1, 1); }
    const float* GetVector(FastPropertyName name) const { return FindProperty(name, 1, 4); }
    // Back to sRGB in linear colour space; false when there is no such vector.
    bool GetColor(FastPropertyName name, ColorRGBAf& color) const;

    // MurmurHash2A of the buffer's bytes: names and shapes do not enter it.
    uint32_t ComputeHash();
    uint32_t GetHash() const { return m_Hash; }
    // Empty, with the hash of an empty block.
    void Clear();
    // The hash of an empty block, computed once at start-up.
    static uint32_t GetEmptyHash();

    const dynamic_array<Property>& GetProperties() const { return m_Properties; }
    const dynamic_array<float>& GetBuffer() const { return m_Buffer; }
    static uint64_t GetTextureHandle(const Property& property, const float* buffer);

private:
    Property* FindFirst(int32_t name);

    dynamic_array<Property> m_Properties;
    dynamic_array<float> m_Buffer;
    uint32_t m_Hash = 0;
};
static_assert(sizeof(MaterialPropertyBlock::Property) == 16, "entries travel the command stream as 16 bytes");
