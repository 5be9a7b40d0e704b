#include "Platform/iOS/Internal/ThreadedMovieDecoder.h"

// The ring: slots m_Head to m_Head + m_ReadyCount - 1 (modulo kDepth) hold ready results, the caller's to take;
// slot m_Head + m_ReadyCount is the decoding thread's. Taking a result moves the head on and counts one less, so
// the decoding thread's slot stays where it was while it fills it without the lock; only adding the result to
// the count is done under the lock. The decoding thread ends after adding the decoder's last result (End or
// Error), or when told to stop; a result decoded after the stop is never added and goes with its slot. Freeing
// the decoder takes a millisecond or so (FFmpeg joins its threads), which is why the decoding thread does it,
// after its last result is out.

namespace iOS {

MovieDecoderOptions ThreadedMovieDecoder::DecoderOptions(size_t callerHeldFrames)
{
    MovieDecoderOptions options;
    options.threaded = true;
    options.heldFrames = callerHeldFrames + kDepth;
    return options;
}

ThreadedMovieDecoder::ThreadedMovieDecoder(std::unique_ptr<MovieDecoder> decoder) : m_Decoder(std::move(decoder))
{
    m_Thread = std::thread([this] { Decode(); });
}

ThreadedMovieDecoder::~ThreadedMovieDecoder()
{
    Stop();
    m_Thread.join();
}

void ThreadedMovieDecoder::Stop()
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Stop = true;
    }
    m_Room.notify_one();
}

void ThreadedMovieDecoder::Decode()
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    while (!m_Finished) {
        m_Room.wait(lock, [this] { return m_Stop || m_ReadyCount < kDepth; });
        if (m_Stop)
            break;
        Slot& slot = m_Slots[(m_Head + m_ReadyCount) % kDepth];
        lock.unlock();
        MovieDecoder::Result result = m_Decoder->NextFrame(slot.frame, slot.why);
        slot.result = result;
        lock.lock();
        if (m_Stop)
            break;
        ++m_ReadyCount;
        m_Finished = result != MovieDecoder::Result::Frame;
        m_Ready.notify_one();
    }
    lock.unlock();
    m_Decoder.reset();
}

MovieDecoder::Result ThreadedMovieDecoder::NextFrame(DecodedFrame& frame, std::string& why)
{
    if (m_HasLast) {
        if (m_Last == MovieDecoder::Result::Error)
            why = m_LastWhy;
        return m_Last;
    }
    MovieDecoder::Result result;
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        m_Ready.wait(lock, [this] { return m_ReadyCount > 0; });
        Slot& slot = m_Slots[m_Head];
        result = slot.result;
        if (result == MovieDecoder::Result::Frame) {
            CFRelease(frame.Take());
            frame.image = slot.frame.Take();
            frame.width = slot.frame.width;
            frame.height = slot.frame.height;
            frame.ptsValue = slot.frame.ptsValue;
            frame.ptsTimescale = slot.frame.ptsTimescale;
        } else if (result == MovieDecoder::Result::Error) {
            why = slot.why;
        }
        m_Head = (m_Head + 1) % kDepth;
        --m_ReadyCount;
    }
    m_Room.notify_one();
    if (result != MovieDecoder::Result::Frame) {
        m_HasLast = true;
        m_Last = result;
        m_LastWhy = why;
    }
    return result;
}

void ThreadedMovieDecoder::WaitUntilAhead()
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    m_Ready.wait(lock, [this] { return m_Finished || m_ReadyCount == kDepth; });
}

}  // namespace iOS
