// What every fuzz target shares: silent failure reports, a scratch folder, and checks that abort.
#pragma once
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>

#include "platform/ErrorReport.h"

namespace fuzz {

// Failure reports are the parsers' answer to bad bytes: recorded nowhere, shown nowhere.
inline void Quiet()
{
    static const bool once = [] {
        ErrorReport::SetBoxesEnabled(false);
        ErrorReport::SetSink([](const std::u16string&) {});
        return true;
    }();
    (void)once;
}

// A folder of this process's own for the files a target writes.
inline const std::filesystem::path& Scratch()
{
    static const std::filesystem::path dir = [] {
        // Memory-backed where there is such a folder: the settings loads write and sync files.
        const char* base = std::getenv("TMPDIR");
        std::string root = base && *base ? base : std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
        std::string pattern = root + "/hs-fuzz-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(Scratch(), ec);
        });
        return std::filesystem::path(pattern);
    }();
    return dir;
}

inline void WriteFile(const std::filesystem::path& file, std::span<const uint8_t> bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A broken promise of a parser: a finding like a crash.
[[noreturn]] inline void Broken(const char* what)
{
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

}  // namespace fuzz

#define FUZZ_CHECK(cond) \
    do {                 \
        if (!(cond)) ::fuzz::Broken(#cond); \
    } while (0)
