// The packs the data builder writes.
#include "PackSet.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

void PackSet::Add(const std::string& pack, const std::string& member, std::vector<uint8_t> data)
{
    // Indexing the map makes an empty pack the first time its name is used. A refused member stops
    // the builder at once, so no pack is written without it.
    if (!packs_[pack].Add(member, std::move(data))) {
        std::fprintf(stderr, "mkdata: cannot add %s to %s (duplicate or bad name)\n", member.c_str(), pack.c_str());
        std::abort();
    }
}

bool PackSet::Has(const std::string& pack, const std::string& member) const
{
    auto it = packs_.find(pack);
    return it != packs_.end() && it->second.Has(member);
}

std::map<std::string, std::vector<uint8_t>> PackSet::Build() const
{
    std::map<std::string, std::vector<uint8_t>> out;
    for (const auto& [name, writer] : packs_) out[name] = writer.Build();
    return out;
}

bool PackSet::WriteTo(const std::string& dir) const
{
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(dir, ec);
    for (const auto& [name, image] : Build()) {
        fs::path final = fs::path(dir) / name;
        fs::path tmp = final;
        tmp += ".tmp";
        {
            // The inner block closes the stream before the rename. A folder that could not be made
            // shows up here, as a stream that fails to open.
            std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
            f.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
            if (!f) return false;
        }
        // Packs are replaced one by one: if the third fails, the first two are already the new
        // ones.
        fs::rename(tmp, final, ec);
        if (ec) return false;
    }
    return true;
}
