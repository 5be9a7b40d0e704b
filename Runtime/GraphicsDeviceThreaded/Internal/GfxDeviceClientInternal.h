#pragma once
// What the client's two source files share: its recording contexts, its tables of client objects and the item
// writer.
#include "Runtime/Foundation/CommandStreamBuffer.h"
#include "Runtime/GraphicsDevice/GpuProgramParameterSet.h"
#include "Runtime/GraphicsDeviceThreaded/GfxDeviceClient.h"
#include "Runtime/GraphicsDeviceThreaded/Internal/GfxCommands.h"
#include "Runtime/GraphicsDeviceThreaded/Internal/ThreadedObjects.h"

#include <cstring>
#include <map>
#include <memory>
#include <vector>

class ThreadedDisplayList;

// One recording level: context 0 is normal operation (its stream the live ring when threaded), context 1 a
// display list being recorded (a growable stream that keeps its memory between recordings).
struct GfxDeviceClient::RecordingContext {
    CommandStreamBuffer stream;
    GpuProgramPatchLists patches;
    bool failed = false;
    bool shadersSet = false;
    UInt8 activeShaders[kShaderTypeCount] = {};
    SInt32 fogRecordOffset = -1;  // -1 none, -2 fog disabled, else the last fog record's offset
    SInt32 stencilRefBits = 0;
    std::vector<ThreadedDisplayList*> calledLists;  // lists the recording calls, one reference each

    void Reset()
    {
        ClearPatchLists(patches);
        failed = false;
        shadersSet = false;
        fogRecordOffset = -1;
        stencilRefBits = 0;
        calledLists.clear();
        stream.ResetPositions();
    }
};

// Interned states keyed on the description's bytes (equal bytes: the same object), the client's vertex
// declarations, and the wrappers that stand for the real back buffer.
struct GfxDeviceClient::Objects {
    template <class Desc, class State>
    struct StateMap {
        struct Less {
            bool operator()(const Desc& a, const Desc& b) const { return std::memcmp(&a, &b, sizeof(Desc)) < 0; }
        };
        std::map<Desc, std::unique_ptr<ClientDeviceState<State>>, Less> states;
    };
    StateMap<GfxBlendStateDesc, DeviceBlendState> blend;
    StateMap<GfxDepthStateDesc, DeviceDepthState> depth;
    StateMap<GfxStencilStateDesc, DeviceStencilState> stencil;
    StateMap<GfxRasterStateDesc, DeviceRasterState> raster;
    ThreadedVertexDeclarationCache declarations;
    ClientDeviceRenderSurface backBufferColor;
    ClientDeviceRenderSurface backBufferDepth;
};

template <class T>
void GfxDeviceClient::Write(const T& value)
{
    m_CurrentStream->WriteValueType(value);
}

template <class Forward, class... Items>
void GfxDeviceClient::Send(Publish publish, SInt32 command, Forward forward, const Items&... items)
{
    if (!m_Serializing) {
        forward(*m_RealDevice);
        return;
    }
    WriteCommand(command);
    (Write(items), ...);
    if (publish == kPublish)
        Submit();
}

template <class WriteItems>
void GfxDeviceClient::SendSynchronous(WriteItems write)
{
    // An answer is needed now: the command goes to the live ring, also while a list is being recorded (a
    // recorded copy would have nobody to answer it).
    CommandStreamBuffer* current = m_CurrentStream;
    m_CurrentStream = &m_Contexts[0]->stream;
    write();
    Submit();
    WaitForWorker();
    m_CurrentStream = current;
}
