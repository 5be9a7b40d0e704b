/*
 * Opens the path once and makes every check on that descriptor, so the file judged is the file
 * read even if the path is replaced meanwhile. Each exit after a successful open closes the
 * descriptor. Results other than Read leave the text empty, and SmallFileReason words them for a
 * message.
 */
#include "Platform/iOS/Internal/SmallFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace iOS {

SmallFileResult ReadSmallRegularFile(const std::string& path, size_t maximumBytes, std::string& text)
{
    text.clear();
    // Non-blocking, so that opening a named pipe returns at once; the type is checked on what was opened.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return errno == ENOENT ? SmallFileResult::Missing : SmallFileResult::Failed;
    struct stat info;
    if (::fstat(fd, &info) != 0) {
        // close may overwrite errno, and SmallFileReason words a Failed result from it, so the
        // error of fstat is put back afterwards.
        const int saved = errno;
        ::close(fd);
        errno = saved;
        return SmallFileResult::Failed;
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return SmallFileResult::NotARegularFile;
    }
    if (info.st_size < 0 || uint64_t(info.st_size) > maximumBytes) {
        ::close(fd);
        return SmallFileResult::TooLarge;
    }
    // The size can change under us: read at most one byte past the cap to tell.
    text.resize(maximumBytes + 1);
    size_t got = 0;
    while (got < text.size()) {
        const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int saved = errno;
            ::close(fd);
            text.clear();
            errno = saved;
            return SmallFileResult::Failed;
        }
        if (n == 0)
            break;
        got += size_t(n);
    }
    ::close(fd);
    // With a cap of 100 the buffer is 101 bytes. A file that grew to 150 after fstat fills it and
    // ends here, while one of exactly 100 stops at the zero read and passes.
    if (got > maximumBytes) {
        text.clear();
        return SmallFileResult::TooLarge;
    }
    text.resize(got);
    return SmallFileResult::Read;
}

const char* SmallFileReason(SmallFileResult result)
{
    switch (result) {
    case SmallFileResult::Read:
        return "read";
    case SmallFileResult::Missing:
        return "no such file";
    case SmallFileResult::NotARegularFile:
        return "not a regular file";
    case SmallFileResult::TooLarge:
        return "too large";
    case SmallFileResult::Failed:
        // Reads errno as it is now, so ask for the reason before any other call that may set it.
        return std::strerror(errno);
    }
    return "";
}

}  // namespace iOS
