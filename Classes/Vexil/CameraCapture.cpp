/*
 * Runs a camera capture session and turns each delivered frame into a GPU texture for the engine.
 * The engine reaches the plain functions through hooks and holds the controller as an untyped
 * pointer. While the session runs, each frame is copied into a pixel buffer of its own, handed to
 * the video sampling record, and its texture handle reported with the engine's record. The size
 * and pixel buffer of that last frame then answer the size query and the read to memory. The stop
 * function deletes the controller, so the pointer must not be used after it.
 */
#include "Classes/Vexil/CameraCapture.h"

#include "Classes/VexilAppController.h"
#include "Platform/iOS/CoreVideo.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Platform/iOS/PlatformCameraCaptureHooks.h"
#include "Runtime/Platform/iOS/PlatformWebCamHooks.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

struct Preset {
    const char* name;
    int32_t width;
};

const std::vector<Preset>& Presets()
{
    // Ordered from narrow to wide; PickPresetFromWidth relies on this to give a tie to the smaller
    // preset.
    static const std::vector<Preset> s_Presets = {{iOS::kCaptureSessionPreset352x288, 352},
                                                  {iOS::kCaptureSessionPreset640x480, 640},
                                                  {iOS::kCaptureSessionPreset1280x720, 1280},
                                                  {iOS::kCaptureSessionPreset1920x1080, 1920}};
    return s_Presets;
}

// The capture output's frame as a CoreVideo sample buffer, which the video sampling takes: its rows are copied
// out of the frame's padded rows (the capture stand-in keeps frames in memory of its own). Null, logged, when
// no pixel buffer can be made.
iOS::CMSampleBuffer* SampleBufferOfFrame(const iOS::SampleBuffer& sample)
{
    // A sample without an image is dropped without a warning.
    if (sample.imageBuffer == nullptr)
        return nullptr;
    iOS::PixelBuffer& frame = *sample.imageBuffer;
    const size_t width = size_t(frame.Width()), height = size_t(frame.Height());
    iOS::CVPixelBuffer* image = nullptr;
    if (iOS::CVPixelBufferCreateForOverwrite(width, height, &image) != iOS::kCVReturnSuccess || image == nullptr) {
        VEXIL_WARNING("a camera frame could not be taken: no pixel buffer of its size");
        return nullptr;
    }
    frame.LockForReading();
    // Copied row by row because the two buffers may pad their rows differently. Only the pixels'
    // bytes go over: a row of 352 pixels copies 352 * 4 = 1408 bytes.
    for (size_t row = 0; row < height; ++row)
        std::memcpy(image->Bytes() + row * image->BytesPerRow(), frame.BaseAddress() + row * frame.BytesPerRow(),
                    width * 4);
    frame.Unlock();
    iOS::CMSampleBuffer* buffer = nullptr;
    // The frame number counts 600ths of a second, so frame 300 is stamped 0.5 s.
    iOS::CMSampleBufferCreateForImageBuffer(image, iOS::CMTimeMake(int64_t(sample.frameNumber), 600), &buffer);
    iOS::CFRelease(image);  // the sample buffer holds it
    return buffer;
}

std::vector<std::shared_ptr<iOS::CaptureDevice>> VideoDevices()
{
    return iOS::CaptureDevice::DevicesWithMediaType(iOS::MediaType::Video);
}

}  // namespace

// The output holds this object as its delegate, so the session has to end before the object does.
CameraCaptureController::~CameraCaptureController() { Stop(); }

