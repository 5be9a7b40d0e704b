// libFuzzer entry: the first byte chooses the kind of GI data file (modulo 7: iws, vis, taw, rsc, rnt, ecm, rpc),
// the rest is the file. A file that does not parse must be refused without a crash, a read past the input,
// undefined behaviour or a leak: the kit allocator's live count is back where it was after every input.
#include "Platform/GIKit/GIKit.h"
#include "Runtime/Foundation/TestSupport/FuzzProcess.h"
#include "Runtime/GI/GIKit/GIDataFiles.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

class BytesGeoStream : public Geo::IGeoStream {
public:
    BytesGeoStream(const uint8_t* data, size_t size) : m_Data(data), m_Size(size) {}

    size_t Write(const void*, size_t, size_t) override { return 0; }
    size_t Read(void* destination, size_t elementSize, size_t count) override
    {
        if (elementSize == 0 || count == 0)
            return 0;
        const size_t available = m_Position < m_Size ? m_Size - m_Position : 0;
        const size_t whole = std::min(count, available / elementSize);
        memcpy(destination, m_Data + m_Position, whole * elementSize);
        m_Position += whole * elementSize;
        if (whole < count)
            m_Ok = false;
        return whole;
    }
    uint64_t GetPosition() const override { return m_Position; }
    bool SetPosition(uint64_t position) override
    {
        m_Position = size_t(position);
        return true;
    }
    bool IsEof() const override { return false; }
    bool IsOk() const override { return m_Ok; }

private:
    const uint8_t* m_Data;
    size_t m_Size;
    size_t m_Position = 0;
    bool m_Ok = true;
};

template <typename T>
void Check(T* object)
{
    gikit::FreeObject(object);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    StartFuzzProcessOnce();
    if (size < 1)
        return 0;
    const int64_t live = gikit::GetLiveAllocationCount();
    BytesGeoStream stream(data + 1, size - 1);
    const uint64_t streamSize = size - 1;
    switch (data[0] % 7) {
    case 0:
        Check(ParseGIInputWorkspace(stream, streamSize));
        break;
    case 1: {
        gikit::DataBlock block{};
        if (ParseGIVisibility(stream, streamSize, block))
            gikit::FreeBlock(block);
        break;
    }
    case 2:
        Check(ParseGIAlbedoWorkspace(stream, streamSize));
        break;
    case 3: {
        gikit::RadSystemCore* core = ParseGISystemCore(stream, streamSize);
        if (core) {
            // The queries the engine makes of a loaded core, over the albedo it sizes by the albedo size.
            int32_t width = 0, height = 0;
            gikit::GetTextureAlbedoSize(*core, width, height);
            uint8_t* pixels = static_cast<uint8_t*>(gikit::Allocate(size_t(width) * size_t(height) * 4, 16, "fuzz"));
            const uint8_t albedo[4] = {1, 2, 3, 4};
            gikit::UpdateMaterialInAlbedoTextures(*core, 1, albedo, pixels);
            gikit::Free(pixels);
            const float* points = gikit::GetDebugPoints(*core);
            volatile float sum = 0;
            for (int32_t i = 0; points && i < gikit::GetDebugPointCount(*core) * 4; ++i)
                sum = sum + points[i];
        }
        Check(core);
        break;
    }
    case 4:
        FreeGINormalTexture(ParseGINormalTexture(stream, streamSize));
        break;
    case 5:
        FreeGIChartMap(ParseGIChartMap(stream, streamSize));
        break;
    default:
        Check(ParseGIProbeSet(stream, streamSize));
        break;
    }
    if (gikit::GetLiveAllocationCount() != live)
        abort();
    return 0;
}
