// Prints the hash stream of a seeded headless tournament, one line per pass, so that two builds
// (the sanitised Debug tree and the optimised one) can be compared: hs_tournament [seed] [plan].
// Plans: "melee" (the last melee round through the final results and the staff roll to the title)
// and "full" (the default rules from team select to the staff roll, one seat that only confirms
// and three computer teams); "drawn" plays "full" from the title through its menus to the end of the
// staff roll with every frame drawn, and reports the peak resident memory and the longest pass on
// standard error; "title" is the same run with nothing drawn; "shots" writes pictures of short drawn
// runs through every kind of scene into a folder (hs_tournament seed shots DIR): the screen target's
// and, named "-shown-", the back buffer's as it is presented; "meleedrawn" is "melee" with every
// frame drawn and the report of "drawn" (a short drawn run through the final results; a third
// argument stops it after that many passes). With HS_HEAP_ARENAS=FILE set, the traced plans
// write the C library's report of its arenas to FILE whenever the resident set has grown by 1 MB
// past its most yet (the heap's free blocks at the peak).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "StateHash.h"
#include "app/SceneFactory.h"
#include "app/TournamentDriver.h"
#include "chara/CharaManager.h"
#include "chara/CharaParam.h"
#include "frame/PartControlClass.h"
#include "platform/D3DDeviceData.h"
#include "platform/DeviceTexture.h"
#include "platform/ErrorReport.h"
#include "platform/GameSetting.h"
#include "platform/HeapPages.h"
#include "platform/OffscreenDevice.h"
#include "platform/PadBits.h"
#include "platform/RenderClass.h"
#include "platform/ScreenTarget.h"
#include "platform/TexData.h"
#include "platform/TextTexture.h"
#include "scenes/TeamSelectCharaGraphic.h"

namespace {

void LastMeleeRound()
{
    GameSetting* gs = GameSetting::GetInstance();
    gs->rules = RuleBlock::Defaults();
    gs->rules.timeLimit[2] = 30;
    gs->progress.eventIndex = 2;
    gs->progress.round = 3;
    gs->progress.multiplier = 2.0f;
    gs->progress.teamTotal = {310, 150, 275, 90};
    CharaManager* cm = CharaManager::GetInstance();
    cm->Setup();
    for (int t = 0; t < 4; ++t) {
        TeamRecord& team = cm->teams[static_cast<size_t>(t)];
        for (int m = 0; m < 5; ++m) {
            SetCharaParam(team.members[m], (t * 11 + m * 3 + 1) % 45, -1, 0);
            team.members[m].team = static_cast<int16_t>(t);
            team.members[m].carriedVitality = static_cast<int16_t>(team.members[m].baseVitality);
            team.memberPoints[m] = static_cast<uint16_t>(10 * t + m);
        }
        team.memberInPlay = 2;
    }
}

// The title's presses of the drawn plan, counted from the title's first pass: the intro runs into
// the prologue, pause leaves it for the main menu, button 1 takes the game set-up, up moves to its
// start row and button 1 starts the tournament.
uint16_t TitleWord(int sinceTitle)
{
    switch (sinceTitle) {
    case 1200: return pad::kButton5;
    case 1300: return pad::kButton1;
    case 1500: return pad::kUp;
    case 1560: return pad::kButton1;
    default: return 0;
    }
}

// The kernel's figure for this process (kB), 0 when it cannot be read.
long StatusKb(const char* field)
{
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(in, line))
        if (line.compare(0, key.size(), key) == 0) return std::strtol(line.c_str() + key.size(), nullptr, 10);
    return 0;
}

// Writes ARGB texels (rows from the top) as a binary PPM.
void WritePpm(const std::string& path, uint32_t width, uint32_t height, const std::vector<uint32_t>& texels)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return;
    std::fprintf(f, "P6\n%u %u\n255\n", width, height);
    for (uint32_t c : texels) {
        const unsigned char rgb[3] = {static_cast<unsigned char>(c >> 16), static_cast<unsigned char>(c >> 8),
                                      static_cast<unsigned char>(c)};
        std::fwrite(rgb, 1, 3, f);
    }
    std::fclose(f);
}

