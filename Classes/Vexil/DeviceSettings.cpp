/*
 * Answers questions about the device and the application: folders, system name and version, model,
 * generation code, density, processor count and a vendor identifier. Answers are worked out on
 * first request and kept in one process-wide state; a failure isn't kept, so the next call tries
 * again. Configured settings come before the defaults or the system's own answer, and the system
 * reads go through replaceable source functions. The generation code follows from the model, and
 * the density and some resolution scales follow from that code. InstallDeviceQueryHooks hands the
 * queries to the platform layer as a table of functions.
 */
#include "Classes/Vexil/DeviceSettings.h"

#include "Runtime/Foundation/ApplicationFolders.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/PathUtilities.h"
#include "Classes/Vexil/DisplayManager.h"
#include "Runtime/Platform/iOS/EntryPointQueries.h"
#include "Runtime/Platform/iOS/PlatformDeviceInfoHooks.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <filesystem>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace {

const char kDefaultSystemName[] = "iPhone OS";
const char kDefaultSystemVersion[] = "8.2";
const char kVendorIdentifierFile[] = "VendorIdentifier";

bool ReadMachineName(std::string& name)
{
    utsname names;
    if (uname(&names) != 0)
        return false;
    name = names.machine;
    return !name.empty();
}

int32_t ReadProcessorCount()
{
    const long count = sysconf(_SC_NPROCESSORS_ONLN);
    return count > 0 && count <= INT32_MAX ? int32_t(count) : -1;
}

bool ReadRandomBytes(void* bytes, size_t size)
{
    unsigned char* out = static_cast<unsigned char*>(bytes);
    size_t filled = 0;
    // getrandom may return fewer bytes than asked for or be interrupted by a signal, so the loop
    // goes on from the filled part until all are there.
    while (filled < size) {
        const ssize_t got = getrandom(out + filled, size - filled, 0);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        filled += size_t(got);
    }
    return true;
}

const DeviceQuerySources kDefaultSources = {ReadMachineName, ReadProcessorCount, ReadRandomBytes};

// The answers are plain pointers into KeepText's store, so copying or resetting this struct never
// frees a text that a caller still holds.
struct DeviceQueryState {
    DeviceSettings settings;
    DeviceQuerySources sources = kDefaultSources;
    // The kept answers; null (or negative) while none is kept.
    const char* bundlePath = nullptr;
    const char* documentsPath = nullptr;
    const char* cachesPath = nullptr;
    const char* vendorIdentifier = nullptr;
    const char* deviceIdentifier = nullptr;
    const char* systemName = nullptr;
    const char* systemVersion = nullptr;
    const char* model = nullptr;
    bool generationKnown = false;
    int32_t generation = 0;
    float dpi = -1.0f;
    int32_t processorCount = -1;
    bool gyroscopeUpdatesEnabled = true;
};

// Never destroyed: the kept texts must outlive every caller, static destructors included.
DeviceQueryState& State()
{
    static DeviceQueryState* state = new DeviceQueryState;
    return *state;
}

// Every text handed out is kept here for the process; a deque never moves what it holds.
const char* KeepText(const std::string& text)
{
    static std::deque<std::string>* kept = new std::deque<std::string>;
    kept->push_back(text);
    return kept->back().c_str();
}

// Fills the slot on the first success. A failed compute leaves it null, so the caller gets null
// and the next call tries again. compute is a plain function pointer, so the lambdas passed in
// can't capture and reach what they need through State().
const char* CachedText(const char*& cache, bool (*compute)(std::string& text))
{
    if (cache == nullptr) {
        std::string text;
        if (compute(text))
            cache = KeepText(text);
    }
    return cache;
}

bool NonEmpty(std::string& text, std::string value)
{
    text = std::move(value);
    return !text.empty();
}

// ---- Generation and density ----

bool StartsWith(const char* text, const char* prefix) { return strncmp(text, prefix, strlen(prefix)) == 0; }

// The decimal number after the model's prefix, which ends with its comma.
int NumberAfter(const char* model, const char* prefix) { return atoi(model + strlen(prefix)); }

