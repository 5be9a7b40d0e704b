#pragma once
// State shared by the start-up and clean-up units.
namespace PlayerStartupState {
// A clean-up undoes what graphics initialisation made, so the next start runs it again.
void ClearGraphicsInitialized();
}  // namespace PlayerStartupState
