#pragma once
// One vertex of the device's immediate mode as it lies in the streamed chunk (88 bytes): what a recording of the
// immediate draws reads back.

struct ImmediateVertex {
    float vertex[3];
    float normal[3];
    float color[4];
    float texCoords[4][3];
};
static_assert(sizeof(ImmediateVertex) == 88, "the immediate vertex layout");
