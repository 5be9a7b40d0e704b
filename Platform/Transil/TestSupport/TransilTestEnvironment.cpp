// Starts the collector on the test program's main thread before any test runs.
#include <gtest/gtest.h>

#include "Platform/Transil/RuntimeApi.h"

namespace {

class TransilEnvironment : public ::testing::Environment {
public:
    void SetUp() override { RuntimeApi::Initialize("Transil Root Domain"); }
};

::testing::Environment* const g_Environment = ::testing::AddGlobalTestEnvironment(new TransilEnvironment());

}  // namespace
