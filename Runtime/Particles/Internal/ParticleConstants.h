#pragma once
// Constants the particle sources share.
#include <limits>

namespace particles_internal {

inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

}  // namespace particles_internal
