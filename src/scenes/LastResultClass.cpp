// The final results (scene 11): loading, the stepped phases and their drawing.
#include "scenes/LastResultClass.h"

#include <algorithm>
#include <cmath>

#include "chara/CharaManager.h"
#include "chara/CharaSheetCache.h"
#include "chara/CharaOpen.h"
#include "frame/FrameTimer.h"
#include "frame/GameClock.h"
#include "platform/DInputData.h"
#include "platform/GameSetting.h"
#include "platform/PadBits.h"
#include "platform/RenderClass.h"
#include "platform/StreamSData.h"
#include "platform/TexData.h"
#include "platform/Transform2D.h"
#include "scenes/EventWorld.h"
#include "scenes/ResultNumber.h"
#include "scenes/ResultsArt.h"
#include "scenes/SceneSprites.h"
#include "world/CharaEffect.h"
#include "world/EffectManager.h"
#include "world/EffectSet.h"

using namespace scene_draw;

namespace {
// Plays the final results: loads their art and music, then advances and draws them one timed frame
// at a time. Run picks the work by subState. Load ranks the teams and opens everything, after
// which Phase reads the seats, steps show_ and draws what it then holds. The show owns the timing,
// positions and random draws; what it wants started comes back in a Requests value, which
// ApplyRequests turns into music and effects. The drawing methods only read the show. Phase
// returns 0 while the scene goes on and a nonzero id once the closing fade has run.
constexpr int kTrioLeader = 41;  // the character whose leap cell is wider
// Equal to the starting columnY_ of the show, so the leaders stay in place when DrawReveal, which
// takes the height from the show, follows DrawOpening.
constexpr float kColumnFeet = 412.0f;
}  // namespace

LastResultClass::LastResultClass()
    : backdrop_(std::make_unique<TexData[]>(2)),
      leaderRight_(std::make_unique<TexData[]>(4)),
      leaderLeft_(std::make_unique<TexData[]>(4)),
      winnerPortrait_(std::make_unique<TexData>()),
      parts_(std::make_unique<EffectSet>())
{
}

LastResultClass::~LastResultClass()
{
    // The two streams are raw pointers, unlike the pictures held by unique_ptr, so they have to be
    // freed by hand.
    FreeMusic(resultMusic_);
    FreeMusic(fanfare_);
    // Effects made here point at the parts set: none may outlive it.
    EffectManager::GetInstance()->Clear();
    parts_->Release();
    // The tournament is over: its sheets go with their last holders.
    CharaManager::GetInstance()->ReleasePictures();
    CharaSheetCache::GetInstance()->Empty();
}

// Load does all its work in one call and leaves subState at kOpening, so the first stepped frame
// comes with a later call.
int LastResultClass::Run()
{
    switch (subState) {
    case kLoad: Load(); return 0;
    case kOpening:
    case kReveal:
    case kWinner: return Phase();
    case kWaitMembers: return WaitMembers();
    default: return 0;
    }
}

