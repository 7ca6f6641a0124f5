// The sound-effect bank: slot table, loading, playing by slot number.
#include "platform/SoundManager.h"

#include "platform/PackFile.h"
#include "platform/Utf16.h"

namespace {

// se.npf member of every effect slot, without ".wav"; slot 71 has none.
const char16_t* const kEffectNames[SoundManager::kEffectSlots] = {
    u"sys00", u"sys01", u"sys02", u"swing00", u"swing01", u"swing02", u"hit00", u"hit01", u"hit02",
    u"end00", u"gong00", u"gun00", u"down00", u"jamp00", u"counter", u"stateup", u"wall00", u"step00",
    u"step01", u"icebreak", u"courseout", u"coursegoal", u"waterdash", u"waterland", u"thunder",
    u"tamasi00", u"tamasi01",
    // Characters' own effects from here on.
    u"tavra00", u"dolwen00", u"dolwen01", u"dolwen02", u"dolwen03", u"pemra00", u"glorva00", u"glorva01",
    u"orvisca00", u"orvisca01", u"orvisca02", u"kessa00", u"imbral00", u"imbral01", u"pomelt00",
    u"lorquenta00", u"lorquenta01", u"lorquenta02", u"lorquenta03", u"lorquenta04", u"lorquenta05",
    u"lorquenta06", u"pirena00", u"goska00", u"goska01", u"lisrec00", u"lisrec01", u"wisp00", u"druvesk00",
    u"fend00", u"fend01", u"vathe00", u"helwy00", u"helwy01", u"helwy02", u"bexalm00", u"selquode00",
    u"selquode01", u"nuvene00", u"corlap00", u"vandl00", u"perdo00", u"perdo01", u"ghelvane00", nullptr,
    u"selquode02", u"selquode03", u"dentra00"};

}  // namespace

// Turns a slot number into the member name inside the effect pack, so slot 0 gives sys00.wav. The
// empty string stands for a slot outside the table or one without a name, and LoadSE skips those.
std::u16string SoundManager::EffectMember(int slot)
{
    if (slot < 0 || slot >= kEffectSlots || !kEffectNames[slot]) return {};
    return std::u16string(kEffectNames[slot]) + u".wav";
}

std::u16string SoundManager::VoiceMember(int clip)
{
    if (clip < 0 || clip >= kVoiceClips) return {};
    // Clips count from 0 but the member names from 1, so clip 0 asks for number 1.
    return u"quillmoor_" + utf16::Number(clip + 1) + u".wav";
}

void SoundManager::LoadSlot(SoundDataClass& slot, const char16_t* pack, const std::u16string& member)
{
    uint32_t offset = 0;
    uint32_t size = PackFindMember(pack, member, offset);
    // The slot then stays without a buffer. It remains valid to use, but playing it makes no
    // sound.
    if (size == 0) return;  // the pack reader has said why
    slot.Open(pack, 0, size, offset);
}

bool SoundManager::LoadSE()
{
    // The bank is loaded once; a second call changes nothing and returns false. True means that
    // the table was made, not that every slot found its sound.
    if (effects_) return false;
    effects_ = std::make_unique<SoundDataClass[]>(kEffectSlots);
    effectCount_ = kEffectSlots;
    for (int i = 0; i < kEffectSlots; ++i) {
        std::u16string member = EffectMember(i);
        if (!member.empty()) LoadSlot(effects_[i], kEffectPack, member);
    }
    return true;
}

SoundDataClass* SoundManager::Effect(int slot) const
{
    // The returned pointer belongs to the bank. A slot whose load failed is still returned, so
    // null means only a bad number or an unloaded bank.
    if (!effects_ || slot < 0 || slot >= effectCount_) return nullptr;
    return &effects_[slot];
}

SoundDataClass* SoundManager::Voice(int clip) const
{
    if (!voices_ || clip < 0 || static_cast<uint32_t>(clip) >= voiceCount_) return nullptr;
    return &voices_[clip];
}

bool SoundManager::PlaySE(int slot, uint32_t flags)
{
    SoundDataClass* s = Effect(slot);
    // SoundDataClass::Play returns true without a buffer, so the test has to be made here for the
    // caller to learn that nothing sounds.
    if (!s || !s->HasBuffer()) return false;
    // Stop rewinds, so a repeated effect starts again from its beginning. Without it, Play on a
    // sounding buffer would only take the new looping flag.
    s->Stop();
    return s->Play(flags, 0);
}

void SoundManager::StopSE(int slot)
{
    if (SoundDataClass* s = Effect(slot)) s->Stop();
}

void SoundManager::SetVolume(int32_t attenuation)
{
    // Reaches only the sounds loaded at this moment. Because slots do not store the value, it has
    // to be set again after LoadSE or LoadVoice.
    for (int i = 0; effects_ && i < effectCount_; ++i) effects_[i].SetVolume(attenuation);
    for (uint32_t i = 0; voices_ && i < voiceCount_; ++i) voices_[i].SetVolume(attenuation);
}

bool SoundManager::LoadVoice()
{
    // ReleaseVoice has to come first when the clips are to be loaded again.
    if (voices_) return false;
    voices_ = std::make_unique<SoundDataClass[]>(kVoiceClips);
    voiceCount_ = kVoiceClips;
    for (int i = 0; i < kVoiceClips; ++i) LoadSlot(voices_[i], kVoicePack, VoiceMember(i));
    return true;
}

void SoundManager::PlayVoice(int clip, uint32_t flags)
{
    SoundDataClass* s = Voice(clip);
    if (!s) return;
    // Restarts the clip from its beginning, as PlaySE does, but a clip that is not loaded is
    // passed over without a result.
    s->Stop();
    s->Play(flags, 0);
}

void SoundManager::ReleaseVoice()
{
    // Destroying the array stops each clip and frees its buffer, so pointers obtained from Voice
    // are no longer valid afterwards.
    voices_.reset();
    voiceCount_ = 0;
}
