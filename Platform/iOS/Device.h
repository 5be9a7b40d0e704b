#pragma once
// The current device: its interface idiom, its physical orientation and whether orientation notifications
// are being generated. Nothing measures an orientation here: tests set it (RotateDevice in ViewController.h).
#include <cstdint>

namespace iOS {

enum class UserInterfaceIdiom : int32_t { Phone = 0, Pad = 1 };

class Device {
public:
    static Device& Current();

    UserInterfaceIdiom Idiom() const { return m_Idiom; }
    void SetIdiom(UserInterfaceIdiom idiom) { m_Idiom = idiom; }  // tests; a phone by default

    // A device orientation value: 0 unknown, 1 portrait, 2 upside down, 3 landscape left, 4 landscape right.
    int64_t Orientation() const { return m_Orientation; }
    void SetOrientation(int64_t orientation) { m_Orientation = orientation; }

    void BeginGeneratingDeviceOrientationNotifications() { m_Generating = true; }
    void EndGeneratingDeviceOrientationNotifications() { m_Generating = false; }
    bool IsGeneratingDeviceOrientationNotifications() const { return m_Generating; }

    // Back to a phone in portrait that generates nothing.
    void Reset();

private:
    UserInterfaceIdiom m_Idiom = UserInterfaceIdiom::Phone;
    int64_t m_Orientation = 1;
    bool m_Generating = false;
};

}  // namespace iOS
