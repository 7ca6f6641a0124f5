// The layers of src/: the platform layer includes only itself, the world only itself and the platform.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

// Every project include ("dir/...") of the sources under src/<dir>, as "file: include".
std::vector<std::string> ForeignIncludes(const std::string& dir, const std::set<std::string>& allowed)
{
    std::vector<std::string> found;
    const std::filesystem::path root = std::filesystem::path(HS_SOURCE_DIR) / "src" / dir;
    const std::regex include(R"(^\s*#\s*include\s*"([a-z]+)/([^"]*)\")");
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path());
        std::string line;
        while (std::getline(in, line)) {
            std::smatch m;
            if (std::regex_search(line, m, include) && allowed.count(m[1].str()) == 0)
                found.push_back(entry.path().filename().string() + ": " + m[1].str() + "/" + m[2].str());
        }
    }
    return found;
}

}  // namespace

TEST(Layers, EachLayerIncludesOnlyWhatItStandsOn)
{
    struct Case {
        const char* dir;
        std::set<std::string> allowed;
    };
    for (const Case& c : {Case{"platform", {"platform"}}, Case{"world", {"platform", "world"}},
                          // The codec checks a weapon kind against the weapon table: that one
                          // include of arms/ stands until the check moves below the network.
                          Case{"net", {"platform", "net", "arms"}},
                          Case{"netplay", {"platform", "app", "frame", "world", "chara", "arms", "cpu", "moves",
                                           "events", "scenes", "net", "netplay"}}}) {
        EXPECT_EQ(ForeignIncludes(c.dir, c.allowed), std::vector<std::string>{}) << c.dir;
    }
}
