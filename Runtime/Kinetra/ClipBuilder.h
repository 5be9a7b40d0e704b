#pragma once
// Builds a clip muscle constant from a clip's float curves, for the data builder and the tests. A curve whose keys
// all hold one value (and no slope) becomes a constant curve; every other one a streamed curve, each key segment
// a cubic key of the stream. The stream starts with a key of every streamed curve at the earliest time a sample
// can ask for (the start time, or the first key before it), gives every frame at least one key and ends with a
// frame at +infinity, so a scan always stops on it. The binding lists the curves in clip curve order (streamed,
// then constant), each a float value of the caller's IDs.
#include "Runtime/Foundation/AnimationCurve.h"
#include "Runtime/Kinetra/ClipMuscleConstant.h"

#include <string>
#include <vector>

namespace kinetra {

struct ClipCurveDescription {
    AnimationCurve curve;
    UInt32 id = 0;              // the value's ID (its binding path)
    UInt32 typeID = 0;          // the value's kind (a value-name ID or the attribute's)
    bool keepStreamed = false;  // streamed even when it holds one value (a component of a value that moves)
};

struct ClipDescription {
    std::vector<ClipCurveDescription> curves;
    float startTime = 0;
    float stopTime = 1;
    bool loopTime = false;
};

struct BuiltClip {
    ClipMuscleConstant* constant = nullptr;
    // The curve of each clip curve number (streamed first, then constant): indices into the description's curves.
    std::vector<size_t> curveOrder;
};

// Null constant and *error set for a curve without keys, keys out of time order, a value or time that is not
// finite, or a stop time before the start time.
BuiltClip BuildClipMuscleConstant(const ClipDescription& description, memory::Allocator& allocator, std::string* error);

// The bytes of the stream as frames: (time, [(curve, c0, c1, c2, c3)]), for the tests and checks; false when the
// words end inside a frame or a frame has no keys.
struct StreamedKey {
    UInt32 curve = 0;
    float coefficients[4] = {};
};
struct StreamedFrame {
    float time = 0;
    std::vector<StreamedKey> keys;
};
bool DecodeStreamedClip(const StreamedClip& clip, std::vector<StreamedFrame>& frames);

}  // namespace kinetra
