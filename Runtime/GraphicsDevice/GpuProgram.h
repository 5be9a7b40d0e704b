#pragma once
// Compiled shader variants reach the device as text whose first characters name the target ("!!GLES3",
// "!!GLES", "metal_vs", other platforms' prefixes, or "!!error" for a variant that failed to compile). This is
// the base of the back ends' program classes, the record their creation fills, the test that decides whether
// a source is meant for the running renderer, and the splitting of a combined OpenGL ES source into stages.
#include "Runtime/Serialization/SerializationTypes.h"

#include <string>

class GpuProgramParameterSet;
struct ShaderChannelAssignment;

class GpuProgram {
public:
    GpuProgram();
    virtual ~GpuProgram();
    GpuProgram(const GpuProgram&) = delete;
    GpuProgram& operator=(const GpuProgram&) = delete;

    // Sets the program's constants and textures from the values its parameter set prepared (the OpenGL ES
    // program does this in the device instead).
    virtual void ApplyGpuProgram(const GpuProgramParameterSet& params, const UInt8* preparedValues) = 0;
    virtual bool IsSupported() const;

protected:
    SInt32 m_ImplementationTag = -1;  // for the program classes
    void* m_ImplementationData = nullptr;
    bool m_NotSupported = false;
};

// What a program's creation hands back besides the program: its parameter set and vertex channels, each made
// on first request and owned by the record.
struct CreateGpuProgramOutput {
    CreateGpuProgramOutput();
    ~CreateGpuProgramOutput();
    CreateGpuProgramOutput(const CreateGpuProgramOutput&) = delete;
    CreateGpuProgramOutput& operator=(const CreateGpuProgramOutput&) = delete;

    GpuProgramParameterSet& CreateParameterSet();
    ShaderChannelAssignment& CreateChannelAssignment();
    GpuProgramParameterSet* GetParameterSet() const { return m_ParameterSet; }
    ShaderChannelAssignment* GetChannelAssignment() const { return m_ChannelAssignment; }
    // Hands the parameter set over; the record no longer deletes it.
    GpuProgramParameterSet* ReleaseParameterSet();

    void* context = nullptr;     // the loader's, travelling to the program class
    const char* name = nullptr;  // for debug labels

private:
    GpuProgramParameterSet* m_ParameterSet = nullptr;
    ShaderChannelAssignment* m_ChannelAssignment = nullptr;
};

// What a source asks of a device of some renderer.
enum class GpuProgramSourceKind {
    kGLSL,           // an OpenGL ES program from the text after the prefix
    kMetal,          // a Metal program from the whole source
    kOtherRenderer,  // null, silently
    kErrorVariant,   // exactly "!!error"
    kEmpty,
    kUnknown,  // an unrecognised start
};
struct GpuProgramSource {
    GpuProgramSourceKind kind;
    const char* body;  // for kGLSL and kMetal: what the program class is built from
};
GpuProgramSource ClassifyGpuProgramSource(const char* source, SInt32 renderer);

// Whether the shader loader should skip a source: false while no device API is usable (renderer 4), then true
// for sources of other renderers and other platforms (except "agal_vs" and "agal_ps"). A source with an
// unrecognised start is attempted.
bool IsProgramForOtherRenderer(const char* source, SInt32 renderer);
bool IsProgramForOtherRenderer(const char* source);  // the installed device's renderer

// The bodies of every "#ifdef <name>" section (the name followed by white space) up to its matching
// "#endif", nested "#if" blocks included; remainder, when given, receives the source without them. A section
// without its "#endif" is dropped.
std::string ExtractIfdefSections(const char* name, const char* source, std::string* remainder = nullptr);

// A uniform name of at least 4 characters ending in "[0]" (endsInIndexZero tells this case), or any array
// size above 1.
bool IsArrayParameterName(const char* name, SInt32 length, SInt32 arraySize, bool* endsInIndexZero = nullptr);
