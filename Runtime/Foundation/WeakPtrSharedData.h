#pragma once
// The shared, reference-counted record behind a weak pointer; typed records add the target and its getter.
#include "Runtime/Foundation/ThreadSharedObject.h"

class WeakPtrSharedData : public ThreadSharedObject {
public:
    explicit WeakPtrSharedData(MemoryLabel label) : m_Label(label) {}
    ~WeakPtrSharedData() override;

    virtual void* GetTarget() const = 0;
    MemoryLabel GetLabel() const { return m_Label; }  // the record itself was allocated under it

private:
    MemoryLabel m_Label;
};
