#pragma once
// Video capture, simulated: this machine has no camera. Tests (or a configuration) add capture devices, each
// with a name, a position, an active format listing its frame-rate ranges, and whether it can be locked for
// configuration or opened as an input. A running capture session delivers generated BGRA frames of its preset's
// size at the device's frame rate: a capture thread makes them and hands each to the main queue, where the
// output's delegate receives it (a frame still waiting there when the next is made is dropped while late
// frames are discarded). Stopping the session, or destroying it, joins the thread; frames already queued are
// then dropped. Main thread unless said otherwise.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace iOS {

class PeriodicWorker;

constexpr uint32_t kPixelFormatBGRA = 1111970369;  // 'BGRA'

// A frame's pixels: rows of width * 4 bytes, each row bytesPerRow long (padded). Read between lock and unlock.
class PixelBuffer {
public:
    PixelBuffer(int width, int height);
    int Width() const { return m_Width; }
    int Height() const { return m_Height; }
    size_t BytesPerRow() const { return m_BytesPerRow; }
    uint32_t PixelFormat() const { return kPixelFormatBGRA; }
    void LockForReading() { ++m_Locks; }
    void Unlock() { --m_Locks; }
    int LockCount() const { return m_Locks; }
    const uint8_t* BaseAddress() const { return m_Bytes.data(); }
    uint8_t* MutableBaseAddress() { return m_Bytes.data(); }

private:
    int m_Width;
    int m_Height;
    size_t m_BytesPerRow;
    std::vector<uint8_t> m_Bytes;
    int m_Locks = 0;
};

struct SampleBuffer {
    std::shared_ptr<PixelBuffer> imageBuffer;
    uint64_t frameNumber = 0;  // 0 for the first frame of a session's run
};

// The pixel of a generated frame: a pattern of the frame number and the position, so tests can check rows.
uint32_t GeneratedFramePixel(uint64_t frameNumber, int x, int y);  // B | G << 8 | R << 16 | A << 24

struct FrameRateRange {
    double minFrameRate = 1;
    double maxFrameRate = 30;
    // Durations in seconds: 1 / max and 1 / min.
    double MinFrameDuration() const { return 1 / maxFrameRate; }
    double MaxFrameDuration() const { return 1 / minFrameRate; }
};

enum CaptureDevicePosition : int64_t {
    kCapturePositionUnspecified = 0,
    kCapturePositionBack = 1,
    kCapturePositionFront = 2
};

// The platform's authorization statuses.
enum class CaptureAuthorization { NotDetermined = 0, Restricted = 1, Denied = 2, Authorized = 3 };
enum class MediaType { Video, Audio };

// The session presets this stand-in knows, with their frame sizes; "High" is 1280 x 720.
extern const char* const kCaptureSessionPreset352x288;
extern const char* const kCaptureSessionPreset640x480;
extern const char* const kCaptureSessionPreset1280x720;
extern const char* const kCaptureSessionPreset1920x1080;
extern const char* const kCaptureSessionPresetHigh;

struct CaptureDeviceConfig {
    std::string name = "Simulated Camera";
    int64_t position = kCapturePositionBack;
    bool hasActiveFormat = true;  // false: the device answers no active format
    std::vector<FrameRateRange> frameRateRanges = {FrameRateRange{}};
    bool respondsToFrameDurations = true;
    bool lockable = true;
    bool inputAvailable = true;  // false: an input can't be made from it (in use elsewhere)
    // The presets a session with this device can take (all by default).
    std::vector<std::string> presets = {kCaptureSessionPreset352x288, kCaptureSessionPreset640x480,
                                        kCaptureSessionPreset1280x720, kCaptureSessionPreset1920x1080,
                                        kCaptureSessionPresetHigh};
};

class CaptureDevice {
public:
    explicit CaptureDevice(const CaptureDeviceConfig& config) : m_Config(config) {}

    // The simulated devices, in the order they were added.
    static std::vector<std::shared_ptr<CaptureDevice>> DevicesWithMediaType(MediaType type);
    // Whether the system has the authorization query at all (old systems do not).
    static bool RespondsToAuthorizationStatus();
    static CaptureAuthorization AuthorizationStatusForMediaType(MediaType type);