void LastResultClass::Load()
{
    GameSetting* gs = GameSetting::GetInstance();
    rules_ = gs->rules;
    progress_ = gs->progress;
    musicSetting_ = gs->option.musicVolume;
    // A black frame is presented first, because the loading below runs to its end without
    // presenting another.
    BeginFrame(0xFF000000);
    EndFrame();
    Present();
    EffectManager::GetInstance()->Clear();

    // The leaders who played the last event first, sharing its bodies' sheets; then the bodies'
    // pictures go (the tournament draws no body again), and only then are the other leaders'
    // sheets made, so that they never come on top of the bodies' ones.
    show_.Rank(progress_.teamTotal);
    CharaManager* cm = CharaManager::GetInstance();
    // Marks the teams served by the first pass, so that the second pass loads only the rest.
    bool loaded[4] = {};
    for (int t = 0; t < 4; ++t) {
        const int id = cm->teams[static_cast<size_t>(t)].members[0].charaId;
        if (!CharaOpen::SheetsHeld(id, t, rules_.allowDuplicates, -1, 0)) continue;
        LoadLeader(t);
        loaded[t] = true;
    }
    cm->ReleasePictures();
    EventWorld::Clear();  // the last event's bodies, objects and counters: nothing of it is needed now
    for (int t = 0; t < 4; ++t)
        if (!loaded[t]) LoadLeader(t);

    LoadPicture(backdrop_[0], kImagePack, u"resultbg.bmp", 0xFF000000);
    SetCells(backdrop_[0], {{0, 0, 852, 640}});
    LoadPicture(backdrop_[1], kImagePack, u"resultloopbg.bmp", 0xFFFF00FF);
    SetCells(backdrop_[1], {{0, 0, 852, 480}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}});
    parts_->tex = std::make_unique<TexData>();
    LoadPicture(*parts_->tex, kImagePack, u"resultparts.bmp", 0);
    results_art::SetCells(*parts_->tex, results_art::kResultParts, 23);
    parts_->anims.assign(12, EffectAnim{});
    // Animation k shows cell k + 3. Fly-bys use animations 0 to 3, so cells 3 to 6; sparks use
    // team + 8, so team 2 gets animation 10 and cell 13. This offset, the indexes in ApplyRequests
    // and the cell numbers in the drawing must change together.
    for (int k = 0; k < 12; ++k) parts_->anims[static_cast<size_t>(k)].frames = {{static_cast<uint16_t>(k + 3), 10000}};

    // Needs Rank to have run: until then featuredTeam() is 0 whatever the totals are.
    CharaOpen::GetPortraitTex(cm->teams[static_cast<size_t>(show_.featuredTeam())].members[0].charaId, 1,
                              winnerPortrait_.get());
    GameClock::SleepMs(50);
    resultMusic_ = OpenMusic(u"result.wav", 0, musicSetting_);
    GameClock::SleepMs(100);
    fanfare_ = OpenMusic(u"fanfare01.wav", 10000, musicSetting_);
    GameClock::SleepMs(100);
    show_.PlaceShafts();
    subState = kOpening;
}

// Fills both sheets of one team. DrawLeader and DrawOpening take the right one for teams 0 and 1
// and the left one for teams 2 and 3.
void LastResultClass::LoadLeader(int team)
{
    const int id = CharaManager::GetInstance()->teams[static_cast<size_t>(team)].members[0].charaId;
    CharaOpen::GetTex(id, team, &leaderLeft_[team], &leaderRight_[team], rules_.allowDuplicates, -1, 0);
    // The last argument, 68, is the cell LeaderCell gives from frame 98 on, so this leader needs
    // his own rectangle for the whole flight. Both sheets get it.
    if (id == kTrioLeader) {
        leaderLeft_[team].SetRect(864, 172, 108, 172, 68);
        leaderRight_[team].SetRect(864, 172, 108, 172, 68);
    }
}

// Leaves the id alone while the show is still running, so a caller that starts it at 0 can test
// for nonzero.
void LastResultClass::NextPart(int* id)
{
    int next = show_.NextPart();
    if (next != 0) *id = next;
}

// Polls the devices once, then ORs each seat's bits into its word, keeping bits already there.
// This version returns true each time, so the early exit in Phase is taken only with an override
// that returns false.
bool LastResultClass::StepFrame(int* /*id*/, std::array<uint16_t, 4>& words)
{
    DInputData::GetInstance()->Poll();
    KeyConfigRecord* seats = GameSetting::GetInstance()->GetPlayerKeys();
    for (size_t s = 0; s < 4; ++s) words[s] = static_cast<uint16_t>(words[s] | GetPadBits(&seats[s]));
    return true;
}

