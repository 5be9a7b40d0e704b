#pragma once
// The save files' fixture: the engine brought up with the script runtime and the engine's internal calls, the
// application's folders under a fresh temporary root (the persistent folder is <root>/Documents), the library's
// defaults and file cache reset. Helpers turn script byte arrays into vectors and back.
#include "Packages/SaveFiles/Coffer.h"

#include "Platform/Transil/Exception.h"

#include "TestSupport/EngineTestScope.h"

#include <gtest/gtest.h>

class Object;

#include <cstdint>
#include <string>
#include <vector>

namespace CofferTest {

class CofferEngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The persistent folder (where relative identifiers land).
    std::string Persistent() const;
    std::vector<uint8_t> FileBytes(const std::string& relativePath) const;
    void WriteFileBytes(const std::string& relativePath, const std::vector<uint8_t>& bytes) const;
    bool FileExists(const std::string& relativePath) const;

    std::string m_Root;
    bool m_SharedRoot = false;
    EngineTestScope m_Engine;
    std::vector<::Object*> m_Made;
};

Transil::String* S(const std::string& text);
std::vector<uint8_t> Vec(Transil::Array<uint8_t>* bytes);
Transil::Array<uint8_t>* Arr(const std::vector<uint8_t>& bytes);
// The bytes a memory writer stores after the function wrote its records.
template <class F>
std::vector<uint8_t> MemoryRecords(
    F&& write, Packages::CofferSettings settings = Packages::CofferSettings(Packages::SaveLocation::Memory))
{
    Packages::CofferWriter writer(settings);
    write(writer);
    writer.Save();
    return Vec(writer.stream.storedBytes);
}
std::string Hex(const std::vector<uint8_t>& bytes);
// The class of the script exception the function raises; null when it raises none.
template <class F>
Transil::Class* RaisedClass(F&& f)
{
    try {
        f();
    } catch (const Transil::ScriptException& e) {
        return e.Get()->m_Class;
    }
    return nullptr;
}

}  // namespace CofferTest
