// The race (scene 6): thirteen course sections run one after the other, with the count-in, the
// race rules, the section switch, the pause before a section, and the results.
#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "chara/CharaStatus.h"
#include "events/PartAthleticBase.h"

class EffectSet;
class TexData;

class PartAthletic1 : public PartAthleticBase {
public:
    // The race's sub-states (Load 0 and WaitMembers 100 are the base's).
    enum RaceState { kRaceReady = 2, kRaceRun = 3, kChangeSection = 4, kResume = 5, kFinish = 6 };
    static constexpr int kSections = 13;
    static constexpr int16_t kSectionTime = 3600, kCutTime = 600, kTimeOutEnd = -60;
    static constexpr uint16_t kCourseAnimStart = 24800;
    static constexpr int kStatuses = 12;  // the main group and the two extra groups

    PartAthletic1();
    ~PartAthletic1() override;

    int Run() override;
    void Load() override;
    int WaitMembers() override { return 0; }
    // The board's place points of the race: what the final section paid the seat for its place.
    int BoardPlacePoints(int seat, const int* table) const override;

    // ---- The race's frame: one simulation pass a tick ----
    int Frame();

    // ---- Rules and course (public for the tests) ----
    // The race rules of one tick on the four bodies' statuses (they are read and stored through the
    // character manager); true when the section is over.
    bool ApplyRules();
    // The time-out ranking: struck bodies placed 4, 3, ... from the smallest x.
    void RankTimeOut();
    // The section switch done in one tick: the next section's stage, route, map, weapons and the
    // runners at its entry with their depth carried over and their holds.
    void SwitchSection();
    // Carries a depth from the previous section's exit band into the entry band.
    static float CarryDepth(float z, float exitLow, float exitHigh, float entryLow, float entryHigh);
    // The weapons of the current section.
    void PlaceSectionArms();
    // The time-up lightning of body i with the attack id taken for this tick.
    void Strike(int i, const CharaStatus& status, uint16_t attackId);

    // ---- Camera and effects ----
    void UpdateCamera(const std::array<CharaStatus, kStatuses>& statuses);
    float GetSectionOffsetY(int32_t mode) const;
    float GetCameraY(float leaderX, float referenceY) const;
    float GetCameraLimitX() const;
    void AddSparkle(float x, float y, float z);
    void UpdateWaterEffect(int i);

    // ---- Course gimmicks of the variant course ----
    void SetupSection();
    void UpdateGimmick(const std::array<CharaStatus, 4>& statuses);

    // ---- Drawing ----
    void DrawRace();
    void DrawScrollBackground();
    void DrawTime();
    void DrawCourse(int layer);
    void DrawRunnerMarks();
    void DrawGoalLines();
    void DrawRaceHud();
    void DrawSectionClear();
    void DrawSectionStart();
    void DrawBanners();

    uint32_t variant() const { return variant_; }
    // Tests: the course variant without loading, and the race's sheets.
    void SetVariant(uint32_t v) { variant_ = v; }
    void LoadSheets();
    // Tests and tools: start the race at another section (before Load).
    void SetStartSection(int16_t s) { section = s; }

    // ---- Fields ----
    uint16_t stateFrame = 0;
    int16_t introFrame = 0;
    uint8_t showGo = 1;
    uint16_t courseAnim = kCourseAnimStart;
    int16_t section = 0;
    int16_t timeLeft = kSectionTime;
    uint16_t courseTimer = 0;
    uint16_t courseCycleA = 0;
    uint16_t courseCycleB = 0;
    uint16_t drinkCount = 0;
    uint8_t specialBgm = 0;
    std::array<float, 4> arrivalX{};
    // Per body, the points the final section paid it for its place: 0 for a body that left play
    // or was placed by the time-out, which the final pays nothing.
    std::array<int16_t, 4> finalPlacePoints{};
    std::array<uint8_t, 10> gimmickOn{};
    std::array<int16_t, 10> gimmickCount{};
    std::array<uint16_t, 10> gimmickAttackId{};
    std::array<std::array<float, 3>, 10> gimmickPos{};
    std::array<int16_t, 10> objectState{};
    std::array<uint16_t, 10> objectCount{};
    std::array<float, 10> objectValue{};
    std::array<std::array<float, 3>, 10> objectPos{};
    std::unique_ptr<EffectSet> thunderSet;
    std::unique_ptr<EffectSet> partsSet;
    std::unique_ptr<EffectSet> courseSet;
    std::unique_ptr<TexData> sectionMap;
    // The twelve statuses the camera last saw (zeroed at the start: the camera feeds the game).
    std::array<CharaStatus, kStatuses> cameraStatus{};

private:
    // The state's own work before the pause check; true when the tick ends at once.
    bool ReadyWork();
    bool RaceWork(int& next);
    bool FinishWork(int& next);
    // The simulation pass of the state and its counters.
    void SimulationPass();
    void ReadVariant();

    uint32_t variant_ = 0;
    int32_t readyWorkFrame_ = -1;  // the count-in frame whose own work has run
    bool passRan_ = false;
};
