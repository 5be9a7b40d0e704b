/*
 * Sets up and tears down the engine around each test, clearing g_Events so that no test reads
 * another's events, and registers the probe's accessors by name.
 */
#include "Packages/Tween/ChainedTweens/TestSupport/GlideTestSupport.h"

#include "Platform/Transil/Delegate.h"

namespace GlideTest {

std::vector<std::string> g_Events;

TRANSIL_DEFINE_CLASS(GlideProbe, "Game", "GlideProbe", "TestScripts", Transil::Object)
{
    TRANSIL_METHOD(get_level);
    TRANSIL_METHOD(set_level);
    TRANSIL_METHOD(get_count);
    TRANSIL_METHOD(set_count);
    TRANSIL_METHOD(get_offset);
    TRANSIL_METHOD(set_offset);
    TRANSIL_METHOD(get_size);
    TRANSIL_METHOD(set_size);
    TRANSIL_METHOD(get_tint);
    TRANSIL_METHOD(set_tint);
}

void GlideEngineTest::SetUp()
{
    TweenTest::TweenEngineTest::SetUp();
    Packages::Glide::resetState();
    g_Events.clear();
}

void GlideEngineTest::TearDown()
{
    Packages::Glide::resetState();
    TweenTest::TweenEngineTest::TearDown();
}

Packages::GlideTweenHandler* GlideEngineTest::Recorder(const char* tag)
{
    // The lambda keeps the pointer, not the text, so tag must outlive the handler, as a literal
    // does.
    return Transil::NewDelegateFromLambda<Packages::GlideTweenHandler>(
        [tag](Packages::AbstractGlideTween*) { g_Events.push_back(tag); });
}

}  // namespace GlideTest
