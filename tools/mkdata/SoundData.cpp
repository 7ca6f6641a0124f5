// Placeholder sounds: the effect bank of se.npf, the title voices of quillmoor.npf, the music of Sound.npf.
#include <cmath>
#include <iterator>
#include <cstdint>
#include <string>
#include <vector>

#include "Generators.h"
#include "PackSet.h"
#include "WavWriter.h"
#include "platform/SoundManager.h"
#include "platform/Utf16.h"

namespace {

constexpr int kEffectRate = 22050;
constexpr int kMusicRate = 11025;
constexpr double kPi = 3.14159265358979323846;

// A plucked note: a fundamental with a little second harmonic, quick attack, exponential decay.
void AddNote(std::vector<int16_t>& out, size_t start, size_t length, double freq, int rate, double amplitude)
{
    const size_t attack = static_cast<size_t>(rate) / 200;
    for (size_t i = 0; i < length && start + i < out.size(); ++i) {
        double t = static_cast<double>(i) / rate;
        double env = i < attack ? static_cast<double>(i) / attack : std::exp(-3.0 * t);
        size_t left = length - i;
        if (left < attack) env *= static_cast<double>(left) / attack;
        double v = (std::sin(2.0 * kPi * freq * t) + 0.3 * std::sin(4.0 * kPi * freq * t)) * amplitude * env;
        long s = out[start + i] + std::lround(v);
        out[start + i] = static_cast<int16_t>(s > 32767 ? 32767 : (s < -32768 ? -32768 : s));
    }
}

double Semitone(double base, int steps) { return base * std::pow(2.0, steps / 12.0); }

// Effect slot k: two notes whose pitches and lengths follow from k, so that every slot sounds apart.
std::vector<uint8_t> EffectTone(int k)
{
    const int first = k % 15;
    const int second = first + 3 + k / 15;
    const size_t noteA = static_cast<size_t>(kEffectRate) * (60 + 10 * (k % 4)) / 1000;
    const size_t noteB = static_cast<size_t>(kEffectRate) * (90 + 15 * (k / 15)) / 1000;
    std::vector<int16_t> s(noteA + noteB, 0);
    AddNote(s, 0, noteA, Semitone(330.0, first), kEffectRate, 9000);
    AddNote(s, noteA, noteB, Semitone(330.0, second), kEffectRate, 9000);
    return WavWriter::Write(s, 1, kEffectRate);
}

// Voice clip c: three quick syllable-like notes in a speaking range.
std::vector<uint8_t> VoiceClip(int c)
{
    const size_t note = static_cast<size_t>(kEffectRate) * 110 / 1000;
    std::vector<int16_t> s(note * 3, 0);
    for (int i = 0; i < 3; ++i)
        AddNote(s, note * i, note, Semitone(180.0, (c * 7 + i * (c % 5 + 2)) % 19), kEffectRate, 8000);
    return WavWriter::Write(s, 1, kEffectRate);
}

// A pentatonic tune with a bass line; the part from the loop point on has its own phrase, so the
// loop can be heard.
std::vector<uint8_t> MusicTrack(int track, int lengthMs, int loopMs)
{
    static const int kScale[] = {0, 2, 4, 7, 9, 12, 14, 16};
    const size_t total = static_cast<size_t>(kMusicRate) * lengthMs / 1000;
    const size_t loopAt = static_cast<size_t>(kMusicRate) * loopMs / 1000;
    const size_t beat = static_cast<size_t>(kMusicRate) * (200 + 25 * (track % 5)) / 1000;
    const double root = Semitone(220.0, track % 7);
    std::vector<int16_t> s(total, 0);
    uint32_t seed = 0x9E3779B9u * static_cast<uint32_t>(track + 1);
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7FFF;
    };
    for (size_t section = 0; section < 2; ++section) {
        const size_t from = section == 0 ? 0 : loopAt;
        const size_t to = section == 0 ? loopAt : total;
        const int shift = section == 0 ? 0 : 5;
        for (size_t at = from, n = 0; at < to; at += beat, ++n) {
            const size_t len = at + beat <= to ? beat : to - at;
            AddNote(s, at, len, Semitone(root, kScale[next() % 8] + shift), kMusicRate, 5000);
            if (n % 2 == 0) AddNote(s, at, len * 2 < to - at ? len * 2 : to - at, root / 2, kMusicRate, 3500);
        }
    }
    return WavWriter::Write(s, 1, kMusicRate);
}

struct Music {
    const char* name;
    int loopMs;  // 0: played from the start again
};

// Every music member the scenes open, with the loop point they set (the largest where two differ).
const Music kMusic[] = {
    {"title.wav", 12573},   {"teamselect01.wav", 9587}, {"lselect.wav", 12000},  {"cselect.wav", 9230},
    {"ed_eplo.wav", 27096}, {"result.wav", 0},          {"fanfare01.wav", 10000}, {"ed.wav", 0},
    {"dairan01.wav", 27700}, {"dairan02.wav", 13793},   {"dairan03.wav", 7500},  {"dairan04.wav", 14400},
    {"fanfare.wav", 29669}, {"tinkon100.wav", 62222},   {"tinkon101.wav", 3900}, {"tinkon102.wav", 0},
    {"tinkon200.wav", 11368}, {"tinkon201.wav", 12000}, {"race00.wav", 9116},    {"race01.wav", 6300},
    {"race02.wav", 20098},
};

// A member that another generator has written already (the title's own tune and voices) is kept.
void AddOnce(PackSet& set, const std::string& pack, const std::string& member, std::vector<uint8_t> (*make)(int),
             int arg)
{
    if (!set.Has(pack, member)) set.Add(pack, member, make(arg));
}

}  // namespace

void AddSoundData(PackSet& set)
{
    for (int k = 0; k < SoundManager::kEffectSlots; ++k) {
        std::u16string member = SoundManager::EffectMember(k);
        if (!member.empty()) AddOnce(set, "se.npf", utf16::ToUtf8(member), EffectTone, k);
    }
    // The between-events chime: a single sound of its own, 44.1 kHz stereo.
    {
        const size_t len = 44100 * 900 / 1000;
        std::vector<int16_t> mono(len, 0);
        AddNote(mono, 0, len, 523.25, 44100, 7000);
        AddNote(mono, len / 4, len - len / 4, 659.26, 44100, 6000);
        std::vector<int16_t> stereo;
        stereo.reserve(len * 2);
        for (int16_t v : mono) {
            stereo.push_back(v);
            stereo.push_back(v);
        }
        set.Add("se.npf", "koto.wav", WavWriter::Write(stereo, 2, 44100));
    }
    for (int c = 0; c < SoundManager::kVoiceClips; ++c)
        AddOnce(set, "quillmoor.npf", utf16::ToUtf8(SoundManager::VoiceMember(c)), VoiceClip, c);
    for (int track = 0; track < static_cast<int>(std::size(kMusic)); ++track) {
        const Music& m = kMusic[track];
        if (set.Has("Sound.npf", m.name)) continue;
        // Four seconds of loop after the loop point; eight seconds for music without one.
        const int length = m.loopMs ? m.loopMs + 4000 : 8000;
        set.Add("Sound.npf", m.name, MusicTrack(track, length, m.loopMs ? m.loopMs : length));
    }
}
