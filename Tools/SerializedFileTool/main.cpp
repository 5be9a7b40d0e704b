// Writes a small scene made in code as a serialized file in any accepted format, and prints what a
// serialized file holds.
//   SerializedFileTool write <out> [--version N] [--big-endian] [--no-type-trees] [--objects N]
//   SerializedFileTool dump <file>
//   SerializedFileTool check <file>...      every object by its stored tree, and against this build's tree and read
//   SerializedFileTool archive write <out> [--raw] [--version N] <file>...
//   SerializedFileTool archive list <file>
//   SerializedFileTool archive extract <file> <folder>
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Objects/BaseObject.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialization/CacheReader.h"
#include "Runtime/Persistence/SerializedFile.h"
#include "Tools/SerializedFileTool/ArchiveCommands.h"
#include "Tools/SerializedFileTool/StoredTreeCheck.h"
#include "Tools/SerializedFileTool/ToolEngine.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {
// Counts game objects, not written objects: each one brings a transform, so the highest path ID is
// 2000000. Indices in this range also convert to float exactly, which keeps the positions
// WriteScene derives from them whole.
constexpr int kMaximumObjects = 1000000;

int Usage()
{
    ConsolePrintf(
        "usage: SerializedFileTool write <out> [--version N] [--big-endian] [--no-type-trees] [--objects N]\n"
        "       SerializedFileTool dump <file>\n"
        "       SerializedFileTool check <file>...\n"
        "       SerializedFileTool archive write <out> [--raw] [--version N] <file>...\n"
        "       SerializedFileTool archive list <file>\n"
        "       SerializedFileTool archive extract <file> <folder>\n");
    // Run also answers 2 for a refused option value, while 1 from WriteScene or Dump means the
    // work itself failed.
    return 2;
}

bool ParseNumber(const char* text, long minimum, long maximum, long& value)
{
    char* end = nullptr;
    value = strtol(text, &end, 10);
    // The whole text has to be one decimal number: "" fails because end stays at text, "12x"
    // because end stops at the x. A number too large for long comes back from strtol as its limit,
    // which the range test refuses for the maxima used here. value is overwritten even when the
    // answer is false.
    return end != text && *end == '\0' && value >= minimum && value <= maximum;
}

