// DataBuilder <sources folder> <output folder>: builds the player's built-in data files from their JSON
// sources. Exits 1 when any source is wrong (every problem is logged), so the build fails with it.
#include "Runtime/Foundation/LogAssert.h"
#include "Tools/DataBuilder/DataBuilder.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        ConsolePrintf("usage: DataBuilder <sources folder> <output folder>\n");
        return 2;
    }
    StartDataBuilderEngine(argc, argv);
    const bool built = BuildDataFolder(argv[1], argv[2]);
    StopDataBuilderEngine();
    return built ? 0 : 1;
}
