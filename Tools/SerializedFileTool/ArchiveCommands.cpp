// The web archive commands of the file tool: write an archive from files, list its header and directory, and
// extract it through the engine's own web stream (fed in pieces, as a download) into a folder.
#include "Tools/SerializedFileTool/ArchiveCommands.h"

#include "Runtime/Foundation/FileUtilities.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/PathUtilities.h"
#include "Runtime/Persistence/WebArchive.h"
#include "Runtime/Persistence/WebStream.h"
#include "Tools/WebArchiveWriter/WebArchiveWriter.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The archive is fed to its stream in pieces of this size, as a download delivers it.
constexpr size_t kFeedPieceSize = 64 * 1024;

// Returns 2, the status for a wrong command line, so that callers can return its result directly.
int ArchiveUsage()
{
    ConsolePrintf(
        "usage: SerializedFileTool archive write <out> [--raw] [--version N] <file>...\n"
        "       SerializedFileTool archive list <file>\n"
        "       SerializedFileTool archive extract <file> <folder>\n");
    return 2;
}

// Reads the whole file into memory. An empty file succeeds with no bytes, a case ReadArchive has
// to handle itself.
bool ReadBytes(const std::string& path, std::vector<UInt8>& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Takes the output path first, then options and files in any order. An option holds for the whole
// archive even when it follows some files. The inputs are all read before the writer is called, so
// an unreadable one ends the command with nothing written.
int Write(int argc, char** argv)
{
    if (argc < 1)
        return ArchiveUsage();
    const std::string out = argv[0];
    WebArchiveWriteOptions options;
    std::vector<WebArchiveFileData> files;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--raw") {
            options.compressed = false;
        } else if (argument == "--version" && i + 1 < argc) {
            const std::string value = argv[++i];
            if (value != "1" && value != "2" && value != "3") {
                ConsolePrintf("SerializedFileTool: --version takes 1, 2 or 3\n");
                return 2;
            }
            // The check above leaves a single digit, so '3' - '0' gives 3.
            options.streamVersion = UInt32(value[0] - '0');
        } else if (argument.rfind("--", 0) == 0) {
            // A --version with no value after it also ends here. A file whose name starts with two
            // dashes can be passed as ./--name.
            ConsolePrintf("SerializedFileTool: unknown option \"%s\"\n", argument.c_str());
            return ArchiveUsage();
        } else {
            // Each file is stored under its own name, without its folders.
            WebArchiveFileData file;
            file.name = LastPathComponent(argument);
            if (!ReadBytes(argument, file.bytes)) {
                ConsolePrintf("SerializedFileTool: cannot read \"%s\"\n", argument.c_str());
                return 1;
            }
            files.push_back(std::move(file));
        }
    }
    std::string error;
    if (!WriteWebArchiveToFile(files, options, out, &error)) {
        ConsolePrintf("SerializedFileTool: could not write \"%s\": %s\n", out.c_str(), error.c_str());
        return 1;
    }
    ConsolePrintf("SerializedFileTool: wrote %zu files to \"%s\"\n", files.size(), out.c_str());
    return 0;
}

// The archive fed in pieces to a web stream, as a download feeds it; the stream is returned once its thread has
// finished, with every entry complete, or null with the stored error.
struct StreamReference {
    // Null until ReadArchive makes the stream; from then on this holds the reference that the
    // destructor gives back.
    WebStream* stream = nullptr;
    ~StreamReference()
    {
        if (stream != nullptr)
            stream->Release();
    }
};