// A game object with a transform per node; node i > 0 hangs under node (i - 1) / 2.
int WriteScene(const std::string& path, const SerializedFileWriteOptions& options, int count)
{
    std::vector<Vexil::GameObject*> gameObjects;
    std::vector<Transform*> transforms;
    for (int i = 0; i < count; ++i) {
        auto* g = static_cast<Vexil::GameObject*>(
            CreateObjectFromClassID(Vexil::GameObject::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
        auto* t = static_cast<Transform*>(
            CreateObjectFromClassID(Transform::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
        g->SetName(("Node" + std::to_string(i)).c_str());
        g->SetLayer(UInt32(i % 32));
        t->Reset();
        g->AddComponentWithoutNotification(t);
        // Positions follow from the index alone, so two runs place nodes alike: node 9 lies at (9,
        // 2, -4).
        t->SetLocalPositionDeferred(Vector3f(float(i), float(i % 7), -float(i % 5)));
        // A parent's index is lower than its child's, so its transform is already in the list:
        // nodes 1 and 2 look up 0, node 5 looks up 2.
        if (i > 0)
            t->SetFather(transforms[size_t(i - 1) / 2]);
        gameObjects.push_back(g);
        transforms.push_back(t);
    }
    SerializedFileBuilder builder(options);
    // Objects go to the builder only once the whole tree is linked, because a node gains its
    // children in later rounds of the loop above: node 0 gets nodes 1 and 2 after its own.
    for (size_t i = 0; i < gameObjects.size(); ++i) {
        // Path IDs start at 1 and alternate between game object and transform, so none repeats:
        // node 0 takes 1 and 2, node 3 takes 7 and 8.
        builder.AddObject(*gameObjects[i], SInt64(2 * i + 1));
        builder.AddObject(*transforms[i], SInt64(2 * i + 2));
    }
    // The result is kept instead of returned at once, so that the objects are deleted after a
    // failed write too.
    const bool written = builder.WriteToFile(path);
    // Never awoken nor activated: deleted directly.
    for (Transform* t : transforms)
        DeleteObject(t);
    for (Vexil::GameObject* g : gameObjects)
        DeleteObject(g);
    if (!written) {
        ConsolePrintf("SerializedFileTool: could not write \"%s\"\n", path.c_str());
        return 1;
    }
    ConsolePrintf("SerializedFileTool: wrote %d objects to \"%s\"\n", count * 2, path.c_str());
    return 0;
}

// Prints the tables first, then the fields. Damaged objects turn the status to 1 but do not hold
// back the output for the others.
int Dump(const std::string& path)
{
    SerializedObjectFile* file = new SerializedObjectFile();
    const bool accepted =
        file->InitializeRead(path.c_str(), ResourceImageGroup(), FileCacherRead::kPersistentManagerBlockSize, 0, 0, -1);
    int status = 0;
    if (accepted) {
        ConsolePrintf("%s", DumpSerializedFile(*file).c_str());
        // Must start empty: ReadWholeFile appends, and the field dump uses file offsets as indices
        // into these bytes.
        std::vector<UInt8> contents;
        if (!ReadWholeFile(path, contents)) {
            ConsolePrintf("SerializedFileTool: could not read \"%s\"\n", path.c_str());
            status = 1;
        } else {
            bool complete = true;
            ConsolePrintf("%s", DumpSerializedFileFields(*file, contents, complete).c_str());
            if (!complete) {
                ConsolePrintf("SerializedFileTool: \"%s\" holds objects whose data does not match their layout\n",
                              path.c_str());
                status = 1;
            }
        }
    } else {
        ConsolePrintf("SerializedFileTool: \"%s\" is not a serialized file this reader accepts: %s\n", path.c_str(),
                      file->GetRefusalReason().c_str());
        status = 1;
    }
    // Both branches end here, after the refusal reason has been printed, since that text is asked
    // of the file object.
    file->Release();
    return status;
}

int Run(int argc, char** argv)
{
    if (argc < 3)
        return Usage();
    const std::string command = argv[1];
    // The archive commands get argv from their own subcommand on, so "archive list x" arrives as
    // "list x" with a count of 2.
    if (command == "archive")
        return RunArchiveCommand(argc - 2, argv + 2);
    if (command == "check")
        return CheckStoredTrees(std::vector<std::string>(argv + 2, argv + argc));
    const std::string path = argv[2];
    if (command == "dump")
        return argc == 3 ? Dump(path) : Usage();
    if (command != "write")
        return Usage();
    SerializedFileWriteOptions options;
    long objects = 8;
    // Options may come in any order, and a repeated one overrides the earlier value. "--version"
    // or "--objects" as the last word has no value to take and ends up in the unknown option
    // branch.
    for (int i = 3; i < argc; ++i) {
        const std::string option = argv[i];
        long value = 0;
        if (option == "--big-endian") {
            options.bigEndian = true;
        } else if (option == "--no-type-trees") {
            options.typeTrees = false;
        } else if (option == "--version" && i + 1 < argc) {
            if (!ParseNumber(argv[++i], 0, kSerializedFileFormatVersion, value) || value == 1) {
                ConsolePrintf("SerializedFileTool: --version takes 0 or 2 to %d\n", int(kSerializedFileFormatVersion));
                return 2;
            }
            options.formatVersion = SInt32(value);
        } else if (option == "--objects" && i + 1 < argc) {
            if (!ParseNumber(argv[++i], 1, kMaximumObjects, value)) {
                ConsolePrintf("SerializedFileTool: --objects takes 1 to %d game objects\n", kMaximumObjects);
                return 2;
            }
            objects = value;
        } else {
            ConsolePrintf("SerializedFileTool: unknown option \"%s\"\n", option.c_str());
            return Usage();
        }
    }
    return WriteScene(path, options, int(objects));
}
}  // namespace

int main(int argc, char** argv)
{
    const bool reader = StartToolEngine();
    const int status = reader ? Run(argc, argv) : 1;
    if (!reader)
        ConsolePrintf("SerializedFileTool: the file reader could not start\n");
    // Runs even when the reader did not start, because the rest of the engine is up by then. Run
    // has returned, so its objects and files are gone before the engine goes down.
    StopToolEngine();
    return status;
}
