#include "Platform/iOS/Internal/ThreadedMovieDecoder.h"

// The ring: slots m_Head to m_Head + m_Count - 1 (modulo kDepth) hold results, in the decoder's order; slot
// m_Head + m_Count is the decoding thread's. Taking a result moves the head on and counts one less, so the
// decoding thread's slot stays where it was while it fills it without the lock. A slot's stage says who may
// touch its frame outside the lock: Decoded, any helper, which claims it as Converting (it is then that
// helper's alone); Ready, the caller, who takes only the head slot and only once it is Ready, so results come
// out in order even though the helpers finish in any order. Stages change under the lock only.
//
// The decoding thread ends after adding the decoder's last result (End or Error), or when told to stop; a
// result decoded after the stop is never added and goes with its slot. It then frees the decoder, which takes
// a millisecond or so (FFmpeg joins its threads): the pictures still to convert hold their own references.
// The helpers end once told to stop, or once the decoding thread has ended and no frame waits.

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
    for (std::thread& helper : m_Helpers)
        helper = std::thread([this] { Convert(); });
    m_Thread = std::thread([this] { Decode(); });
}

ThreadedMovieDecoder::~ThreadedMovieDecoder()
{
    Stop();
    m_Thread.join();
    for (std::thread& helper : m_Helpers)
        helper.join();
}

void ThreadedMovieDecoder::Stop()
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Stop = true;
    }
    m_Room.notify_one();
    m_Work.notify_all();
}

void ThreadedMovieDecoder::Decode()
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    while (!m_Finished) {
        m_Room.wait(lock, [this] { return m_Stop || m_Count < kDepth; });
        if (m_Stop)
            break;
        Slot& slot = m_Slots[(m_Head + m_Count) % kDepth];
        lock.unlock();
        MovieDecoder::Result result = m_Decoder->NextPicture(slot.frame, slot.picture, slot.why);
        lock.lock();
        if (m_Stop)
            break;
        slot.result = result;
        ++m_Count;
        if (result == MovieDecoder::Result::Frame) {
            slot.stage = Stage::Decoded;
            m_Work.notify_one();
        } else {
            slot.stage = Stage::Ready;
            m_Finished = true;
            m_Ready.notify_one();
            m_Work.notify_all();  // the helpers may end once the frames before it are converted
        }
    }
    lock.unlock();
    m_Decoder.reset();
}

void ThreadedMovieDecoder::Convert()
{
    FrameConverter converter;
    std::unique_lock<std::mutex> lock(m_Mutex);
    for (;;) {
        Slot* slot = nullptr;
        m_Work.wait(lock, [&] { return m_Stop || (slot = DecodedSlot()) != nullptr || m_Finished; });
        if (m_Stop || slot == nullptr)
            return;
        slot->stage = Stage::Converting;
        lock.unlock();
        std::string why;
        bool converted = converter.Convert(slot->picture, slot->frame, why);
        lock.lock();
        if (!converted) {
            slot->result = MovieDecoder::Result::Error;
            slot->why = why;
        }
        slot->stage = Stage::Ready;
        m_Ready.notify_one();
    }
}

ThreadedMovieDecoder::Slot* ThreadedMovieDecoder::DecodedSlot()
{
    for (size_t i = 0; i < m_Count; ++i)
        if (Slot& slot = m_Slots[(m_Head + i) % kDepth]; slot.stage == Stage::Decoded)
            return &slot;
    return nullptr;
}

bool ThreadedMovieDecoder::AllReady() const
{
    for (size_t i = 0; i < m_Count; ++i)
        if (m_Slots[(m_Head + i) % kDepth].stage != Stage::Ready)
            return false;
    return true;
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
        m_Ready.wait(lock, [this] { return m_Count > 0 && m_Slots[m_Head].stage == Stage::Ready; });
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
        slot.stage = Stage::Free;
        m_Head = (m_Head + 1) % kDepth;
        --m_Count;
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
    m_Ready.wait(lock, [this] { return (m_Finished || m_Count == kDepth) && AllReady(); });
}

}  // namespace iOS
