// A hidden window with the drawing device current on the calling thread: for tests, benchmarks and
// picture dumps that draw without showing anything.
#pragma once

class OffscreenDevice {
public:
    // Brings the video system up (once per process), makes a hidden 852 x 480 window with its
    // device, takes the context on this thread and sets the render states. Later calls only take
    // the context again. False when no device can be made. A software device draws on the calling
    // thread unless `driverThreads` (benchmarks) or the environment says otherwise.
    static bool Open(bool driverThreads = false);
};
