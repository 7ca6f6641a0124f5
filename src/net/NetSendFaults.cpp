// Faults put into what this process sends, for tests of the layers above the transport.
#include "net/NetSendFaults.h"

#include <atomic>
#include <charconv>
#include <mutex>
#include <vector>

namespace {

// Keeps a process-wide list of faults behind one mutex and tells, for each datagram about to
// leave, whether one of them applies. Faults enter through Add, directly or after AddFromText has
// parsed them. Decide advances the counter of each unspent entry of the datagram's kind, and an
// entry that reaches its nth is spent but keeps its place in the list until Clear. anyFault
// mirrors whether the list holds entries: it is written under the lock and read without it.
struct Entry {
    NetSendFaults::Fault fault;
    uint32_t seen = 0;  // datagrams of the kind counted so far
    bool done = false;
};

std::mutex& Lock()
{
    // Built on first use, so a call made during another file's static initialisation still finds a
    // live mutex.
    static std::mutex m;
    return m;
}
std::vector<Entry>& List()
{
    static std::vector<Entry> list;
    return list;
}
std::atomic<bool> anyFault{false};

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// The next space-separated word of s, taken off its front.
std::string_view Word(std::string_view& s)
{
    s = Trim(s);
    const size_t end = s.find(' ');
    std::string_view w = s.substr(0, end);
    s = end == std::string_view::npos ? std::string_view() : s.substr(end);
    return w;
}

// The whole word must be digits: "12x" stops at the x and fails, and a value too large for 32 bits
// fails through ec.
bool Number(std::string_view w, uint32_t* out)
{
    if (w.empty()) return false;
    auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), *out);
    return ec == std::errc() && p == w.data() + w.size();
}

}  // namespace

bool NetSendFaults::Add(const Fault& fault)
{
    if (fault.action == Action::None || fault.kind == 0 || fault.nth == 0) return false;
    std::lock_guard<std::mutex> hold(Lock());
    if (List().size() >= static_cast<size_t>(kMaxFaults)) return false;
    List().push_back({fault, 0, false});
    anyFault = true;
    return true;
}

void NetSendFaults::Clear()
{
    std::lock_guard<std::mutex> hold(Lock());
    List().clear();
    anyFault = false;
}

std::optional<NetSendFaults::Fault> NetSendFaults::Parse(std::string_view one)
{
    std::string_view rest = one;
    const std::string_view action = Word(rest);
    uint32_t kind = 0, nth = 0;
    // The order of the tests matters, since each Word call takes the next word off rest: "drop 11
    // 1" gives kind 11, then nth 1, and a fourth word is refused.
    if (!Number(Word(rest), &kind) || !Number(Word(rest), &nth) || !Trim(rest).empty()) return std::nullopt;
    // Checked before the narrowing below, where 267 would wrap to kind 11.
    if (kind == 0 || kind > 255 || nth == 0) return std::nullopt;
    Fault f;
    f.kind = static_cast<uint8_t>(kind);
    f.nth = nth;
    if (action == "drop") f.action = Action::Drop;
    else if (action == "dup") f.action = Action::Duplicate;
    else if (action == "delay") f.action = Action::Delay;
    else return std::nullopt;
    return f;
}

bool NetSendFaults::AddFromText(std::string_view text)
{
    std::vector<Fault> faults;
    while (!Trim(text).empty()) {
        const size_t comma = text.find(',');
        std::optional<Fault> f = Parse(text.substr(0, comma));
        if (!f) return false;
        faults.push_back(*f);
        // A comma at the very end leaves empty text and is accepted, while an empty part between
        // two commas fails in Parse.
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    }
    {
        // The block frees the mutex before Add locks it again; std::mutex is not recursive.
        std::lock_guard<std::mutex> hold(Lock());
        if (List().size() + faults.size() > static_cast<size_t>(kMaxFaults)) return false;
    }
    for (const Fault& f : faults) Add(f);
    return !faults.empty();
}

NetSendFaults::Action NetSendFaults::Decide(uint8_t kind)
{
    if (!anyFault) return Action::None;
    std::lock_guard<std::mutex> hold(Lock());
    Action act = Action::None;
    for (Entry& e : List()) {
        if (e.done || e.fault.kind != kind) continue;
        // Counting goes on after an action is chosen, so "drop 11 1" and "dup 11 2" hit the first
        // and second datagram. When two faults fall due together, both are spent and the one added
        // first wins.
        if (++e.seen == e.fault.nth) {
            e.done = true;
            if (act == Action::None) act = e.fault.action;
        }
    }
    return act;
}

bool NetSendFaults::Any() { return anyFault; }
