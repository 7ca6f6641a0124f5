// The sound-effect bank: the 75 effect slots of se.npf and the 48 title voices of quillmoor.npf.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/Singleton.h"
#include "platform/SoundDataClass.h"

class SoundManager : public Singleton<SoundManager> {
public:
    static constexpr int kEffectSlots = 75;
    static constexpr int kVoiceClips = 48;
    static constexpr const char16_t* kEffectPack = u"data\\se.npf";
    static constexpr const char16_t* kVoicePack = u"data\\quillmoor.npf";

    // The bank is a singleton in the game; tests make their own.
    SoundManager() = default;
    ~SoundManager() = default;

    // Member of se.npf for an effect slot ("sys00.wav"); empty for slot 71 and out of range.
    static std::u16string EffectMember(int slot);
    // Member of quillmoor.npf for a voice clip: "quillmoor_" + (clip + 1) + ".wav"; empty out of range.
    static std::u16string VoiceMember(int clip);

    // Loads the 75 slots on the first call (a slot that fails stays silent); false on later calls.
    bool LoadSE();
    // Stops and rewinds the slot, then plays it (flags 0 once); a slot out of range, or any slot
    // before LoadSE, does nothing. Returns the buffer's play result (false when nothing played).
    bool PlaySE(int slot, uint32_t flags);
    void StopSE(int slot);
    // Every effect slot and every voice clip that exists.
    void SetVolume(int32_t attenuation);

    // Loads the 48 title voices; false when they are loaded already.
    bool LoadVoice();
    void PlayVoice(int clip, uint32_t flags);
    void ReleaseVoice();

    uint16_t effectCount() const { return effectCount_; }
    uint32_t voiceCount() const { return voiceCount_; }
    // The slot object, or null when out of range or not loaded.
    SoundDataClass* Effect(int slot) const;
    SoundDataClass* Voice(int clip) const;

private:
    static void LoadSlot(SoundDataClass& slot, const char16_t* pack, const std::u16string& member);

    std::unique_ptr<SoundDataClass[]> effects_;
    uint16_t effectCount_ = 0;
    std::unique_ptr<SoundDataClass[]> voices_;
    uint32_t voiceCount_ = 0;
};