// Order matters: exact models and families come first, and the bare iPhone, iPad and iPod prefixes
// at the end catch the rest. The comma in a prefix keeps "iPhone3," from matching a two-digit
// family. So "iPhone5,2" gives 13, "iPhone5,3" gives 17 and "iPhone10,1" falls through to 10001. A
// name of no known family gives 0.
int32_t GenerationOfModel(const char* m)
{
    if (strcmp(m, "iPhone2,1") == 0)
        return 3;
    if (StartsWith(m, "iPhone3,"))
        return 8;
    if (StartsWith(m, "iPhone4,"))
        return 11;
    if (StartsWith(m, "iPhone5,"))
        return NumberAfter(m, "iPhone5,") < 3 ? 13 : 17;
    if (StartsWith(m, "iPhone6,"))
        return 18;
    // The later model number has the smaller code.
    if (StartsWith(m, "iPhone7,2"))
        return 21;
    if (StartsWith(m, "iPhone7,1"))
        return 22;
    if (strcmp(m, "iPod4,1") == 0)
        return 9;
    if (StartsWith(m, "iPod5,"))
        return 14;
    if (StartsWith(m, "iPad2,"))
        return NumberAfter(m, "iPad2,") < 5 ? 10 : 15;
    if (StartsWith(m, "iPad3,"))
        return NumberAfter(m, "iPad3,") < 4 ? 12 : 16;
    if (StartsWith(m, "iPad4,")) {
        const int number = NumberAfter(m, "iPad4,");
        return number < 4 ? 19 : number < 7 ? 20 : 23;
    }
    // "iPad5,1" and "iPad5,2" fail the number test and go on to the general iPad code, 10002.
    if (StartsWith(m, "iPad5,") && NumberAfter(m, "iPad5,") >= 3)
        return 24;
    if (StartsWith(m, "iPhone"))
        return 10001;
    if (StartsWith(m, "iPad"))
        return 10002;
    if (StartsWith(m, "iPod"))
        return 10003;
    return 0;
}

// The codes don't run in order of density, so each is listed. A code not listed, 0 among them,
// gives -1, which GetDeviceDPI returns but doesn't keep.
float DotsPerInchOfGeneration(int32_t code)
{
    switch (code) {
    case 3:
    case 15:
        return 163.0f;
    case 8:
    case 9:
    case 11:
    case 13:
    case 14:
    case 17:
    case 18:
    case 20:
    case 21:
    case 23:
    case 10001:
    case 10003:
        return 326.0f;
    case 10:
        return 132.0f;
    case 12:
    case 16:
    case 19:
    case 24:
    case 10002:
        return 264.0f;
    case 22:
        return 401.0f;
    default:
        return -1.0f;
    }
}

// 0 while the model cannot be told; kept once it can.
SInt32 ShellDeviceGeneration()
{
    DeviceQueryState& state = State();
    // A separate flag marks the answer as known, because 0 is also the result for a model
    // GenerationOfModel doesn't recognise; without the flag that model would be worked out on
    // every call.
    if (!state.generationKnown) {
        const char* model = GetDeviceModel();
        if (model == nullptr)
            return 0;
        state.generation = GenerationOfModel(model);
        state.generationKnown = true;
    }
    return state.generation;
}

// ---- Vendor identifier ----

bool IsUUIDText(const std::string& text)
{
    if (text.size() != 36)
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        // 32 hex digits and 4 dashes make 36 characters in groups of 8, 4, 4, 4 and 12, which puts
        // the dashes at 8, 13, 18 and 23. The cast is needed because isxdigit isn't defined for
        // negative char values.
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? text[i] != '-' : !isxdigit(static_cast<unsigned char>(text[i])))
            return false;
    }
    return true;
}

// A version 4 (random) UUID, upper case as the platform writes them.
bool MakeUUIDText(std::string& text)
{
    unsigned char bytes[16];
    if (!State().sources.readRandomBytes(bytes, sizeof(bytes)))
        return false;
    // The top four bits of byte 6 hold the version and the top two of byte 8 the variant; the rest
    // stays random. 0xAB in byte 6 becomes 0x4B, and 0xFF in byte 8 becomes 0xBF.
    bytes[6] = (bytes[6] & 0x0F) | 0x40;
    bytes[8] = (bytes[8] & 0x3F) | 0x80;
    text.clear();
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            text += '-';
        char digits[3];
        snprintf(digits, sizeof(digits), "%02X", bytes[i]);
        text += digits;
    }
    return true;
}

enum class StoredRead { Read, Missing, Failed };

// The identifier file is tiny; anything longer than this is not one and is read only this far.
constexpr size_t kMaxStoredLength = 64;

