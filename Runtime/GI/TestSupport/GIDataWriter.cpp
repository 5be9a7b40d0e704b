/*
 * Builds each GI data file as a byte vector and then writes it to disk. Workspaces, system cores
 * and probe sets come from the kit's own writers, while the visibility, normal and chart files are
 * laid out here by hand. WriteFolder joins the two halves: it names every file from the hash of
 * its system or probe set and passes the bytes to WriteBytes. The output depends only on the
 * descriptions, so a fixture gets the same bytes on each run.
 */
#include "Runtime/GI/TestSupport/GIDataWriter.h"

#include "Runtime/GI/GIKit/GIDataFiles.h"

#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace GIDataWriter {

namespace {

// Takes over the kit's buffer: the bytes are copied out before FreeBuffer, and the caller must not
// use or free the buffer afterwards.
std::vector<uint8_t> FromBuffer(gikit::ByteBuffer buffer)
{
    std::vector<uint8_t> bytes(buffer.data, buffer.data + buffer.size);
    gikit::FreeBuffer(buffer);
    return bytes;
}

// Least significant byte first whatever the host's byte order: 24 becomes 18 00 00 00 in hex. The
// unsigned cast keeps the shifts well defined for negative values.
void PutInt32(std::vector<uint8_t>& out, int32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(uint32_t(value) >> (8 * i)));
}

gikit::Guid GuidOf(const Hash128& hash)
{
    gikit::Guid guid;
    memcpy(guid.words, hash.bytes, 16);
    return guid;
}

}  // namespace

Hash128 MakeHash(uint32_t seed)
{
    Hash128 hash;
    for (int i = 0; i < 16; ++i)
        hash.bytes[i] = uint8_t(seed * 37u + uint32_t(i) * 11u + (seed >> 8));
    // The first two bytes are overwritten with the seed's low 16 bits, so seeds that differ there
    // can't give equal hashes. Seed 1 starts 1, 0, and its third byte is 37 + 22 = 59.
    hash.bytes[0] = uint8_t(seed);
    hash.bytes[1] = uint8_t(seed >> 8);
    return hash;
}

System MakeSystem(uint32_t seed, int32_t outputWidth, int32_t outputHeight, int32_t albedoWidth, int32_t albedoHeight)
{
    System system;
    system.hash = MakeHash(seed);
    system.description.guid = GuidOf(system.hash);
    system.description.outputWidth = outputWidth;
    system.description.outputHeight = outputHeight;
    // An albedo size of zero or less falls back to the output size, so MakeSystem(1, 4, 2) has a 4
    // x 2 albedo too.
    system.description.albedoWidth = albedoWidth > 0 ? albedoWidth : outputWidth;
    system.description.albedoHeight = albedoHeight > 0 ? albedoHeight : outputHeight;
    system.description.environmentResolution = gikit::kEnvironmentResolution;
    system.description.debugPointCount = 2;
    return system;
}

std::vector<uint8_t> InputWorkspaceFile(const System& system)
{
    // Explicit points take precedence over description.inputPointCount. Three floats make a point,
    // so 12 floats count as 4 points.
    if (!system.inputPoints.empty())
        return FromBuffer(gikit::WriteInputWorkspace(system.description.guid, int32_t(system.inputPoints.size() / 3),
                                                     system.inputPoints.data()));
    return FromBuffer(gikit::WriteInputWorkspace(system.description.guid, system.description.inputPointCount));
}

// A count of 24 and then 24 bytes, 28 in all. The hash has 16 bytes, so the index wraps: byte 16
// is hash byte 0 plus 16.
std::vector<uint8_t> VisibilityFile(const System& system)
{
    std::vector<uint8_t> out;
    PutInt32(out, 24);
    for (int i = 0; i < 24; ++i)
        out.push_back(uint8_t(system.hash.bytes[i % 16] + i));
    return out;
}

std::vector<uint8_t> AlbedoWorkspaceFile(const System& system)
{
    return FromBuffer(gikit::WriteAlbedoWorkspace(system.description));
}

std::vector<uint8_t> SystemCoreFile(const System& system)
{
    return FromBuffer(gikit::WriteSystemCore(system.description));
}

std::vector<uint8_t> NormalTextureFile(const System& system)
{
    std::vector<uint8_t> out;
    PutInt32(out, system.description.outputWidth);
    PutInt32(out, system.description.outputHeight);
    // Widened before the multiplication so that large sizes can't overflow 32 bits. A 4 x 2 system
    // gives 8 texels and a file of 8 + 32 = 40 bytes.
    const int64_t texels = int64_t(system.description.outputWidth) * system.description.outputHeight;
    for (int64_t i = 0; i < texels; ++i)
        PutInt32(out, int32_t(0xff8080ffu));
    return out;
}

std::vector<uint8_t> ChartMapFile(const System& system)
{
    std::vector<uint8_t> out;
    PutInt32(out, system.description.outputWidth);
    PutInt32(out, system.description.outputHeight);
    const int64_t texels = int64_t(system.description.outputWidth) * system.description.outputHeight;
    // Texels cycle through 0, 1, 2 in row order; a 4 x 2 map reads 0 1 2 0, then 1 2 0 1.
    for (int64_t i = 0; i < texels; ++i)
        PutInt32(out, int32_t(i % 3));
    return out;
}

std::vector<uint8_t> ProbeSetFile(const ProbeSet& probeSet)
{
    return FromBuffer(
        gikit::WriteProbeSetCore(GuidOf(probeSet.hash), probeSet.probeCount, gikit::kEnvironmentResolution));
}

// The folder search starts at 1 to skip a leading slash. The results of mkdir are ignored because
// it also fails for folders that exist; a folder that is really missing shows up when fopen fails.
bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    // Every missing folder on the way.
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        mkdir(path.substr(0, slash).c_str(), 0755);
    FILE* file = fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool written = fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose comes first in the condition so that the file is closed even after a short write.
    // Buffered bytes may only reach the disk here, so its result counts too.
    return fclose(file) == 0 && written;
}

bool WriteFolder(const std::string& folder, const std::vector<System>& systems, const std::vector<ProbeSet>& probeSets)
{
    // &= doesn't short-circuit: after a failure the remaining files are still written, and the
    // answer stays false.
    bool ok = true;
    for (const System& system : systems) {
        ok &= WriteBytes(folder + "/" + GetGIDataFileName(system.hash, "iws"), InputWorkspaceFile(system));
        ok &= WriteBytes(folder + "/" + GetGIDataFileName(system.hash, "vis"), VisibilityFile(system));
        ok &= WriteBytes(folder + "/" + GetGIDataFileName(system.hash, "taw"), AlbedoWorkspaceFile(system));
        ok &= WriteBytes(folder + "/" + GetGIDataFileName(system.hash, "rsc"), SystemCoreFile(system));
        ok &= WriteBytes(folder + "/" + GetGIDataFileName(system.hash, "rnt"), NormalTextureFile(system));
        ok &= WriteBytes(folder + "/" + GetGIDataFileName(system.hash, "ecm"), ChartMapFile(system));
    }
    for (const ProbeSet& probeSet : probeSets)
        ok &= WriteBytes(folder + "/" + GetGIDataFileName(probeSet.hash, "rpc"), ProbeSetFile(probeSet));
    return ok;
}

}  // namespace GIDataWriter