int LastResultClass::Phase()
{
    // No frame is due yet: nothing is stepped, sent or drawn.
    if (!FrameTimer::GetInstance()->Wait()) return 0;
    std::array<uint16_t, 4> words{};
    int id = 0;
    // A frame that could not be stepped is skipped, but only while the closing fade has not begun.
    // Once it runs, the show goes on with whatever words there are.
    if (!StepFrame(&id, words) && show_.fadeOut() == -1) {
        SendFrame();
        return id;
    }
    if (show_.phase() == LastResultShow::kWinner) {
        // The close is looked at before the frame's own steps (a confirm cannot end the fade at once).
        NextPart(&id);
        if (id != 0) return id;
        LastResultShow::Requests req;
        show_.Step(words, GameSetting::GetInstance()->humanPlayers, req);
        // fanfareFade stays -1 until the closing fade starts, so the volume is left alone before
        // that.
        if (fanfare_ && req.fanfareFade >= 0)
            fanfare_->SetVolume(LastResultShow::FanfareVolume(musicSetting_, req.fanfareFade));
        ApplyRequests(req);
        SendFrame();
        DrawWinner();
        return 0;
    }
    int before = show_.phase();
    LastResultShow::Requests req;
    show_.Step(words, GameSetting::GetInstance()->humanPlayers, req);
    ApplyRequests(req);
    // The step that changes phase draws nothing. The SubState values match the Phase values (1, 3,
    // 4), which is why the phase can be stored directly; a new phase needs the same number in both
    // enums.
    if (show_.phase() != before) {
        subState = show_.phase();
        SendFrame();
        return 0;
    }
    // Runs after ApplyRequests, so effects added in this frame are already in the manager for this
    // update. Only the reveal updates and draws effects.
    if (before == LastResultShow::kReveal) EffectManager::GetInstance()->Update();
    NextPart(&id);
    if (id != 0) return id;
    SendFrame();
    if (before == LastResultShow::kOpening)
        DrawOpening();
    else
        DrawReveal();
    return 0;
}

// Carries out what one step asked for. The caller passes a fresh Requests each frame; reusing one
// would add the same effects and start the music again.
void LastResultClass::ApplyRequests(const LastResultShow::Requests& req)
{
    if (req.playResultMusic) StartMusic(resultMusic_);
    if (req.playFanfare) {
        // The result music is stopped before the fanfare starts, so the two do not play over each
        // other.
        if (resultMusic_) resultMusic_->Stop();
        StartMusic(fanfare_);
    }
    EffectManager* em = EffectManager::GetInstance();
    for (const LastResultShow::FlyBy& f : req.flyBys) {
        auto* e = new CharaEffect;
        e->setTable = parts_.get();
        e->setTableCount = 1;
        e->setIndex = 0;
        e->animIndex = static_cast<int16_t>(f.anim);
        e->drawFlags = 3;
        e->blend = 1;
        e->color = 0xFFFFFFFF;
        e->pos[0] = f.x;
        // Two screen heights above the top edge, out of sight, with a positive speed that brings
        // it down.
        e->pos[1] = -960.0f;
        e->vel[1] = f.speed;
        e->life = 90;
        e->fadeStart = 80;
        e->seFrame = -1;
        em->Add(e);
    }
    for (const LastResultShow::Spark& s : req.sparks) {
        auto* e = new CharaEffect;
        e->setTable = parts_.get();
        e->setTableCount = 1;
        e->setIndex = 0;
        e->animIndex = static_cast<int16_t>(s.team + 8);
        e->drawFlags = 3;
        e->pos[0] = s.x;
        e->pos[1] = s.y;
        e->color = 0xFF808080;
        e->fadeDepth = 128;
        e->life = 42;
        e->fadeStart = 6;
        e->vel[1] = s.vy;
        e->seFrame = -1;
        em->Add(e);
    }
}

// The shadow is the same cell squashed to a fifth of its height and tinted black, drawn first so
// that the leader covers it. An alpha of 0 or less skips it, and larger ones are capped at 255
// before the shift into the top byte.
void LastResultClass::DrawLeader(int team, int cell, float x, float y, bool shadow, int shadowAlpha)
{
    const TexData& sheet = team < 2 ? leaderRight_[team] : leaderLeft_[team];
    if (shadow && shadowAlpha > 0) {
        Transform2D tr;
        tr.scaleX = 0.7f;
        tr.scaleY = 0.2f;
        tr.pivotFlags = 3;
        tr.orderFlags = 1;
        Cell(sheet, cell, x, y - 1.0f, static_cast<uint32_t>(std::min(shadowAlpha, 255)) << 24, 5, 0, 0, &tr);
    }
    Cell(sheet, cell, x, y, 0xFFFFFFFF, 5);
}

