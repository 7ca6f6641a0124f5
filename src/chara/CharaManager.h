// The bodies of an event: four main bodies, two extra groups for the trio's members, their
// behaviours, the four team records, and the per-frame passes that drive them.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "chara/CharaActionClass.h"
#include "chara/CharaData.h"
#include "chara/TeamRecord.h"
#include "platform/Singleton.h"

class CharaManager : public Singleton<CharaManager> {
public:
    static constexpr int kBodies = 4;
    static constexpr int kGroups = 2;

    // (Re)makes everything: the extra groups, the records, empty behaviour tables and four
    // empty team records (carried weapons destroyed).
    void Setup();
    // Remakes the records of the main group and of the extra groups.
    void AllocData();
    // Remakes the records and lets every behaviour go (those of the main bodies too): no body is
    // in play until an event makes its bodies again.
    void ClearBodies();
    // Prepares every body for a round of the current event.
    void SetupEvent();
    // Frees the pictures every body record holds (sheets and effect sheets) and nothing else: the
    // tournament is over and no body is drawn again until the next one makes its bodies.
    void ReleasePictures();
    // Builds one body from its team's member in play. group -1 is the main body.
    void CreateChara(int index, int eventKind, uint8_t spriteOption, int group);

    // The passes of one simulation step, in the order the events call them.
    void UpdateActions(uint8_t readInput, void* eventArg, const uint16_t* networkWords);
    void RunAction(int newState, int index, int group);
    void AfterActions();
    void ResolveAttacks();
    void CheckOwnHits();
    // Instead of UpdateActions while the pause menu is open or a round has settled: the human
    // bodies' inputs go into their histories, from the pads, or in network play (inputMode 1)
    // from the lockstep's words (neutral without them), as UpdateActions takes them.
    void ReadPads(const uint16_t* networkWords = nullptr);
    void ResetCPU();
    int CountHeldArms() const;
    // Moves main body index by a velocity, walls and a walk off the floor allowed for.
    void MoveBody(int index, float vx, float vy, float vz);

    // Draws one layer of every body, far to near: 0 the bodies, 1 the shadows, 2 the top layer.
    void DrawAll(CharaCamera camera, int layer);
    void DrawChara(CharaData& record, CharaActionClass& action, CharaCamera camera, int index, int group);
    void DrawCharaShadow(CharaData& record, CharaActionClass& action, CharaCamera camera, int index, int group);
    // The body's current cell drawn as bodies are: the sheet by facing, linear filtering while the
    // body has a transform, its colour operation while drawing; at its point moved by (dx, dy) and
    // by the cell's own offset, `depthShift` off its depth, in `colour`, with `transform`. False
    // when there is nothing to draw (a missing sheet reported once).
    static bool DrawBodySprite(const CharaData& record, CharaCamera camera, uint32_t colour,
                               const Transform2D* transform, float dx, float dy, float depthShift = 0.0f);
    int DrawHud(CharaCamera camera, int index);

    // The bodies a draw layer visits, far to near (index, group): sorted by depth, except in
    // the Tinkon event, whose order is fixed. Bodies not drawn this frame are left out.
    struct BodyRef {
        int index;
        int group;
        bool operator==(const BodyRef&) const = default;
    };
    std::vector<BodyRef> DrawOrder() const;

    // Accessors; index -1 or a missing extra group gives nothing.
    void GetStatus(CharaStatus& out, int index, int group = -1) const;
    void SetStatus(const CharaStatus& in, int index, int group = -1);
    void GetParam(CharaParam& out, int index, int group = -1) const;
    CharaData* GetData(int index, int group = -1);
    const CharaData* GetData(int index, int group = -1) const;
    CharaActionClass* GetAction(int index, int group = -1);
    CharaData* MainRecords() { return main_.get(); }
    // Puts another behaviour into a body's slot (test harnesses and tools).
    void ReplaceAction(int index, int group, std::unique_ptr<CharaActionClass> action);
    // Whether an extra group's body has a behaviour (a trio member body is in play).
    bool HasExtraBody(int index, int group) const;

    std::array<TeamRecord, kBodies> teams{};
    uint32_t inputMode = 0;  // 0 pads, 1 network words

    // The event the bodies were last set up for (scene id), 0 outside events.
    int eventScene() const { return eventScene_; }

private:
    friend class Singleton<CharaManager>;
    CharaManager();

    struct ExtraGroup {
        std::unique_ptr<CharaData[]> records;
        std::array<std::unique_ptr<CharaActionClass>, kBodies> actions;
    };

    std::unique_ptr<CharaActionClass>* ActionSlot(int index, int group);
    static bool ValidBody(int index, int group) { return index >= 0 && index < kBodies && group >= -1 && group < kGroups; }
    template <class F>
    void ForEachBody(F&& f);

    std::unique_ptr<CharaData[]> main_;
    std::array<std::unique_ptr<CharaActionClass>, kBodies> mainActions_;
    std::unique_ptr<std::array<ExtraGroup, kGroups>> extra_;
    int eventScene_ = 0;
};
