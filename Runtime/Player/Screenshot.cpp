#include "Runtime/Player/Screenshot.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/Thread.h"
#include "Runtime/Player/PlayerFrameCallbacks.h"
#include "Runtime/Player/PlayerGUIHooks.h"
#include "Runtime/Player/PlayerGfxDeviceHooks.h"
#include "Runtime/Player/PlayerImageWriterHooks.h"
#include "Runtime/Player/PlayerRenderHooks.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// The largest side a super-sized image may have: beyond it the tiles' product would not fit in memory any
// reasonable device has (8192 x 8192 RGBA is 256 MB), and width * n could overflow.
constexpr long long kMaxScreenshotSide = 8192;

struct ScreenshotRequest {
    std::string path;  // empty: none pending
    int superSize = 0;
};

// What the writer is given: it owns the job until it has written it.
struct ScreenshotWriteJob {
    std::string path;
    int width = 0;
    int height = 0;
    std::vector<UInt8> rgba32;  // bottom row first
};

ScreenshotRequest s_Request;
Thread s_Writer;
std::unique_ptr<ScreenshotWriteJob> s_Job;  // the job the writer runs; only touched while it is not running
std::atomic<int> s_FailedScreenshots{0};

void* WriteScreenshot(void* userData)
{
    const auto* job = static_cast<const ScreenshotWriteJob*>(userData);
    if (!GetPlayerImageWriterHooks().writeImagePNG(job->path.c_str(), job->rgba32.data(), job->width, job->height)) {
        VEXIL_ERROR("Failed to store screen shot");
        s_FailedScreenshots.fetch_add(1);
    }
    return nullptr;
}

// A single read-back of the rect into a width x height image; false when the device could not read.
bool ReadBack(int x, int y, int width, int height, std::vector<UInt8>& rgba32)
{
    rgba32.assign(size_t(width) * size_t(height) * 4, 0);
    return GetPlayerGfxDeviceHooks().captureScreenshot(x, y, width, height, rgba32.data());
}

// Tiled super-sampling: n x n renders with sub-pixel offsets, tile pixel (x, y) of tile (i, m) landing on
// result pixel (x*n + i, y*n + m).
bool CaptureSuperSized(int x, int y, int width, int height, int n, std::vector<UInt8>& result)
{
    result.assign(size_t(width) * n * size_t(height) * n * 4, 0);
    std::vector<UInt8> tile;
    GetPlayerRenderHooks().beginSuperSizeCapture(n);
    bool ok = true;
    const size_t resultWidth = size_t(width) * n;
    for (int m = 0; m < n && ok; ++m)
        for (int i = 0; i < n && ok; ++i) {
            GetPlayerRenderHooks().prepareSuperSizeTile(n, i, m);
            GetPlayerRenderHooks().renderCameras();
            GetPlayerGUIHooks().repaintGUI();
            CallPlayerFrameCallback(kFrameCallbackCanvasOverlay);
            ok = ReadBack(x, y, width, height, tile);
            for (int ty = 0; ok && ty < height; ++ty)
                for (int tx = 0; tx < width; ++tx) {
                    const UInt8* from = tile.data() + (size_t(ty) * width + tx) * 4;
                    UInt8* to = result.data() + ((size_t(ty) * n + m) * resultWidth + size_t(tx) * n + i) * 4;
                    std::memcpy(to, from, 4);
                }
        }
    GetPlayerRenderHooks().endSuperSizeCapture();
    return ok;
}

}  // namespace

void RequestScreenshot(const char* path, int superSize)
{
    s_Request.path = path != nullptr ? path : "";
    s_Request.superSize = superSize;
}

bool IsScreenshotPending() { return !s_Request.path.empty(); }

void CaptureScreenshot()
{
    if (!IsScreenshotPending())
        return;
    float rect[4];
    GetPlayerRenderHooks().getCameraScreenRect(rect);
    const int x = int(std::lround(rect[0]));
    const int y = int(std::lround(rect[1]));
    const int width = int(std::lround(rect[2]));
    const int height = int(std::lround(rect[3]));
    const int n = s_Request.superSize;

    auto job = std::make_unique<ScreenshotWriteJob>();
    bool captured = false;
    // An empty screen has nothing to read, and a factor that makes the image absurdly large is refused
    // rather than overflowing the size computation.
    if (width > 0 && height > 0) {
        if (n < 2) {
            captured = ReadBack(x, y, width, height, job->rgba32);
            job->width = width;
            job->height = height;
        } else if (n <= kMaxScreenshotSide && (long long)width * n <= kMaxScreenshotSide &&
                   (long long)height * n <= kMaxScreenshotSide) {
            captured = CaptureSuperSized(x, y, width, height, n, job->rgba32);
            job->width = width * n;
            job->height = height * n;
        }
    }
    if (captured) {
        job->path = s_Request.path;
        WaitForScreenshotWriter();
        s_Job = std::move(job);
        s_Writer.SetName("VexilScreenshotWriter");
        if (!s_Writer.Run(WriteScreenshot, s_Job.get())) {
            VEXIL_ERROR("Failed to store screen shot");
            s_FailedScreenshots.fetch_add(1);
        }
    } else {
        VEXIL_ERROR("Failed to capture screen shot");
        s_FailedScreenshots.fetch_add(1);
    }
    s_Request = ScreenshotRequest();
}

void WaitForScreenshotWriter()
{
    s_Writer.WaitForExit();
    s_Job.reset();
}

int GetFailedScreenshotCount() { return s_FailedScreenshots.load(); }