// Digits and label come from the team's own row of the parts picture, kTeamRowStep further down
// for each team. Cell 15 is the digit 0 and the others follow every 24 pixels, so a 7 is read 168
// pixels to the right of it. x is moved by step for each place k, while the label stands at labelX
// whatever the number's length.
void LastResultClass::DrawTeamNumber(int team, int value, float x, float y, float step, float labelX)
{
    const TexData& p = *parts_->tex;
    ResultNumber n = ResultNumber::Of(value, 0, 9999);
    for (int i = 0; i < n.count; ++i) {
        const TexRect* c = CellRect(p, 15);
        if (!c) break;
        Sprite(p, c->x + 24.0f * n.places[i].digit, c->y + results_art::kTeamRowStep * team, c->w, c->h,
               x + step * n.places[i].k, y);
    }
    if (const TexRect* c = CellRect(p, 16))
        Sprite(p, c->x, c->y + results_art::kTeamRowStep * team, c->w, c->h, labelX, y);
}

void LastResultClass::DrawOpening()
{
    const int f = show_.frame();
    RenderClass* r = RenderClass::GetInstance();
    BeginFrame(0xFF000000);
    Cell(backdrop_[0], 0, 0, -160);
    for (int t = 0; t < 4; ++t) {
        const TexData& sheet = t < 2 ? leaderRight_[t] : leaderLeft_[t];
        Transform2D tr;
        tr.scaleX = 0.7f;
        tr.scaleY = 0.2f;
        tr.pivotFlags = 3;
        tr.orderFlags = 1;
        Cell(sheet, 0, show_.columnX(t), kColumnFeet - 1.0f, 0xC8000000, 5, 0, 0, &tr);
        Cell(sheet, 0, show_.columnX(t), kColumnFeet, 0xFFFFFFFF, 5);
    }
    // Until frame 190 black covers the backdrop and the leaders just drawn; the captions come
    // later in the order and so stay visible on it.
    if (f < 190) {
        r->DrawRect(0, 0, kScreenW, kScreenH, 0xFF000000, 0);
    } else if (f < 225) {
        // The wipes move 20 pixels a frame: at frame 200 the right one starts at x 200 and the
        // left one ends at 652.
        float a = 20.0f * static_cast<float>(f - 190);
        // Two black wipes sliding apart, each fading out towards its inner edge.
        float right[12] = {a, 0, 0, 852 + a, 0, 0, 852 + a, 480, 0, a, 480, 0};
        uint32_t rightC[4] = {0x00000000, 0xFF000000, 0xFF000000, 0x00000000};
        r->DrawPolygon(right, rightC, 4);
        float left[12] = {-a, 0, 0, 852 - a, 0, 0, 852 - a, 480, 0, -a, 480, 0};
        uint32_t leftC[4] = {0xFF000000, 0x00000000, 0x00000000, 0xFF000000};
        r->DrawPolygon(left, leftC, 4);
    }
    if (f >= 30 && f <= 150) {
        // Fades in by 9 a frame (0 at frame 30, full at 59), holds, then fades out from 255 at
        // frame 120 to 0 at 149. The height meanwhile goes from 220 to 160.
        int a = f < 120 ? std::min(9 * f - 270, 255) : std::max(1335 - 9 * f, 0);
        Cell(*parts_->tex, 1, 32, static_cast<float>(220 - (f - 30) / 2), White(a));
    }
    if (f >= 160) {
        // The same fade for the second caption: full at frame 189, falling from 290 and 0 at 319,
        // the last frame before the phase ends at 320. It rises 15 pixels, then stays at 146.
        int a = f < 290 ? std::min(9 * f - 1440, 255) : std::max(2865 - 9 * f, 0);
        Cell(*parts_->tex, 2, 32, static_cast<float>(161 - std::min((f - 160) / 2, 15)), White(a));
    }
    // The white over the scene drops by 8 a frame: 247 at a fadeIn of 1, 7 at 31.
    WhiteScreen(255 - 8 * show_.fadeIn());
    EndFrame();
    Present();
}

