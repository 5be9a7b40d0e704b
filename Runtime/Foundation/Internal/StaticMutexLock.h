#pragma once
// A scoped lock over a plain mutex with a static initialiser, for the registries that the first allocations of
// static initialisation already use (before any engine Mutex can exist). The mutex is a template argument, so
// each registry's lock is its own type and locks its one mutex directly:
//     pthread_mutex_t s_RegistryMutex = PTHREAD_MUTEX_INITIALIZER;
//     using RegistryLock = StaticMutexLock<s_RegistryMutex>;
#include <pthread.h>

template <pthread_mutex_t& Mutex>
class StaticMutexLock {
public:
    StaticMutexLock() { pthread_mutex_lock(&Mutex); }
    ~StaticMutexLock() { pthread_mutex_unlock(&Mutex); }
    StaticMutexLock(const StaticMutexLock&) = delete;
    StaticMutexLock& operator=(const StaticMutexLock&) = delete;
};
