#pragma once
// The storage back ends under the writer and the reader: a file, a preferences value (Base64 text), a built-in
// resource or memory. They carry the bytes of the tag format and add nothing to them. Written data reaches
// storage only in Store; a file is stored crash-safe: the bytes go to filePath + "tmp", are flushed to the
// device, and the temporary file then replaces the target in one rename, so the target always holds the old
// data or the new.
//
// A CofferStream holds script objects and lives inside a writer or reader on the stack (never in C++ heap
// memory, which the collector does not scan).
#include "Packages/SaveFiles/CofferSettings.h"

#include "Platform/Transil/Array.h"

namespace Transil {
struct Stream;
}

namespace Packages {

enum class CofferStreamMode { Read, Write };

// Where a store stops when a test asks it to: called before each step of a file store ("write", "write-half",
// "flush", "rename"); a hook that raises leaves the files as a process killed at that step would.
struct CofferStoreHooks {
    static void (*s_BeforeStep)(const char* step);
};

class CofferStream {
public:
    CofferStream() = default;
    CofferStream(const CofferStream&) = delete;
    CofferStream& operator=(const CofferStream&) = delete;

    // Opens the back end of the settings (a URL always gets memory). The settings must outlive the stream.
    void Open(CofferSettings& settings, CofferStreamMode mode);
    // A fixed memory stream over the bytes, for reading.
    void OpenBytes(Transil::Array<uint8_t>* bytes);

    // Stores the written bytes.
    void Store();
    // After Store: the bytes the file now holds when the store wrote them whole from memory (a fast file save that
    // appended nothing); null otherwise (a low-memory save, an append, a store other than a file).
    Transil::Array<uint8_t>* FileBytesStored();
    // Whether stored data may already be there, so that a save must keep its other records.
    bool MayRequireOverwrite();
    // Everything in the byte stream, whatever its position (a memory store: the stored bytes).
    Transil::Array<uint8_t>* ReadAllBytes();
    // Up to count bytes from the position.
    Transil::Array<uint8_t>* ReadBytes(int32_t count);
    void Dispose();

    // Preferences: the value as the raw bytes' Base64 text, or appended as a second Base64 text.
    void StoreRaw(Transil::Array<uint8_t>* bytes);
    void AppendRaw(Transil::Array<uint8_t>* bytes);

    Transil::Stream* stream = nullptr;
    Transil::Array<uint8_t>* storedBytes = nullptr;

    // The temporary name a file is written under before it replaces its target.
    static std::string TemporaryPath(const std::string& filePath) { return filePath + "tmp"; }
    // Whether a listed name is such a temporary file (a name with an extension, then "tmp").
    static bool IsTemporaryName(const std::string& name);

private:
    enum class Kind { File, PlayerPrefs, Resources, Memory, Bytes };
    void StoreFile();
    Kind m_Kind = Kind::Bytes;
    bool m_FileHoldsWritten = false;  // the last StoreFile wrote the written bytes and nothing else
    CofferSettings* m_Settings = nullptr;
    CofferStreamMode m_Mode = CofferStreamMode::Read;
};

}  // namespace Packages