// The resident set now (kB), from /proc/self/statm; 0 when it cannot be read.
long ResidentKb()
{
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (f == nullptr) return 0;
    long size = 0, resident = 0;
    const int n = std::fscanf(f, "%ld %ld", &size, &resident);
    std::fclose(f);
    return n == 2 ? resident * 4 : 0;
}

// The resident set and the texture storage after each pass, summed up per visit of a scene: where
// the peak comes and what the textures held then.
struct MemoryTrail {
    std::vector<long> residentKb;
    std::vector<uint64_t> textureKb;
    std::vector<HeapPages::Usage> heap;

    const char* arenasPath = std::getenv("HS_HEAP_ARENAS");  // where the arenas at the peak go
    long arenasAtKb = 0;

    void Sample()
    {
        residentKb.push_back(ResidentKb());
        if (arenasPath != nullptr && residentKb.back() > arenasAtKb + 1024) {
            arenasAtKb = residentKb.back();
            HeapPages::WriteArenas(arenasPath);
        }
        textureKb.push_back(DeviceTexture::LiveBytes() >> 10);
        heap.push_back(HeapPages::Measure());
    }

    void Print(const std::vector<int>& passScene) const
    {
        const size_t n = std::min(passScene.size(), residentKb.size());
        std::fprintf(stderr, "resident by scene visit (scene: first pass, most resident kB at pass, textures, heap in "
                             "use, heap held then kB):");
        for (size_t i = 0; i < n;) {
            size_t end = i;
            size_t top = i;
            while (end < n && passScene[end] == passScene[i]) {
                if (residentKb[end] > residentKb[top]) top = end;
                ++end;
            }
            std::fprintf(stderr, " [%d: %zu, %ld at %zu, %llu, %llu, %llu]", passScene[i], i, residentKb[top], top,
                         static_cast<unsigned long long>(textureKb[top]),
                         static_cast<unsigned long long>(heap[top].inUse >> 10),
                         static_cast<unsigned long long>(heap[top].held >> 10));
            i = end;
        }
        std::fprintf(stderr, "\n");
    }
};

// Writes the screen target's picture (the shots plan).
void WriteShot(const std::string& path)
{
    TexData* target = ScreenTarget::GetInstance()->target();
    if (target == nullptr || target->texture == nullptr) return;
    DecodedImage img = target->texture->Read();
    std::vector<uint32_t> rows;
    rows.reserve(img.pixels.size());
    for (uint32_t y = img.height; y-- > 0;)  // a render target's rows are stored from the bottom
        for (uint32_t x = 0; x < img.width; ++x) rows.push_back(img.at(x, y));
    WritePpm(path, img.width, img.height, rows);
}

// The shown picture of the shots plan: the back buffer as it is presented, at the passes chosen.
struct ShownShots {
    const std::vector<int>* at = nullptr;
    std::string prefix;
    int pass = 0;
};
ShownShots g_shown;

int PresentAndShoot()
{
    if (g_shown.at != nullptr && std::find(g_shown.at->begin(), g_shown.at->end(), g_shown.pass) != g_shown.at->end()) {
        RenderClass* r = RenderClass::GetInstance();
        std::vector<uint32_t> shown = r->ReadPixels(0, 0, static_cast<int>(r->targetWidth()), static_cast<int>(r->targetHeight()));
        WritePpm(g_shown.prefix + std::to_string(g_shown.pass) + ".ppm", r->targetWidth(), r->targetHeight(), shown);
    }
    return D3DDeviceData::GetInstance()->Present();
}