    const std::string& LocalizedName() const { return m_Config.name; }
    int64_t Position() const { return m_Config.position; }
    bool RespondsToActiveFormat() const { return true; }
    // Null when the device has no active format.
    const std::vector<FrameRateRange>* ActiveFormatFrameRateRanges() const;
    bool RespondsToFrameDurations() const { return m_Config.respondsToFrameDurations; }
    bool LockForConfiguration();
    void UnlockForConfiguration() { m_Locked = false; }
    bool IsLockedForConfiguration() const { return m_Locked; }
    // Only while locked.
    void SetActiveVideoMinFrameDuration(double seconds);
    void SetActiveVideoMaxFrameDuration(double seconds);
    double ActiveVideoMinFrameDuration() const { return m_MinFrameDuration; }  // 0: the device's own (30 fps)
    double ActiveVideoMaxFrameDuration() const { return m_MaxFrameDuration; }
    const CaptureDeviceConfig& Config() const { return m_Config; }

private:
    CaptureDeviceConfig m_Config;
    bool m_Locked = false;
    double m_MinFrameDuration = 0;
    double m_MaxFrameDuration = 0;
};

namespace SimulatedCapture {
void AddDevice(const CaptureDeviceConfig& config);
void SetAuthorization(CaptureAuthorization video, CaptureAuthorization audio = CaptureAuthorization::Authorized);
void SetAuthorizationQueryAvailable(bool available);
// No devices, authorized, the query available.
void Reset();
}  // namespace SimulatedCapture

class CaptureDeviceInput {
public:
    // Null (with the reason) when the device can't be opened.
    static std::shared_ptr<CaptureDeviceInput> DeviceInputWithDevice(const std::shared_ptr<CaptureDevice>& device,
                                                                     std::string* error);
    const std::shared_ptr<CaptureDevice>& Device() const { return m_Device; }

private:
    std::shared_ptr<CaptureDevice> m_Device;
};

class CaptureVideoDataOutputDelegate {
public:
    virtual ~CaptureVideoDataOutputDelegate() = default;
    virtual void CaptureOutputDidOutputSampleBuffer(const SampleBuffer& sample) = 0;
};

class CaptureVideoDataOutput {
public:
    void SetAlwaysDiscardsLateVideoFrames(bool discards) { m_DiscardsLate = discards; }
    bool AlwaysDiscardsLateVideoFrames() const { return m_DiscardsLate; }
    void SetMinFrameDuration(double seconds) { m_MinFrameDuration = seconds; }
    double MinFrameDuration() const { return m_MinFrameDuration; }
    // The delegate is called on the main queue (the only queue this stand-in delivers on).
    void SetSampleBufferDelegate(CaptureVideoDataOutputDelegate* delegate) { m_Delegate = delegate; }
    CaptureVideoDataOutputDelegate* SampleBufferDelegate() const { return m_Delegate; }
    void SetPixelFormat(uint32_t format) { m_PixelFormat = format; }
    uint32_t PixelFormat() const { return m_PixelFormat; }

private:
    bool m_DiscardsLate = false;
    double m_MinFrameDuration = 0;
    CaptureVideoDataOutputDelegate* m_Delegate = nullptr;
    uint32_t m_PixelFormat = 0;
};

class CaptureSession {
public:
    CaptureSession();
    ~CaptureSession();  // stops running
    CaptureSession(const CaptureSession&) = delete;
    CaptureSession& operator=(const CaptureSession&) = delete;

    void AddInput(std::shared_ptr<CaptureDeviceInput> input) { m_Input = std::move(input); }
    void RemoveInput(const std::shared_ptr<CaptureDeviceInput>& input);
    void AddOutput(std::shared_ptr<CaptureVideoDataOutput> output) { m_Output = std::move(output); }
    void RemoveOutput(const std::shared_ptr<CaptureVideoDataOutput>& output);
    bool CanSetSessionPreset(const std::string& preset) const;
    void SetSessionPreset(const std::string& preset);
    const std::string& SessionPreset() const { return m_Preset; }

    // Frames flow only with an input and an output whose pixel format is BGRA.
    void StartRunning();
    void StopRunning();
    bool IsRunning() const;
    // Frames made and frames dropped because the previous one still waited, since the last start (any thread).
    uint64_t FramesMade() const { return m_Shared->made.load(); }
    uint64_t FramesDropped() const { return m_Shared->dropped.load(); }

private:
    // What the capture thread and the queued deliveries share; a delivery after the session stopped finds it
    // closed.
    struct Shared {
        std::mutex mutex;
        bool open = true;  // deliveries may run
        CaptureVideoDataOutputDelegate* delegate = nullptr;
        std::atomic<int> pending{0};
        std::atomic<uint64_t> made{0};
        std::atomic<uint64_t> dropped{0};
    };
    double FrameInterval() const;

    std::shared_ptr<CaptureDeviceInput> m_Input;
    std::shared_ptr<CaptureVideoDataOutput> m_Output;
    std::string m_Preset = kCaptureSessionPresetHigh;
    std::shared_ptr<Shared> m_Shared;
    std::unique_ptr<PeriodicWorker> m_Worker;
};

}  // namespace iOS
