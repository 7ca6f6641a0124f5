// Builds an npf pack image from named members, in the order they were added.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class PackWriter {
public:
    // Names must be shorter than 64 bytes; a longer name or a duplicate returns false.
    bool Add(const std::string& name, std::vector<uint8_t> data);
    bool Has(const std::string& name) const;
    size_t Count() const { return members_.size(); }
    std::vector<uint8_t> Build() const;
    // Calls f(name, data) for every member, in the order they were added.
    template <class F>
    void ForEachMember(F&& f) const
    {
        for (const Member& m : members_) f(m.name, m.data);
    }

private:
    struct Member {
        std::string name;
        std::vector<uint8_t> data;
    };
    std::vector<Member> members_;
};
