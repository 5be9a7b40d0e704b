#pragma once
// Screenshots: a request names a file and a super-size factor; the shell's present path captures it from the
// bound framebuffer once the frame is drawn, and a background thread encodes it as PNG and writes the file, so
// the frame is not held up. Main thread, except the writer.

// Queues a request, replacing one still pending; superSize below 2 takes the screen as it is, n of 2 or more
// renders n x n tiles into an image n times the screen's size. A null or empty path cancels the request.
void RequestScreenshot(const char* path, int superSize);
bool IsScreenshotPending();
// Performs and clears the pending request; nothing without one.
void CaptureScreenshot();
// Waits until the writer has finished the job it was given (engine clean-up, and before the next job).
void WaitForScreenshotWriter();
// Screenshots of this process that could not be captured or written (logged each time); a write counts once
// the writer is done with it (WaitForScreenshotWriter). Any thread.
int GetFailedScreenshotCount();
