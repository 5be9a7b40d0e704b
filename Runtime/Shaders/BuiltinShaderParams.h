#pragma once
// The built-in shader parameters: values no material sets (camera and object matrices, lights, fog, time,
// lightmap transforms, default textures), kept in one block addressed by small indices in four groups, and the
// tables that map the names shaders use to those indices (both made from BuiltinShaderParamList.h). The graphics
// device owns the value block and publishes it here, so that property lookups read built-in names straight from it.
#include "Runtime/Foundation/Matrix4x4.h"
#include "Runtime/Foundation/Vector4.h"
#include "Runtime/Shaders/BuiltinShaderParamList.h"
#include "Runtime/Shaders/TexEnv.h"

#include <cstdint>

// Property IDs of built-in names carry the group in their top two bits and the index below.
enum : uint32_t {
    kBuiltinParamVectorBits = 0x40000000u,
    kBuiltinParamMatrixBits = 0x80000000u,
    kBuiltinParamTextureBits = 0xC0000000u,
    kBuiltinParamGroupMask = 0xC0000000u,
    kBuiltinParamIndexMask = 0x3FFFFFFFu,
};

// Builds the four sorted name tables (canonical names, then the further names that stand for an entry);
// idempotent, and the lookups build them on first use. Destroy frees them.
void BuildBuiltinNameTables();
void DestroyBuiltinNameTables();

// Exact, case-sensitive lookups of names read from outside (shader programs, property names); false leaves index
// alone. Engine code names an entry by its enum instead.
bool FindBuiltinInstanceMatrix(const char* name, int32_t& index);
bool FindBuiltinVector(const char* name, int32_t& index);
bool FindBuiltinMatrix(const char* name, int32_t& index);
bool FindBuiltinTexture(const char* name, int32_t& index);

// The canonical name of an index; "" outside the group.
const char* GetBuiltinInstanceMatrixName(int32_t index);
const char* GetBuiltinMatrixName(int32_t index);
const char* GetBuiltinVectorName(int32_t index);
const char* GetBuiltinTextureName(int32_t index);

// Where a program reads one instance matrix: {index -1, rows 0, columns 0, buffer 0} while it reads none.
struct BuiltinInstanceMatrixParam {
    int32_t index = -1;
    int32_t rows = 0;
    int32_t columns = 0;
    int32_t buffer = 0;  // the constant buffer the value lives in: its list position plus one, 0 for none
};

// When the name is a built-in instance matrix, fills its record in the seven-record table and answers true.
bool RegisterBuiltinInstanceMatrix(BuiltinInstanceMatrixParam (&table)[kBuiltinInstanceMatrixCount], const char* name,
                                   int32_t index, int32_t rows, int32_t columns, int32_t buffer);

// The value block: 180 vectors, 17 matrices (column-major) and 24 texture environments. Every vector and matrix
// starts at zero except x = 1 of the eight light positions; the environments start unbound (texture dimension
// 0, any dimension accepted, no default texture).
class BuiltinShaderParamValues {
public:
    BuiltinShaderParamValues();
    BuiltinShaderParamValues(const BuiltinShaderParamValues&) = delete;
    BuiltinShaderParamValues& operator=(const BuiltinShaderParamValues&) = delete;

    const Vector4f& GetVectorParam(int32_t index) const { return m_Vectors[index]; }
    Vector4f& GetWritableVectorParam(int32_t index) { return m_Vectors[index]; }
    void SetVectorParam(int32_t index, const Vector4f& value) { m_Vectors[index] = value; }

    const Matrix4x4f& GetMatrixParam(int32_t index) const { return m_Matrices[index]; }
    Matrix4x4f& GetWritableMatrixParam(int32_t index) { return m_Matrices[index]; }
    void SetMatrixParam(int32_t index, const Matrix4x4f& value) { m_Matrices[index] = value; }

    Tessary::TexEnv* GetTexEnvParam(int32_t index) { return &m_TexEnvs[index]; }
    const Tessary::TexEnv* GetTexEnvParam(int32_t index) const { return &m_TexEnvs[index]; }

private:
    Vector4f m_Vectors[kBuiltinVectorCount];
    Matrix4x4f m_Matrices[kBuiltinMatrixCount];
    Tessary::TexEnv m_TexEnvs[kBuiltinTextureCount];
};

// The block property lookups read: the device's, published by its constructor; null while no device exists.
void PublishBuiltinShaderParamValues(BuiltinShaderParamValues* values);
BuiltinShaderParamValues* GetBuiltinShaderParamValues();
