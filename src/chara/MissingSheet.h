// The missing-sheet report of the draw hooks: "NULLポインタ" once per character and sheet, not on every frame.
#pragma once

class MissingSheet {
public:
    // Reports the sheet once; true when this call reported it.
    static bool Report(int charaId, int sheet);
    // Forgets every report (tests, a new session).
    static void Reset();
};
