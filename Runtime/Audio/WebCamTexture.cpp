/*
 * Shows a device camera's frames as a video texture through one heap-allocated WebCamCaptureRecord
 * that the texture shares with the platform's capture. Play opens the capture when there is none
 * yet and starts it; an arriving frame then goes through OnFrameArrived, which marks it in the
 * record and points the texture id at it. UpdateVideoTexture and GetImageBuffer take up that frame
 * separately, each with its own flag. m_CaptureCreated is true only while a record with a non-null
 * controller exists, so the methods test it before they touch the record. Stop ends the capture
 * and frees the record.
 */
#include "Runtime/Audio/WebCamTexture.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/MemoryLabel.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/TransferKinds.h"
#include "Runtime/Platform/iOS/PlatformCameraCaptureHooks.h"
#include "Runtime/Platform/iOS/PlatformRenderingHooks.h"
#include "Runtime/Platform/iOS/PlatformWebCamHooks.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace {

constexpr SInt32 kWebCamMetalAPI = 4;

bool WebCamRendersWithMetal() { return GetPlatformRenderingHooks().getSelectedRenderingAPI() == kWebCamMetalAPI; }

bool WebCamNameTaken(const std::vector<WebCamDeviceEntry>& devices, const std::string& name)
{
    // The comparison is exact, so names that differ only in case count as different.
    for (const WebCamDeviceEntry& device : devices)
        if (device.name == name)
            return true;
    return false;
}

// Called back by enumerateDevices; context is the vector that GetDevices passes. Three cameras
// named "Cam" become "Cam", "Cam 1" and "Cam 1 2", since the second suffix goes onto the name that
// was already tried.
void WebCamAddDevice(void* context, const char* name, bool frontFacing)
{
    auto& devices = *static_cast<std::vector<WebCamDeviceEntry>*>(context);
    std::string unique = name != nullptr ? name : "";
    // A taken name gets " 1"; if that is taken too, " 2" is appended to the result, and so on.
    for (int counter = 1; WebCamNameTaken(devices, unique); ++counter)
        unique += " " + std::to_string(counter);
    devices.push_back({unique, frontFacing});
}

// The record comes back untyped, so it must be a WebCamCaptureRecord or null, which OnFrameArrived
// ignores.
void WebCamFrame(UInt32 textureName, void* record)
{
    WebCamTexture::OnFrameArrived(intptr_t(textureName), static_cast<WebCamCaptureRecord*>(record));
}

}  // namespace

WebCamTexture::WebCamTexture(MemoryLabel label, ObjectCreationMode mode) : BaseWebCamTexture(label, mode) {}

// The qualified call names this class's own Stop, as virtual dispatch in a destructor would reach
// no further anyway. After MainThreadCleanup the record is already null and only the playing flag
// is written.
WebCamTexture::~WebCamTexture() { WebCamTexture::Stop(); }

void WebCamTexture::MainThreadCleanup()
{
    WebCamTexture::Stop();
    Super::MainThreadCleanup();
}

std::vector<WebCamDeviceEntry> WebCamTexture::GetDevices()
{
    std::vector<WebCamDeviceEntry> devices;
    GetPlatformCameraCaptureHooks().enumerateDevices(&devices, &WebCamAddDevice);
    return devices;
}

// The result is a position in a fresh enumeration and is what openCapture takes, so it is looked
// up again for each opening rather than kept. The search uses the names made unique: "Cam 1" finds
// the second of two cameras named "Cam".
int WebCamTexture::FindDeviceIndex(const std::string& name)
{
    const std::vector<WebCamDeviceEntry> devices = GetDevices();
    if (!name.empty()) {
        for (size_t i = 0; i < devices.size(); ++i)
            if (devices[i].name == name)
                return int(i);
        VEXIL_ERROR(("Cannot find webcam device " + name + ".").c_str());
        return -1;
    }
    if (!devices.empty())
        return 0;
    VEXIL_ERROR(
        "No available webcams are found. Either there is no webcam connected, or they are all in use by "
        "other applications (like Skype).");
    return -1;
}

// Runs only while m_CaptureCreated is false, when no record exists. If no device is found, it
// returns before a record is made.
void WebCamTexture::OpenCapture()
{
    m_OwnsImageBuffer = false;
    const int device = FindDeviceIndex(m_DeviceName);
    if (device < 0)
        return;
    m_Capture = new WebCamCaptureRecord();
    // The rate is truncated; one out of the integers' range (or not a number) asks for none.
    const float fps = m_RequestedFPS;
    // The test comes before the cast because converting a float outside the integer's range is
    // undefined. A request of 29.97 asks for 29, and infinity asks for 0.
    const int32_t rate = std::isfinite(fps) && std::fabs(fps) < 2147483520.0f ? int32_t(fps) : 0;
    m_Capture->controller =
        GetPlatformCameraCaptureHooks().openCapture(device, m_RequestedWidth, m_RequestedHeight, rate, m_Capture);
    m_Capture->textureID = m_TextureID;
    m_CaptureCreated = m_Capture->controller != nullptr;
    // Stop skips stopCapture for a null controller but still deletes the record, so the next Play
    // can try to open again.
    if (!m_CaptureCreated)
        Stop();
}

void WebCamTexture::Play()
{
    // After a Pause the existing capture is started again, with the size, rate and device it was
    // opened with. Changed requests take effect only after a Stop.
    if (m_CaptureCreated) {
        GetPlatformCameraCaptureHooks().startCapture(m_Capture->controller);
    } else {
        OpenCapture();
        if (m_CaptureCreated)
            GetPlatformCameraCaptureHooks().startCapture(m_Capture->controller);
    }
    m_Playing = true;
}

