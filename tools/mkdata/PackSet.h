// The packs the data builder writes, by file name, each filled by the generators in a fixed order.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/PackWriter.h"

class PackSet {
public:
    // Adds a member to the pack of that file name ("se.npf"); a duplicate name is a builder fault.
    void Add(const std::string& pack, const std::string& member, std::vector<uint8_t> data);
    bool Has(const std::string& pack, const std::string& member) const;
    // Pack file name -> image, sorted by name.
    std::map<std::string, std::vector<uint8_t>> Build() const;
    // Writes every pack into dir (through a temporary file and a rename); false on any failure.
    bool WriteTo(const std::string& dir) const;
    // Calls f(pack, name, data) for every member, packs by name, members in the order added.
    template <class F>
    void ForEachMember(F&& f) const
    {
        for (const auto& [pack, writer] : packs_)
            writer.ForEachMember([&](const std::string& name, const std::vector<uint8_t>& data) { f(pack, name, data); });
    }

private:
    std::map<std::string, PackWriter> packs_;
};

// Runs every generator into the set: the whole data/ folder.
void BuildAllPacks(PackSet& set);

// Writes the fuzz targets' seed corpora into dir/<target>: real members of the set, the settings
// files' defaults, and a few damaged files of each kind. False when a file cannot be written.
bool WriteFuzzSeeds(const PackSet& set, const std::string& dir);
