/*
 * Brings up an engine with its managers for each save-file test and takes it down again. SetUp
 * chooses the root folder, starts the modules, creates the managers in turn and resets the
 * library's static state; TearDown resets that state again and unwinds the rest, objects first and
 * the engine last. The list of made managers links the two, since whatever SetUp records there
 * TearDown deletes. The file helpers work on paths under the persistent folder, and the free
 * functions convert bytes for comparison in assertions.
 */
#include "Packages/SaveFiles/TestSupport/CofferTestSupport.h"

#include "Packages/SaveFiles/CofferCache.h"

#include "Runtime/Foundation/ApplicationFolders.h"
#include "Runtime/Mesh/TestSupport/MeshTestModule.h"
#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/TagManager.h"
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"
#include "Runtime/Objects/TestSupport/ObjectsTestModule.h"
#include "Runtime/Objects/TransilManager.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Physics/TestSupport/PhysicsTestModule.h"
#include "Runtime/Player/HeadlessKeyboard.h"
#include "Runtime/Renderers/TestSupport/RenderersTestModule.h"
#include "Runtime/Rendering/TestSupport/RenderingTestModule.h"
#include "Runtime/Player/TestSupport/PlayerTestModule.h"
#include "Runtime/ScriptingBindings/TestSupport/ScriptingBindingsTestModule.h"
#include "Runtime/ShaderAssets/TestSupport/ShaderAssetsTestModule.h"
#include "Runtime/TextureObjects/TestSupport/TextureObjectsTestModule.h"
#include "Runtime/Textures/TestSupport/TexturesTestModule.h"
#include "Runtime/Transil/TestSupport/ScriptingTestModule.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace CofferTest {

