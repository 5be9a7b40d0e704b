#pragma once
// PreloadData: the object at path ID 1 of a level's shared-assets file, listing the assets to load before
// the level (in load order) and the asset bundles whose objects those assets need.
#include "Runtime/Foundation/DynamicArray.h"
#include "Runtime/Objects/ConstantString.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Objects/PPtr.h"

#include <vector>

class PreloadData : public NamedObject {
    VEXIL_DECLARE_OBJECT_CLASS(PreloadData, NamedObject)
public:
    PreloadData(MemoryLabel label, ObjectCreationMode mode);
    ~PreloadData() override;

    bool ClassFlagQuery() const override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    dynamic_array<PPtr<Object>> m_Assets;
    std::vector<ConstantString> m_Dependencies;  // archive names

private:
    template <class TransferFunction>
    void TransferAssets(TransferFunction& transfer);
    template <class TransferFunction>
    void TransferDependencies(TransferFunction& transfer);
};
