/*
 * Provides one shared allocator, constructed on the first call.
 */
#include "Runtime/Kinetra/Blob.h"

namespace kinetra {

memory::Allocator& GetFallbackBlobAllocator()
{
    static memory::KinetraAllocator allocator(kMemAnimation);
    return allocator;
}

}  // namespace kinetra
