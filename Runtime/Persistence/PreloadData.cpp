/*
 * Stores a named list of object references and a list of dependency names through each kind of
 * transfer. Transfer runs the base class first, then the assets, then the dependencies, and that
 * order is the stored layout. Reading and writing go through temporary standard vectors that are
 * copied back after a read, while remapping changes the references in place.
 */
#include "Runtime/Persistence/Internal/PreloadData.h"

#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/TransferKinds.h"

#include <string>
#include <type_traits>

namespace {

constexpr int kPreloadDataClassID = 150;

// The checked read of one array field: read directly when the stored type is the same, through the
// converter the read hands back otherwise, not at all when the stored data lacks the field. True when the
// value was read.
template <class Container>
bool CheckedReadArrayField(CheckedReadTransfer& transfer, Container& value, const char* fieldName)
{
    TypeConverter converter = nullptr;
    const int result = transfer.EnterField(fieldName, CommonString(kCommonStringVector), &converter, false);
    if (result == CheckedReadTransfer::kFieldAbsent)
        return false;
    bool read = false;
    if (result > 0) {
        transfer.TransferSTLArray(value);
        read = true;
    } else if (converter != nullptr) {
        read = converter(&value, transfer);
    }
    // Has to follow each EnterField that found the field, even when the stored type had no
    // converter and nothing was read.
    transfer.LeaveField();
    return read;
}

}  // namespace

PreloadData::PreloadData(MemoryLabel label, ObjectCreationMode mode)
    : NamedObject(label, mode), m_Assets(kMemDynamicArray)
{
}

PreloadData::~PreloadData() = default;

bool PreloadData::ClassFlagQuery() const { return true; }

template <class TransferFunction>
void PreloadData::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TransferAssets(transfer);
    TransferDependencies(transfer);
}

template <class TransferFunction>
void PreloadData::TransferAssets(TransferFunction& transfer)
{
    // Remapping works on the members themselves, since new IDs written into a temporary copy would
    // be lost.
    if constexpr (kIsRemapKind<TransferFunction>) {
        for (PPtr<Object>& asset : m_Assets)
            transfer.Transfer(asset, "data");
        return;
    } else {
        // The transfers walk standard vectors; the references themselves are plain instance IDs.
        std::vector<PPtr<Object>> assets(m_Assets.begin(), m_Assets.end());
        // Returning early keeps the assets the object already had, which is what a missing or
        // unconvertible field should do.
        if constexpr (kIsCheckedReadKind<TransferFunction>) {
            if (!CheckedReadArrayField(transfer, assets, "m_Assets"))
                return;
        } else {
            transfer.Transfer(assets, "m_Assets");
        }
        if constexpr (TransferFunction::kIsReading) {
            // If the assignment fails, the list ends up empty instead of holding a doubtful mix of
            // contents.
            if (!m_Assets.assign(assets.data(), assets.data() + assets.size()))
                m_Assets.clear();
        }
    }
}

template <class TransferFunction>
void PreloadData::TransferDependencies(TransferFunction& transfer)
{
    if constexpr (kIsRemapKind<TransferFunction>) {
        return;  // names hold no references
    } else {
        std::vector<std::string> names;
        names.reserve(m_Dependencies.size());
        // A null name is written as an empty string, because building a std::string from a null
        // pointer is undefined.
        for (const ConstantString& name : m_Dependencies)
            names.emplace_back(name.c_str() != nullptr ? name.c_str() : "");
        if constexpr (kIsCheckedReadKind<TransferFunction>) {
            if (!CheckedReadArrayField(transfer, names, "m_Dependencies"))
                return;
        } else {
            transfer.Transfer(names, "m_Dependencies");
        }
        if constexpr (TransferFunction::kIsReading) {
            m_Dependencies.clear();
            m_Dependencies.reserve(names.size());
            // Each name is rebuilt under this object's own memory label, as the temporary strings
            // die with this scope.
            for (const std::string& name : names)
                m_Dependencies.emplace_back(name.c_str(), GetMemoryLabel());
        }
    }
}

VEXIL_IMPLEMENT_OBJECT_CLASS(PreloadData, kPreloadDataClassID, false)
