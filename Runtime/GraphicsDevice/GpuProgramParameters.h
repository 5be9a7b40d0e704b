#pragma once
// A GPU program's parameter set: which values a program reads and where. The device deletes it through its
// virtual destructor (DestroyGpuProgramParameters).
class GpuProgramParameters {
public:
    virtual ~GpuProgramParameters();
};