StoredRead ReadStoredText(const std::string& path, std::string& text)
{
    const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0)
        // A file in place of a folder on the way means there is no identifier either; making one tells why
        // it can't be kept.
        return errno == ENOENT || errno == ENOTDIR ? StoredRead::Missing : StoredRead::Failed;
    struct stat info;
    const bool described = fstat(file, &info) == 0;
    // Opening a folder for reading can succeed, so the type is checked here. info is filled in
    // only when fstat worked, hence described is tested first. errno is set again after close,
    // which may change it, because the caller prints it.
    if (!described || !S_ISREG(info.st_mode)) {
        const int error = !described ? errno : S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
        close(file);
        errno = error;
        return StoredRead::Failed;
    }
    // One byte more than the limit, so a longer file still reads as too long and fails the length
    // test in IsUUIDText.
    char buffer[kMaxStoredLength + 1];
    size_t length = 0;
    while (length < sizeof(buffer)) {
        const ssize_t got = read(file, buffer + length, sizeof(buffer) - length);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            const int error = errno;
            close(file);
            errno = error;
            return StoredRead::Failed;
        }
        if (got == 0)
            break;
        length += size_t(got);
    }
    close(file);
    text.assign(buffer, length);
    return StoredRead::Read;
}

// Written beside the final name and renamed over it, so a crash never leaves half an identifier behind.
bool WriteStoredText(const std::string& path, const std::string& text)
{
    const std::string temporary = path + ".new";
    const int file = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (file < 0)
        return false;
    size_t written = 0;
    while (written < text.size()) {
        const ssize_t put = write(file, text.data() + written, text.size() - written);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            break;
        written += size_t(put);
    }
    // The text is synced before the rename, so the final name doesn't come to point at contents
    // that aren't on disk yet. close runs even when an earlier step failed, so the descriptor
    // isn't leaked, and its own failure counts too.
    bool ok = written == text.size() && fsync(file) == 0;
    ok = close(file) == 0 && ok;
    ok = ok && rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) {
        const int error = errno;
        unlink(temporary.c_str());
        errno = error;
    }
    return ok;
}

// Uses the stored identifier if it is a UUID; a missing or damaged file leads to a new one, which
// is given out only once it has been written. Otherwise the next run would make another and the
// identifier would change.
bool ReadOrMakeVendorIdentifier(std::string& identifier)
{
    const std::string library = GetLibraryPath();
    VEXIL_FAIL_IF_V(library.empty(), false,
                    "The vendor identifier can't be kept: the application has no Library folder");
    const std::string path = JoinPath(library, kVendorIdentifierFile);
    std::string stored;
    switch (ReadStoredText(path, stored)) {
    case StoredRead::Read:
        // One trailing newline is allowed, as a text editor may add it. Letters are then raised to
        // upper case, so a lower-case file gives the same form as a generated identifier; the file
        // itself isn't rewritten.
        if (!stored.empty() && stored.back() == '\n')
            stored.pop_back();
        if (IsUUIDText(stored)) {
            for (char& c : stored)
                c = char(toupper(static_cast<unsigned char>(c)));
            identifier = stored;
            return true;
        }
        // Nothing of worth is lost: a damaged identifier identifies nothing.
        VEXIL_WARNING(
            FormatString("The vendor identifier in '%s' is not a UUID; a new one replaces it", path.c_str()).c_str());
        break;
    case StoredRead::Missing:
        break;
    // An identifier may exist but be unreadable just now, so no new one is made: writing it would
    // replace the old one.
    case StoredRead::Failed:
        VEXIL_ERROR(FormatString("Can't read the vendor identifier '%s': %s", path.c_str(), strerror(errno)).c_str());
        return false;
    }
    std::string fresh;
    VEXIL_FAIL_IF_V(!MakeUUIDText(fresh), false, "Can't make a vendor identifier: the system gives no random bytes");
    std::error_code error;
    std::filesystem::create_directories(library, error);
    if (error || !WriteStoredText(path, fresh)) {
        const std::string reason = error ? error.message() : strerror(errno);
        VEXIL_ERROR(FormatString("Can't keep the vendor identifier in '%s': %s", path.c_str(), reason.c_str()).c_str());
        return false;
    }
    identifier = fresh;
    return true;
}

}  // namespace

// Answers already kept don't change with the settings; ResetDeviceQueryCaches drops them, so the
// next query reads the new ones.
void SetDeviceSettings(const DeviceSettings& settings) { State().settings = settings; }

void SetDeviceQuerySources(const DeviceQuerySources& sources)
{
    // A null entry puts the default back, so the queries can call the sources without a null
    // check.
    DeviceQuerySources& kept = State().sources;
    kept.readMachineName =
        sources.readMachineName != nullptr ? sources.readMachineName : kDefaultSources.readMachineName;
    kept.readProcessorCount =
        sources.readProcessorCount != nullptr ? sources.readProcessorCount : kDefaultSources.readProcessorCount;
    kept.readRandomBytes =
        sources.readRandomBytes != nullptr ? sources.readRandomBytes : kDefaultSources.readRandomBytes;
}

