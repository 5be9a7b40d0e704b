#pragma once
// Temporary: the IO exception classes until the core library's exception header declares them.
#include "Platform/Transil/Exception.h"

namespace Transil {

struct IOException : SystemException {
    TRANSIL_CLASS(IOException);
};
struct FileNotFoundException : IOException {
    TRANSIL_CLASS(FileNotFoundException);
};
struct DirectoryNotFoundException : IOException {
    TRANSIL_CLASS(DirectoryNotFoundException);
};
struct EndOfStreamException : IOException {
    TRANSIL_CLASS(EndOfStreamException);
};
struct UnauthorizedAccessException : SystemException {
    TRANSIL_CLASS(UnauthorizedAccessException);
};

}  // namespace Transil