bool CameraCaptureController::InitCapture(const std::shared_ptr<iOS::CaptureDevice>& device, int32_t width,
                                          int32_t height, float fps)
{
    // Only a denial (2) ends the set-up; an undecided status (0) goes on.
    if (CaptureAuthorizationStatus(1) == 2)
        return false;
    // Set before the rate is picked, as PickFrameRateRange reads the active format from this
    // member.
    m_CaptureDevice = device;
    std::string error;
    m_CaptureInput = iOS::CaptureDeviceInput::DeviceInputWithDevice(device, &error);
    m_CaptureOutput = std::make_shared<iOS::CaptureVideoDataOutput>();
    if (m_CaptureInput == nullptr || m_CaptureOutput == nullptr) {
        VEXIL_WARNING(("the camera can't be opened: " + error).c_str());
        return false;
    }
    m_CaptureOutput->SetAlwaysDiscardsLateVideoFrames(true);
    // If the device can't be locked, its rates stay as they are and the set-up still goes on.
    if (device->LockForConfiguration()) {
        if (const iOS::FrameRateRange* range = PickFrameRateRange(fps)) {
            if (device->RespondsToFrameDurations()) {
                device->SetActiveVideoMinFrameDuration(range->MinFrameDuration());
                device->SetActiveVideoMaxFrameDuration(range->MaxFrameDuration());
            }
        } else {
            // Without a range to use, the limit goes on the output instead: 30 frames a second
            // gives 1/30 s. A rate below 1 becomes 0, which also keeps the division from a zero
            // divisor.
            const int rate = int(fps);
            m_CaptureOutput->SetMinFrameDuration(rate > 0 ? 1.0 / rate : 0);
        }
        device->UnlockForConfiguration();
    }
    m_CaptureOutput->SetSampleBufferDelegate(this);
    m_CaptureOutput->SetPixelFormat(iOS::kPixelFormatBGRA);
    m_CaptureSession = std::make_unique<iOS::CaptureSession>();
    m_CaptureSession->AddInput(m_CaptureInput);
    m_CaptureSession->AddOutput(m_CaptureOutput);
    // The session must exist by now: without one PickPresetFromWidth accepts no preset and falls
    // back to High.
    m_CaptureSession->SetSessionPreset(PickPresetFromWidth(width, height));
    VideoSamplingRelease(&m_VideoSampling);  // a controller set up again keeps one cache
    VideoSamplingInit(&m_VideoSampling);
    m_Width = m_Height = 0;
    return true;
}

void CameraCaptureController::CaptureOutputDidOutputSampleBuffer(const iOS::SampleBuffer& sample)
{
    iOS::CMSampleBuffer* buffer = SampleBufferOfFrame(sample);
    if (buffer == nullptr)
        return;
    int width = 0, height = 0;
    const intptr_t texture = VideoSamplingTakeFrame(&m_VideoSampling, buffer, &width, &height);
    iOS::CFRelease(buffer);  // the sampling record keeps the frame's pixel buffer
    m_Width = uint64_t(width);
    m_Height = uint64_t(height);
    // Called even when no texture could be made, then with 0. The handle is narrowed to 32 bits,
    // which hold a GL texture name.
    GetPlatformWebCamHooks().webCamTextureFrame(UInt32(texture), m_UserData);
}

void CameraCaptureController::Start()
{
    if (m_CaptureSession != nullptr)
        m_CaptureSession->StartRunning();
}

void CameraCaptureController::Pause()
{
    // Session, input, output and last frame are all kept, so Start can resume and the last frame
    // can still be read.
    if (m_CaptureSession != nullptr)
        m_CaptureSession->StopRunning();
}

void CameraCaptureController::Stop()
{
    // The session is stopped and taken apart before its parts are dropped, and the sampling record
    // goes after it. Everything ends up null, so a second call does nothing; this matters because
    // VexilCameraCaptureStop calls Stop and the destructor then calls it again.
    if (m_CaptureSession != nullptr) {
        m_CaptureSession->StopRunning();
        m_CaptureSession->RemoveInput(m_CaptureInput);
        m_CaptureSession->RemoveOutput(m_CaptureOutput);
    }
    m_CaptureDevice.reset();
    m_CaptureInput.reset();
    m_CaptureOutput.reset();
    m_CaptureSession.reset();
    VideoSamplingRelease(&m_VideoSampling);
}

std::string CameraCaptureController::PickPresetFromWidth(int32_t width, int32_t height) const
{
    // Starts far from the presets, so that the first accepted one replaces it. If all are
    // accepted, width 1000 picks 1280 (280 away) over 640 (360 away); width 496 is 144 from both
    // 352 and 640, and the strict comparison keeps 352.
    int64_t bestWidth = -10000;
    const char* choice = nullptr;
    for (const Preset& preset : Presets()) {
        // The differences are taken in 64 bits, so extreme widths can't overflow. A preset the
        // session refuses leaves bestWidth alone, and the next nearest can still win.
        if (std::llabs(int64_t(width) - preset.width) < std::llabs(int64_t(width) - bestWidth) &&
            m_CaptureSession != nullptr && m_CaptureSession->CanSetSessionPreset(preset.name)) {
            choice = preset.name;
            bestWidth = preset.width;
        }
    }
    return choice != nullptr ? choice : iOS::kCaptureSessionPresetHigh;
}

