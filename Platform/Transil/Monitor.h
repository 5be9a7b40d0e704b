#pragma once
// Monitors: the re-entrant lock every script object carries (`lock (obj) { ... }`), with
// Wait/Pulse. The lock record is made on first use and lives as long as its object.
#include <cstdint>

namespace Transil {

struct Object;

// Null raises ArgumentNullException. Exit, Wait and Pulse by a thread that does not hold the
// monitor raise SynchronizationLockException.
void MonitorEnter(Object* object);
// timeoutMs < 0 waits for ever; 0 tries once.
bool MonitorTryEnter(Object* object, int32_t timeoutMs);
void MonitorExit(Object* object);
bool MonitorIsEntered(Object* object);
// Releases the monitor fully, waits for a pulse (or the timeout), then takes it back with the same
// recursion count. False on timeout.
bool MonitorWait(Object* object, int32_t timeoutMs = -1);
void MonitorPulse(Object* object);
void MonitorPulseAll(Object* object);

// `lock (object) { ... }`: holds the monitor for the scope; the object stays alive meanwhile.
class Lock {
public:
    explicit Lock(Object* object) : m_Object(object) { MonitorEnter(object); }
    ~Lock();
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

private:
    Object* volatile m_Object;
};

}  // namespace Transil
