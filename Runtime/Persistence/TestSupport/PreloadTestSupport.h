#pragma once
// Fixtures of the load-operation tests: a fresh object system with the loading library's classes, and
// preload operations that record what the manager makes them do.
#include "Runtime/Foundation/Mutex.h"
#include "Runtime/Foundation/Semaphore.h"
#include "Runtime/Persistence/AsyncOperation.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

class Object;

namespace PreloadTest {

// The object system, the loading library's classes registered, the preload manager and the load hooks reset
// before and after each test.
class PreloadSystemTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Before the registry is built: more class registrations of the fixture.
    virtual void RegisterMoreClasses() {}
};

// A fresh directory under the system's temporary directory, removed with its contents afterwards.
class TemporaryDirectory {
public:
    TemporaryDirectory();
    ~TemporaryDirectory();
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;
    std::string Join(const std::string& name) const { return m_Path + "/" + name; }

private:
    std::string m_Path;
};

// Destroys every object of the instance-ID map: game objects with their components first.
void DestroyAllObjects();

// What happened, in order, on whichever thread: "run A", "finish A", "complete A", "cleanup A".
class Journal {
public:
    void Add(const std::string& entry);
    std::vector<std::string> Entries();
    bool Contains(const std::string& entry);

private:
    Mutex m_Mutex;
    std::vector<std::string> m_Entries;
};

// A preload operation whose answers the test sets and whose calls the journal records.
class RecordingOperation : public PreloadManagerOperation {
public:
    RecordingOperation(const char* name, Journal& journal, bool* destroyed = nullptr);
    ~RecordingOperation() override;

    void RunOnLoadingThread() override;
    bool IntegrateWithBudget(int budgetMilliseconds) override;
    void FinishOnMainThread() override;
    bool MustFinishNow() override { return m_MustFinishNow; }
    bool CanContinueBeforeFinish() override { return m_CanContinue; }
    bool GetAllowSceneActivation() const override { return m_AllowActivation.load(); }
    void SetAllowSceneActivation(bool allow) override { m_AllowActivation.store(allow); }

    // Attaches completion and clean-up functions that write "complete <name>" and "cleanup <name>".
    void AttachJournalCallback(Object* owner);

    std::string m_Name;
    Journal& m_Journal;
    bool* m_Destroyed;
    std::atomic<bool> m_AllowActivation{true};
    bool m_MustFinishNow = false;
    bool m_CanContinue = true;
    // RunOnLoadingThread waits until the function answers true (null: no wait).
    bool (*m_RunGate)() = nullptr;
    std::vector<int> m_Budgets;  // of every IntegrateWithBudget call (main thread)
};

// Polls until the condition holds or about two seconds passed; false on time-out.
bool WaitFor(bool (*condition)(void*), void* data);

}  // namespace PreloadTest
