// Text list nodes.
#include "platform/TT_Data.h"

#include "platform/DeviceTexture.h"

TT_Data::~TT_Data()
{
    delete texture;
    // The rest of the list goes node by node, not by recursion, so a long text cannot run the
    // stack out.
    TT_Data* n = next;
    next = nullptr;
    while (n) {
        TT_Data* after = n->next;
        n->next = nullptr;
        delete n;
        n = after;
    }
}

bool TT_Data::Link(TT_Data* node)
{
    if (!node || next) return false;
    next = node;
    return true;
}

void TT_Data::SetKind(uint32_t character)
{
    if (character == 0x000A) kind = kLineBreak;
    else if (character == 0x0020) kind = kSpace;
    else if (character == 0x3000) kind = kWideSpace;
}
