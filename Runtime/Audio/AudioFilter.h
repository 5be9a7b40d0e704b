#pragma once
// AudioFilter (181): the abstract base of the built-in effect components. Each owns one kit DSP unit of a
// built-in type (set by the subclass's constructor; kNoDSP means none), created on first request and kept
// bypassed while the component is disabled. A subclass pushes its parameters into the unit in UpdateParameters,
// which runs on load and on enable only (built-in filters are on no per-frame list). The AudioSource and the
// AudioListener on the same game object put the unit into their signal paths. Main thread.
#include "Runtime/Objects/Behaviour.h"
#include "Platform/AudioKit/AudioKit.h"

#include <initializer_list>

class AudioFilter : public Behaviour {
    VEXIL_DECLARE_OBJECT_CLASS(AudioFilter, Behaviour)
public:
    static constexpr int kNoDSP = 0x10000;

    AudioFilter(MemoryLabel label, ObjectCreationMode mode);
    ~AudioFilter() override;

    // Releases the unit.
    void MainThreadCleanup() override;
    // Behaviour's (join or leave the manager by enabled and active), then the parameter push.
    void AwakeFromLoad(int awakeMode) override;
    // The Behaviour update slot is the parameter push.
    void Update() final { UpdateParameters(); }
    // Enable: the unit created when missing, the parameters pushed, then the bypass removed.
    void AddToManager() override;
    // Disable: the unit (when there is one) bypassed.
    void RemoveFromManager() override;

    // Pushes the parameters into the unit (nothing without one). Each built-in filter overrides it.
    virtual void UpdateParameters() {}

    // The unit, created on first call: kit's createDSPByType with the type, bypassed while disabled. Null when
    // the type is kNoDSP, there is no kit, or the creation failed (not reported).
    AudioKit::DSP* GetOrCreateDSP();
    AudioKit::DSP* GetDSP() const { return m_DSP; }
    // Releases the unit and forgets it (the source's clean-up, the kit's close); the next request makes another.
    void ReleaseDSP();
    int GetDSPType() const { return m_DSPType; }

    // The component when its class derives from AudioFilter, else null.
    static AudioFilter* AsAudioFilter(Vexil::Component* component);

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

protected:
    // Writes the values into the unit's parameters `first`, `first` + 1, ... in that order (nothing without a unit).
    void SetParameters(int first, std::initializer_list<float> values);

    int m_DSPType = kNoDSP;  // set by the subclass constructor

private:
    AudioKit::DSP* m_DSP = nullptr;
};
