#pragma once
// A private X server for window tests: Xvfb on a display number it picks itself (-displayfd), started when a test
// needs it and stopped when the test process ends. DISPLAY points at it while it runs.
#include <string>

namespace iOS::Testing {

bool XvfbInstalled();
// Starts the server once per process; false (with the reason) when it would not start.
bool StartXvfb(std::string& why);
void StopXvfb();

}  // namespace iOS::Testing
