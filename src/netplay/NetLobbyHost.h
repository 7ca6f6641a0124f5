// The host's lobby without drawing: logins of players and spectators, the rules edited with the
// set-up screen's editor, the ready marks, the start question and the start that every player
// acknowledges.
#pragma once
#include <array>
#include <cstdint>

#include "netplay/NetLobbyFlow.h"
#include "scenes/RuleDetailEditor.h"

class NetLobbyHost : public NetLobbyFlow {
public:
    static constexpr int kRows = 14;
    static constexpr int kEditRow = 8, kDefaultsRow = 11, kReadyRow = 13;
    // A member's closing (kind 9) is taken once this many came since its last status (kind 15).
    static constexpr int kLeaveCopies = 2;

    static int16_t RowY(int row)
    {
        static constexpr int16_t y[kRows] = {8, 36, 58, 86, 108, 130, 152, 174, 202, 224, 246, 274, 296, 412};
        return y[row];
    }
    // The switches a network game starts with: free pick and every bonus round on, the other
    // switches and the handicap off.
    static void SetNetworkSwitches(RuleBlock& r);
    // The network game's defaults of the rules (slot 3's variants are kept).
    static void SetNetworkDefaults(RuleBlock& r, uint16_t& humans, uint16_t& cpus);

    using NetLobbyFlow::NetLobbyFlow;
    int Pass(bool due, const LobbyInput& in) override;

    bool hostReady() const { return hostReady_ != -1; }
    bool allReady() const { return allReady_ != 0; }
    int presentCount() const { return present_; }

protected:
    void InitMember() override;

private:
    void Receive();
    void CheckTimeOut();
    void OnLogin(const NetPacket& p, bool spectator);
    void DropMember(uint32_t id, bool keepName);
    void Count();
    void Input(uint16_t edge);
    void ListInput(uint16_t edge, RuleBlock& r);
    void StartGame();
    void SendFrame();
    void Reply(const NetPacket& to, const uint8_t* payload, int n);

    RuleDetailEditor editor_;
    int present_ = 1;
    int readyCount_ = 0;
    std::array<uint8_t, kSlots> leaving_{};  // closings since the last status, by member id
};
