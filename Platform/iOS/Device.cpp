/*
 * Keeps one process-wide device, made on first use and reset in place.
 */
#include "Platform/iOS/Device.h"

namespace iOS {

Device& Device::Current()
{
    static Device device;
    return device;
}

void Device::Reset() { *this = Device(); }

}  // namespace iOS
