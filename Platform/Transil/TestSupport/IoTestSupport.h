/*
 * Gives tests a scratch folder and moves bytes between standard containers, script arrays and
 * files. TempFolder owns its directory for the length of a scope, and Script turns a name inside
 * it into a script string for the calls under test.
 */
#pragma once
// Helpers of the stream, file, encoding and serializer tests: a scratch folder, byte arrays from
// literals, whole files read and written (the exception a call raises: ExceptionTestSupport.h).
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "Platform/Transil/Array.h"
#include "Platform/Transil/Exception.h"
#include "Platform/Transil/String.h"
#include "Platform/Transil/TestSupport/ExceptionTestSupport.h"

namespace TestSupport {

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class TempFolder {
public:
    TempFolder()
    {
        // mkdtemp overwrites the X's in place, so the pattern must be a writable string; m_Path is
        // set only on success and otherwise stays empty.
        std::string pattern = (std::filesystem::temp_directory_path() / "transil-io-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr)
            m_Path = pattern;
    }
    ~TempFolder()
    {
        // The error_code overload reports failure without throwing a filesystem error out of the
        // destructor.
        std::error_code ignored;
        if (!m_Path.empty())
            std::filesystem::remove_all(m_Path, ignored);
    }
    // A copy would remove the same folder a second time, while the other object still uses it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return m_Path; }
    std::string operator/(const std::string& name) const { return m_Path + "/" + name; }
    Transil::String* Script(const std::string& name) const { return Transil::String::New(*this / name); }

private:
    std::string m_Path;
};

inline Transil::Array<uint8_t>* Bytes(const std::vector<uint8_t>& bytes)
{
    auto* array = Transil::Array<uint8_t>::New(static_cast<int32_t>(bytes.size()));
    if (!bytes.empty())
        std::memcpy(array->Data(), bytes.data(), bytes.size());
    return array;
}
inline Transil::Array<uint8_t>* Bytes(const std::string& bytes)
{
    return Bytes(std::vector<uint8_t>(bytes.begin(), bytes.end()));
}
inline std::vector<uint8_t> Vector(Transil::Array<uint8_t>* array)
{
    // Null and an empty array both give an empty vector.
    if (array == nullptr)
        return {};
    return std::vector<uint8_t>(array->Data(), array->Data() + array->Length());
}

inline std::string ReadWholeFile(const std::string& path)
{
    // A file that cannot be opened reads as empty text, just like an empty file.
    std::string text;
    if (FILE* file = std::fopen(path.c_str(), "rb")) {
        char chunk[4096];
        for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;)
            text.append(chunk, n);
        std::fclose(file);
    }
    return text;
}
inline void WriteWholeFile(const std::string& path, const std::string& bytes)
{
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
}

}  // namespace TestSupport
