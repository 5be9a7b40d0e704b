#pragma once
// The current values of shader properties keyed by property name: floats, vectors, matrices, texture
// environments and compute-buffer handles. Every material owns one; the global properties record holds the one
// that scripts and render loops set for all shaders. Drawing resolves each program parameter against the
// device's built-in values, a sheet, a fallback sheet (the global one) and finally a default, and the answer
// says which of them gave the value. Written and read on the main thread; the reference count is atomic
// because render jobs may hold a sheet while drawing.
#include "Runtime/Foundation/DynamicArray.h"
#include "Runtime/Foundation/Matrix4x4.h"
#include "Runtime/Foundation/ThreadSharedObject.h"
#include "Runtime/Foundation/Vector4.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/TexEnv.h"

#include <cstdint>
#include <map>
#include <set>

namespace Tessary {

// Where a lookup for a program found its value.
enum PropertySource : int32_t {
    kPropertySourceSheet = 0,
    kPropertySourceFallback = 1,  // the global sheet
    kPropertySourceBuiltin = 2,
    kPropertySourceNoName = 3,  // the name is -1: the default
    kPropertySourceDefault = 4,
};

class PropertySheet : public ThreadSharedObject {
public:
    // A texture property: its environment (owned) and its three companion vectors, "_ST" (scale and offset),
    // "_TexelSize" and "_HDR" (decode values). A companion points into this sheet's vectors, or into the
    // device's built-in vectors when its name is a built-in one.
    struct TextureProperty {
        TexEnv* texEnv = nullptr;
        Vector4f* scaleOffsetValue = nullptr;
        Vector4f* texelSizeValue = nullptr;
        Vector4f* hdrDecodeValue = nullptr;
    };
    // Ordered by the signed ID. Vector entries never move: companions point at them.
    typedef std::map<int32_t, float> Floats;
    typedef std::map<int32_t, Vector4f> Vectors;
    typedef std::map<int32_t, Matrix4x4f> Matrices;
    typedef std::map<int32_t, TextureProperty> TexEnvs;
    typedef std::map<int32_t, uint64_t> Buffers;

    PropertySheet();
    // Copies the values and clones the texture environments, with companions of this sheet.
    PropertySheet(const PropertySheet& other);
    PropertySheet& operator=(const PropertySheet&) = delete;
    // Public so that the global record can hold one; others drop theirs with Release(kMemShader).
    ~PropertySheet() override;

    // ---- Writers: each creates the entry when missing ----
    void SetFloat(FastPropertyName name, float value);
    void SetVector(FastPropertyName name, const Vector4f& value);
    // A missing entry starts as (0, 0, 0, 0); component 0-3.
    void SetVectorComponent(FastPropertyName name, int32_t component, float value);
    void SetMatrix(FastPropertyName name, const Matrix4x4f& value);
    void SetBuffer(FastPropertyName name, uint64_t handle);
    // Binds a texture object (null unbinds) and refreshes the companions; a dimension the property does not
    // accept is reported and the binding kept.
    void SetTexture(FastPropertyName name, Texture* texture);
    void SetTextureWithPlacement(FastPropertyName name, Texture* texture, float scaleX, float scaleY, float offsetX,
                                 float offsetY);
    // A texture known only by its device ID (0 unbinds), always two-dimensional.
    void SetRawTexture(FastPropertyName name, TextureID texture, int32_t width, int32_t height, float texelSizeX,
                       float texelSizeY, float texelScaleX, float texelScaleY);
    void SetTextureScale(FastPropertyName name, float x, float y);
    void SetTextureOffset(FastPropertyName name, float x, float y);
    // 0, 1: the scale; 2, 3: the offset.
    void SetTextureScaleOffsetComponent(FastPropertyName name, int32_t component, float value);
    void AddGammaProperty(FastPropertyName name);
    bool IsGammaProperty(FastPropertyName name) const;

