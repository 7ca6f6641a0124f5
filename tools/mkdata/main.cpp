// The data builder: writes every pack of data/ with placeholder members.
#include <cstdio>
#include <cstring>

#include "PackSet.h"

int main(int argc, char** argv)
{
    // mkdata [DIR]: the packs into DIR (data by default). mkdata --fuzz-seeds DIR: the fuzz seeds.
    const bool seeds = argc > 2 && std::strcmp(argv[1], "--fuzz-seeds") == 0;
    const char* dir = seeds ? argv[2] : argc > 1 ? argv[1] : "data";
    PackSet set;
    BuildAllPacks(set);
    if (seeds) {
        if (!WriteFuzzSeeds(set, dir)) {
            std::fprintf(stderr, "mkdata: cannot write the fuzz seeds into %s\n", dir);
            return 1;
        }
        std::printf("mkdata: fuzz seeds written to %s\n", dir);
        return 0;
    }
    if (!set.WriteTo(dir)) {
        std::fprintf(stderr, "mkdata: cannot write the packs into %s\n", dir);
        return 1;
    }
    std::printf("mkdata: packs written to %s\n", dir);
    return 0;
}
