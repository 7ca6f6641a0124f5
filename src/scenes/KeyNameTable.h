// Names of the keyboard's key codes as the key configuration shows them.
#pragma once
#include <string_view>

class KeyNameTable {
public:
    // The label of a key code (Up arrow is 200, Enter 28, ...); empty for codes without a name.
    static std::u16string_view Name(int code);
    // How many codes have a label.
    static int Count();
};
