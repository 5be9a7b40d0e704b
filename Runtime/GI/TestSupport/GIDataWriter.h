#pragma once
// Writes a level's GI data folder for fixtures: every kind of file for each system and probe set described.
#include "Platform/GIKit/GIKit.h"
#include "Runtime/Foundation/Hash128.h"

#include <cstdint>
#include <string>
#include <vector>

namespace GIDataWriter {

struct System {
    Hash128 hash;
    gikit::SystemDescription description;
    // The input workspace's sample points, x, y, z each; empty: description.inputPointCount of them at the kit
    // writer's own places.
    std::vector<float> inputPoints;
};

struct ProbeSet {
    Hash128 hash;
    int32_t probeCount;
};

// A hash whose bytes all derive from seed.
Hash128 MakeHash(uint32_t seed);
// A system of the given output and albedo sizes, environment resolution 8 and two debug points.
System MakeSystem(uint32_t seed, int32_t outputWidth, int32_t outputHeight, int32_t albedoWidth = 0,
                  int32_t albedoHeight = 0);

// The bytes of each kind's file.
std::vector<uint8_t> InputWorkspaceFile(const System& system);
std::vector<uint8_t> VisibilityFile(const System& system);
std::vector<uint8_t> AlbedoWorkspaceFile(const System& system);
std::vector<uint8_t> SystemCoreFile(const System& system);
std::vector<uint8_t> NormalTextureFile(const System& system);
std::vector<uint8_t> ChartMapFile(const System& system);
std::vector<uint8_t> ProbeSetFile(const ProbeSet& probeSet);

// Writes the seven kinds' files of every system and probe set under folder (creating the subfolders); false
// when a file could not be written.
bool WriteFolder(const std::string& folder, const std::vector<System>& systems, const std::vector<ProbeSet>& probeSets);
bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace GIDataWriter