void LastResultClass::DrawReveal()
{
    const int f = show_.frame();
    RenderClass* r = RenderClass::GetInstance();
    BeginFrame(0xFF000000);
    // backdropY starts at -160, where DrawOpening put the picture. Below 480 the first picture
    // slides down with the looping one directly above it. From 480 on only two looping copies are
    // needed: at 600 they stand at 120 and -360.
    float by = show_.backdropY();
    if (by < 480.0f) {
        Cell(backdrop_[0], 0, 0, by);
        Cell(backdrop_[1], 0, 0, by - 480.0f);
    } else {
        Cell(backdrop_[1], 0, 0, by - 480.0f);
        Cell(backdrop_[1], 0, 0, by - 960.0f);
    }
    int cell = show_.LeaderCell();
    for (int t = 0; t < 4; ++t) {
        // The shadow weakens as the leader rises: at 412 the alpha is 200, the 0xC8 of the
        // opening, and at 212 it is gone. From frame 170 none is drawn.
        int shadow = f < 170 ? static_cast<int>(show_.columnY(t)) - 212 : 0;
        DrawLeader(t, cell, show_.columnX(t), show_.columnY(t), true, shadow);
    }
    if (f > 180 && f < 840)
        for (int t = 0; t < 4; ++t)
            DrawTeamNumber(t, show_.Shown(t), show_.columnX(t) - 50, show_.columnY(t), 20, show_.columnX(t) + 31);
    // Z writes are off for the overlapping glows and the effects. Blend mode and filter go back
    // before the effects are drawn, the z writes only after them.
    r->SetZWriteEnable(false);
    r->SetBlendMode(2);
    r->SetTexFilter(0, RenderClass::kFilterLinear);
    for (int t = 0; t < 4; ++t)
        for (int layer = 0; layer < 3; ++layer)
            for (int c = 0; c < 4; ++c) {
                float w = show_.glowWidth(layer, t, c);
                // A width of 0 means that this layer has not started; the show sets 0.8 to 1.2
                // from its first frame on.
                if (w == 0.0f) continue;
                Transform2D tr;
                tr.scaleX = w;
                tr.scaleY = 1.0f;
                tr.pivotX = 94;
                tr.pivotY = 126;
                Cell(*parts_->tex, 7 + t, show_.columnX(t), show_.columnY(t) + 28, 0xFF242424, 3, 0, 0, &tr);
            }
    r->SetBlendMode(1);
    r->SetTexFilter(0, RenderClass::kFilterPoint);
    EffectManager::GetInstance()->Draw(0, 0);
    r->SetZWriteEnable(true);
    // White grows by 2 a frame from 1094 and is full at 1222, so the reveal ends under it and the
    // winner screen can begin on plain white.
    if (f >= 1094) WhiteScreen(std::min(2 * f - 2188, 255));
    EndFrame();
    Present();
}

void LastResultClass::DrawLightShafts()
{
    RenderClass* r = RenderClass::GetInstance();
    const TexData& p = *parts_->tex;
    // Each shaft is drawn four times. The x positions x - 128 and 980 - x add up to 852, so the
    // two sides move in opposite directions. The copy 480 higher keeps the picture continuous when
    // the show wraps y by 480.
    auto shaft = [&](float x, float y, uint32_t colour) {
        Cell(p, 20, x - 128, y, colour, 1);
        Cell(p, 20, x - 128, y - 480, colour, 1);
        Cell(p, 20, 980 - x, y, colour, 1);
        Cell(p, 20, 980 - x, y - 480, colour, 1);
    };
    for (int i = 0; i < 6; ++i) {
        float x = show_.shaftAX(i);
        // Opaque up to x 200, then fading: 42 at 300 and 0 at 328. The show wraps x at 360, so a
        // shaft is already invisible at that end of the wrap.
        int a = x > 200 ? 192 - static_cast<int>((x - 200) * 1.5f) : 192;
        if (a < 0) continue;
        shaft(x, show_.shaftAY(i), White(a));
    }
    r->SetBlendMode(2);
    r->SetTexFilter(0, RenderClass::kFilterLinear);
    for (int i = 0; i < 10; ++i) {
        float x = show_.shaftBX(i);
        int b = x > 200 ? 255 - 2 * static_cast<int>(x - 200) : 255;
        if (b < 0) continue;
        shaft(x, std::trunc(show_.shaftBY(i)), Grey(b));
    }
    r->SetTexFilter(0, RenderClass::kFilterPoint);
    r->SetBlendMode(1);
}

