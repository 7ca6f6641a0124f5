// The member names a networked scene draws by its panels: one glyph text per seat, made at load.
#pragma once
#include <array>
#include <cstdint>

class TT_Data;

class NetMemberNames {
public:
    static constexpr int kSeats = 4;
    // Text colour of each seat's name (red, blue, yellow, green teams).
    static constexpr uint32_t kSeatColour[kSeats] = {0xFFFF6060, 0xFF8080FF, 0xFFFFFF40, 0xFF60FF60};

    NetMemberNames() = default;
    ~NetMemberNames();
    NetMemberNames(const NetMemberNames&) = delete;
    NetMemberNames& operator=(const NetMemberNames&) = delete;

    // Makes seat i's text from the session name of the member in entry i of the seat order; a seat
    // whose member number is out of range or whose name is empty gets none.
    void Make();
    // Seat i's name at half size, centred on x at y, on a dark plate; nothing for a seat without.
    void Draw(int seat, float x, float y) const;
    const TT_Data* text(int seat) const { return seat >= 0 && seat < kSeats ? texts_[seat] : nullptr; }
    // Half the drawn width of a text: its glyph widths times 0.25.
    static float HalfWidth(const TT_Data* head);

private:
    void Free();
    std::array<TT_Data*, kSeats> texts_{};  // owned lists
};
