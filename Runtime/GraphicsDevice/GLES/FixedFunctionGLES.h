#pragma once
// Fixed-function emulation on OpenGL ES: a draw without GPU programs condenses its lighting, colour material,
// fog, alpha test and texture stages into a key; the key's GLSL is generated from fixed fragments, compiled,
// linked and cached (vertex and fragment shaders shared between keys that differ only in what the other stage
// reads), and the program's uniforms come from the device's built-in values. The GLSL prints the key's
// program as Internal/FixedFunctionProgram.h describes it. Main thread.
#include "Runtime/GraphicsDevice/GLES/GpuProgramGLES.h"
#include "Runtime/GraphicsDevice/GpuProgramParameterSet.h"
#include "Runtime/GraphicsDevice/Internal/FixedFunctionProgram.h"
#include "Runtime/Serialization/SerializationTypes.h"

#include <string>

struct FFPKeyGLES {
    UInt32 colorCombiners[4];
    UInt32 alphaCombiners[4];
    UInt32 lightTypes;  // 4 bits a light: 0 spot, 1 directional, 2 point; all ones without lighting
    UInt8 textureUnitCount;
    UInt8 lightCount;
    UInt8 cubeUnits;
    UInt8 fogMode;    // 0 none, 1 linear, 2 exponential, 3 exponential squared
    UInt8 alphaFunc;  // 0 off, 1 never ... 8 always
    UInt8 flags;
    // The bits of both devices' keys (Internal/FixedFunctionProgram.h).
    enum : UInt8 {
        kLighting = kFixedFunctionLighting,
        kSpecular = kFixedFunctionSpecular,
        kAllDirectional = kFixedFunctionAllDirectional,
        kConstantColor = kFixedFunctionConstantColor,
        kColorMaterialAmbientDiffuse = kFixedFunctionColorMaterialAmbientDiffuse,
        kColorMaterialEmission = kFixedFunctionColorMaterialEmission,
    };
};

// The fixed-function state a key is made of, as the device keeps it.
struct FFPStateGLES {
    bool lighting = false;
    bool specular = false;
    SInt32 lightCount = 0;
    SInt32 lightTypes[8] = {};
    SInt32 colorMaterial = 0;  // 0 none, 1 emission, 2 ambient and diffuse
    bool hasVertexColor = true;
    SInt32 textureUnitCount = 0;
    SInt32 textureDimensions[4] = {};
    UInt32 colorCombiners[4] = {};
    UInt32 alphaCombiners[4] = {};
    SInt32 alphaFunc = 0;
    bool hasAlphaTestQCOM = false;
};

FFPKeyGLES MakeFFPKey(const FFPStateGLES& state, SInt32 fogMode);

std::string GenerateFFPVertexShader(const FFPKeyGLES& key, SInt32 glslVersion);
std::string GenerateFFPFragmentShader(const FFPKeyGLES& key, SInt32 glslVersion);

struct FFProgramGLES {
    UniformCacheGLES uniforms;
    UInt32 program = 0;
    UInt32 vertexShader = 0;  // both owned by the shader caches
    UInt32 fragmentShader = 0;
    GpuProgramParameterSet params;

    FFProgramGLES(UInt32 vertexShader, UInt32 fragmentShader);
    ~FFProgramGLES();
    FFProgramGLES(const FFProgramGLES&) = delete;
    FFProgramGLES& operator=(const FFProgramGLES&) = delete;
};

// The key's program, built on the first request; null (also cached) when a stage fails to compile or link.
FFProgramGLES* GetFFProgramGLES(const FFPKeyGLES& key);
void ApplyFFProgram(FFProgramGLES& program, const BuiltinShaderParamValues& builtins);
// Empties the caches, deleting every cached shader and program (device destruction); when the objects went with
// a lost context, their names are only forgotten (deleting them could hit the new context's objects).
void ClearFFPCaches(bool contextLost = false);

struct FFPCacheSizes {
    size_t vertexShaders;
    size_t fragmentShaders;
    size_t programs;
};
FFPCacheSizes GetFFPCacheSizes();
