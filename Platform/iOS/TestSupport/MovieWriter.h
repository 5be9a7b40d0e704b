#pragma once
// Writes short movies for the tests with FFmpeg's encoders: one flat colour per frame (so decoded texels can
// be checked within the codec's tolerance), an optional silent sound track, or no video at all.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace iOS::Testing {

enum class MovieCodec { MPEG4, MJPEG };

struct TestMovie {
    int width = 64;
    int height = 48;
    int framesPerSecond = 10;
    // One RGB colour per frame; an empty list writes no video track.
    std::vector<std::array<uint8_t, 3>> frames;
    MovieCodec codec = MovieCodec::MPEG4;
    // Frames from one key frame to the next; 1 writes every frame whole. Longer groups carry the later frames
    // as differences from the earlier ones, as a real movie does (not Motion JPEG).
    int keyFrameInterval = 1;
    // The encoder's quantiser, 1 (finest: flat colours come back within a few levels) to 31.
    int quantiser = 1;
    bool silentSoundTrack = false;
    // Frames whose left half has this colour instead (the right half keeps the frame's): shows orientation.
    bool splitLeftRight = false;
    std::array<uint8_t, 3> leftColour = {0, 0, 0};
    // A frame whose coded bytes are written as zeros (the container around them stays whole), to damage a movie
    // part way; Motion JPEG's decoder refuses such a frame. -1: none.
    int damagedFrame = -1;
};

// The container follows the file's extension (".mp4", ".mov", ".avi"). False, with the reason, on failure.
bool WriteTestMovie(const std::string& path, const TestMovie& movie, std::string& why);

}  // namespace iOS::Testing
