// The network menu scene.
#include "netplay/NetModeClass.h"

#include <algorithm>
#include <string>

#include "frame/FrameTimer.h"
#include "netplay/NetMenuNotice.h"
#include "netplay/NetPlayArt.h"
#include "platform/DInputData.h"
#include "platform/GameSetting.h"
#include "platform/PadBits.h"
#include "platform/RenderClass.h"
#include "platform/SoundManager.h"
#include "platform/Utf16.h"
#include "scenes/SceneSprites.h"
#include "scenes/TitleArt.h"

// Runs the network menu as a scene: the first pass loads, and each later one that is due feeds pad
// bits to NetModeMenu, then draws from the state it holds. Run returns 0 to stay and passes on any
// other value of the menu's Step as the next scene. The menu decides and this class does the
// input, sound and picture around it, so Draw changes nothing in the menu.
KeyConfigRecord NetModeClass::OwnKeys()
{
    KeyConfigRecord r;
    r.codes = {200, 208, 203, 205, 28, 1, 54, 157, KeyConfigRecord::kUnbound};
    return r;
}

// Take clears the notice as it reads it, so the reason for coming back reaches only this menu;
// with none left the menu gets -1.
NetModeClass::NetModeClass()
    : menu_(std::make_unique<NetModeMenu>(*GameSetting::GetInstance(),
                                          static_cast<NetModeMenu::Message>(NetMenuNotice::Take()))),
      ownKeys_(OwnKeys())
{
}

NetModeClass::~NetModeClass() = default;

int NetModeClass::Run()
{
    if (subState == NetModeMenu::kLoad) return Load();
    // Sits before the frame wait, so while connecting messages are taken on every pass, even one
    // with no frame due.
    if (menu_->state() == NetModeMenu::kConnect) menu_->Receive();
    if (!FrameTimer::GetInstance()->Wait()) return 0;
    DInputData::GetInstance()->Poll();
    KeyConfigRecord* seats = GameSetting::GetInstance()->GetPlayerKeys();
    // Both key sets are merged, so the fixed keys work the menu whatever the first seat's keys are
    // set to.
    const uint16_t bits = static_cast<uint16_t>(GetPadBits(&seats[0]) | GetPadBits(&ownKeys_));
    const int next = menu_->Step(bits);
    // Played before the scene can return, or the sound of the choice that leaves the menu would be
    // lost.
    for (int slot : menu_->sounds().slots()) SoundManager::GetInstance()->PlaySE(slot, 0);
    if (next != 0) return next;
    // The name's picture is made again only after a change, not on every frame.
    if (menu_->nameDirty) {
        screen_.SetName(0, menu_->shownName());
        menu_->nameDirty = false;
    }
    if (FrameTimer::GetInstance()->IsDraw()) Draw();
    return 0;
}

int NetModeClass::Load()
{
    screen_.Load(u"netsetmenuber.bmp", u"netsetchar.bmp", false);
    menu_->Load();
    // Leaving kLoad here makes the load happen once; this pass neither steps nor draws.
    subState = NetModeMenu::kMenu;
    FrameTimer::GetInstance()->Init();
    return 0;
}

