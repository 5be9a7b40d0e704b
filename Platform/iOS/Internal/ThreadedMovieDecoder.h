#pragma once
// A movie decoder that decodes ahead of its caller, as the platform's asset reader does: a decoding thread of
// its own takes the decoder's results (frames, then the end or the error) one by one into a small ring of
// slots, its helper threads convert the frames to BGRA there side by side, and the caller takes the results in
// the same order, waiting only while the next is not ready. A full ring holds the decoding thread until the
// caller takes a result, so at most kDepth decoded frames wait. After the decoder's last result, or when
// stopped, the threads end by themselves, the decoding thread freeing the decoder (and FFmpeg's threads with
// it) so that no caller waits for that. The caller's side belongs to one thread; destruction stops the threads
// and waits for their end.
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
    // Frames converted at once. A 640 x 360 frame's conversion takes some 75 us on a core of its own, less than
    // FFmpeg's frame threads take to decode a frame here, but a helper can be kept off its core as long: two
    // keep up. The scaler's own slice threads would make every frame wait for the slowest of its slices (two
    // to four slices: some 50 us a frame; one a core: 120).
    static constexpr size_t kHelpers = 2;

    // What to open its decoder with: threaded, and a pixel buffer for each slot of the ring besides those
    // the caller holds (by default the frame on screen and the one taken before it is shown).
    static MovieDecoderOptions DecoderOptions(size_t callerHeldFrames = 2);

    // Takes the decoder over; its threads start at once.
    explicit ThreadedMovieDecoder(std::unique_ptr<MovieDecoder> decoder);
    // Stops, then waits for the threads' end (after the frames they are decoding or converting, if any);
    // frames not taken are released (their other holders keep them).
    ~ThreadedMovieDecoder();
    ThreadedMovieDecoder(const ThreadedMovieDecoder&) = delete;
    ThreadedMovieDecoder& operator=(const ThreadedMovieDecoder&) = delete;

    // The decoder's next result, as MovieDecoder::NextFrame gives it: the frames in presentation order, then End,
    // or Error with the reason; the last result again on every call after it.
    MovieDecoder::Result NextFrame(DecodedFrame& frame, std::string& why);
    // Tells the threads to decode and convert no more and end, without waiting for them; NextFrame is not
    // called after.
    void Stop();

    // Tests: waits until the threads have nothing to do for now (the ring is full of converted results, or
    // the decoder has given its last result and every frame before it is converted).
    void WaitUntilAhead();

private:
    enum class Stage { Free, Decoded, Converting, Ready };
    // A result in the ring (who owns which slot: the .cpp's opening comment).
    struct Slot {
        Stage stage = Stage::Free;
        MovieDecoder::Result result = MovieDecoder::Result::End;
        DecodedFrame frame;
        DecodedPicture picture;
        std::string why;
    };
    void Decode();
    void Convert();
    Slot* DecodedSlot();  // the earliest slot waiting for its conversion, or null; under the lock
    bool AllReady() const;

    std::unique_ptr<MovieDecoder> m_Decoder;  // the decoding thread's, which frees it when it ends
    Slot m_Slots[kDepth];
    std::mutex m_Mutex;               // guards the fields below and the slots' stages
    std::condition_variable m_Ready;  // a result is ready, or the last one was added
    std::condition_variable m_Room;   // a result was taken, or the threads are to stop
    std::condition_variable m_Work;   // a frame waits for its conversion, or the helpers may end
    size_t m_Head = 0;                // the next slot to take
    size_t m_Count = 0;               // slots from the head on that hold a result, converted or not
    bool m_Finished = false;          // the decoding thread has added its last result
    bool m_Stop = false;
    // The caller's only.
    bool m_HasLast = false;  // the last result was taken: it is the answer from now on
    MovieDecoder::Result m_Last = MovieDecoder::Result::End;
    std::string m_LastWhy;
    std::thread m_Helpers[kHelpers];
    std::thread m_Thread;  // last: started when everything else is made
};

}  // namespace iOS
