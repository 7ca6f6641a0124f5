// The message a lobby leaves for the network menu it returns to (why the player is back).
#pragma once

class NetMenuNotice {
public:
    // A line of the network menu's message strip, -1 for none; taken once.
    static void Leave(int line) { line_ = line; }
    static int Take()
    {
        int l = line_;
        line_ = -1;
        return l;
    }

private:
    static inline int line_ = -1;
};
