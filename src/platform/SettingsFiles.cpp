// Settings files: defaults, start-up loading, atomic replacement.
#include "platform/SettingsFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string_view>

#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"
#include "platform/ErrorReport.h"
#include "platform/GameSetting.h"

namespace {
// Loads the key, network mode and two option records at start-up and writes them back as whole
// file images. LoadAll reads each file, falls back on defaults through CreateAndReread, parses the
// bytes with a ByteReader and stores the result in GameSetting. Saving turns a record into bytes
// with a ByteWriter and hands them to WriteAtomically, so a reader finds either the old file or
// the new one. Failures while loading are shown with the texts of a Messages set, while the Write
// functions only return false.
struct Messages {
    std::u16string_view cannotCreate;
    std::u16string_view writeFailed;
    std::u16string_view readFailed;
};

constexpr Messages kKeyMessages{u"初回起動失敗。", u"キーデータ書き込み失敗。", u"キーデータ読み込み失敗。"};
constexpr Messages kNetModeMessages{u"ネットモードデータ初回起動失敗。", u"ネットモードデータ書き込み失敗。",
                                    u"ネットモードデータデータ読み込み失敗。"};
// Option.dat and Option2.dat share this set, so the text shown does not tell which of the two
// failed.
constexpr Messages kOptionMessages{u"初回起動失敗。", u"オプションデータ書き込み失敗。",
                                   u"オプションデータ読み込み失敗。"};

// Writes the defaults and reads them back: the whole image, or nothing after one report.
std::optional<std::vector<uint8_t>> CreateAndReread(const std::filesystem::path& file,
                                                    const std::vector<uint8_t>& defaults, const Messages& m)
{
    switch (SettingsFiles::WriteAtomically(file, defaults)) {
    case SettingsFiles::WriteResult::kCannotCreate:
        ErrorReport::Show(m.cannotCreate);
        return std::nullopt;
    case SettingsFiles::WriteResult::kWriteFailed:
        ErrorReport::Show(m.writeFailed);
        return std::nullopt;
    case SettingsFiles::WriteResult::kOk:
        break;
    }
    // Reading back checks that the new file can be opened and is complete. ReadUpTo stops at
    // defaults.size(), so a result that passes the test below has exactly that size.
    auto back = SettingsFiles::ReadUpTo(file, defaults.size());
    if (!back || back->size() < defaults.size()) {
        ErrorReport::Show(m.readFailed);
        return std::nullopt;
    }
    return back;
}

// A file that must hold its whole record: missing or short, it is replaced by the defaults.
std::vector<uint8_t> LoadWhole(const std::filesystem::path& file, const std::vector<uint8_t>& defaults,
                               const Messages& m)
{
    auto bytes = SettingsFiles::ReadUpTo(file, defaults.size());
    // A file longer than the record passes as well, because ReadUpTo cuts it at the wanted size
    // and the extra bytes are ignored.
    if (bytes && bytes->size() == defaults.size()) return *bytes;
    auto created = CreateAndReread(file, defaults, m);
    // Even when the disk refuses the file, the caller gets an image as long as the defaults to
    // parse.
    return created ? *created : defaults;
}

// Overlays the whole records found in bytes on the defaults. With two and a half records in the
// file, slots 0 and 1 come from it, the half is dropped, and slots 2 and 3 keep their defaults.
SettingsFiles::KeyRecords ParseKeys(const std::vector<uint8_t>& bytes, const SettingsFiles::KeyRecords& defaults)
{
    SettingsFiles::KeyRecords out = defaults;
    ByteReader in(bytes);
    for (KeyConfigRecord& r : out) {
        if (in.remaining() < KeyConfigRecord::kSize) break;  // records the file does not cover keep their defaults
        r = KeyConfigRecord::Read(in);
    }
    return out;
}

template <class Record>
std::vector<uint8_t> BytesOf(const Record& r)
{
    ByteWriter w;
    r.Write(w);
    return w.bytes();
}
}  // namespace

SettingsFiles::KeyRecords SettingsFiles::DefaultKeys(int joystickCount)
{
    KeyRecords r;
    for (int i = 0; i < 4; ++i) r[static_cast<size_t>(i)] = KeyConfigRecord::Default(i, joystickCount);
    return r;
}

std::vector<uint8_t> SettingsFiles::KeyBytes(const KeyRecords& records)
{
    ByteWriter w;
    for (const KeyConfigRecord& r : records) r.Write(w);
    return w.bytes();
}
std::vector<uint8_t> SettingsFiles::OptionBytes(const OptionRecord& record) { return BytesOf(record); }
std::vector<uint8_t> SettingsFiles::Option2Bytes(const Option2Record& record) { return BytesOf(record); }
std::vector<uint8_t> SettingsFiles::NetModeBytes(const NetModeRecord& record) { return BytesOf(record); }