// Success means that refusal is still empty at the end. It is not cleared here, so callers must
// pass an empty string. After a refusal the stream may still be set, and reference releases it as
// usual.
bool ReadArchive(const std::string& path, StreamReference& reference, std::string& refusal)
{
    std::vector<UInt8> bytes;
    if (!ReadBytes(path, bytes)) {
        refusal = "cannot be read";
        return false;
    }
    reference.stream = new WebStream(nullptr, 0, 0, 0);
    // Pairs with the Release in StreamReference, which also covers the early returns of the
    // callers.
    reference.stream->Retain();
    WebStream& stream = *reference.stream;
    // The loop below does not run for an empty file, so the end of the data has to be announced
    // here.
    if (bytes.empty())
        stream.FeedData(nullptr, 0, true);
    // The last argument is true only for the final piece: 150000 bytes go in as 65536, 65536 and
    // 18928, and 131072 + 18928 reaches the size.
    for (size_t at = 0; at < bytes.size(); at += kFeedPieceSize) {
        const size_t piece = std::min(kFeedPieceSize, bytes.size() - at);
        stream.FeedData(bytes.data() + at, piece, at + piece == bytes.size());
    }
    // The stream works on its own thread, so its error, header and files are looked at only after
    // this wait.
    stream.WaitForDecompression();
    // Data that ends before the header is complete may leave no error and no file stream. Refusing
    // it here lets List and Extract use GetFileStream without a null check.
    if (!stream.IsFailed() && stream.GetFileStream() == nullptr)
        refusal = "Invalid Vexil Web File (Can't parse header).";
    else if (stream.IsFailed())
        refusal = stream.GetError();
    return refusal.empty();
}

// Goes through the same full read as Extract, so an archive with damaged contents is refused here
// too instead of being listed from its header.
int List(int argc, char** argv)
{
    if (argc != 1)
        return ArchiveUsage();
    StreamReference reference;
    std::string refusal;
    if (!ReadArchive(argv[0], reference, refusal)) {
        ConsolePrintf("SerializedFileTool: \"%s\" is refused: %s\n", argv[0], refusal.c_str());
        return 1;
    }
    const WebArchiveHeader& header = reference.stream->GetHeader();
    FileStream* stream = reference.stream->GetFileStream();
    ConsolePrintf(
        "signature: %s\nstream version: %u\nplayer version: %s\nengine version: %s\nsize field: %u\n"
        "header size: %u\ncomplete file size: %u\nlevels before streaming: %u\nlevels: %zu\n",
        header.compressed ? "VexilWeb" : "VexilRaw", header.streamVersion, header.playerVersion.c_str(),
        header.engineVersion.c_str(), header.sizeField, header.headerSize, header.completeFileSize,
        header.levelsBeforeStreaming, header.levels.size());
    for (size_t i = 0; i < header.levels.size(); ++i)
        ConsolePrintf("  level %zu: %u %u\n", i, header.levels[i].first, header.levels[i].second);
    ConsolePrintf("data size: %llu\nfiles: %zu\n", (unsigned long long)stream->GetTotalSize(),
                  stream->GetFiles().size());
    // The directory holds start and end offsets; the size is their difference, so 100 to 350
    // prints as 250.
    for (const WebFileEntry& entry : stream->GetFiles())
        ConsolePrintf("  %s offset %llu size %llu\n", entry.name.c_str(), (unsigned long long)entry.startOffset,
                      (unsigned long long)(entry.endOffset - entry.startOffset));
    return 0;
}

// Makes each folder of name below root, refusing any component that exists as something other than a real
// folder (a link could lead outside root); answers the file's path, or empty.
std::string PrepareOutputPath(const std::string& root, const std::string& name)
{
    // Checked before anything is created, so a refused name leaves no folders behind.
    if (!IsSafeArchiveEntryName(name))
        return std::string();
    std::string path = root;
    const std::vector<std::string> components = SplitByChar(name.c_str(), name.size(), '/');
    // Stops before the last component, which is the file itself: a/b/c.dat below /out makes /out/a
    // and /out/a/b and answers /out/a/b/c.dat.
    for (size_t i = 0; i + 1 < components.size(); ++i) {
        path += "/" + components[i];
        struct stat info;
        // lstat looks at the link itself; stat would follow it and report the folder it points to.
        if (lstat(path.c_str(), &info) == 0) {
            if (!S_ISDIR(info.st_mode))
                return std::string();
        } else if (mkdir(path.c_str(), 0755) != 0) {
            return std::string();
        }
    }
    return path + "/" + components.back();
}

