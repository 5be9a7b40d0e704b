#pragma once
// WebCamTexture (158): the live picture of one of the device's cameras as a video texture. The shell's camera
// capture (PlatformCameraCaptureHooks) opens the device and delivers each frame on the main thread as a native
// GPU texture, which the texture's id is pointed at; it never uploads camera pixels itself, but can copy the
// current frame into memory. Devices are chosen by name (duplicates made unique with " 1", " 2", ...); an empty
// name takes the first. Queries made before a capture exists answer 0, false or the current buffer. Main thread.
#include "Runtime/Audio/VideoTexture.h"

#include <string>
#include <vector>

// Between BaseVideoTexture and WebCamTexture (not a registered class): the capture the scripts ask for.
class BaseWebCamTexture : public BaseVideoTexture {
public:
    BaseWebCamTexture(MemoryLabel label, ObjectCreationMode mode) : BaseVideoTexture(label, mode) {}

    void SetRequestedWidth(int32_t width) { m_RequestedWidth = width; }
    void SetRequestedHeight(int32_t height) { m_RequestedHeight = height; }
    void SetRequestedFPS(float fps) { m_RequestedFPS = fps; }
    void SetDevice(const std::string& name) { m_DeviceName = name; }
    const std::string& GetDevice() const { return m_DeviceName; }

protected:
    int32_t m_RequestedWidth = 0;
    int32_t m_RequestedHeight = 0;
    float m_RequestedFPS = 0.0f;
    std::string m_DeviceName;
};

// What the shell's capture writes into for every frame: its controller, the latest frame's native texture, the
// texture id to point at it, and the new-frame and frame-read flags.
struct WebCamCaptureRecord {
    void* controller = nullptr;
    intptr_t nativeTexture = 0;
    TextureID textureID = 0;
    uint8_t newFrame = 0;
    uint8_t frameRead = 0;
};

struct WebCamDeviceEntry {
    std::string name;
    bool frontFacing = false;
};

class WebCamTexture : public BaseWebCamTexture {
    VEXIL_DECLARE_OBJECT_CLASS(WebCamTexture, BaseWebCamTexture)
public:
    WebCamTexture(MemoryLabel label, ObjectCreationMode mode);
    ~WebCamTexture() override;
    void MainThreadCleanup() override;

    // The current frame in memory, bottom row first (copied once per frame); the current buffer without a
    // capture or before the first frame.
    uint32_t* GetImageBuffer() override;
    void UpdateVideoTexture() override;
    void Play() override;
    void Pause() override;
    void Stop() override;
    int32_t GetVideoRotationAngle() override;
    bool IsVideoVerticallyMirrored() override;
    TextureFormat GetBufferTextureFormat() const override { return kTexFormatBGRA32; }
    bool IsCaptureCreated() const { return m_CaptureCreated; }
    const WebCamCaptureRecord* GetCaptureRecord() const { return m_Capture; }

    // The video capture devices, names made unique.
    static std::vector<WebCamDeviceEntry> GetDevices();
    // The device of that name (the first for ""), or -1 after "Cannot find webcam device <name>." or, with no
    // device at all, the no-webcam error.
    static int FindDeviceIndex(const std::string& name);
    // The shell's frame callback: the record's texture id shows the native texture from now on.
    static void OnFrameArrived(intptr_t nativeTexture, WebCamCaptureRecord* record);

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    void OpenCapture();

    bool m_CaptureCreated = false;
    WebCamCaptureRecord* m_Capture = nullptr;
};

// Installs the webcam frame entry of PlatformWebCamHooks (the audio module's start).
void InstallWebCamTextureHooks();