SettingsFiles::LoadResult SettingsFiles::LoadAll(GameSetting& settings, int joystickCount)
{
    const std::filesystem::path& folder = settings.folder();
    LoadResult result;

    // Key.dat: a short file is only reported; the records it covers are used.
    const KeyRecords defaultKeys = DefaultKeys(joystickCount);
    const std::vector<uint8_t> keyDefaults = KeyBytes(defaultKeys);
    auto keyBytes = ReadUpTo(folder / kKeyFile, kKeyFileSize);
    // Only a file that cannot be opened is recreated. A short one stays on disk as it is, so the
    // records it still holds are not overwritten.
    if (!keyBytes) {
        keyBytes = CreateAndReread(folder / kKeyFile, keyDefaults, kKeyMessages);
    } else if (keyBytes->size() < kKeyFileSize) {
        ErrorReport::Show(kKeyMessages.readFailed);
    }
    std::array<KeyConfigRecord, 4> keys = keyBytes ? ParseKeys(*keyBytes, defaultKeys) : defaultKeys;
    for (size_t i = 0; i < 4; ++i) settings.keyConfig[i] = keys[i];

    {
        auto bytes = LoadWhole(folder / kNetModeFile, NetModeBytes(NetModeRecord::Defaults()), kNetModeMessages);
        ByteReader in(bytes);
        NetModeRecord r = NetModeRecord::Read(in);
        r.Sanitize();
        settings.netMode = r;
    }
    {
        auto bytes = LoadWhole(folder / kOptionFile, OptionBytes(OptionRecord::Defaults()), kOptionMessages);
        ByteReader in(bytes);
        OptionRecord r = OptionRecord::Read(in);
        r.Sanitize();
        // Full screen is asked of the display; its switch sets the flag to 1 again.
        if (r.fullScreen == 1) {
            result.fullScreenRequested = true;
            // Both settings.option and SetFullScreen get 0 here, and the wish for full screen
            // travels only in the result. Option.dat itself is not rewritten.
            r.fullScreen = 0;
        }
        settings.option = r;
        settings.SetFullScreen(r.fullScreen);
    }
    {
        auto bytes = LoadWhole(folder / kOption2File, Option2Bytes(Option2Record{}), kOptionMessages);
        ByteReader in(bytes);
        Option2Record r = Option2Record::Read(in);
        r.Sanitize();
        settings.option2 = r;
    }
    return result;
}

bool SettingsFiles::WriteKey(const std::filesystem::path& folder, const KeyRecords& records)
{
    return WriteAtomically(folder / kKeyFile, KeyBytes(records)) == WriteResult::kOk;
}
bool SettingsFiles::WriteOption(const std::filesystem::path& folder, const OptionRecord& record)
{
    return WriteAtomically(folder / kOptionFile, OptionBytes(record)) == WriteResult::kOk;
}
bool SettingsFiles::WriteOption2(const std::filesystem::path& folder, const Option2Record& record)
{
    return WriteAtomically(folder / kOption2File, Option2Bytes(record)) == WriteResult::kOk;
}
bool SettingsFiles::WriteNetMode(const std::filesystem::path& folder, const NetModeRecord& record)
{
    return WriteAtomically(folder / kNetModeFile, NetModeBytes(record)) == WriteResult::kOk;
}

SettingsFiles::WriteResult SettingsFiles::WriteAtomically(const std::filesystem::path& file,
                                                          const std::vector<uint8_t>& bytes)
{
    std::string target = file.string();
    // The temporary file lies in the target's folder because rename cannot move a file across file
    // systems. Key.dat is first built as Key.dat.tmp, and O_TRUNC drops whatever an interrupted
    // write left there.
    std::string temp = target + ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return WriteResult::kCannotCreate;
    size_t done = 0;
    bool ok = true;
    while (done < bytes.size()) {
        // One call may take fewer bytes than offered. If the first of 100 bytes' writes returns
        // 60, done becomes 60 and the next call offers the remaining 40.
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        // A signal that arrived before any byte was written is no failure, so the same range is
        // tried again.
        if (n < 0 && errno == EINTR) continue;
        // A result of 0 counts as a failure too, since the loop could otherwise spin without
        // progress.
        if (n <= 0) {
            ok = false;
            break;
        }
        done += static_cast<size_t>(n);
    }
    // The data has to reach the disk before the rename, or a power loss could leave the final name
    // on an incomplete file.
    if (ok && ::fsync(fd) != 0) ok = false;
    // The descriptor is closed on the failure path too, and an error from close also prevents the
    // rename.
    if (::close(fd) != 0) ok = false;
    if (ok && std::rename(temp.c_str(), target.c_str()) != 0) ok = false;
    // The target is still the old file on every path that gets here, so only the temporary one has
    // to go.
    if (!ok) {
        ::unlink(temp.c_str());
        return WriteResult::kWriteFailed;
    }
    return WriteResult::kOk;
}

std::optional<std::vector<uint8_t>> SettingsFiles::ReadUpTo(const std::filesystem::path& file, size_t maxBytes)
{
    std::FILE* f = std::fopen(file.string().c_str(), "rb");
    if (!f) return std::nullopt;
    std::vector<uint8_t> bytes(maxBytes);
    // The count is short at the end of the file and after a read error alike, so callers judge the
    // result by its size.
    size_t n = std::fread(bytes.data(), 1, maxBytes, f);
    std::fclose(f);
    bytes.resize(n);
    return bytes;
}