void ResetDeviceQueryCaches()
{
    DeviceQueryState& state = State();
    // Only the settings and sources carry over; everything else returns to its initial value,
    // including the gyroscope flag, which goes back to true. Texts handed out earlier stay
    // readable, as KeepText's store isn't touched.
    DeviceQueryState fresh;
    fresh.settings = state.settings;
    fresh.sources = state.sources;
    state = fresh;
}

const char* GetBundlePath()
{
    return CachedText(State().bundlePath, [](std::string& text) { return NonEmpty(text, GetMainBundlePath()); });
}

const char* GetDocumentsPath()
{
    return CachedText(State().documentsPath,
                      [](std::string& text) { return NonEmpty(text, GetDocumentsDirectoryPath()); });
}

const char* GetCachesPath()
{
    return CachedText(State().cachesPath, [](std::string& text) { return NonEmpty(text, GetCachesDirectoryPath()); });
}

const char* GetVendorIdentifier() { return CachedText(State().vendorIdentifier, ReadOrMakeVendorIdentifier); }

// The hardware address the identifier was once made from would follow the user across applications and
// resets; the vendor identifier is this installation's alone.
const char* GetDeviceIdentifier()
{
    return CachedText(State().deviceIdentifier, [](std::string& text) {
        const char* vendor = GetVendorIdentifier();
        return vendor != nullptr && NonEmpty(text, vendor);
    });
}

const char* GetSystemName()
{
    return CachedText(State().systemName, [](std::string& text) {
        const std::string& configured = State().settings.systemName;
        return NonEmpty(text, configured.empty() ? kDefaultSystemName : configured);
    });
}

const char* GetSystemVersion()
{
    return CachedText(State().systemVersion, [](std::string& text) {
        const std::string& configured = State().settings.systemVersion;
        return NonEmpty(text, configured.empty() ? kDefaultSystemVersion : configured);
    });
}

const char* GetDeviceModel()
{
    return CachedText(State().model, [](std::string& text) {
        const std::string& configured = State().settings.model;
        if (!configured.empty())
            return NonEmpty(text, configured);
        return State().sources.readMachineName(text) && !text.empty();
    });
}

float GetDeviceDPI()
{
    DeviceQueryState& state = State();
    if (state.dpi >= 0.0f)
        return state.dpi;
    const float dpi = DotsPerInchOfGeneration(ShellDeviceGeneration());
    if (dpi >= 0.0f)
        state.dpi = dpi;
    return dpi;
}

int32_t GetProcessorCountSysctl()
{
    DeviceQueryState& state = State();
    if (state.processorCount > 0)
        return state.processorCount;
    const int32_t count = state.sources.readProcessorCount();
    if (count <= 0)
        return -1;
    state.processorCount = count;
    return count;
}

void InstallDeviceQueryHooks()
{
    SetPlatformDeviceInfoHooks({
        .getDeviceGeneration = ShellDeviceGeneration,
        .getDeviceModel = GetDeviceModel,
        .getDeviceUniqueIdentifier = GetDeviceIdentifier,
        .getSystemName = GetSystemName,
        .getSystemVersion = GetSystemVersion,
        .getDocumentsDirectory = GetDocumentsPath,
        .getCachesDirectory = GetCachesPath,
        .getDeviceDPI = GetDeviceDPI,
    });
}

void GetDefaultRenderingResolution(int* width, int* height)
{
    struct Fixed {
        int32_t setting;
        int width;
        int height;
    };
    static const Fixed kFixed[] = {{5, 320, 480}, {6, 640, 960}, {7, 768, 1024}};
    const int32_t setting = VexilGetTargetResolution();
    for (const Fixed& fixed : kFixed) {
        if (fixed.setting == setting) {
            *width = fixed.width;
            *height = fixed.height;
            return;
        }
    }
    const bool generation8 = ShellDeviceGeneration() == 8;
    // Setting 3 scales by 0.75, or by 0.6 on generation code 8; setting 4 scales by 0.8 on that
    // code alone; everything else keeps the full size. With setting 3 on another generation, a 768
    // x 1024 screen gives 576 x 768.
    const float scale = setting == 3 ? (generation8 ? 0.6f : 0.75f) : setting == 4 && generation8 ? 0.8f : 1.0f;
    DisplayConnection* main = DisplayManager::Instance().MainDisplay();
    const iOS::Size size = main != nullptr ? main->ScreenSize() : iOS::Size{};
    *width = int(size.width * scale);
    *height = int(size.height * scale);
}

void DisableGyroscopeUpdates() { State().gyroscopeUpdatesEnabled = false; }

bool AreGyroscopeUpdatesEnabled() { return State().gyroscopeUpdatesEnabled; }
