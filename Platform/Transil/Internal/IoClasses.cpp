/*
 * Holds a table of pointers to the functions that return class records and calls them one after
 * another, so the linker must keep the definitions behind them.
 */
#include "Platform/Transil/Internal/IoClasses.h"

#include "Platform/Transil/BinaryReader.h"
#include "Platform/Transil/BinaryWriter.h"
#include "Platform/Transil/Convert.h"
#include "Platform/Transil/CryptoAes.h"
#include "Platform/Transil/DateTime.h"
#include "Platform/Transil/Digest.h"
#include "Platform/Transil/Directory.h"
#include "Platform/Transil/File.h"
#include "Platform/Transil/Json.h"
#include "Platform/Transil/MemoryStream.h"
#include "Platform/Transil/Path.h"
#include "Platform/Transil/StreamReader.h"
#include "Platform/Transil/StreamWriter.h"

namespace Transil {

void LinkIoClasses() noexcept
{
    // An entry is a plain function taking nothing, and noexcept is part of the pointer type, so a
    // getter that may throw doesn't compile here. The two enums have no StaticClass of their own
    // and go through ClassTraits. A class left out still builds, but nothing here then makes the
    // linker take its object file.
    Class* (*const kClasses[])() noexcept = {
        &Stream::StaticClass,
        &MemoryStream::StaticClass,
        &FileStream::StaticClass,
        &BinaryReader::StaticClass,
        &BinaryWriter::StaticClass,
        &StreamReader::StaticClass,
        &StreamWriter::StaticClass,
        &File::StaticClass,
        &Directory::StaticClass,
        &Path::StaticClass,
        &Encoding::StaticClass,
        &UTF8Encoding::StaticClass,
        &UnicodeEncoding::StaticClass,
        &Convert::StaticClass,
        &CryptographicException::StaticClass,
        &Rfc2898DeriveBytes::StaticClass,
        &HashAlgorithm::StaticClass,
        &MD5::StaticClass,
        &SHA1::StaticClass,
        &SHA256::StaticClass,
        &ICryptoTransform::StaticClass,
        &Aes::StaticClass,
        &AesCryptoTransform::StaticClass,
        &DateTime::StaticClass,
        &ClassTraits<DateTimeKind>::Get,
        &ClassTraits<DayOfWeek>::Get,
        &JsonException::StaticClass,
        &JsonSerializer::StaticClass,
    };
    // The results are dropped, as the calls matter only for their effect.
    for (auto staticClass : kClasses)
        staticClass();
}

}  // namespace Transil
