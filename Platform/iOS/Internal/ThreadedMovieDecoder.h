#pragma once
// A movie decoder that decodes ahead of its caller, as the platform's asset reader does: a decoding thread of
// its own takes the decoder's results (frames, then the end or the error) one by one into a small ring of
// slots, and the caller takes them from there in the same order, waiting only while none is ready. A full ring
// holds the decoding thread until the caller takes a result, so at most kDepth decoded frames wait. After the
// decoder's last result, or when stopped, the decoding thread frees the decoder (and FFmpeg's threads with it)
// itself, so that no caller waits for that, and ends. The caller's side belongs to one thread; destruction
// stops the decoding thread and waits for its end.
#include "Platform/iOS/Internal/MovieDecoder.h"

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace iOS {

class ThreadedMovieDecoder {
public:
    // A few frames absorb the caller's uneven pace (a texture upload, a refresh missed) without holding much
    // memory: a 1920 x 1080 BGRA frame is 8 MB.
    static constexpr size_t kDepth = 3;

    // What to open its decoder with: threaded, and a pixel buffer for each slot of the ring besides those
    // the caller holds (by default the frame on screen and the one taken before it is shown).
    static MovieDecoderOptions DecoderOptions(size_t callerHeldFrames = 2);

    // Takes the decoder over; its decoding thread starts at once.
    explicit ThreadedMovieDecoder(std::unique_ptr<MovieDecoder> decoder);
    // Stops, then waits for the decoding thread's end (after the frame it is decoding, if any); frames not
    // taken are released (their other holders keep them).
    ~ThreadedMovieDecoder();
    ThreadedMovieDecoder(const ThreadedMovieDecoder&) = delete;
    ThreadedMovieDecoder& operator=(const ThreadedMovieDecoder&) = delete;

    // The decoder's next result, as MovieDecoder::NextFrame gives it: the frames in presentation order, then End,
    // or Error with the reason; the last result again on every call after it.
    MovieDecoder::Result NextFrame(DecodedFrame& frame, std::string& why);
    // Tells the decoding thread to decode no more and end, without waiting for it; NextFrame is not called
    // after.
    void Stop();

    // Tests: waits until the decoding thread has nothing to do for now (the ring is full, or the decoder has
    // given its last result).
    void WaitUntilAhead();

private:
    // A result in the ring (who owns which slot: the .cpp's opening comment).
    struct Slot {
        MovieDecoder::Result result = MovieDecoder::Result::End;
        DecodedFrame frame;
        std::string why;
    };
    void Decode();

    std::unique_ptr<MovieDecoder> m_Decoder;  // the decoding thread's, which frees it when it ends
    Slot m_Slots[kDepth];
    std::mutex m_Mutex;               // guards the fields below
    std::condition_variable m_Ready;  // a result was added, or the last one
    std::condition_variable m_Room;   // a result was taken, or the decoding thread is to stop
    size_t m_Head = 0;                // the next slot to take
    size_t m_ReadyCount = 0;
    bool m_Finished = false;  // the decoding thread has added its last result
    bool m_Stop = false;
    // The caller's only.
    bool m_HasLast = false;  // the last result was taken: it is the answer from now on
    MovieDecoder::Result m_Last = MovieDecoder::Result::End;
    std::string m_LastWhy;
    std::thread m_Thread;  // last: started when everything else is made
};

}  // namespace iOS