void WebCamTexture::Pause()
{
    if (m_CaptureCreated)
        GetPlatformCameraCaptureHooks().pauseCapture(m_Capture->controller);
    m_Playing = false;
}

void WebCamTexture::Stop()
{
    if (m_Capture != nullptr) {
        // The capture is stopped before the record is deleted, because the capture holds a pointer
        // to it.
        if (m_Capture->controller != nullptr)
            GetPlatformCameraCaptureHooks().stopCapture(m_Capture->controller);
        delete m_Capture;
        m_Capture = nullptr;
        m_CaptureCreated = false;
        ReleaseVideoMemory();
    }
    m_Playing = false;
}

// Both flags are set anew for each frame, so a frame that nobody took up is simply replaced by the
// next.
void WebCamTexture::OnFrameArrived(intptr_t nativeTexture, WebCamCaptureRecord* record)
{
    if (record == nullptr)
        return;
    record->nativeTexture = nativeTexture;
    record->newFrame = 1;
    record->frameRead = 0;
    if (IsGfxDevice())
        GetGfxDevice().RegisterNativeTexture(record->textureID, nativeTexture);
}

void WebCamTexture::UpdateVideoTexture()
{
    if (!m_CaptureCreated || m_Capture->newFrame == 0)
        return;
    uint32_t width = 0, height = 0;
    GetPlatformCameraCaptureHooks().frameSize(m_Capture->controller, &width, &height);
    // The platform reports unsigned sizes while the texture's fields are signed, so larger values
    // are capped at 2147483647.
    const auto limit = uint32_t(std::numeric_limits<int32_t>::max());
    m_VideoWidth = int32_t(std::min(width, limit));
    m_VideoHeight = int32_t(std::min(height, limit));
    // Only the first frame sets the buffer size here; later changes of size are left to
    // GetImageBuffer, which reallocates for them.
    if (m_BufferWidth == 0 || m_BufferHeight == 0) {
        m_BufferWidth = m_GPUWidth = m_VideoWidth;
        m_BufferHeight = m_GPUHeight = m_VideoHeight;
    }
    if (!WebCamRendersWithMetal() && IsGfxDevice()) {
        GfxDevice& device = GetGfxDevice();
        device.SetTexture(kShaderFragment, 0, 0, m_TextureID, kTexDim2D, std::numeric_limits<float>::infinity());
        device.SetTextureParams(m_TextureID, kTexDim2D, kTexFilterBilinear, kTexWrapClamp, 1, false,
                                kTexColorSpaceLinear);
    }
    m_UpdatedThisFrame = true;
    // Clearing the flag makes further calls return early until OnFrameArrived sets it again.
    m_Capture->newFrame = 0;
}

uint32_t* WebCamTexture::GetImageBuffer()
{
    // Once a frame has been copied, repeated calls return the same pixels without another read
    // from the capture.
    if (!m_CaptureCreated || m_Capture->frameRead != 0)
        return m_ImageBuffer;
    uint32_t width = 0, height = 0;
    const PlatformCameraCaptureHooks& capture = GetPlatformCameraCaptureHooks();
    capture.frameSize(m_Capture->controller, &width, &height);
    // Nothing to copy before the first frame, nor a frame too large to address.
    if (width == 0 || height == 0 || uint64_t(width) * uint64_t(height) > uint64_t(std::numeric_limits<int32_t>::max()))
        return m_ImageBuffer;
    if (m_ImageBuffer == nullptr || uint32_t(m_BufferWidth) != width || uint32_t(m_BufferHeight) != height) {
        ReleaseVideoMemory();
        m_BufferWidth = m_GPUWidth = int32_t(width);
        m_BufferHeight = m_GPUHeight = int32_t(height);
        // As the base's buffers, the allocation starts one row before the pixels.
        const size_t pixels = size_t(width) * (size_t(height) + 1);
        auto* allocation = static_cast<uint32_t*>(MallocWithLabel(
            pixels * 4, 16, GetMemoryLabel(), kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__));
        VEXIL_FAIL_IF_OBJECT_V(allocation == nullptr, GetInstanceID(), nullptr,
                               "Could not allocate the webcam frame's buffer");
        m_ImageBuffer = allocation + width;
    }
    // The flag is set only when the copy succeeds, so a failed read is tried again at the next
    // call.
    if (capture.readToMemory(m_Capture->controller, m_ImageBuffer, int32_t(width), int32_t(height)))
        m_Capture->frameRead = 1;
    return m_ImageBuffer;
}

int32_t WebCamTexture::GetVideoRotationAngle()
{
    return m_CaptureCreated ? GetPlatformCameraCaptureHooks().rotationDegrees(m_Capture->controller) : 0;
}

bool WebCamTexture::IsVideoVerticallyMirrored()
{
    return m_CaptureCreated && GetPlatformCameraCaptureHooks().frameFlipped(m_Capture->controller);
}

template <class TransferFunction>
void WebCamTexture::Transfer(TransferFunction& transfer)
{
    // Adds no fields of its own, and BaseWebCamTexture declares no Transfer, so the requested
    // size, rate and device name are not stored.
    Super::Transfer(transfer);
}

// The body of Transfer is in this source file, so its instantiations have to be made here.
VEXIL_INSTANTIATE_TRANSFERS(WebCamTexture)
VEXIL_IMPLEMENT_OBJECT_CLASS(WebCamTexture, 158, false)

void InstallWebCamTextureHooks() { SetPlatformWebCamHooks({.webCamTextureFrame = &WebCamFrame}); }
