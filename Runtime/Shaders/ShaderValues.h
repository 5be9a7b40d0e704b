#pragma once
// Values of fixed-function and render state that are either a literal or a reference to a shader property
// whose current value is looked up when the value is used.
#include <cstdint>

namespace Tessary {

// 8 bytes: nameIndex -1 means the literal val; otherwise the property's value (val is then 0).
struct FloatVal {
    float val = 0.0f;
    int32_t nameIndex = -1;
};

// 36 bytes: with nameIndex -1 the four components each; otherwise the whole vector property (the components
// are then all (0, -1)).
struct VectorVal {
    FloatVal val[4];
    int32_t nameIndex = -1;
};

static_assert(sizeof(FloatVal) == 8 && sizeof(VectorVal) == 36, "state values are copied as plain records");

}  // namespace Tessary
