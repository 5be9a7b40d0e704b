#pragma once
// A fixed list of plug-in functions: the shape of every global and module callback list.

constexpr int kCallbackArrayCapacity = 22;

// An aggregate, so a global list is zero-filled before any constructor runs and can take registrations
// from static initialisers of any translation unit. Main thread only.
template <class Function>
struct CallbackArray {
    Function m_Callbacks[kCallbackArrayCapacity];  // null: an empty slot

    // Into the first empty slot; with all slots taken the function is dropped without a word.
    void Register(Function function)
    {
        if (function == nullptr)
            return;
        for (Function& slot : m_Callbacks) {
            if (slot == nullptr) {
                slot = function;
                return;
            }
        }
    }
    // Clears every slot holding the function.
    void Unregister(Function function)
    {
        for (Function& slot : m_Callbacks) {
            if (slot == function)
                slot = nullptr;
        }
    }
    // Slots 0 to 21 in order; a function may unregister itself or others while the list runs.
    template <class... Arguments>
    void Invoke(Arguments&&... arguments) const
    {
        for (int i = 0; i < kCallbackArrayCapacity; ++i) {
            if (m_Callbacks[i] != nullptr)
                m_Callbacks[i](arguments...);
        }
    }
    bool Contains(Function function) const
    {
        for (Function slot : m_Callbacks) {
            if (slot == function && function != nullptr)
                return true;
        }
        return false;
    }
};
