#pragma once
// Camera capture for the engine's webcam texture: the video capture devices listed, one controller per
// webcam texture running a capture session that delivers BGRA frames on the main queue; each frame replaces
// the last one and its texture goes to the engine record that made the controller. The plain functions run
// on the main thread; a controller is created configured but stopped. Each frame becomes a texture through the
// shell's video sampling record (CVTextureCache.h), as the video player's frames do: the record keeps the last
// frame's pixel buffer and texture, and its texture cache lives as long as the controller's capture.
#include "Classes/Vexil/CVTextureCache.h"
#include "Platform/iOS/CaptureDevice.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CameraCaptureController : public iOS::CaptureVideoDataOutputDelegate {
public:
    CameraCaptureController() = default;
    ~CameraCaptureController() override;  // stops first

    bool InitCapture(const std::shared_ptr<iOS::CaptureDevice>& device, int32_t width, int32_t height, float fps);
    void CaptureOutputDidOutputSampleBuffer(const iOS::SampleBuffer& sample) override;
    void Start();
    void Pause();
    void Stop();
    // The preset whose width is nearest the requested one (the height does not count); ties go to the smaller
    // preset; "High" when the session can take none.
    std::string PickPresetFromWidth(int32_t width, int32_t height) const;
    // The active format's range nearest the rate (the first of equal ones), or null.
    const iOS::FrameRateRange* PickFrameRateRange(float rate) const;

    const std::shared_ptr<iOS::CaptureDevice>& CaptureDevice() const { return m_CaptureDevice; }
    iOS::CaptureSession* CaptureSession() const { return m_CaptureSession.get(); }
    const std::shared_ptr<iOS::CaptureDeviceInput>& CaptureInput() const { return m_CaptureInput; }
    const std::shared_ptr<iOS::CaptureVideoDataOutput>& CaptureOutput() const { return m_CaptureOutput; }
    const CMVideoSampling& Sampling() const { return m_VideoSampling; }

    void* m_UserData = nullptr;  // the engine's capture record, not owned
    uint64_t m_Width = 0;        // of the last frame; 0 until the first
    uint64_t m_Height = 0;

private:
    std::shared_ptr<iOS::CaptureDevice> m_CaptureDevice;
    std::unique_ptr<iOS::CaptureSession> m_CaptureSession;
    std::shared_ptr<iOS::CaptureDeviceInput> m_CaptureInput;
    std::shared_ptr<iOS::CaptureVideoDataOutput> m_CaptureOutput;
    CMVideoSampling m_VideoSampling = {};
};

// Media kinds: 1 video, 2 audio. 0 not yet decided, 1 authorized, 2 denied (also for any other kind); a system
// without the query allows capture.
int32_t CaptureAuthorizationStatus(int32_t mediaKind);

using CameraDeviceCallback = void (*)(void* context, const char* name, bool frontFacing);
void VexilCameraCaptureEnumerateDevices(void* context, CameraDeviceCallback callback);
// Null when the index names no device (negative or past the list), access is denied, or the device can't be
// opened; the caller owns the result and ends it with VexilCameraCaptureStop.
CameraCaptureController* VexilCameraCaptureInit(int32_t deviceIndex, int32_t width, int32_t height, int32_t fps,
                                                void* engineRecord);
void VexilCameraCaptureStart(CameraCaptureController* controller);
void VexilCameraCapturePause(CameraCaptureController* controller);
void VexilCameraCaptureStop(CameraCaptureController* controller);  // and releases it
void VexilCameraCaptureFrameSize(CameraCaptureController* controller, uint32_t* width, uint32_t* height);
// Copies the current frame, bottom row first, as width x height packed BGRA pixels. False, with nothing
// written, before the first frame or when the size is not the frame's.
bool VexilCameraCaptureReadToMemory(CameraCaptureController* controller, void* destination, int32_t width,
                                    int32_t height);
// The camera image's rotation in degrees for the game view's content orientation (1 to 4; 0 for any other).
int32_t VexilCameraCaptureVideoRotationDeg(CameraCaptureController* controller);
int32_t CameraRotationForOrientation(int32_t orientation, bool frontCamera);
bool VexilCameraCaptureIsFlipped(CameraCaptureController* controller);
// Fills PlatformCameraCaptureHooks with the functions above (the shell's early start-up).
void InstallCameraCaptureHooks();
