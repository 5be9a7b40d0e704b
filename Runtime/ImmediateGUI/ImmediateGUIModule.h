#pragma once
// The immediate-mode GUI as the player drives it: fills the player's GUI hooks (the manager's creation and
// clean-up, the queued-events step, the repaint, mouseUsed, the end-of-frame queue clear), the platform's
// input hook (the touch emulation's records into the queue) and the script behaviours' GUI services.
void RegisterImmediateGUIModule();
