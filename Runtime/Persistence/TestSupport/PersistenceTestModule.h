#pragma once
// Loading as a test brings it up (TestSupport/EngineTestScope.h).
#include "Runtime/Objects/TestSupport/ObjectsTestModule.h"

#include "Runtime/Foundation/AsyncReadManager.h"
#include "Runtime/Foundation/FileSystem.h"
#include "Runtime/Persistence/LoadedBundleRegistry.h"
#include "Runtime/Persistence/PersistenceRegistration.h"
#include "Runtime/Persistence/PersistentManager.h"

#include <gtest/gtest.h>

namespace Module {

// The file-system registry, the asynchronous reads and the registry of loaded bundles; this library's classes
// (asset bundles, preload data, the resource manager); the persistent manager, made once the classes are.
inline constexpr EngineTestModule Persistence{
    .name = "Persistence",
    .needs = {&Objects},
    .start =
        [] {
            CreateFileSystemRegistry();
            // Real files are read through it.
            ASSERT_TRUE(AsyncReadManager::Create());
            InitializeLoadedBundleRegistry();
        },
    .registerClasses = &RegisterPersistenceClassLifecycles,
    .install = [] { CreatePersistentManager(); },
    .stop =
        [] {
            // Destroying the persistent manager destroys the asynchronous reads too.
            DestroyPersistentManager();
            DestroyAsyncReadManager();
            CleanupLoadedBundleRegistry();
            DestroyFileSystemRegistry();
        },
};

}  // namespace Module
