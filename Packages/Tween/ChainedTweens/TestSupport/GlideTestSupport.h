#pragma once
// The chained tweens' fixture: the argument-table tweens' engine (script runtime, internal calls, the player's
// managers on a virtual clock) with the manager's statics back at their program start, and a probe object whose
// public properties the named-value properties reach by name.
#include "Packages/Tween/ChainedTweens/GlideProperties.h"
#include "Packages/Tween/ChainedTweens/GlideTween.h"
#include "Packages/Tween/ComponentTweens/TestSupport/TweenTestSupport.h"

#include <string>
#include <vector>

namespace GlideTest {

class GlideEngineTest : public TweenTest::TweenEngineTest {
protected:
    void SetUp() override;
    void TearDown() override;
    VexilEngine::Transform* MakeTransform(const char* name) { return MakeObject(name)->get_transform(); }
    // A handler that appends "<tag>" to g_Events.
    static Packages::GlideTweenHandler* Recorder(const char* tag);
};

// Events recorded by Recorder handlers, in order.
extern std::vector<std::string> g_Events;

// Public properties of each value type the named-value properties drive.
struct GlideProbe : Transil::Object {
    TRANSIL_CLASS(GlideProbe);
    TRANSIL_DECLARE_FIELD(float, m_Level);
    TRANSIL_DECLARE_FIELD(int32_t, m_Count);
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, m_Offset);
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector2, m_Size);
    TRANSIL_DECLARE_FIELD(VexilEngine::Color, m_Tint);
    TRANSIL_DECLARE_FIELD(int32_t, m_Writes);
    float get_level() { return m_Level; }
    void set_level(float value)
    {
        m_Level = value;
        ++m_Writes;
    }
    int32_t get_count() { return m_Count; }
    void set_count(int32_t value) { m_Count = value; }
    VexilEngine::Vector3 get_offset() { return m_Offset; }
    void set_offset(VexilEngine::Vector3 value) { m_Offset = value; }
    VexilEngine::Vector2 get_size() { return m_Size; }
    void set_size(VexilEngine::Vector2 value) { m_Size = value; }
    VexilEngine::Color get_tint() { return m_Tint; }
    void set_tint(VexilEngine::Color value) { m_Tint = value; }
};

}  // namespace GlideTest