namespace {
// Creates the manager from its class ID and records it in the list, which is what gets it deleted
// in TearDown. A manager made any other way would not be in that list.
template <class T>
T* MakeManager(std::vector<::Object*>& made)
{
    auto* object =
        static_cast<T*>(CreateObjectFromClassID(T::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
    made.push_back(object);
    return object;
}
}  // namespace

void CofferEngineTest::SetUp()
{
    // A child run of a test shares its parent's root (COFFER_TEST_ROOT) and leaves it in place.
    if (const char* shared = std::getenv("COFFER_TEST_ROOT")) {
        m_Root = shared;
        m_SharedRoot = true;
    } else {
        // mkdtemp writes the chosen name over the X characters, so the pattern has to be a
        // writable array and not a pointer to a literal.
        char pattern[] = "/tmp/CofferTestXXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_Root = pattern;
    }
    SetApplicationRootPath(m_Root.c_str());
    RegisterHeadlessKeyboardInternalCalls();
    m_Engine.Start({Module::Objects, Module::Scripting, Module::ScriptingBindings, Module::Player, Module::Physics,
                    Module::Renderers, Module::Meshes, Module::MeshRenderers, Module::Textures, Module::TextureObjects,
                    Module::Rendering, Module::ScreenEffects, Module::ShaderAssets});
    // A fatal assertion inside Start leaves only the function it is in, so the failure has to be
    // looked for here before the managers are made on an engine that did not start.
    if (HasFatalFailure())
        return;
    auto* tags = MakeManager<TagManager>(m_Made);
    tags->ResetToDefaults();
    GetManagerContext().SetManager(ManagerContext::kTagManager, tags);
    MakeManager<DelayedCallManager>(m_Made);
    auto* scripts = MakeManager<TransilManager>(m_Made);
    GetManagerContext().SetManager(ManagerContext::kTransilManager, scripts);
    // Both names go into the list before AwakeFromLoad, so that call finds them there.
    scripts->GetAssemblyNames().push_back("VexilEngine.dll");
    scripts->GetAssemblyNames().push_back("Packages.dll");
    scripts->AwakeFromLoad(kDidLoadFromDisk);
    auto* time = MakeManager<TimeManager>(m_Made);
    time->AwakeFromLoad(kDidLoadFromDisk);
    GetManagerContext().SetManager(ManagerContext::kTimeManager, time);
    if (!BehaviourManagersExist())
        CreateBehaviourManagers();
    // Settings, file cache and step hook are static and outlive a fixture, so they are reset here
    // as well as in TearDown; a test then starts the same whatever ran before it in the process.
    Packages::CofferGlobalSettings::ResetDefaults();
    Packages::CofferCache::fileCaches.clear();
    Packages::CofferStoreHooks::s_BeforeStep = nullptr;
}

void CofferEngineTest::TearDown()
{
    Packages::CofferStoreHooks::s_BeforeStep = nullptr;
    Packages::CofferCache::fileCaches.clear();
    Packages::CofferGlobalSettings::ResetDefaults();
    // The scene's objects, the test's and those the code under it made, go as a scene unload takes them.
    ObjectTest::DestroyEveryGameObject();
    // The context is emptied before the managers are deleted, so it keeps no pointers to deleted
    // objects. The managers then go in the reverse of the order they were made in.
    GetManagerContext() = ManagerContext();
    for (auto it = m_Made.rbegin(); it != m_Made.rend(); ++it)
        DeleteObject(*it);
    m_Made.clear();
    // Then the assets they left (the textures, materials and meshes made by script), as the player's shutdown does.
    ObjectTest::DeleteEveryObject();
    m_Engine.Stop();
    SetApplicationRootPath(nullptr);
    // The error_code overload does not throw, so a folder that can't be removed does not fail the
    // test.
    std::error_code ignored;
    if (!m_SharedRoot)
        std::filesystem::remove_all(m_Root, ignored);
}

std::string CofferEngineTest::Persistent() const { return Packages::CofferFilenameData::GetPersistentPath(); }

// A file that can't be opened gives an empty vector, the same as an empty file; use FileExists to
// tell the two apart.
std::vector<uint8_t> CofferEngineTest::FileBytes(const std::string& relativePath) const
{
    std::ifstream in(Persistent() + "/" + relativePath, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Creates the missing parent folders first, because the stream creates only the file itself. An
// existing file is cut to nothing before the write.
void CofferEngineTest::WriteFileBytes(const std::string& relativePath, const std::vector<uint8_t>& bytes) const
{
    std::filesystem::path path = Persistent() + "/" + relativePath;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// True for a folder as well as for a file.
bool CofferEngineTest::FileExists(const std::string& relativePath) const
{
    return std::filesystem::exists(Persistent() + "/" + relativePath);
}

Transil::String* S(const std::string& text) { return Transil::String::New(text); }

// Null and an empty array both come back as an empty vector, so a test that must tell them apart
// has to look at the pointer.
std::vector<uint8_t> Vec(Transil::Array<uint8_t>* bytes)
{
    if (bytes == nullptr)
        return {};
    return std::vector<uint8_t>(bytes->Data(), bytes->Data() + bytes->Length());
}

Transil::Array<uint8_t>* Arr(const std::vector<uint8_t>& bytes)
{
    auto* array = Transil::Array<uint8_t>::New(static_cast<int32_t>(bytes.size()));
    // The data pointer of an empty vector may be null, which memcpy does not allow even for zero
    // bytes.
    if (!bytes.empty())
        std::memcpy(array->Data(), bytes.data(), bytes.size());
    return array;
}

// Upper-case pairs with a space between them: the bytes 10 and 255 give "0A FF", and no bytes give
// an empty text.
std::string Hex(const std::vector<uint8_t>& bytes)
{
    static const char* const kDigits = "0123456789ABCDEF";
    std::string text;
    for (uint8_t b : bytes) {
        if (!text.empty())
            text.push_back(' ');
        text.push_back(kDigits[b >> 4]);
        text.push_back(kDigits[b & 15]);
    }
    return text;
}

}  // namespace CofferTest