// The shots plan's pictures must not depend on how fast the portrait loader runs beside the game
// thread: every run waits for its last portrait before its first pass (at most 60 s).
void WaitForPortraits()
{
    TeamSelectCharaGraphic* portraits = TeamSelectCharaGraphic::GetInstance();
    for (int i = 0; i < 6000 && portraits->hasPortraits() && !portraits->done(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

// The shots plan: short drawn runs through every kind of scene, the screen target's picture written
// at chosen passes into `dir`, so that two builds can be compared picture by picture.
int Shots(const std::string& dir)
{
    struct Segment {
        const char* name;
        int start, stop, passes;
        std::vector<int> at;
    };
    const Segment segments[] = {
        {"title", SceneId::kTitle, 99, 1700, {60, 300, 700, 1250, 1400, 1650}},
        {"tournament", 3, 99, 2300, {100, 300, 380, 420, 520, 700, 1200, 2200}},
        {"tinkon", 7, 11, 700, {150, 400, 690}},
        {"melee", 8, 11, 700, {150, 400, 690}},
        {"results", 11, 99, 900, {60, 200, 400, 800}},
        {"staffroll", 13, 99, 500, {60, 250, 480}},
    };
    for (const Segment& seg : segments) {
        TournamentDriver::Options o;
        o.seed = 3;
        o.humans = 1;
        o.draw = TournamentDriver::Draw::On;
        o.startScene = seg.start;
        o.stopScene = seg.stop;
        o.maxPasses = seg.passes;
        const std::string name = seg.name;
        if (name == "title") {
            int titleStart = -1;
            o.sceneScript = [titleStart](int, int pass, int scene) mutable -> uint16_t {
                if (scene != SceneId::kTitle) return TournamentDriver::ConfirmAndStep(0, pass);
                if (titleStart < 0) titleStart = pass;
                return TitleWord(pass - titleStart);
            };
        } else if (name == "tournament") {
            o.script = TournamentDriver::ConfirmAndStep;
            o.setup = [] { GameSetting::GetInstance()->rules = RuleBlock::Defaults(); };
        } else {
            o.humans = name == "tinkon" || name == "melee" ? 0 : 1;
            o.setup = LastMeleeRound;
            if (name == "tinkon") o.setup = [] {
                LastMeleeRound();
                GameSetting* gs = GameSetting::GetInstance();
                gs->rules.eventOrder = {7, 8, 0, 0};
                gs->rules.SetEventDefaults(0, 7);
                gs->progress.eventIndex = 0;
            };
        }
        const std::function<void()> setup = o.setup;
        o.setup = [setup] {
            if (setup) setup();
            WaitForPortraits();
        };
        int pass = 0;
        g_shown = ShownShots{&seg.at, dir + "/" + name + "-shown-", 0};
        PartControlClass::SetPresentForTest(&PresentAndShoot);
        o.hasher = [&pass, &seg, &dir, &name] {
            for (int a : seg.at)
                if (a == pass) WriteShot(dir + "/" + name + "-" + std::to_string(pass) + ".ppm");
            ++pass;
            g_shown.pass = pass;
            return 0ull;
        };
        TournamentDriver::Result r = TournamentDriver::Run(o);
        g_shown = ShownShots{};
        std::printf("%s: %d passes, scenes %s\n", seg.name, r.passes, r.Trail().c_str());
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const uint32_t seed = argc > 1 ? static_cast<uint32_t>(std::strtoul(argv[1], nullptr, 10)) : 4242u;
    const std::string plan = argc > 2 ? argv[2] : "melee";
    ErrorReport::SetSink([](const std::u16string&) {});
    // The drawn plan draws as the game does, with the software device's own threads.
    const bool drawn = plan == "drawn" || plan == "shots" || plan == "meleedrawn";
    if (!OffscreenDevice::Open(drawn)) {
        std::fprintf(stderr, "hs_tournament: no offscreen device (SDL_VIDEODRIVER=offscreen)\n");
        return 2;
    }
    // As the game thread does before its first pass.
    TextTexture::FindFacesAhead();
    RenderClass::GetInstance()->PrepareDevice();
    if (plan == "shots") return Shots(argc > 3 ? argv[3] : ".");
    TournamentDriver::Options o;
    o.seed = seed;
    o.draw = TournamentDriver::Draw::Off;
    MemoryTrail trail;
    const bool traced = plan == "drawn" || plan == "title" || plan == "meleedrawn";
    o.hasher = [&trail, traced] {
        if (traced) trail.Sample();
        StateHash h;
        h.World(*CharaManager::GetInstance());
        h.Value(TournamentDriver::TournamentHash());
        return h.Get();
    };
    if (plan == "melee" || plan == "meleedrawn") {
        o.humans = 1;
        o.startScene = 8;
        o.setup = LastMeleeRound;
        if (drawn) {
            o.draw = TournamentDriver::Draw::On;
            o.timePasses = true;
            if (argc > 3) o.maxPasses = std::max(1, std::atoi(argv[3]));
        }
    } else if (plan == "full") {
        // The default rules from team select to the staff roll: one seat that only confirms (and
        // now and then steps down a row, since a row taken is refused), three computer teams.
        o.humans = 1;
        o.startScene = 3;
        o.stopScene = 13;
        o.script = TournamentDriver::ConfirmAndStep;
        o.setup = [] { GameSetting::GetInstance()->rules = RuleBlock::Defaults(); };
    } else if (plan == "drawn" || plan == "title") {
        // "title": the same run with nothing drawn (its hash stream equals the drawn one's).
        o.humans = 1;
        o.draw = plan == "drawn" ? TournamentDriver::Draw::On : TournamentDriver::Draw::Off;
        o.startScene = SceneId::kTitle;
        o.stopScene = SceneId::kTitle;  // back from the staff roll
        o.timePasses = true;
        int titleStart = -1;
        o.sceneScript = [titleStart](int, int pass, int scene) mutable -> uint16_t {
            if (scene != SceneId::kTitle) return TournamentDriver::ConfirmAndStep(0, pass);
            if (titleStart < 0) titleStart = pass;
            return TitleWord(pass - titleStart);
        };
    } else {
        std::fprintf(stderr, "hs_tournament: unknown plan %s\n", plan.c_str());
        return 2;
    }
    TournamentDriver::Result r = TournamentDriver::Run(o);
    for (uint64_t h : r.hashes) std::printf("%016llx\n", static_cast<unsigned long long>(h));
    std::printf("# %d passes, scenes %s, finished %d, missing scene %d\n", r.passes, r.Trail().c_str(),
                r.finished ? 1 : 0, r.missingScene);
    double cpu = 0;
    if (o.timePasses) {
        double longest = 0;
        int longestPass = 0;
        for (size_t i = 0; i < r.passSeconds.size(); ++i) {
            cpu += r.passCpuSeconds[i];
            if (r.passSeconds[i] > longest) {
                longest = r.passSeconds[i];
                longestPass = static_cast<int>(i);
            }
        }
        std::fprintf(stderr, "peak resident %ld kB (now %ld kB); peak texture storage %llu kB; longest pass %.1f ms "
                     "(pass %d, scene %d); game-thread CPU of the passes %.2f s\n",
                     StatusKb("VmHWM"), StatusKb("VmRSS"),
                     static_cast<unsigned long long>(DeviceTexture::PeakBytes() >> 10), 1e3 * longest, longestPass,
                     r.passScene.empty() ? 0 : r.passScene[static_cast<size_t>(longestPass)], cpu);
    }
    if (o.timePasses) {
        // The five longest passes by game-thread CPU (the load passes), with their scenes.
        std::vector<size_t> order(r.passCpuSeconds.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = i;
        const size_t shown = std::min<size_t>(5, order.size());
        std::partial_sort(order.begin(), order.begin() + static_cast<ptrdiff_t>(shown), order.end(),
                          [&r](size_t a, size_t b) { return r.passCpuSeconds[a] > r.passCpuSeconds[b]; });
        std::fprintf(stderr, "longest passes by CPU:");
        for (size_t k = 0; k < shown; ++k)
            std::fprintf(stderr, " %.1f ms (pass %zu, scene %d)", 1e3 * r.passCpuSeconds[order[k]], order[k],
                         order[k] < r.passScene.size() ? r.passScene[order[k]] : 0);
        std::fprintf(stderr, "\n");
        // The load passes (5 ms of CPU or more) against the rest, and the process's whole CPU
        // (the decode pool's and the rasteriser's threads included).
        double loadCpu = 0, loadWall = 0;
        int loads = 0;
        for (size_t i = 0; i < r.passCpuSeconds.size(); ++i)
            if (r.passCpuSeconds[i] >= 5e-3) {
                loadCpu += r.passCpuSeconds[i];
                loadWall += r.passSeconds[i];
                ++loads;
            }
        timespec ts{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
        std::fprintf(stderr, "load passes: %d, %.2f s CPU, %.2f s wall; the other passes %.2f s CPU; process CPU %.2f s\n",
                     loads, loadCpu, loadWall, cpu - loadCpu,
                     static_cast<double>(ts.tv_sec) + 1e-9 * static_cast<double>(ts.tv_nsec));
        trail.Print(r.passScene);
    }
    return r.finished ? 0 : 1;
}