void NetModeClass::Draw()
{
    const NetModeMenu& m = *menu_;
    const NetModeRecord& rec = GameSetting::GetInstance()->netMode;
    const int t = m.fadeIn();
    scene_draw::BeginFrame(0xFF000000);
    screen_.Background(m.scroll());
    screen_.SlideIn(t);
    screen_.HighlightBar(m.cursorY());
    // The values wait for the slide-in: at t = 16 the sum is 31 and they stay hidden, at t = 17 it
    // is 69 and they appear.
    if (38 * t - 577 > 38) {
        const float x = netplay_art::kMenuValueX;
        // The address rows show the host address in the making, with the spectator mark.
        std::u16string typed;
        for (int i = 0; i < NetModeMenu::kTypedDigits; ++i) {
            // A dot goes before every third digit but the first: 123456 reads 123.456.
            if (i > 0 && i % 3 == 0) typed.push_back(u'.');
            typed.push_back(m.typed()[static_cast<size_t>(i)]);
        }
        screen_.Number(typed, x, static_cast<float>(NetModeMenu::RowY(2) + 8));
        if (m.state() == NetModeMenu::kAddress) {
            // Skips the dots to the left of the cursor: digit index 4 has one before it, so the
            // underline lies at column 5, 80 pixels from x.
            const int at = m.typedCursor() + m.typedCursor() / 3;
            RenderClass::GetInstance()->DrawRect(x + 16.0f * at, static_cast<float>(NetModeMenu::RowY(2) + 29), 15, 3,
                                                 0xFFF0C860, 0);
        }
        if (m.spectator()) screen_.Word(title_art::kOn, x + 230, static_cast<float>(NetModeMenu::RowY(m.row()) + 8));
        screen_.Number(m.portText(), x, static_cast<float>(NetModeMenu::RowY(4) + 8));
        // The port has no dots, so the cursor index is the column itself.
        if (m.state() == NetModeMenu::kPort)
            RenderClass::GetInstance()->DrawRect(x + 16.0f * m.portCursor(), static_cast<float>(NetModeMenu::RowY(4) + 29),
                                                 15, 3, 0xFFF0C860, 0);
        screen_.Number(utf16::FromUtf8(std::to_string(rec.inputDelay)), x, static_cast<float>(NetModeMenu::RowY(5) + 8),
                       m.state() == NetModeMenu::kDelay ? 0xFFF0C860 : 0xFFFFFFFF);
        screen_.Number(utf16::FromUtf8(std::to_string(rec.maxSpectators)), x,
                       static_cast<float>(NetModeMenu::RowY(6) + 8),
                       m.state() == NetModeMenu::kWatchMax ? 0xFFF0C860 : 0xFFFFFFFF);
        const bool onCard = m.state() == NetModeMenu::kCard || m.state() == NetModeMenu::kIcon || m.state() == NetModeMenu::kName;
        screen_.Card(netplay_art::kCardX, netplay_art::kCardY, rec.icon, 0,
                     onCard || m.row() == NetModeMenu::kCardRow ? 0xFFFFFFFF : 0xFFB0B0B0);
        // The underline follows the part of the card chosen by cardRow, and changes colour once
        // the state moves on from kCard to the icon or the name.
        if (onCard)
            RenderClass::GetInstance()->DrawRect(netplay_art::kCardX + (m.cardRow() == 0 ? 6.0f : 64.0f),
                                                 netplay_art::kCardY + (m.cardRow() == 0 ? 60.0f : 44.0f),
                                                 m.cardRow() == 0 ? 52.0f : 130.0f, 3,
                                                 m.state() == NetModeMenu::kCard ? 0xFFF0C860 : 0xFFFF6040, 0);
    }
    screen_.SideBar(t);
    screen_.Markers(106, 560, m.cursorY() + 18, m.blink());
    const int line = m.shownMessage();
    if (line >= 0) {
        screen_.MessagePanel(line, m.messagePop(), netplay_art::kMessageX, netplay_art::kMessageY);
        if (line == NetModeMenu::kConnectPrompt || line == NetModeMenu::kLoggingIn) {
            // The top byte comes first: 0x01020304 gives the parts 1, 2, 3 and 4.
            const uint32_t a = m.hostAddress();
            std::u16string text = utf16::FromUtf8(std::to_string(a >> 24) + "." + std::to_string((a >> 16) & 255) +
                                                  "." + std::to_string((a >> 8) & 255) + "." + std::to_string(a & 255));
            screen_.Number(text, netplay_art::kMessageX + 20, netplay_art::kMessageY + 44);
        }
    }
    // Fades in from white, from 255 at t = 0 down to 5 at t = 25; the test stops it before the
    // value turns negative.
    if (t < 26) screen_.White(255 - 10 * t);
    // The stronger of the two fades is drawn once, so they don't add up, and it comes last to
    // cover the message panel too.
    screen_.White(std::max(m.fadeOut(), m.connectFade()));
    scene_draw::EndFrame();
    Present();
}
