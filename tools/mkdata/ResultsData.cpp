// The results, staff roll, epilogue and rule-set pictures: score bars, the final results' sky and parts,
// the staff roll's backdrop and credits, the epilogue's seven pictures and its text strip.
#include <cmath>
#include <string>

#include "ArtKit.h"
#include "Canvas.h"
#include "Generators.h"
#include "PackSet.h"
#include "scenes/ResultsArt.h"

using namespace art_kit;
using results_art::Cell;

namespace {

int I(float v) { return static_cast<int>(v); }
// Indexed by team together with kTeam, so both must keep the same order.
const char* const kTeamName[4] = {"RED", "BLUE", "YELLOW", "GREEN"};

// Draws the score bar sheet cell by cell: panel, frame, four team bars, four caps. Whatever no
// cell covers keeps the magenta it starts with.
void AddScoreBar(PackSet& set)
{
    Canvas c(results_art::kScoreBarW, results_art::kScoreBarH, 24, kMagenta);
    const Cell* k = results_art::kScoreBar;
    Panel(c, I(k[0].x), I(k[0].y), I(k[0].w), I(k[0].h), 0xFF1A2038);
    c.Outline(I(k[1].x), I(k[1].y), I(k[1].w), I(k[1].h), kGold);
    // The inner line sits 3 pixels in on each side, so its width and height shrink by 6.
    c.Outline(I(k[1].x) + 3, I(k[1].y) + 3, I(k[1].w) - 6, I(k[1].h) - 6, Mix(kGold, 0xFF000000, 0.5f));
    for (int t = 0; t < 4; ++t) {
        // Cells 2 to 5 are the bars and 6 to 9 their caps, both in team order. A bar takes only
        // its place and height from its cell: the coloured part is 100 wide and starts 56 columns
        // in, and the outline must repeat both numbers to fit it.
        const Cell& bar = k[2 + t];
        VerticalGradient(c, I(bar.x) + 56, I(bar.y), 100, I(bar.h), Mix(kTeam[t], 0xFFFFFFFF, 0.3f),
                         Mix(kTeam[t], 0xFF000000, 0.3f));
        c.Outline(I(bar.x) + 56, I(bar.y), 100, I(bar.h), Mix(kTeam[t], 0xFF000000, 0.6f));
        const Cell& cap = k[6 + t];
        c.FillEllipse(I(cap.x + cap.w / 2), I(cap.y + cap.h / 2) + 6, 50, 14, Mix(kTeam[t], 0xFFFFFFFF, 0.5f));
    }
    Add(set, "image.npf", "scoreber.bmp", c);
}

// A sky with clouds that tiles vertically.
void Sky(Canvas& c, int h, uint32_t top, uint32_t bottom, int seed)
{
    VerticalGradient(c, 0, 0, c.width(), h, top, bottom);
    for (int k = 0; k < 14; ++k) {
        // The spread comes from fixed steps and not from a random source, so every build gives the
        // same picture. With seed 1 on 852 x 640, cloud 0 lies at 57, 23 and cloud 7 at 122, 6,
        // having wrapped round both ways. Another seed shifts the whole pattern.
        int x = (k * 131 + seed * 57) % c.width(), y = (k * 89 + seed * 23) % h;
        c.FillEllipse(x, y, 60, 14, Mix(bottom, 0xFFFFFFFF, 0.5f));
    }
}

// Makes three pictures: the still backdrop, the sky loop and the sheet of parts. The first two are
// plain 24-bit pictures; the sheet carries alpha, so its colours need a meaningful top byte.
void AddFinalResults(PackSet& set)
{
    Canvas bg(852, 640, 24, 0xFF000000);
    Sky(bg, 640, 0xFF2850A0, 0xFF90C0F0, 1);
    bg.FillRect(0, 540, 852, 100, 0xFF2C6A30);
    // Four marks on the grass, 170 apart and centred on x 171, 341, 511 and 681; taking off 40
    // centres each 80-wide bar.
    for (int t = 0; t < 4; ++t) bg.FillRect(171 + 170 * t - 40, 560, 80, 12, Mix(kTeam[t], 0xFF202020, 0.3f));
    Add(set, "image.npf", "resultbg.bmp", bg);
    Canvas loop(852, 480, 24, 0xFF000000);
    // The bottom colour here is the top colour of the backdrop above, so the loop can stand over
    // it without a step in the gradient. Change the two together.
    Sky(loop, 480, 0xFF183070, 0xFF2850A0, 2);
    Add(set, "image.npf", "resultloopbg.bmp", loop);

    // The scene loads this sheet without a colour key and blends it: what is not a piece is clear.
    Canvas c(results_art::kResultPartsW, results_art::kResultPartsH, 32, 0x00000000);
    const Cell* k = results_art::kResultParts;
    const char* places[4] = {"1ST", "2ND", "3RD", "4TH"};
    for (int t = 0; t < 4; ++t) {
        // The step is added to the cell's y before the cast, so a fractional step is cut once for
        // each row and does not build up over the four rows.
        float row = results_art::kTeamRowStep * t;
        Plate(c, I(k[0].x), I(k[0].y + row), I(k[0].w), I(k[0].h), "", Mix(kTeam[t], 0xFF101010, 0.55f), kCream, 1);
        // One cell describes digit 0 and the others follow 24 columns apart, so digit 9 starts 216
        // columns to the right. The place names below work the same way, 53 apart.
        for (int d = 0; d < 10; ++d)
            TextIn(c, I(k[15].x) + 24 * d, I(k[15].y + row), I(k[15].w), I(k[15].h), std::to_string(d), kCream, 5);
        TextIn(c, I(k[16].x), I(k[16].y + row), I(k[16].w), I(k[16].h), "PTS", kCream, 3);
        for (int p = 0; p < 4; ++p)
            TextIn(c, I(k[19].x) + 53 * p, I(k[19].y + row), I(k[19].w), I(k[19].h), places[p],
                   p == 0 ? kGold : kCream, 3);
    }
    Plate(c, I(k[1].x), I(k[1].y), I(k[1].w), I(k[1].h), "THE LAST EVENT IS OVER", 0xFF181830, kGold, 6);
    Plate(c, I(k[2].x), I(k[2].y), I(k[2].w), I(k[2].h), "WHO TAKES THE CROWN?", 0xFF181830, kCream, 8);
    // A pale cloud, and three streaks of wind that fade in from above and toward their sides.
    c.FillEllipse(I(k[3].x + k[3].w / 2), I(k[3].y + k[3].h / 2), 180, 80, 0xFFE8F0FF);
    // Cells 4 to 6 are the streaks. They are set pixel by pixel because the alpha changes in both
    // directions.
    for (int s = 4; s <= 6; ++s) {
        const int w = I(k[s].w), h = I(k[s].h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Measures from the pixel's middle, which keeps the two sides alike: for a width
                // of 4 the values are 0.25, 0.75, 0.75, 0.25.
                float across = 1.0f - std::fabs(2.0f * (static_cast<float>(x) + 0.5f) / static_cast<float>(w) - 1.0f);
                // The top row is fully clear and the bottom row reaches at most 200, so the value
                // fits the alpha byte. Dividing by h - 1 needs a cell at least two rows high.
                float a = 200.0f * across * static_cast<float>(y) / static_cast<float>(h - 1);
                c.Set(I(k[s].x) + x, I(k[s].y) + y, static_cast<uint32_t>(a) << 24 | 0xE0F0FFu);
            }
    }
    for (int t = 0; t < 4; ++t) {
        // The glow, added to the picture: rings brightening toward the middle, nothing around them.
        const Cell& g = k[7 + t];
        // The largest ring is drawn first, as each smaller one covers its middle. The team's share
        // of the colour grows from 0.1 at r 90 to 0.94 at r 6, and the height is a third more than
        // the width, 120 against 90.
        for (int r = 90; r > 0; r -= 6)
            c.FillEllipse(I(g.x + g.w / 2), I(g.y + g.h / 2), r, r * 4 / 3,
                          Mix(0xFF000000, kTeam[t], 1.0f - static_cast<float>(r) / 100.0f));
        const Cell& p = k[11 + t];
        c.FillEllipse(I(p.x + p.w / 2), I(p.y + p.h / 2), 30, 60, Mix(kTeam[t], 0xFFFFFFFF, 0.4f));
        // The emblem: the team's disc with its name.
        const Cell& e = k[17];
        // The layout gives one emblem cell; the four emblems stand 390 apart from it. The dark
        // disc goes down first, so the lighter, smaller one leaves a rim of it, and the name comes
        // last to stay on top.
        int ex = I(e.x) + 390 * t;
        c.FillEllipse(ex + 194, I(e.y) + 194, 190, 190, Mix(kTeam[t], 0xFF000000, 0.2f));
        c.FillEllipse(ex + 194, I(e.y) + 194, 150, 150, Mix(kTeam[t], 0xFFFFFFFF, 0.3f));
        TextIn(c, ex, I(e.y), I(e.w), I(e.h), kTeamName[t], 0xFF101010, 12);
    }
    Plate(c, I(k[18].x), I(k[18].y), I(k[18].w), I(k[18].h), "CHAMPIONS", 0xFF402010, kGold, 6);
    // The light shaft: white, as strong as it is bright, clear at its edges.
    for (int x = 0; x < I(k[20].w); ++x) {
        // Half of w - 1 puts the first and last columns at distance 1, hence level 0. For a width
        // of 5 the levels are 0, 100, 200, 100, 0. A width of 1 would divide by zero.
        const float half = (k[20].w - 1.0f) / 2.0f;
        float d = std::fabs(static_cast<float>(x) - half) / half;
        uint32_t level = static_cast<uint32_t>(200.0f * (1.0f - d));
        c.FillRect(I(k[20].x) + x, I(k[20].y), 1, I(k[20].h), level << 24 | 0xFFFFFFu);
    }
    const char* seats[5] = {"PRESS DECIDE", "PLAYER 1 OK", "PLAYER 2 OK", "PLAYER 3 OK", "PLAYER 4 OK"};
    // The plates are as high as their step of 22, so they touch without overlapping. Row 0 is the
    // prompt, in cream; rows 1 to 4 are the players' answers, in gold.
    for (int r = 0; r < 5; ++r)
        Plate(c, I(k[22].x), I(k[22].y) + 22 * r, I(k[22].w), 22, seats[r], 0xFF202030, r ? kGold : kCream, 2);
    // The only 32-bit canvas here, and so the only one that goes through AddWithAlpha instead of
    // Add.
    art_kit::AddWithAlpha(set, "image.npf", "resultparts.bmp", c);
}

// This game's own credits, one line per title row.
const char* const kCredits[9] = {
    "GAME DESIGN - THE HALVENSTROME TEAM",  "PROGRAMMING - THE HALVENSTROME TEAM",
    "CHARACTERS - FORTY FIVE CHAMPIONS",    "COURSES AND STAGES - THE DATA BUILDER",
    "MUSIC AND SOUND - THE TONE MAKER",     "PLATFORM - SDL2  OPENGL  FREETYPE",
    "TESTING - EVERY SEEDED TOURNAMENT",    "SPECIAL THANKS - EVERY PLAYER",
    "PRESENTED BY THE HALVENSTROME TEAM"};

// Makes the roll's backdrop and its sheet of parts. The sheet starts out black, not magenta, and
// has no alpha.
void AddStaffRoll(PackSet& set)
{
    Canvas bg(852, 480, 24, 0xFF101010);
    VerticalGradient(bg, 0, 0, 852, 480, 0xFFB0B8C8, 0xFF606878);
    // Fixed steps again scatter the discs: disc 5 lies at 13, 355 after wrapping once in x. Disc 0
    // is centred on the corner itself, so part of it falls outside the canvas.
    for (int k = 0; k < 30; ++k) bg.FillEllipse((k * 173) % 852, (k * 71) % 480, 40, 40, 0xFFC8D0E0);
    Add(set, "image.npf", "srloopbg.bmp", bg);

    Canvas c(results_art::kStaffRollPartsW, results_art::kStaffRollPartsH, 24, 0xFF000000);
    const Cell* k = results_art::kStaffRollParts;
    Plate(c, I(k[0].x), I(k[0].y), I(k[0].w), I(k[0].h), "HALVENSTROME  STAFF", 0xFF181830, kGold, 7);
    // Credit r goes 90 rows below the one before it. The count must match kCredits: with fewer
    // strings in the list, the array would end in null pointers.
    for (int r = 0; r < 9; ++r) TextIn(c, I(k[1].x), I(k[1].y) + 90 * r, I(k[1].w), I(k[1].h), kCredits[r], kCream, 4);
    Plate(c, I(k[2].x), I(k[2].y), I(k[2].w), I(k[2].h), "THE TEAMS AND THEIR MEMBERS", 0xFF181830, kCream, 2);
    Plate(c, I(k[3].x), I(k[3].y), I(k[3].w), I(k[3].h), "BEST OF ALL", 0xFF181830, kGold, 2);
    for (int t = 0; t < 4; ++t)
        Plate(c, I(k[4 + t].x), I(k[4 + t].y), I(k[4 + t].w), I(k[4 + t].h), kTeamName[t], kTeam[t], 0xFF101010, 2);
    // A member's points: the plate (cell 10) at x + 42, its four digits (cell 8) from x + 62 and the
    // word after them (cell 9) at x + 124, both 3 rows down. The plate shows its medal on its first 20
    // columns, where nothing is drawn over it; the digits and the word share its fill.
    constexpr uint32_t kPlateFill = 0xFF181830;
    for (int d = 0; d < 10; ++d) {
        // The fill goes under each digit before its text, so the digit brings the plate's colour
        // along when it is laid over the plate. Digits stand 17 columns apart: 7 starts at 119.
        c.FillRect(I(k[8].x) + 17 * d, I(k[8].y), I(k[8].w), I(k[8].h), kPlateFill);
        TextIn(c, I(k[8].x) + 17 * d, I(k[8].y), I(k[8].w), I(k[8].h), std::to_string(d), kCream, 3);
    }
    c.FillRect(I(k[9].x), I(k[9].y), I(k[9].w), I(k[9].h), kPlateFill);
    TextIn(c, I(k[9].x), I(k[9].y), I(k[9].w), I(k[9].h), "PTS", kCream, 3);
    c.FillRect(I(k[10].x), I(k[10].y), I(k[10].w), I(k[10].h), kPlateFill);
    c.Outline(I(k[10].x), I(k[10].y), I(k[10].w), I(k[10].h), kGold);
    // Centred on column 10 and reaching about 7 to each side, the medal stays within the 20
    // columns left free for it. The darker spot is drawn second to show on top.
    c.FillEllipse(I(k[10].x) + 10, I(k[10].y) + 11, 7, 7, kGold);
    c.FillEllipse(I(k[10].x) + 10, I(k[10].y) + 11, 3, 3, Mix(kGold, kPlateFill, 0.6f));
    Plate(c, I(k[11].x), I(k[11].y), I(k[11].w), I(k[11].h), "THANK YOU FOR PLAYING", 0xFF181830, kGold, 6);
    Plate(c, I(k[12].x), I(k[12].y), I(k[12].w), I(k[12].h), "RUNNER-UP", 0xFF181830, kCream, 2);
    Plate(c, I(k[13].x), I(k[13].y), I(k[13].w), I(k[13].h), "FEWEST POINTS", 0xFF181830, kCream, 2);
    Add(set, "image.npf", "srparts.bmp", c);
}

// The epilogue's text: 75 lines in 30 paragraphs of 1, 1, 4, 2, 4, 3, 1, 2, 2, 3, 4, 2, 4, 2, 1,
// 4, 4, 4, 3, 3, 4, 3, 3, 3, 3, 1, 1, 1, 1, 1 lines.
const char* const kEpilogue[75] = {
    // 0-1
    "THE TOURNAMENT WAS OVER.", "THE STANDS OF HALVENSTROME FELL QUIET.",
    // 2
    "THE CAPTAIN OF THE RED TEAM SAT ALONE ON THE TRACK.", "THE RACE HAD BEEN WON BY A HAIR.",
    "THE TARGETS OF TINKON HAD FALLEN ONE BY ONE.", "AND THE MELEE HAD ENDED WITH THE RED BANNER RAISED.",
    // 3
    "AN OLD RIVAL WALKED ACROSS THE FIELD.", "- SO YOU BEAT ME AGAIN.",
    // 4
    "- NOT AGAIN. THIS WAS THE FIRST TIME.", "THE RIVAL LAUGHED.", "- THEN I WILL TRAIN FOR THE NEXT ONE.",
    "- AND I WILL BE WAITING.",
    // 5
    "THE LIGHTS OF THE STADIUM WENT OUT ONE AFTER ANOTHER.", "ONLY THE MOON LIT THE COURSE NOW.",
    "THE TWO OF THEM WALKED IT ONCE MORE IN THE DARK.",
    // 6
    "THE NEXT MORNING THE TOWN WOKE TO BELLS.",
    // 7-8
    "CHILDREN RAN THROUGH THE STREETS WITH RED RIBBONS.", "THE BAKERS SOLD BREAD SHAPED LIKE TROPHIES.",
    "THE TEAM WAS CARRIED FROM THE STATION TO THE SQUARE.", "NOBODY COULD REMEMBER SUCH A CROWD.",
    // 9
    "THE MAYOR GAVE A LONG SPEECH.", "NOBODY LISTENED TO IT.", "EVERYONE WAS LOOKING AT THE TROPHY.",
    // 10
    "THE TROPHY WAS OLD AND HEAVY.", "ITS HANDLES HAD BEEN MENDED MANY TIMES.",
    "THE NAMES OF EVERY CHAMPION WERE CUT INTO ITS BASE.", "A NEW NAME WOULD BE CUT THERE TODAY.",
    // 11
    "THE ENGRAVER ASKED HOW TO SPELL IT.", "THE WHOLE SQUARE SPELLED IT FOR HIM AT ONCE.",
    // 12
    "THAT EVENING THE TEAM MET IN THE OLD TRAINING HALL.", "THE FLOOR STILL HAD THE MARKS OF A THOUSAND FALLS.",
    "- WE NEARLY GAVE UP HERE SAID ONE OF THEM.", "- BUT WE DID NOT.",
    // 13
    "THEY SAT TOGETHER UNTIL THE CANDLES BURNED DOWN.", "NOBODY WANTED THE DAY TO END.",
    // 14
    "BUT DAYS END.",
    // 15
    "THE SEASONS TURNED.", "THE SNOW CAME AND COVERED THE COURSE.", "THE TARGETS WERE PUT AWAY IN THE BARN.",
    "THE MELEE STAGE WAS SWEPT AND CLOSED.",
    // 16
    "YET EVERY MORNING SOMEONE RAN THE ROAD TO THE HILL.", "EVERY MORNING A LITTLE FASTER.",
    "THE RIVAL RAN IT TOO AN HOUR EARLIER.", "NEITHER OF THEM EVER SAID A WORD ABOUT IT.",
    // 17
    "IN SPRING THE LETTERS ARRIVED.", "FORTY FIVE LETTERS TO FORTY FIVE CHAMPIONS.",
    "THE HALVENSTROME TOURNAMENT WOULD BE HELD AGAIN.", "THE SAME COURSES. THE SAME TARGETS. THE SAME STAGE.",
    // 18
    "THE CAPTAIN READ THE LETTER TWICE.", "THEN FOLDED IT AND PUT IT AWAY.", "AND WENT OUT TO RUN.",
    // 19
    "THE OLD TEAM GATHERED AT THE STATION.", "SOME WERE TALLER. SOME WERE SLOWER.", "ALL OF THEM WERE READY.",
    // 20
    "THE TRAIN TO HALVENSTROME WAS FULL.", "EVERY CAR CARRIED A TEAM.", "EVERY TEAM CARRIED A HOPE.",
    "AND ONE CAR CARRIED THE RIVAL SMILING AT THE WINDOW.",
    // 21
    "THE STADIUM WAS REBUILT AND PAINTED.", "THE BANNERS OF FOUR COLOURS HUNG AGAIN.",
    "THE CROWD WAS LARGER THAN EVER.",
    // 22
    "THE CAPTAIN STEPPED ONTO THE TRACK.", "THE SAME TRACK. THE SAME STARTING LINE.",
    "BUT NOT THE SAME RUNNER.",
    // 23
    "THE RIVAL TOOK THE NEXT LANE.", "- READY?", "- ALWAYS.",
    // 24
    "THE CROWD FELL SILENT.", "THE STARTER RAISED THE FLAG.", "AND THE FLAG CAME DOWN.",
    // 25-29
    "THE RACE BEGAN.", "NOBODY KNOWS YET WHO WILL WIN IT.", "BUT EVERYBODY KNOWS WHO WILL RUN.",
    "AND THAT IS ENOUGH.", "SEE YOU AT HALVENSTROME."};

// Makes the text strip, which goes to image01.npf, and the seven pictures, which go to image.npf.
void AddEpilogue(PackSet& set)
{
    Canvas strip(results_art::kEdPartsW, results_art::kEdPartsH, 24, kMagenta);
    for (int k = 0; k < 75; ++k) {
        Cell line = results_art::EpilogueLine(k);
        TextIn(strip, I(line.x), I(line.y), I(line.w), I(line.h), kEpilogue[k], 0xFFFFFFF0, 3);
    }
    const Cell& cap = results_art::kEpilogueCaption;
    Plate(strip, I(cap.x), I(cap.y), I(cap.w), I(cap.h), "THE END", 0xFF181830, kGold, 12);
    const Cell& plate = results_art::kExtraPlate;
    Plate(strip, I(plate.x), I(plate.y), I(plate.w), I(plate.h), "CHAMPIONS OF HALVENSTROME - RED TEAM",
          0xFF401818, kGold, 4);
    Add(set, "image01.npf", "edparts.bmp", strip);

    // Seven scenes of the story, each its own sky and ground.
    const uint32_t skies[7][2] = {{0xFF101848, 0xFF406090}, {0xFF2060A0, 0xFFA0C8F0}, {0xFF602010, 0xFFE09040},
                                  {0xFF181830, 0xFF604870}, {0xFFA0B0C0, 0xFFF0F0F8}, {0xFF3080C0, 0xFFC0E0A0},
                                  {0xFF202860, 0xFFE07040}};
    // Paragraphs 0, 6, 14, 20, 22, 23 and 24 open the pictures.
    const char* titles[7] = {"NIGHT AFTER THE TOURNAMENT", "THE TOWN CELEBRATES", "THE SEASONS TURN",
                             "THE TRAIN TO HALVENSTROME", "THE STARTING LINE", "THE NEXT LANE",
                             "THE FLAG COMES DOWN"};
    // Sky, ground, mound and title are laid over one another in that order. The index picks the
    // sky colours and the title, so both tables need seven entries in story order.
    for (int i = 0; i < 7; ++i) {
        Canvas c(852, 480, 24, 0xFF000000);
        VerticalGradient(c, 0, 0, 852, 480, skies[i][0], skies[i][1]);
        // The ground hides the gradient from row 300 down and takes its tint from the sky's lower
        // colour, so each scene keeps one mood.
        c.FillRect(0, 300, 852, 180, Mix(skies[i][1], 0xFF203010, 0.7f));
        // The mound moves 60 columns to the right with each picture, from x 246 in the first
        // through 426, the middle, to 606 in the last. It is centred on the horizon and drawn
        // after the ground, so its lower half shows too.
        c.FillEllipse(426 + (i - 3) * 60, 300, 140, 40, Mix(skies[i][0], 0xFF000000, 0.3f));
        TextIn(c, 0, 20, 852, 40, titles[i], kCream, 4);
        // Names run from ED1.bmp to ED7.bmp, one above the index. The temporary string lives until
        // the call returns, so the pointer is good only during Add.
        Add(set, "image.npf", ("ED" + std::to_string(i + 1) + ".bmp").c_str(), c);
    }
}

void AddRuleSetBackdrop(PackSet& set)
{
    Canvas c(640, 480, 24, 0xFF181C30);
    VerticalGradient(c, 0, 0, 640, 480, 0xFF283060, 0xFF101428);
    // A plate 400 wide at x 120 leaves 120 on the right as well, which centres it on this 640-wide
    // picture; the other backdrops here are 852 wide.
    Plate(c, 120, 150, 400, 40, "RULES OF THIS EVENT", 0xFF30204A, kGold, 3);
    Add(set, "image.npf", "gsbg.bmp", c);
}

}  // namespace

// The set keeps members in the order they are added, so the order of these calls decides the order
// of the pictures within a pack. A picture name must be new to its pack, as PackSet::Add aborts on
// a repeated one.
void AddResultsData(PackSet& set)
{
    AddRuleSetBackdrop(set);
    AddScoreBar(set);
    AddFinalResults(set);
    AddStaffRoll(set);
    AddEpilogue(set);
}
