// The data builder: writes every pack of data/ with placeholder members.
#include <cstdio>

#include "PackSet.h"

int main(int argc, char** argv)
{
    const char* dir = argc > 1 ? argv[1] : "data";
    PackSet set;
    BuildAllPacks(set);
    if (!set.WriteTo(dir)) {
        std::fprintf(stderr, "mkdata: cannot write the packs into %s\n", dir);
        return 1;
    }
    std::printf("mkdata: packs written to %s\n", dir);
    return 0;
}
