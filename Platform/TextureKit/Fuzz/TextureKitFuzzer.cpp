// libFuzzer entry: each input is an assembly pushed into a linker handle twice (the second push renames), and,
// when that works, linked; the input is also handed to a generator handle as linked bytes. Malformed bytes
// must be refused without a crash, a read past the input or undefined behaviour.
#include "Platform/TextureKit/TextureKit.h"

#include <cstddef>
#include <cstdint>

namespace {

void IgnoreRename(TextureKitLinkerHandle*, int32_t, uint32_t, uint32_t) {}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TextureKitLinkerContext* context = nullptr;
    if (textureKitLinkerContextCreate(&context, kTextureKitApiVersion, 19) != 0)
        return 0;
    textureKitLinkerContextSetCallback(context, kTextureKitCallbackUIDChanged, &IgnoreRename);
    TextureKitLinkerHandle* linker = nullptr;
    if (textureKitLinkerHandleCreate(&linker, context) == 0) {
        if (textureKitLinkerHandlePushAssemblyMemory(linker, data, uint32_t(size)) == 0 &&
            textureKitLinkerHandlePushAssemblyMemory(linker, data, uint32_t(size)) == 0) {
            const void* bytes = nullptr;
            uint32_t linkedSize = 0;
            textureKitLinkerHandleLink(linker, &bytes, &linkedSize);
        }
        textureKitLinkerHandleRelease(linker);
    }
    textureKitLinkerContextRelease(context);

    TextureKitHandle* generator = nullptr;
    if (textureKitHandleInit(&generator, nullptr, data, uint32_t(size), nullptr) == 0) {
        TextureKitInputDescriptor descriptor{};
        for (int32_t i = 0; textureKitHandleGetInputDesc(generator, i, &descriptor) == 0; ++i) {}
        textureKitHandleRelease(generator);
    }
    return 0;
}