const iOS::FrameRateRange* CameraCaptureController::PickFrameRateRange(float rate) const
{
    // Null makes InitCapture put the limit on the output instead.
    if (m_CaptureDevice == nullptr || !m_CaptureDevice->RespondsToActiveFormat())
        return nullptr;
    const std::vector<iOS::FrameRateRange>* ranges = m_CaptureDevice->ActiveFormatFrameRateRanges();
    if (ranges == nullptr)
        return nullptr;
    const iOS::FrameRateRange* choice = nullptr;
    float best = 0;
    for (const iOS::FrameRateRange& range : *ranges) {
        // The rate nearest the request inside this range. For a request of 45, the range 2 to 30
        // gives 30 and a difference of 15, while 2 to 60 gives 45 and a difference of 0 and is
        // chosen.
        const float clamped = rate > range.maxFrameRate    ? float(range.maxFrameRate)
                              : rate <= range.minFrameRate ? float(range.minFrameRate)
                                                           : rate;
        const float difference = std::fabs(rate - clamped);
        // best means nothing until a range has been chosen, hence the null test first.
        if (choice == nullptr || difference < best) {
            choice = &range;
            best = difference;
        }
    }
    return choice;
}

int32_t CaptureAuthorizationStatus(int32_t mediaKind)
{
    if (mediaKind != 1 && mediaKind != 2)
        return 2;
    if (!iOS::CaptureDevice::RespondsToAuthorizationStatus())
        return 1;
    const iOS::CaptureAuthorization status = iOS::CaptureDevice::AuthorizationStatusForMediaType(
        mediaKind == 1 ? iOS::MediaType::Video : iOS::MediaType::Audio);
    // Any status other than these two counts as denied.
    return status == iOS::CaptureAuthorization::NotDetermined ? 0
           : status == iOS::CaptureAuthorization::Authorized  ? 1
                                                              : 2;
}

void VexilCameraCaptureEnumerateDevices(void* context, CameraDeviceCallback callback)
{
    if (callback == nullptr)
        return;
    // A device's place in this order is the index VexilCameraCaptureInit takes. The name is only
    // sure to last for the call, so a callback that keeps it must copy it.
    for (const std::shared_ptr<iOS::CaptureDevice>& device : VideoDevices())
        callback(context, device->LocalizedName().c_str(), device->Position() == iOS::kCapturePositionFront);
}

CameraCaptureController* VexilCameraCaptureInit(int32_t deviceIndex, int32_t width, int32_t height, int32_t fps,
                                                void* engineRecord)
{
    // The list is fetched anew, so an index from an earlier enumeration names the same device only
    // while the list is unchanged.
    const std::vector<std::shared_ptr<iOS::CaptureDevice>> devices = VideoDevices();
    // The index comes from script code: one that names no device gets no controller.
    if (deviceIndex < 0 || size_t(deviceIndex) >= devices.size()) {
        VEXIL_WARNING("no camera with that index");
        return nullptr;
    }
    // Owned here until the set-up succeeds, so a failed InitCapture deletes the controller on
    // return.
    auto controller = std::make_unique<CameraCaptureController>();
    if (!controller->InitCapture(devices[size_t(deviceIndex)], width, height, float(fps)))
        return nullptr;
    // Set before the caller can start the session, so the first frame already has its record to
    // pass on.
    controller->m_UserData = engineRecord;
    return controller.release();
}

void VexilCameraCaptureStart(CameraCaptureController* controller)
{
    if (controller != nullptr)
        controller->Start();
}

void VexilCameraCapturePause(CameraCaptureController* controller)
{
    if (controller != nullptr)
        controller->Pause();
}

void VexilCameraCaptureStop(CameraCaptureController* controller)
{
    if (controller == nullptr)
        return;
    controller->Stop();
    delete controller;
}

void VexilCameraCaptureFrameSize(CameraCaptureController* controller, uint32_t* width, uint32_t* height)
{
    if (width != nullptr)
        *width = controller != nullptr ? uint32_t(controller->m_Width) : 0;
    if (height != nullptr)
        *height = controller != nullptr ? uint32_t(controller->m_Height) : 0;
}