void LastResultClass::DrawWinner()
{
    const int f = show_.frame();
    const TexData& p = *parts_->tex;
    BeginFrame(0xFF000000);
    Cell(backdrop_[0], 0, 0, -160);
    // The portrait stays at grey 0 up to frame 130, then gains 24 a frame: 240 at 140, full at
    // 141.
    int grey = f <= 130 ? 0 : std::min(8 * (3 * f - 390), 255);
    Cell(*winnerPortrait_, 0, 90, 0, Grey(grey));
    DrawLightShafts();
    // Draws nothing before its start frame, then shrinks from three times the size over ten frames
    // while the alpha climbs from 6 to 231, and from the tenth frame on stands at normal size.
    auto zoomIn = [&](int cellIndex, float x, float y, int from, float dx) {
        if (f < from) return;
        if (f < from + 10) {
            Transform2D tr;
            float s = std::max(3.0f - 0.2f * static_cast<float>(f - from), 1.0f);
            tr.scaleX = s;
            tr.scaleY = s;
            tr.pivotFlags = 3;
            Cell(p, cellIndex, x, y, White(6 + 25 * (f - from)), 3, 0, dx, &tr);
        } else {
            Cell(p, cellIndex, x, y, 0xFFFFFFFF, 3, 0, dx);
        }
    };
    zoomIn(17, 712, 132, 180, 390.0f * static_cast<float>(show_.featuredTeam()));
    zoomIn(18, 117, 360, 210, 0);
    // Indexed by place, so the last place comes in first, at frame 300, and the winner at 360.
    constexpr int kStart[4] = {360, 340, 320, 300};
    for (int place = 0; place < 4; ++place) {
        if (f < kStart[place]) continue;
        // Each row slides in from 266 pixels to the right, 10 a frame, and rests after 27 frames.
        float o = static_cast<float>(std::max(266 - 10 * (f - kStart[place]), 0));
        int t = show_.placeTeam(place);
        float y = 285.0f + 41.0f * place;
        float row = results_art::kTeamRowStep * t;
        if (const TexRect* c = CellRect(p, 0)) Sprite(p, c->x, c->y + row, c->w, c->h, 587 + o, y);
        if (const TexRect* c = CellRect(p, 19)) Sprite(p, c->x + 53.0f * place, c->y + row, c->w, c->h, 638 + o, y);
        DrawTeamNumber(t, show_.total(t), 703 + o, y, 18, 780 + o);
    }
    // The seat panels rise 26 pixels from the bottom edge. Confirms count from before this frame,
    // so a panel can appear already confirmed.
    if (f > 400) {
        float h = static_cast<float>(std::min(f - 400, 26));
        for (int s = 0; s < 4; ++s) {
            Cell(p, 22, 106.0f + 213.0f * s, 480 - h, 0xFFFFFFFF, 1, show_.confirmed(s) ? s + 1 : 0);
            DrawMemberNames(s, 106.0f + 213.0f * s, 460 - h);
        }
    }
    if (f <= 10)
        WhiteScreen(255);
    else if (f < 500)
        WhiteScreen(255 - static_cast<int>(static_cast<float>(f - 10) * 1.5f));
    // Full white at a fadeOut of 51, some frames before NextPart ends the scene at 60.
    if (show_.fadeOut() >= 0) WhiteScreen(std::min(5 * show_.fadeOut(), 255));
    EndFrame();
    Present();
}
