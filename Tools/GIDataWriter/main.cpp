// Writes a level's GI folder of every kind of file for the systems named on the command line:
//   GIDataWriter <folder> <seed>:<width>x<height>[@<x>,<y>,<z>]... ... [--damage <seed>.<extension>]
// Each system's hash derives from its seed (GIDataWriter::MakeHash); each @x,y,z gives it a sample point of its
// input workspace there (none without). --damage cuts that system's file of the
// extension down to its first 8 bytes, a file the readers must refuse.
#include "Runtime/GI/GIKit/GIDataFiles.h"
#include "Runtime/GI/TestSupport/GIDataWriter.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

int Usage()
{
    fprintf(
        stderr,
        "usage: GIDataWriter <folder> <seed>:<width>x<height>[@<x>,<y>,<z>]... ... [--damage <seed>.<extension>]\n");
    return 2;
}

bool ParseSystem(const char* text, GIDataWriter::System& system)
{
    unsigned seed = 0;
    int width = 0;
    int height = 0;
    int used = 0;
    if (sscanf(text, "%u:%dx%d%n", &seed, &width, &height, &used) != 3 || width <= 0 || height <= 0 || width > 4096 ||
        height > 4096)
        return false;
    system = GIDataWriter::MakeSystem(seed, width, height);
    for (const char* rest = text + used; *rest != 0; rest += used) {
        float point[3] = {};
        used = 0;
        if (sscanf(rest, "@%f,%f,%f%n", &point[0], &point[1], &point[2], &used) != 3 || used == 0 ||
            !std::isfinite(point[0]) || !std::isfinite(point[1]) || !std::isfinite(point[2]))
            return false;
        system.inputPoints.insert(system.inputPoints.end(), point, point + 3);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return Usage();
    const std::string folder = argv[1];
    std::vector<GIDataWriter::System> systems;
    std::string damagedName;
    for (int i = 2; i < argc; ++i) {
        if (!strcmp(argv[i], "--damage")) {
            unsigned seed = 0;
            char extension[8] = {};
            if (i + 1 >= argc || sscanf(argv[i + 1], "%u.%7s", &seed, extension) != 2)
                return Usage();
            damagedName = GetGIDataFileName(GIDataWriter::MakeHash(seed), extension);
            ++i;
            continue;
        }
        GIDataWriter::System system;
        if (!ParseSystem(argv[i], system)) {
            fprintf(stderr, "GIDataWriter: '%s' is not <seed>:<width>x<height>[@<x>,<y>,<z>]...\n", argv[i]);
            return 2;
        }
        systems.push_back(system);
    }
    if (!GIDataWriter::WriteFolder(folder, systems, {})) {
        fprintf(stderr, "GIDataWriter: could not write the folder '%s'\n", folder.c_str());
        return 1;
    }
    if (!damagedName.empty()) {
        const std::string path = folder + "/" + damagedName;
        FILE* file = fopen(path.c_str(), "rb");
        std::vector<uint8_t> head(8);
        const bool read = file && fread(head.data(), 1, head.size(), file) == head.size();
        if (file)
            fclose(file);
        if (!read || !GIDataWriter::WriteBytes(path, head)) {
            fprintf(stderr, "GIDataWriter: could not damage '%s'\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