// Copies an entry's cache file to its output path, holding it in memory whole. An empty entry
// skips the read but still creates its file. After a failed write the output stays, truncated or
// partly filled.
bool WriteOutputFile(const std::string& path, const std::string& source)
{
    const UInt64 size = GetFileLength(source.c_str());
    std::vector<UInt8> bytes(static_cast<size_t>(size));
    if (size != 0 && !ReadFromFile(source.c_str(), bytes.data(), 0, size))
        return false;
    // O_NOFOLLOW: an existing link in the folder's place is not written through.
    const int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (descriptor < 0)
        return false;
    size_t written = 0;
    // write may take fewer bytes than asked: if 4096 of 10000 are taken, the next call starts at
    // 4096 with 5904 left. A count of 0 is a failure, or the loop could spin forever.
    while (written < bytes.size()) {
        const ssize_t count = ::write(descriptor, bytes.data() + written, bytes.size() - written);
        if (count <= 0) {
            close(descriptor);
            return false;
        }
        written += size_t(count);
    }
    // Some file systems report a delayed write error only at close, so its result decides too.
    return close(descriptor) == 0;
}

// Stops at the first entry that cannot be written and returns 1; files extracted before it stay in
// the folder.
int Extract(int argc, char** argv)
{
    if (argc != 2)
        return ArchiveUsage();
    const std::string archive = argv[0];
    const std::string folder = argv[1];
    StreamReference reference;
    std::string refusal;
    if (!ReadArchive(archive, reference, refusal)) {
        ConsolePrintf("SerializedFileTool: \"%s\" is refused: %s\n", archive.c_str(), refusal.c_str());
        return 1;
    }
    FileStream* stream = reference.stream->GetFileStream();
    // An existing folder is accepted. mkdir makes one level only, so the parent must exist
    // already.
    if (mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) {
        ConsolePrintf("SerializedFileTool: cannot make the folder \"%s\"\n", folder.c_str());
        return 1;
    }
    // Links in the folder the user named are resolved once here, so the link check in
    // PrepareOutputPath concerns only the components that come from entry names. realpath
    // allocates the result, hence the copy and the free.
    char* resolved = realpath(folder.c_str(), nullptr);
    if (resolved == nullptr) {
        ConsolePrintf("SerializedFileTool: cannot make the folder \"%s\"\n", folder.c_str());
        return 1;
    }
    const std::string root = resolved;
    std::free(resolved);
    // Entries are copied from their cache files while reference still holds the stream.
    for (const WebFileEntry& entry : stream->GetFiles()) {
        const std::string path = PrepareOutputPath(root, entry.name);
        if (path.empty() || !WriteOutputFile(path, entry.cachePath)) {
            ConsolePrintf("SerializedFileTool: cannot write \"%s\" inside \"%s\"\n", entry.name.c_str(),
                          folder.c_str());
            return 1;
        }
        ConsolePrintf("  %s\n", entry.name.c_str());
    }
    ConsolePrintf("SerializedFileTool: extracted %zu files to \"%s\"\n", stream->GetFiles().size(), folder.c_str());
    return 0;
}

}  // namespace

// argv[0] is the command word, and each command gets the arguments after it, so its own argv[0] is
// its first argument. The status is 0 on success, 1 when the work fails and 2 for a wrong command
// line.
int RunArchiveCommand(int argc, char** argv)
{
    if (argc < 1)
        return ArchiveUsage();
    const std::string command = argv[0];
    if (command == "write")
        return Write(argc - 1, argv + 1);
    if (command == "list")
        return List(argc - 1, argv + 1);
    if (command == "extract")
        return Extract(argc - 1, argv + 1);
    return ArchiveUsage();
}
