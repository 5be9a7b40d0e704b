#pragma once
// The files of a level's precomputed realtime-GI data: one file per data object, named by its 128-bit hash and
// an extension telling the kind, read through the kit's stream over the engine's file access. Every reader
// treats the file as outside input: a file that does not parse is refused with "Failed reading from: '%s'.\n"
// and whatever was read of it is freed.
#include "Platform/GIKit/GIKit.h"
#include "Runtime/Foundation/Hash128.h"

#include <cstdint>
#include <string>

class FileAccessor;

// The normal texture of a system: one allocation holding this header and then width x height 4-byte texels.
struct RadiosityNormalTexture {
    int32_t width;
    int32_t height;
    uint32_t* texels;
};

// A system's chart map: one int32 per texel; an empty map has no values.
struct GIChartMap {
    int32_t* values;
    int32_t width;
    int32_t height;
};

// The kit's stream over an open file (not owned), through a 4096-byte page window.
class VexilGeoStream : public Geo::IGeoStream {
public:
    static constexpr uint64_t kPageSize = 4096;

    explicit VexilGeoStream(FileAccessor& file);
    ~VexilGeoStream() override;

    size_t Write(const void* source, size_t elementSize, size_t count) override;
    size_t Read(void* destination, size_t elementSize, size_t count) override;
    uint64_t GetPosition() const override { return m_Position; }
    bool SetPosition(uint64_t position) override;
    bool IsEof() const override { return m_EndFlag; }
    bool IsOk() const override { return m_Ok; }

    // How many reads reached the file (page fills and direct reads), for tests.
    int GetFileReadCount() const { return m_FileReads; }

private:
    FileAccessor& m_File;
    bool m_Ok = true;
    bool m_EndFlag = false;
    uint64_t m_Position = 0;
    uint64_t m_WindowStart = 0;
    uint64_t m_WindowLength = 0;
    int m_FileReads = 0;
    uint8_t m_Buffer[kPageSize];
};

// The kit's platform tag of an index: 0 "ref", 1 "sse", 2 "nil", 3 "ps3", 4 "wiu", 5 "neo"; -1 "neo"; else "nil".
const char* GetGIPlatformTag(int platform);
// "<2 hex>/<32 hex>.<extension>", the platform-specific kinds (rsc, iws, rpc) followed by "." and the tag.
std::string GetGIDataFileName(const Hash128& hash, const char* extension, int platform = -1);
// The GI folder of a level: its parent folder, "GI", and its file name without the extension.
std::string GetGIDataFolder(const std::string& levelPath);

// Opens folder/fileName for reading; under "archive:/" a missing file is looked for in the folder's parent's
// parent's "Lightmaps" folder. Logs "Failed opening GI file: '%s'.\n" when neither opens.
bool OpenGIDataFile(FileAccessor& file, const std::string& folder, const std::string& fileName);

// The parses, over any stream of streamSize bytes (which bounds every length, width and height read); nothing
// (null or false) for data that does not parse, with everything read freed.
gikit::InputWorkspace* ParseGIInputWorkspace(Geo::IGeoStream& stream, uint64_t streamSize);
gikit::TextureAlbedoWorkspaceMaterialData* ParseGIAlbedoWorkspace(Geo::IGeoStream& stream, uint64_t streamSize);
gikit::RadSystemCore* ParseGISystemCore(Geo::IGeoStream& stream, uint64_t streamSize);
gikit::RadProbeSetCore* ParseGIProbeSet(Geo::IGeoStream& stream, uint64_t streamSize);
bool ParseGIVisibility(Geo::IGeoStream& stream, uint64_t streamSize, gikit::DataBlock& out);
RadiosityNormalTexture* ParseGINormalTexture(Geo::IGeoStream& stream, uint64_t streamSize);
GIChartMap* ParseGIChartMap(Geo::IGeoStream& stream, uint64_t streamSize);

void FreeGINormalTexture(RadiosityNormalTexture* texture);
void FreeGIChartMap(GIChartMap* map);

// The readers: true with the object in out; false when the file did not open (out untouched) or did not parse
// (out set to nothing).
bool ReadGIInputWorkspaceFile(gikit::InputWorkspace*& out, const std::string& folder, const Hash128& hash,
                              int platform = -1);
bool ReadGIVisibilityFile(gikit::DataBlock& out, const std::string& folder, const Hash128& hash);
bool ReadGIAlbedoWorkspaceFile(gikit::TextureAlbedoWorkspaceMaterialData*& out, const std::string& folder,
                               const Hash128& hash);
bool ReadGISystemCoreFile(gikit::RadSystemCore*& out, const std::string& folder, const Hash128& hash,
                          int platform = -1);
bool ReadGINormalTextureFile(RadiosityNormalTexture*& out, const std::string& folder, const Hash128& hash);
bool ReadGIChartMapFile(GIChartMap*& out, const std::string& folder, const Hash128& hash);
bool ReadGIProbeSetFile(gikit::RadProbeSetCore*& out, const std::string& folder, const Hash128& hash,
                        int platform = -1);