    bool HasProperty(FastPropertyName name) const;
    // The estimate a material adds to its reported size.
    int32_t GetMemoryUsage() const;
    // Takes every environment off its texture's user list (before the sheet is dropped).
    void DetachTextures();
    // The entry of a texture property, created with its companions when missing.
    TextureProperty& GetOrCreateTextureProperty(FastPropertyName name);

    const Floats& GetFloatsMap() const { return m_Floats; }
    const Vectors& GetVectorsMap() const { return m_Vectors; }
    const Matrices& GetMatricesMap() const { return m_Matrices; }
    const TexEnvs& GetTexEnvsMap() const { return m_TexEnvs; }
    const std::set<int32_t>& GetGammaProperties() const { return m_GammaProperties; }
    const Buffers& GetBuffersMap() const { return m_Buffers; }

    // Texture environments mark their sheet changed when their texture's UV scale or mip bias changes; the
    // count lets holders of prepared values notice.
    void MarkChanged() { ++m_ChangeCount; }
    uint32_t GetChangeCount() const { return m_ChangeCount; }

    // ---- Lookups for programs: built-in value, this sheet, the fallback sheet, the default ----
    // Built-in names read the device's values without looking at either sheet (a float the x of the built-in
    // vector). Either sheet may be null. The answer always points at a value.
    static const float* FindFloatForProgram(const PropertySheet* sheet, const PropertySheet* fallback, int32_t name,
                                            int32_t& source);
    static const Vector4f* FindVectorForProgram(const PropertySheet* sheet, const PropertySheet* fallback, int32_t name,
                                                int32_t& source);
    static const Matrix4x4f* FindMatrixForProgram(const PropertySheet* sheet, const PropertySheet* fallback,
                                                  int32_t name, int32_t& source);
    // Null handles do not count; built-in names are not special.
    static const uint64_t* FindBufferForProgram(const PropertySheet* sheet, const PropertySheet* fallback, int32_t name,
                                                int32_t& source);
    // The environment to bind for a texture parameter of a dimension (5: any): built-in, this sheet (or its
    // default texture), the fallback sheet, then the default environment of the dimension.
    static TexEnv* FindForProgram(const PropertySheet* sheet, const PropertySheet* fallback, int32_t name,
                                  int32_t dimension, int32_t& source);
    static TexEnv* FindTextureForProgram(const PropertySheet* sheet, const PropertySheet* fallback, int32_t name,
                                         int32_t& source);
    // The dimension of the environment a fixed-function stage's property resolves to, or -1.
    static int32_t FindTextureDimension(const PropertySheet* sheet, const PropertySheet* fallback, int32_t name);

private:
    // The vectors are read at every draw: lookups search a sorted array of {ID, value} beside the map, which
    // keeps the values in place for the companions.
    struct VectorIndexEntry {
        int32_t name;
        Vector4f* value;
    };
    // The entry of the name, inserted with initial when missing (an existing entry keeps its value).
    Vector4f& InsertVector(int32_t name, const Vector4f& initial);
    const Vector4f* FindVector(int32_t name) const;

    void AttachCompanions(int32_t name, TextureProperty& property);
    void WriteScaleOffset(TextureProperty& property);
    void BindTextureObject(FastPropertyName name, TextureProperty& property, Texture* texture);

    Floats m_Floats;
    Vectors m_Vectors;
    dynamic_array<VectorIndexEntry> m_VectorIndex;
    Matrices m_Matrices;
    TexEnvs m_TexEnvs;
    std::set<int32_t> m_GammaProperties;
    Buffers m_Buffers;
    uint32_t m_ChangeCount = 0;
};

// The process-wide shader state scripts and render loops set for every shader.
struct GlobalProperties {
    int32_t keywordWordCount = 1;  // 64-bit words of the keyword set in use: 1 up to 64 keywords, then 2
    uint64_t globalKeywords[2] = {0, 0};
    PropertySheet sheet;  // never released while the record lives
};

// Made by an initialisation hook at start-up and deleted at shutdown; null outside that span.
GlobalProperties* GetGlobalProperties();
void CreateGlobalProperties();  // keeps an existing record
void DestroyGlobalProperties();

}  // namespace Tessary
