#pragma once
// Stand-ins for the managers other subsystems define (named and numbered as the engine's, so the manager
// context finds them by name), a fake persistent manager that "stores" live objects, a byte builder for
// stored data in either byte order, and a fixture with all of them registered.
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"

#include <string>
#include <vector>

class TypeTree;

namespace ManagerTest {

extern std::vector<std::string> g_Trace;  // "Reset <class>", "Awake <class> <mode>"

#define VEXIL_DECLARE_STAND_IN_MANAGER(ClassName, BaseName)                                     \
    class ClassName : public BaseName {                                                         \
        VEXIL_DECLARE_OBJECT_CLASS(ClassName, BaseName)                                         \
    public:                                                                                     \
        ClassName(MemoryLabel label, ObjectCreationMode mode) : BaseName(label, mode) {}        \
        void Reset() override { g_Trace.push_back(std::string("Reset ") + #ClassName); }        \
        void AwakeFromLoad(int mode) override                                                   \
        {                                                                                       \
            g_Trace.push_back(std::string("Awake ") + #ClassName + " " + std::to_string(mode)); \
        }                                                                                       \
        template <class TransferFunction>                                                       \
        void Transfer(TransferFunction& transfer)                                               \
        {                                                                                       \
            Super::Transfer(transfer);                                                          \
        }                                                                                       \
    };

VEXIL_DECLARE_STAND_IN_MANAGER(PlayerSettings, GlobalGameManager)
VEXIL_DECLARE_STAND_IN_MANAGER(InputManager, GlobalGameManager)
VEXIL_DECLARE_STAND_IN_MANAGER(TimeManager, GlobalGameManager)
VEXIL_DECLARE_STAND_IN_MANAGER(GraphicsSettings, GlobalGameManager)
VEXIL_DECLARE_STAND_IN_MANAGER(QualitySettings, GlobalGameManager)
VEXIL_DECLARE_STAND_IN_MANAGER(BuildSettings, GlobalGameManager)
VEXIL_DECLARE_STAND_IN_MANAGER(RuntimeInitializeOnLoadManager, GlobalGameManager)
VEXIL_DECLARE_STAND_IN_MANAGER(RenderSettings, LevelGameManager)

// What the fake persistent manager's file holds: {local ID, class ID, instance ID it resolves to}.
struct StoredObject {
    SInt64 localID;
    SInt32 classID;
    SInt32 instanceID;
};
extern std::vector<StoredObject> g_File;
extern int g_ReserveCalls;
extern int g_LockDepth;
// Fills the manager-loading seam with the fake.
void InstallFakePersistentManager();

// Bytes of stored data, in this machine's order or the other.
class StreamBuilder {
public:
    explicit StreamBuilder(bool swapped) : m_Swapped(swapped) {}
    StreamBuilder& Int(UInt32 value);
    StreamBuilder& Int64(UInt64 value);
    // int32 length, the characters, padding to 4.
    StreamBuilder& String(const std::string& text);
    StreamBuilder& Strings(const std::vector<std::string>& texts);
    const std::vector<UInt8>& Bytes() const { return m_Bytes; }

private:
    bool m_Swapped;
    std::vector<UInt8> m_Bytes;
};

using ObjectTest::ReadObject;
using ObjectTest::ReadObjectChecked;
using ObjectTest::WriteObject;
// The names of a node's children, in order.
std::vector<std::string> ChildNames(const TypeTree& tree, const char* path);

class ManagerSystemTest : public ObjectTest::ObjectSystemTest {
protected:
    void SetUp() override;
    void TearDown() override;
};

}  // namespace ManagerTest
