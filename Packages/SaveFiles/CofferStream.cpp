/*
 * Gives save-file readers and writers one stream over four storage places: disk files,
 * preferences, bundled resources and memory, plus a plain byte array. Open or OpenBytes comes
 * first, since it sets the kind, the settings and the stream that the other methods depend on.
 * Records are then read or written through that stream, and Store commits what was written in the
 * way its kind needs. A disk file is written under a temporary name and renamed over the target
 * last, so a store that stops earlier leaves the old file as it was. Dispose drops the stream, so
 * Store has to run before it.
 */
#include "Packages/SaveFiles/CofferStream.h"

#include "Packages/SaveFiles/CofferTypes.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/InputClasses.h"

#include "Platform/Transil/Convert.h"
#include "Platform/Transil/Directory.h"
#include "Platform/Transil/Exception.h"
#include "Platform/Transil/File.h"
#include "Platform/Transil/FileStream.h"
#include "Platform/Transil/MemoryStream.h"
#include "Platform/Transil/String.h"

#include <cstring>

namespace Packages {

// Null unless set. StoreFile calls it with the name of the step about to run, so a hook that
// throws stops the store at that point, before the target has been replaced.
void (*CofferStoreHooks::s_BeforeStep)(const char* step) = nullptr;

namespace {

using Transil::Array;
using Transil::String;

void BeforeStep(const char* step)
{
    if (CofferStoreHooks::s_BeforeStep != nullptr)
        CofferStoreHooks::s_BeforeStep(step);
}

Transil::MemoryStream* NewMemory() { return Transil::New<Transil::MemoryStream>(); }

Transil::MemoryStream* NewMemoryOver(Array<uint8_t>* bytes)
{
    auto* memory = static_cast<Transil::MemoryStream*>(Transil::NewObject(Transil::ClassOf<Transil::MemoryStream>()));
    memory->Ctor(bytes, false);
    return memory;
}

// Gives 0 to 63, for example 'Q' 16, 'a' 26 and '0' 52, or -1 for other characters. '=' also gives
// -1, so the caller has to deal with padding first.
int DecodeBase64Char(char16_t c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

// Base64 texts joined end to end, each padded by itself: padding may close any group of four.
std::string DecodeJoinedBase64(std::u16string_view text)
{
    std::string bytes;
    // Each encoded piece fills whole groups of four, so a joined text does too. The check also
    // keeps text[i + k] below within range.
    if (text.size() % 4 != 0)
        ThrowCofferInvalidData();
    for (size_t i = 0; i < text.size(); i += 4) {
        int v[4];
        int padding = 0;
        for (int k = 0; k < 4; ++k) {
            char16_t c = text[i + k];
            // Padding can stand only in the last two places of a group. An earlier '=' falls
            // through to the decoder, gets -1 and is refused.
            if (c == '=' && k >= 2) {
                v[k] = 0;
                ++padding;
                continue;
            }
            // A character after padding, as in "AQ=I", is refused. The assignment in the second
            // half is what fills v[k], and it runs only while no padding has been seen.
            if (padding > 0 || (v[k] = DecodeBase64Char(c)) < 0)
                ThrowCofferInvalidData();
        }
        // Four 6-bit values make 24 bits. "AQI=" gives 0, 16, 8, 0, so group is 0x010200: bytes 1
        // and 2 are kept, and the third is left out because of the one padding character.
        uint32_t group = (static_cast<uint32_t>(v[0]) << 18) | (static_cast<uint32_t>(v[1]) << 12) |
                         (static_cast<uint32_t>(v[2]) << 6) | static_cast<uint32_t>(v[3]);
        bytes.push_back(static_cast<char>(group >> 16));
        if (padding < 2)
            bytes.push_back(static_cast<char>(group >> 8));
        if (padding < 1)
            bytes.push_back(static_cast<char>(group));
    }
    return bytes;
}

Array<uint8_t>* BytesOf(const std::string& bytes)
{
    auto* array = Array<uint8_t>::New(static_cast<int32_t>(bytes.size()));
    if (!bytes.empty())
        std::memcpy(array->Data(), bytes.data(), bytes.size());
    return array;
}

}  // namespace

// Tells a store's temporary file from a user's own: what remains without "tmp" must still have an
// extension. "a.savtmp" leaves "a.sav" and matches; "notes.tmp" leaves "notes." and does not.
bool CofferStream::IsTemporaryName(const std::string& name)
{
    if (name.size() <= 3 || name.compare(name.size() - 3, 3, "tmp") != 0)
        return false;
    std::string target = name.substr(0, name.size() - 3);
    size_t dot = target.rfind('.');
    return dot != std::string::npos && dot + 1 < target.size();
}

void CofferStream::Open(CofferSettings& settings, CofferStreamMode mode)
{
    // Only the address is kept, and Store reads paths and modes from it again. The settings must
    // outlive this stream and stay unchanged until then.
    m_Settings = &settings;
    m_Mode = mode;
    const CofferFilenameData& data = settings.filenameData;
    // Tested before the save location, so a URL gets an empty memory stream whatever location is
    // set.
    if (data.IsURL()) {
        m_Kind = Kind::Memory;
        stream = NewMemory();
        return;
    }
    switch (settings.saveLocation) {
    case SaveLocation::File: {
        m_Kind = Kind::File;
        String* path = String::New(data.filePath);
        if (mode == CofferStreamMode::Read) {
            // Fast loads the whole file at once; low memory keeps the file open and reads from it
            // until Dispose.
            if (settings.optimizeMode == OptimizeMode::Fast)
                stream = NewMemoryOver(Transil::File::ReadAllBytes(path));
            else
                stream = Transil::File::Open(path, Transil::FileMode::Open, Transil::FileAccess::Read);
            return;
        }
        // Nothing touches the disk yet in this mode: StoreFile creates the folder and the
        // temporary file later.
        if (settings.optimizeMode == OptimizeMode::Fast) {
            stream = NewMemory();
            return;
        }
        // Low memory: the records go straight to the temporary file; an append starts it with the old data.
        String* folder = String::New(data.directoryPath());
        if (!Transil::Directory::Exists(folder))
            Transil::Directory::CreateDirectory(folder);
        String* temporary = String::New(TemporaryPath(data.filePath));
        Transil::FileStream* file = Transil::File::Open(temporary, Transil::FileMode::Create);
        stream = file;
        if (settings.fileMode == CofferFileMode::Append && Transil::File::Exists(path)) {
            Transil::FileStream* old = Transil::File::OpenRead(path);
            // A buffer size of zero or less cannot drive a copy, so 4098 takes its place.
            old->CopyTo(file, settings.bufferSize > 0 ? settings.bufferSize : 4098);
            old->Dispose();
        }
        return;
    }
    case SaveLocation::PlayerPrefs: {
        m_Kind = Kind::PlayerPrefs;
        String* key = String::New(data.playerPrefsPath);
        // A writer starts empty even in append mode, because AppendRaw joins the new text to the
        // old at store time. A reader of a missing key gets empty data, not an error.
        if (mode == CofferStreamMode::Write || !VexilEngine::PlayerPrefs::HasKey(key)) {
            stream = NewMemory();
            return;
        }
        std::string bytes = DecodeJoinedBase64(VexilEngine::PlayerPrefs::GetString(key)->View());
        while (!bytes.empty() && bytes.back() == '\0')
            bytes.pop_back();
        stream = NewMemoryOver(BytesOf(bytes));
        return;
    }
    case SaveLocation::Resources: {
        m_Kind = Kind::Resources;
        // A wrong extension is only logged; the load is still tried, and a failure there is what
        // throws.
        if (data.extension != ".bytes")
            CofferLogError("Coffer Error: Can only load files from Resources with the extension '.bytes'.");
        VexilEngine::Object* asset = VexilEngine::Resources::Load(String::New(data.resourcesPath()));
        // An asset of another type ends up as null too and is reported like a missing one.
        auto* text = asset != nullptr ? Transil::As<VexilEngine::TextAsset>(asset) : nullptr;
        if (text == nullptr) {
            CofferLogError(
                "Coffer Error: The data, tag, file or folder you are looking for does not exist. Please "
                "ensure that Coffer.Exists(string identifier) returns true before calling this method.");
            Transil::ThrowFileNotFound("Could not find the resource.", data.resourcesPath().c_str());
        }
        stream = NewMemoryOver(text->get_bytes());
        return;
    }
    case SaveLocation::Memory:
        m_Kind = Kind::Memory;
        stream = NewMemory();
        return;
    }
    // Reached only when saveLocation holds a number outside the enum, since each case above
    // returns or throws.
    Transil::ThrowArgumentOutOfRange("saveLocation", "The save location is none of the four locations.");
}

void CofferStream::OpenBytes(Array<uint8_t>* bytes)
{
    if (bytes == nullptr)
        Transil::ThrowNullReference();
    m_Kind = Kind::Bytes;
    // A stream over plain bytes has no settings, which is why Store refuses this kind before it
    // would use them.
    m_Settings = nullptr;
    stream = NewMemoryOver(bytes);
}

Array<uint8_t>* CofferStream::ReadAllBytes()
{
    // After a memory store this hands out the kept array itself, and it works even once the stream
    // has been disposed.
    if (m_Kind == Kind::Memory && storedBytes != nullptr)
        return storedBytes;
    // The position is put back at the end, so taking all bytes does not disturb a read or write in
    // progress.
    int64_t position = stream->get_Position();
    int64_t length = stream->get_Length();
    auto* bytes = Array<uint8_t>::New(static_cast<int32_t>(length));
    stream->set_Position(0);
    int32_t done = 0;
    while (done < bytes->Length()) {
        int32_t got = stream->Read(bytes, done, bytes->Length() - done);
        if (got <= 0)
            break;
        done += got;
    }
    stream->set_Position(position);
    return bytes;
}

Array<uint8_t>* CofferStream::ReadBytes(int32_t count)
{
    if (count < 0)
        ThrowCofferInvalidData();
    // The count is cut to what is left before allocating, so a damaged length cannot ask for a
    // huge array. Asking for 10 bytes with 3 left returns 3, so callers must check the length they
    // get.
    int64_t left = stream->get_Length() - stream->get_Position();
    if (count > left)
        count = static_cast<int32_t>(left > 0 ? left : 0);
    auto* bytes = Array<uint8_t>::New(count);
    int32_t done = 0;
    while (done < count) {
        int32_t got = stream->Read(bytes, done, count - done);
        if (got <= 0)
            break;
        done += got;
    }
    return bytes;
}

void CofferStream::StoreFile()
{
    const CofferFilenameData& data = m_Settings->filenameData;
    String* path = String::New(data.filePath);
    String* temporary = String::New(TemporaryPath(data.filePath));
    String* folder = String::New(data.directoryPath());
    if (!Transil::Directory::Exists(folder))
        Transil::Directory::CreateDirectory(folder);
    // Cleared before the first write, so a store that throws midway does not leave FileBytesStored
    // answering for an earlier one.
    m_FileHoldsWritten = false;
    bool whole = false;  // the file gets the written bytes alone, from memory
    Transil::FileStream* file;
    if (m_Settings->optimizeMode == OptimizeMode::Fast) {
        // The written bytes where they stand (0 to the length of the writer's own stream), not a copy of them.
        auto* memory = static_cast<Transil::MemoryStream*>(stream);
        Array<uint8_t>* bytes = memory->GetBuffer();
        int32_t length = static_cast<int32_t>(memory->get_Length());
        Array<uint8_t>* old = nullptr;
        if (m_Settings->fileMode == CofferFileMode::Append && Transil::File::Exists(path))
            old = Transil::File::ReadAllBytes(path);
        whole = old == nullptr;
        file = Transil::File::Open(temporary, Transil::FileMode::Create);
        BeforeStep("write");
        if (old != nullptr)
            file->Write(old, 0, old->Length());
        // Writing in two parts lets the hook stop with half the new data on disk; 5 bytes go out
        // as 2 and 3.
        int32_t half = length / 2;
        file->Write(bytes, 0, half);
        BeforeStep("write-half");
        file->Write(bytes, half, length - half);
    } else {
        // Open has already sent the records, and any old data before them, to the temporary file.
        // The cast holds only if optimizeMode is the same as it was at Open.
        file = static_cast<Transil::FileStream*>(stream);
    }
    BeforeStep("flush");
    // The data is flushed and the file closed before the rename, so the target name does not come
    // to stand for half-written content. In low memory mode this closes the writer's own stream.
    file->Flush(true);
    file->Dispose();
    BeforeStep("rename");
    // The last argument lets the move replace an existing target.
    Transil::File::Move(temporary, path, true);
    m_FileHoldsWritten = whole;
}

// Spares reading the file back after a store. Null means the stream cannot speak for the whole
// file: another kind, an append to an existing file, low memory mode, or no finished store.
Array<uint8_t>* CofferStream::FileBytesStored()
{
    if (m_Kind != Kind::File || !m_FileHoldsWritten || stream == nullptr)
        return nullptr;
    return static_cast<Transil::MemoryStream*>(stream)->ToArray();
}

void CofferStream::StoreRaw(Array<uint8_t>* bytes)
{
    VexilEngine::PlayerPrefs::SetString(String::New(m_Settings->filenameData.playerPrefsPath),
                                        Transil::Convert::ToBase64String(bytes));
}

void CofferStream::AppendRaw(Array<uint8_t>* bytes)
{
    String* key = String::New(m_Settings->filenameData.playerPrefsPath);
    if (!VexilEngine::PlayerPrefs::HasKey(key)) {
        StoreRaw(bytes);
        return;
    }
    // The old text is kept as it is and the new text is added behind its padding, "AQI=" and
    // "Aw==" giving "AQI=Aw==". DecodeJoinedBase64 is written to read this form.
    std::string joined =
        VexilEngine::PlayerPrefs::GetString(key)->ToUtf8() + Transil::Convert::ToBase64String(bytes)->ToUtf8();
    VexilEngine::PlayerPrefs::SetString(key, String::New(joined));
}

void CofferStream::Store()
{
    switch (m_Kind) {
    case Kind::File:
        StoreFile();
        return;
    case Kind::PlayerPrefs: {
        Array<uint8_t>* bytes = static_cast<Transil::MemoryStream*>(stream)->ToArray();
        if (m_Settings->fileMode == CofferFileMode::Append)
            AppendRaw(bytes);
        else
            StoreRaw(bytes);
        return;
    }
    case Kind::Resources:
        CofferLogError("Coffer Error: You cannot save to Resources at runtime.");
        return;
    case Kind::Memory:
        // A copy is kept because Dispose drops the stream; ReadAllBytes returns this one from now
        // on.
        storedBytes = static_cast<Transil::MemoryStream*>(stream)->ToArray();
        return;
    case Kind::Bytes:
        Transil::ThrowNullReference();
    }
}

bool CofferStream::MayRequireOverwrite()
{
    switch (m_Kind) {
    case Kind::File:
        return Transil::File::Exists(String::New(m_Settings->filenameData.filePath));
    case Kind::PlayerPrefs:
        // Without a tag the answer is false even when the key exists; the key is looked up only
        // for a tagged save.
        if (!m_Settings->filenameData.HasTag())
            return false;
        return VexilEngine::PlayerPrefs::HasKey(String::New(m_Settings->filenameData.playerPrefsPath));
    case Kind::Resources:
        CofferLogError("Coffer Error: You cannot save to Resources at runtime.");
        return false;
    case Kind::Memory:
    case Kind::Bytes:
        return false;
    }
    return false;
}

void CofferStream::Dispose()
{
    if (stream != nullptr)
        stream->Dispose();
    // Clearing the pointer makes a second Dispose do nothing and FileBytesStored return null.
    stream = nullptr;
}

}  // namespace Packages
