#pragma once
// The reader of the threaded front: owns the real device and performs the commands the client wrote. With a
// thread ("VexilGfxDeviceWorker") it holds the real device's context and reads the client's live ring until
// told to stop; without one, the client calls it only to replay display lists on its own thread.
//
// A command the reader does not know leaves the stream out of step: what follows would be read as garbage
// (addresses among it). The worker therefore stops performing commands there, marks itself invalid, wakes every
// client call that waits on it, and from then on only drains the ring so that the client never blocks on it.
#include "Runtime/Foundation/Mutex.h"
#include "Runtime/Foundation/Semaphore.h"
#include "Runtime/GraphicsDevice/GfxDeviceStats.h"
#include "Runtime/Serialization/SerializationTypes.h"

#include <atomic>
#include <memory>
#include <unordered_map>
#include <vector>

class CommandStreamBuffer;
class GfxDevice;
class GfxThreadableDevice;
class Thread;
class ThreadedDisplayList;

class GfxDeviceWorker {
public:
    GfxDeviceWorker(SInt32 replayLevels, CommandStreamBuffer* mainStream);
    virtual ~GfxDeviceWorker();
    GfxDeviceWorker(const GfxDeviceWorker&) = delete;
    GfxDeviceWorker& operator=(const GfxDeviceWorker&) = delete;

    // Makes the real device with the factory (recorded as the real device, the calling thread as the render
    // thread) and, when asked, starts the thread, which takes the context over. Null when no device results.
    GfxThreadableDevice* Startup(SInt32 rendererType, bool startThread, bool factoryFlag,
                                 GfxDevice* (*factory)(SInt32, bool));

    virtual void ReportUnhandledCommand(SInt32 previous, SInt32 command, CommandStreamBuffer& stream);
    virtual SInt32 GetThreadProcessorMask() const { return -1; }
    virtual SInt32 GetThreadPriority() const { return 2; }
    // Performs commands from the current stream until told to stop.
    virtual void RunLoop();

    // Performs one command of the stream; false when it was not one the reader knows.
    bool RunCommand(CommandStreamBuffer& stream);
    // Replays a list on the calling thread (no worker thread): returns after the list's end.
    void CallImmediate(ThreadedDisplayList* list);

    // ---- For the client ----
    void WaitForReply();    // after a synchronous command; at once once the worker is invalid
    void WaitForPresent();  // the present a frame's begin waits for
    void WaitForCPUFence(UInt32 fence);
    void GetLastStats(GfxDeviceStats& stats);
    UInt32 GetCompletedFence() const { return m_CompletedFences.load(std::memory_order_acquire); }
    SInt32 GetLastPresented() const { return m_LastPresented.load(std::memory_order_acquire); }
    bool HoldsContext() const { return m_HoldsContext.load(std::memory_order_acquire); }
    // An unknown command stopped the worker: the device cannot render any more.
    bool IsInvalid() const { return m_Invalid.load(std::memory_order_acquire); }
    SInt32 GetReplayDepth() const { return m_ReplayDepth; }
    bool HasThread() const { return m_Thread != nullptr; }
    GfxThreadableDevice* GetRealDevice() const { return m_RealDevice; }
    // Ends a thread that stopped on an unknown command: it drains the ring until this is set.
    void Abandon();

private:
    static void* ThreadEntry(void* worker);
    // The two halves of the command table; false for an identifier neither knows.
    bool RunStateCommand(SInt32 command, CommandStreamBuffer& stream);
    bool RunFrameCommand(SInt32 command, CommandStreamBuffer& stream);
    void DrainAfterFault();
    // Reads a data block of n bytes (the writer's mirror) and answers where the bytes are.
    const void* ReadDataBlock(CommandStreamBuffer& stream, size_t size, bool byAddress);
    void FreeTemporaryBuffer();
    void RunBufferRangeWrite(CommandStreamBuffer& stream, bool indices);
    static void Signal(Semaphore& semaphore);
    void EndDisplayList();

    std::vector<UInt8> m_Temporary;  // chunked blocks land here
    Semaphore m_PresentSemaphore;
    Semaphore m_ReplySemaphore;
    Mutex m_StatsLock;
    GfxDeviceStats m_SharedStats;
    GfxThreadableDevice* m_RealDevice = nullptr;
    std::unique_ptr<Thread> m_Thread;
    CommandStreamBuffer* m_CurrentStream;
    CommandStreamBuffer* m_MainStream;
    SInt32 m_ReplayLevels;
    std::vector<std::unique_ptr<CommandStreamBuffer>> m_ReplayStreams;
    std::vector<ThreadedDisplayList*> m_ReplayedLists;
    SInt32 m_ReplayDepth = 0;
    double m_FrameWaitStart = 0.0;  // the ring's reader wait time when the frame's statistics began
    std::atomic<UInt32> m_CompletedFences{0};
    std::atomic<SInt32> m_LastPresented{0};
    std::atomic<bool> m_HoldsContext{true};
    std::atomic<bool> m_Quit{false};
    std::atomic<bool> m_Invalid{false};
    std::atomic<bool> m_Abandoned{false};
    // The client's asynchronous-write handles and the real device's handles that stand for them.
    std::unordered_map<UInt32, UInt32> m_AsyncHandles;
};

// The identifier of the last command any worker performed (for the unknown-command message).
SInt32 GetLastGfxCommand();
