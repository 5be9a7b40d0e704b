/*
 * Keeps a process-wide list of simulated cameras and runs sessions that turn one of them into a
 * stream of generated BGRA frames. Starting a session copies the output's settings into a shared
 * record and the worker's closures, so later changes to the output take effect at the next start.
 * The worker thread makes and counts frames and posts them to the main run loop, where the
 * delegate gets them if the record is still open. Stopping ends the worker first and then closes
 * the record, which turns deliveries still queued into no-ops.
 */
#include "Platform/iOS/CaptureDevice.h"

#include "Platform/iOS/Internal/PeriodicWorker.h"
#include "Platform/iOS/RunLoop.h"

#include <algorithm>

namespace iOS {

const char* const kCaptureSessionPreset352x288 = "AVCaptureSessionPreset352x288";
const char* const kCaptureSessionPreset640x480 = "AVCaptureSessionPreset640x480";
const char* const kCaptureSessionPreset1280x720 = "AVCaptureSessionPreset1280x720";
const char* const kCaptureSessionPreset1920x1080 = "AVCaptureSessionPreset1920x1080";
const char* const kCaptureSessionPresetHigh = "AVCaptureSessionPresetHigh";

namespace {

struct Registry {
    std::vector<std::shared_ptr<CaptureDevice>> devices;
    CaptureAuthorization video = CaptureAuthorization::Authorized;
    CaptureAuthorization audio = CaptureAuthorization::Authorized;
    bool queryAvailable = true;
};

// A function-local static is built on first use, so the registry exists whichever static
// initialiser asks for it first.
Registry& Devices()
{
    static Registry s_Registry;
    return s_Registry;
}

void PresetSize(const std::string& preset, int& width, int& height)
{
    if (preset == kCaptureSessionPreset352x288)
        width = 352, height = 288;
    else if (preset == kCaptureSessionPreset640x480)
        width = 640, height = 480;
    else if (preset == kCaptureSessionPreset1920x1080)
        width = 1920, height = 1080;
    else
        width = 1280, height = 720;
}

}  // namespace

// Each initialiser reads members declared before it, so the declaration order matters. Sides below
// 1 become 1, so the buffer is never empty. A width of 352 gives 1408 bytes, already a multiple of
// 64; a width of 10 gives 40, padded to 64.
PixelBuffer::PixelBuffer(int width, int height)
    : m_Width(std::max(width, 1)),
      m_Height(std::max(height, 1)),
      // Rows padded to 64 bytes, as the platform's buffers are.
      m_BytesPerRow((size_t(m_Width) * 4 + 63) / 64 * 64),
      m_Bytes(m_BytesPerRow * size_t(m_Height), 0)
{
}

uint32_t GeneratedFramePixel(uint64_t frameNumber, int x, int y)
{
    // Each component keeps the low 8 bits, so the pattern repeats every 256 columns, rows and
    // frames. Frame 1 at x = 3, y = 7 gives 0xFF010703.
    const uint32_t b = uint32_t(x) & 0xFF, g = uint32_t(y) & 0xFF, r = uint32_t(frameNumber) & 0xFF;
    return b | g << 8 | r << 16 | 0xFFu << 24;
}

std::vector<std::shared_ptr<CaptureDevice>> CaptureDevice::DevicesWithMediaType(MediaType type)
{
    // The list is returned by value, so a later Reset doesn't disturb the caller's copy. Audio
    // answers an empty list.
    return type == MediaType::Video ? Devices().devices : std::vector<std::shared_ptr<CaptureDevice>>();
}

bool CaptureDevice::RespondsToAuthorizationStatus() { return Devices().queryAvailable; }

CaptureAuthorization CaptureDevice::AuthorizationStatusForMediaType(MediaType type)
{
    return type == MediaType::Video ? Devices().video : Devices().audio;
}

const std::vector<FrameRateRange>* CaptureDevice::ActiveFormatFrameRateRanges() const
{
    return m_Config.hasActiveFormat ? &m_Config.frameRateRanges : nullptr;
}

bool CaptureDevice::LockForConfiguration()
{
    // The lock is a flag, not a count: locking twice succeeds and one unlock ends it. While it is
    // off, the two duration setters ignore their argument silently.
    m_Locked = m_Config.lockable;
    return m_Locked;
}

void CaptureDevice::SetActiveVideoMinFrameDuration(double seconds)
{
    if (m_Locked)
        m_MinFrameDuration = seconds;
}

void CaptureDevice::SetActiveVideoMaxFrameDuration(double seconds)
{
    if (m_Locked)
        m_MaxFrameDuration = seconds;
}

namespace SimulatedCapture {
void AddDevice(const CaptureDeviceConfig& config)
{
    Devices().devices.push_back(std::make_shared<CaptureDevice>(config));
}
void SetAuthorization(CaptureAuthorization video, CaptureAuthorization audio)
{
    Devices().video = video;
    Devices().audio = audio;
}
void SetAuthorizationQueryAvailable(bool available) { Devices().queryAvailable = available; }
void Reset() { Devices() = Registry(); }
}  // namespace SimulatedCapture

std::shared_ptr<CaptureDeviceInput> CaptureDeviceInput::DeviceInputWithDevice(
    const std::shared_ptr<CaptureDevice>& device, std::string* error)
{
    // The null test comes first because the config is read through the pointer. The error text is
    // written only on failure, and only when the caller gave a place for it.
    if (device == nullptr || !device->Config().inputAvailable) {
        if (error != nullptr)
            *error = device == nullptr ? "no device" : "the device is in use";
        return nullptr;
    }
    auto input = std::make_shared<CaptureDeviceInput>();
    input->m_Device = device;
    return input;
}

CaptureSession::CaptureSession() : m_Shared(std::make_shared<Shared>()), m_Worker(std::make_unique<PeriodicWorker>()) {}

CaptureSession::~CaptureSession() { StopRunning(); }

void CaptureSession::RemoveInput(const std::shared_ptr<CaptureDeviceInput>& input)
{
    // An input other than the attached one leaves the session unchanged.
    if (m_Input == input)
        m_Input.reset();
}

void CaptureSession::RemoveOutput(const std::shared_ptr<CaptureVideoDataOutput>& output)
{
    if (m_Output == output)
        m_Output.reset();
}

bool CaptureSession::CanSetSessionPreset(const std::string& preset) const
{
    // Without an input there is no preset list to search, so only High is accepted.
    if (m_Input == nullptr)
        return preset == kCaptureSessionPresetHigh;
    const std::vector<std::string>& presets = m_Input->Device()->Config().presets;
    return std::find(presets.begin(), presets.end(), preset) != presets.end();
}

void CaptureSession::SetSessionPreset(const std::string& preset)
{
    // A refused preset is ignored and the earlier one stays, so the input has to be added before
    // any preset other than High is set.
    if (CanSetSessionPreset(preset))
        m_Preset = preset;
}

double CaptureSession::FrameInterval() const
{
    double interval = 1.0 / 30;
    if (m_Input != nullptr && m_Input->Device()->ActiveVideoMinFrameDuration() > 0)
        interval = m_Input->Device()->ActiveVideoMinFrameDuration();
    // The output can slow the device down but not speed it up, as the longer duration wins. With
    // no device duration set, an output minimum of 0.1 gives 0.1 s, while 0.002 leaves 1/30 s.
    if (m_Output != nullptr && m_Output->MinFrameDuration() > 0)
        interval = std::max(interval, m_Output->MinFrameDuration());
    return interval;
}

bool CaptureSession::IsRunning() const { return m_Worker->IsRunning(); }

void CaptureSession::StartRunning()
{
    if (IsRunning() || m_Input == nullptr || m_Output == nullptr || m_Output->PixelFormat() != kPixelFormatBGRA)
        return;
    // A fresh record per run: deliveries queued by an earlier run stay closed.
    m_Shared = std::make_shared<Shared>();
    // Written without the mutex, since no other thread has seen the new record yet.
    m_Shared->delegate = m_Output->SampleBufferDelegate();
    int width = 0, height = 0;
    PresetSize(m_Preset, width, height);
    const double interval = FrameInterval();
    const bool discardLate = m_Output->AlwaysDiscardsLateVideoFrames();
    std::shared_ptr<Shared> shared = m_Shared;
    auto frame = std::make_shared<uint64_t>(0);  // the worker's own count
    m_Worker->Start([interval] { return interval; },
                    [shared, width, height, discardLate, frame] {
                        // Returning before a frame is built leaves the frame number alone, so
                        // delivered frames count 0, 1, 2 without gaps even when some were dropped.
                        if (discardLate && shared->pending.load() > 0) {
                            ++shared->dropped;
                            return;
                        }
                        auto buffer = std::make_shared<PixelBuffer>(width, height);
                        for (int y = 0; y < height; ++y) {
                            uint32_t* row =
                                reinterpret_cast<uint32_t*>(buffer->MutableBaseAddress() + buffer->BytesPerRow() * y);
                            for (int x = 0; x < width; ++x)
                                row[x] = GeneratedFramePixel(*frame, x, y);
                        }
                        SampleBuffer sample{std::move(buffer), (*frame)++};
                        ++shared->made;
                        // Raised before the post: the main thread may run the delivery at once,
                        // and the other order could take the count below zero.
                        ++shared->pending;
                        RunLoop::Main().Post([shared, sample] {
                            // Lowered before the delegate runs, so a frame made during a slow
                            // delegate call is queued rather than counted as late.
                            --shared->pending;
                            CaptureVideoDataOutputDelegate* delegate = nullptr;
                            {
                                // Held only while the two fields are read. The delegate runs with
                                // the mutex free, so it can call StopRunning, which takes the same
                                // mutex.
                                std::lock_guard<std::mutex> guard(shared->mutex);
                                if (shared->open)
                                    delegate = shared->delegate;
                            }
                            // The main thread alone closes the record, so it stays open while the delegate runs.
                            if (delegate != nullptr)
                                delegate->CaptureOutputDidOutputSampleBuffer(sample);
                        });
                    });
}

void CaptureSession::StopRunning()
{
    // The worker goes first, so no frame can be posted after the record is closed. The record
    // itself stays, and its totals can be read until the next start.
    m_Worker->Stop();
    std::lock_guard<std::mutex> guard(m_Shared->mutex);
    m_Shared->open = false;
}

}  // namespace iOS