bool VexilCameraCaptureReadToMemory(CameraCaptureController* controller, void* destination, int32_t width,
                                    int32_t height)
{
    if (controller == nullptr || destination == nullptr)
        return false;
    const auto* buffer = static_cast<const iOS::CVPixelBuffer*>(controller->Sampling().cvImageBuffer);
    // Before the first frame there is nothing to read; another size would write past the destination.
    if (buffer == nullptr || width <= 0 || height <= 0 || uint64_t(width) != controller->m_Width ||
        uint64_t(height) != controller->m_Height)
        return false;
    // The source rows may be padded but the output's are not: a row of 2 pixels writes 8 bytes
    // whatever BytesPerRow is. The destination must hold width * height * 4 bytes.
    const size_t rowBytes = buffer->BytesPerRow(), copied = size_t(width) * 4;
    std::vector<uint8_t> temporary(size_t(height) * rowBytes);
    std::memcpy(temporary.data(), buffer->Bytes(), temporary.size());
    uint8_t* out = static_cast<uint8_t*>(destination);
    // Turns the image upside down: with a height of 3, output rows 0, 1 and 2 come from source
    // rows 2, 1 and 0.
    for (int32_t row = 0; row < height; ++row)
        std::memcpy(out + size_t(row) * copied, temporary.data() + size_t(height - 1 - row) * rowBytes, copied);
    return true;
}

int32_t CameraRotationForOrientation(int32_t orientation, bool front)
{
    // The camera's side makes no difference in 1 and 2; in 3 and 4 front and back are half a turn
    // apart.
    switch (orientation) {
    case 1:
        return 90;
    case 2:
        return 270;
    case 3:
        return front ? 180 : 0;
    case 4:
        return front ? 0 : 180;
    default:
        return 0;  // not known yet: the image as the camera gives it
    }
}

int32_t VexilCameraCaptureVideoRotationDeg(CameraCaptureController* controller)
{
    // Without a controller or device the back camera's angles are used, so orientation 3 gives 0.
    const bool front = controller != nullptr && controller->CaptureDevice() != nullptr &&
                       controller->CaptureDevice()->Position() == iOS::kCapturePositionFront;
    return CameraRotationForOrientation(VexilCurrentOrientation(), front);
}

bool VexilCameraCaptureIsFlipped(CameraCaptureController* controller)
{
    // Without a texture, as before the first frame, the answer is false and nothing is asked of a
    // null texture.
    return controller != nullptr && controller->Sampling().cvTextureCacheTexture != nullptr &&
           IsCVTextureFlipped(controller->Sampling().cvTextureCacheTexture);
}

void InstallCameraCaptureHooks()
{
    SetPlatformCameraCaptureHooks({
        .enumerateDevices =
            [](void* context, CameraCaptureDeviceCallback callback) {
                VexilCameraCaptureEnumerateDevices(context, callback);
            },
        .openCapture = [](int32_t device, int32_t width, int32_t height, int32_t fps, void* record) -> void* {
            // The controller leaves here as an untyped pointer, and the hooks that take a capture
            // cast it back to the same type; only a pointer from this hook may be passed to them.
            return VexilCameraCaptureInit(device, width, height, fps, record);
        },
        .startCapture = [](void* capture) { VexilCameraCaptureStart(static_cast<CameraCaptureController*>(capture)); },
        .pauseCapture = [](void* capture) { VexilCameraCapturePause(static_cast<CameraCaptureController*>(capture)); },
        .stopCapture = [](void* capture) { VexilCameraCaptureStop(static_cast<CameraCaptureController*>(capture)); },
        .frameSize =
            [](void* capture, uint32_t* width, uint32_t* height) {
                VexilCameraCaptureFrameSize(static_cast<CameraCaptureController*>(capture), width, height);
            },
        .readToMemory =
            [](void* capture, void* destination, int32_t width, int32_t height) {
                return VexilCameraCaptureReadToMemory(static_cast<CameraCaptureController*>(capture), destination,
                                                      width, height);
            },
        .rotationDegrees =
            [](void* capture) {
                return VexilCameraCaptureVideoRotationDeg(static_cast<CameraCaptureController*>(capture));
            },
        .frameFlipped =
            [](void* capture) { return VexilCameraCaptureIsFlipped(static_cast<CameraCaptureController*>(capture)); },
    });
}
