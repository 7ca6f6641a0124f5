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

private:
    std::map<std::string, PackWriter> packs_;
};

// Runs every generator into the set: the whole data/ folder.
void BuildAllPacks(PackSet& set);
