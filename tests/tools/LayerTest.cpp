// The layers of src/: every folder has a row naming the folders its sources may include, so that each
// layer stands only on those below it.
//
// From the bottom: platform; net (the transport, on the platform alone) and world; arms (the weapons);
// chara (the bodies); cpu (the computer players); moves (the move sets and the roster); frame (the scene
// base); scenes; events; app (main, the game thread, the scene machine and the factory), which nothing
// includes but its own files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

const std::filesystem::path kSource = std::filesystem::path(HS_SOURCE_DIR) / "src";

// Every project include ("dir/...") of the sources under src/<dir> that is not allowed, as
// "file: include".
std::vector<std::string> ForeignIncludes(const std::string& dir, const std::set<std::string>& allowed)
{
    std::vector<std::string> found;
    const std::regex include(R"(^\s*#\s*include\s*"([a-z]+)/([^"]*)\")");
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kSource / dir)) {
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

struct Layer {
    const char* dir;
    std::set<std::string> allowed;  // the folders it may include, itself among them
};

// Each folder of src/ and what it may include.
const std::vector<Layer>& Layers()
{
    static const std::vector<Layer> layers = {
        {"platform", {"platform"}},
        {"net", {"platform", "net"}},
        {"world", {"platform", "world"}},
        {"arms", {"platform", "world", "arms"}},
        {"chara", {"platform", "world", "arms", "chara"}},
        {"cpu", {"platform", "world", "arms", "chara", "cpu"}},
        {"moves", {"platform", "world", "arms", "chara", "cpu", "moves"}},
        {"frame", {"platform", "world", "frame"}},
        {"scenes", {"platform", "net", "world", "arms", "chara", "cpu", "moves", "frame", "scenes"}},
        {"events", {"platform", "net", "world", "arms", "chara", "cpu", "moves", "frame", "scenes", "events"}},
        {"app",
         {"platform", "net", "world", "arms", "chara", "cpu", "moves", "frame", "scenes", "events", "app"}},
    };
    return layers;
}

}  // namespace

TEST(Layers, EachLayerIncludesOnlyWhatItStandsOn)
{
    for (const Layer& layer : Layers())
        EXPECT_EQ(ForeignIncludes(layer.dir, layer.allowed), std::vector<std::string>{}) << layer.dir;
}

TEST(Layers, EveryFolderOfTheSourcesHasARow)
{
    std::set<std::string> rows;
    for (const Layer& layer : Layers()) rows.insert(layer.dir);
    for (const auto& entry : std::filesystem::directory_iterator(kSource)) {
        if (!entry.is_directory()) continue;
        const std::string dir = entry.path().filename().string();
        EXPECT_EQ(rows.count(dir), 1u) << "src/" << dir << " has no row: name the folders it may include";
    }
    for (const std::string& dir : rows) EXPECT_TRUE(std::filesystem::is_directory(kSource / dir)) << dir;
}
