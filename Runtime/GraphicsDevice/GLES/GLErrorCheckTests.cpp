// The GL error check that scene runs turn on (VEXIL_GL_ERRORS=fail): each table call is followed by glGetError,
// and the first error is reported with the call that raised it; without the variable the table is untouched.
#include "Runtime/GraphicsDevice/GLES/Internal/GLErrorCheck.h"
#include "Runtime/GraphicsDevice/GLES/Internal/GLFunctionTable.h"
#include "Runtime/GraphicsDevice/TestSupport/GLTestSupport.h"
#include "Runtime/GraphicsDevice/TestSupport/GraphicsDeviceTestSupport.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct ReportedError {
    uint32_t error;
    std::string call;
};
std::vector<ReportedError> s_Reported;

void RecordReport(uint32_t error, const char* call) { s_Reported.push_back({error, call}); }

// Installs the check with the variable as given and puts the table and the report back afterwards.
class GLErrorCheckTest : public GraphicsDeviceTest {
protected:
    void SetUp() override
    {
        GraphicsDeviceTest::SetUp();
        m_Table = g_GL;
        s_Reported.clear();
        SetGLErrorReport(&RecordReport);
    }
    void TearDown() override
    {
        g_GL = m_Table;
        SetGLErrorReport(nullptr);
        unsetenv("VEXIL_GL_ERRORS");
        GraphicsDeviceTest::TearDown();
    }
    void Install(const char* mode)
    {
        if (mode != nullptr)
            setenv("VEXIL_GL_ERRORS", mode, 1);
        else
            unsetenv("VEXIL_GL_ERRORS");
        InstallGLErrorCheckIfAsked();
    }
    GLFunctionTable m_Table;
};

TEST_F(GLErrorCheckTest, TheFirstErrorIsReportedWithTheCallThatRaisedIt)
{
    Install("fail");
    ASSERT_TRUE(IsGLErrorCheckInstalled());
    EXPECT_NE(g_GL.glBindTexture, m_Table.glBindTexture);
    EXPECT_EQ(g_GL.glGetError, m_Table.glGetError);  // asked as it is

    g_GL.glEnable(GL_BLEND);
    g_GL.glDisable(GL_BLEND);
    EXPECT_TRUE(s_Reported.empty());
    {
        ExpectGLErrors expected(2);
        g_GL.glBindTexture(0xFFFF, 1);
        g_GL.glEnable(GL_BLEND);
        g_GL.glDisable(GL_BLEND);
        // An entry with a value of its own to hand back.
        EXPECT_EQ(g_GL.glCheckFramebufferStatus(0xFFFF), GLenum(0));
    }
    ASSERT_EQ(s_Reported.size(), 2u);
    EXPECT_EQ(s_Reported[0].error, uint32_t(GL_INVALID_ENUM));
    EXPECT_EQ(s_Reported[0].call, "glBindTexture");
    EXPECT_EQ(s_Reported[1].error, uint32_t(GL_INVALID_ENUM));
    EXPECT_EQ(s_Reported[1].call, "glCheckFramebufferStatus");
    // The wrappers took every flag: nothing is left for the next call.
    EXPECT_EQ(g_GL.glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(GLErrorCheckTest, ErrorsLeftBeforeTheInstallAreNotBlamedOnTheFirstCall)
{
    {
        ExpectGLErrors expected(1);
        glEnable(0xFFFF);
    }
    Install("fail");
    g_GL.glEnable(GL_BLEND);
    g_GL.glDisable(GL_BLEND);
    EXPECT_TRUE(s_Reported.empty());
}

TEST_F(GLErrorCheckTest, WithoutTheVariableOrWithAnUnknownValueTheTableIsUntouched)
{
    Install(nullptr);
    EXPECT_FALSE(IsGLErrorCheckInstalled());
    EXPECT_EQ(std::memcmp(&g_GL, &m_Table, sizeof(g_GL)), 0);

    LogCapture log;
    Install("yes");
    const std::string printed = log.Stop();
    EXPECT_FALSE(IsGLErrorCheckInstalled());
    EXPECT_EQ(std::memcmp(&g_GL, &m_Table, sizeof(g_GL)), 0);
    EXPECT_NE(printed.find("VEXIL_GL_ERRORS=\"yes\" is not understood"), std::string::npos) << printed;
}

}  // namespace
