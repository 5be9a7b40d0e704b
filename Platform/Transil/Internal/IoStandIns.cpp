/*
 * Defines the records of the IO exceptions with empty bodies, where the last argument repeats the
 * base from the header; UnauthorizedAccessException is no IOException, so handlers for that type
 * miss it.
 */
#include "Platform/Transil/Internal/IoStandIns.h"

namespace Transil {

TRANSIL_DEFINE_CLASS(IOException, "System.IO", "IOException", "mscorlib", SystemException) {}
TRANSIL_DEFINE_CLASS(FileNotFoundException, "System.IO", "FileNotFoundException", "mscorlib", IOException) {}
TRANSIL_DEFINE_CLASS(DirectoryNotFoundException, "System.IO", "DirectoryNotFoundException", "mscorlib", IOException) {}
TRANSIL_DEFINE_CLASS(EndOfStreamException, "System.IO", "EndOfStreamException", "mscorlib", IOException) {}
TRANSIL_DEFINE_CLASS(UnauthorizedAccessException, "System", "UnauthorizedAccessException", "mscorlib", SystemException)
{
}

}  // namespace Transil
