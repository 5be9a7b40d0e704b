#pragma once
// Test doubles of the kit's host callbacks: a malloc allocator that counts its blocks, an error callback that
// records, a dispatcher that runs each task at once, and an event callback that records every report in order.
// The switch that makes kit creation fail is PkSetCreationFailure (PhysicsKit.h).
#include "Platform/PhysicsKit/PhysicsKit.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace physicskit {

class CountingAllocator : public PkAllocatorCallback {
public:
    void* allocate(size_t size, const char*, const char*, int) override
    {
        ++live;
        return std::aligned_alloc(16, (size + 15) & ~size_t(15));
    }
    void deallocate(void* pointer) override
    {
        --live;
        std::free(pointer);
    }
    int live = 0;
};

class RecordingErrors : public PkErrorCallback {
public:
    void reportError(PkErrorCode code, const char* message, const char*, int) override
    {
        codes.push_back(code);
        messages.push_back(message);
    }
    std::vector<PkErrorCode> codes;
    std::vector<std::string> messages;
};

class InlineDispatcher : public PkCpuDispatcher {
public:
    void submitTask(PkBaseTask& task) override
    {
        ++submitted;
        task.run();
        task.release();
    }
    uint32_t getWorkerCount() const override { return 0; }
    int submitted = 0;
};

// One line per report: "found 12 34" (the two shapes' serials; a trigger report starts with "trigger").
class RecordingEventCallback : public PkSimulationEventCallback {
public:
    struct Contact {
        PkShape* shapes[2];
        uint16_t events;
        uint16_t flags;
        std::vector<PkContactPairPoint> points;
    };
    struct Trigger {
        PkShape* trigger;
        PkShape* other;
        uint16_t status;
        uint8_t flags;
        uint64_t triggerSerial;
        uint64_t otherSerial;
    };
    void onConstraintBreak(PkConstraintInfo* constraints, uint32_t count) override
    {
        for (uint32_t i = 0; i < count; ++i)
            breaks.push_back(constraints[i].externalReference);
    }
    void onWake(PkRigidActor**, uint32_t) override {}
    void onSleep(PkRigidActor**, uint32_t) override {}
    void onContact(const PkContactPairHeader&, const PkContactPair* pairs, uint32_t count) override
    {
        for (uint32_t i = 0; i < count; ++i) {
            Contact contact{{pairs[i].shapes[0], pairs[i].shapes[1]}, pairs[i].events, pairs[i].flags, {}};
            contact.points.resize(pairs[i].contactCount);
            pairs[i].extractContacts(contact.points.data(), pairs[i].contactCount);
            contacts.push_back(contact);
        }
    }
    void onTrigger(PkTriggerPair* pairs, uint32_t count) override
    {
        for (uint32_t i = 0; i < count; ++i)
            triggers.push_back({pairs[i].triggerShape, pairs[i].otherShape, pairs[i].status, pairs[i].flags,
                                pairs[i].triggerSerial, pairs[i].otherSerial});
    }
    void Clear()
    {
        contacts.clear();
        triggers.clear();
    }
    std::vector<Contact> contacts;
    std::vector<Trigger> triggers;
    // The user data of each joint that broke, in report order.
    std::vector<void*> breaks;
};

}  // namespace physicskit
