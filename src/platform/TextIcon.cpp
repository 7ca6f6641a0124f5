// Icon lookup by name.
#include "platform/TextIcon.h"

// Matches prefixes in list order, so an earlier "ab" beats a later "abc" on the text "abcd".
const TextIcon* TextIcon::Find(const char16_t* text) const
{
    for (const TextIcon* e = this; e; e = e->next) {
        if (e->name.empty()) continue;
        size_t i = 0;
        while (i < e->name.size() && text[i] != 0 && text[i] == e->name[i]) ++i;
        if (i == e->name.size()) return e;
    }
    return nullptr;
}
