#include "Runtime/Foundation/ColorSpace.h"

#include <atomic>

namespace {
std::atomic<ActiveColorSpaceFunction> s_ActiveColorSpace{nullptr};
}

void SetActiveColorSpaceHook(ActiveColorSpaceFunction function)
{
    s_ActiveColorSpace.store(function, std::memory_order_release);
}

int GetActiveColorSpace()
{
    ActiveColorSpaceFunction function = s_ActiveColorSpace.load(std::memory_order_acquire);
    return function != nullptr ? function() : kGammaColorSpace;
}
