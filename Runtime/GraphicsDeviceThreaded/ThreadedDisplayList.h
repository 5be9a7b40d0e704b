#pragma once
// A stretch of device commands recorded once by the threaded client and replayed many times. Values that came
// from a property (other than the material's own sheet, whose values are final) are patched at call time at
// fixed offsets in the recorded bytes, so one recording serves every material state. Shared between the
// client and the worker: each call still in flight on the worker holds one reference.
#include "Runtime/Foundation/ThreadSharedObject.h"
#include "Runtime/GraphicsDevice/GfxDeviceTypes.h"
#include "Runtime/GraphicsDevice/GpuProgramParameterSet.h"

#include <vector>

class CommandStreamBuffer;
class GfxDeviceClient;
namespace Tessary {
class PropertySheet;
}

class GfxDisplayList : public ThreadSharedObject {
public:
    virtual void Call(const Tessary::PropertySheet* values) = 0;

protected:
    ~GfxDisplayList() override;
};

class ThreadedDisplayList final : public GfxDisplayList {
public:
    ThreadedDisplayList(GfxDeviceClient& client, const void* bytes, size_t size);

    // Replays the list with the property values of the call (absent values: zero, identity matrices).
    void Call(const Tessary::PropertySheet* values) override;

    // The recorded commands, ending with the list's end command; patched in place before each replay.
    std::vector<UInt8>& GetBytes() { return m_Bytes; }
    const GpuProgramPatchLists& GetPatches() const { return m_Patches; }
    // Bytes of the patch values that follow the list's address in a call command.
    void WritePatchValues(CommandStreamBuffer& stream, const Tessary::PropertySheet* values) const;
    // The worker's side: copies the patch values of a call from the stream into the bytes.
    void ReadPatchValues(CommandStreamBuffer& stream);

    GpuProgramPatchLists m_Patches;
    std::vector<UInt8> m_FogCopy;  // the last fog record of the recording
    GpuProgramPatchLists m_FogPatches;
    bool m_ShadersSet = false;
    UInt8 m_ActiveShaders[kShaderTypeCount] = {};
    SInt32 m_FogState = -1;  // -1 no fog command, -2 fog disabled, else the record's offset in m_FogCopy
    SInt32 m_StencilRefBits = 0;
    // Lists this one calls: it holds one reference on each for as long as its bytes name them.
    std::vector<ThreadedDisplayList*> m_CalledLists;

private:
    ~ThreadedDisplayList() override;
    // Writes every patch's current value into the bytes given (the list's own, or the fog copy).
    static void ApplyPatches(const GpuProgramPatchLists& patches, std::vector<UInt8>& bytes,
                             const Tessary::PropertySheet* values);

    GfxDeviceClient& m_Client;
    std::vector<UInt8> m_Bytes;
};
