// The race course tables, the goal test, and the weapons placed at each section start.
#include "events/RaceSections.h"


#include "arms/ArmsList.h"
#include "chara/CharaManager.h"
#include "chara/CharaStatus.h"
#include "platform/GameRandom.h"
#include "platform/RenderClass.h"
#include "platform/TexData.h"
#include "platform/Utf16.h"

namespace {

// Entry x, y; the entry depth band; the previous section's exit band. Plain course, then variant.
constexpr RaceEntry kEntry[2][RaceSections::kSections] = {{
    {24.0f, 0.0f, 224.0f, 336.0f, 0.0f, 0.0f},  // plain 0
    {-80.0f, -160.0f, 232.0f, 344.0f, 184.0f, 376.0f},  // plain 1
    {-80.0f, 0.0f, 264.0f, 408.0f, 192.0f, 384.0f},  // plain 2
    {-80.0f, 0.0f, 104.0f, 312.0f, 104.0f, 248.0f},  // plain 3
    {-80.0f, 0.0f, 280.0f, 360.0f, 204.0f, 408.0f},  // plain 4
    {-80.0f, -176.0f, 232.0f, 360.0f, 216.0f, 336.0f},  // plain 5
    {-80.0f, 0.0f, 216.0f, 344.0f, 232.0f, 360.0f},  // plain 6
    {-80.0f, 0.0f, 328.0f, 376.0f, 248.0f, 296.0f},  // plain 7
    {-80.0f, 0.0f, 264.0f, 376.0f, 328.0f, 376.0f},  // plain 8
    {-80.0f, 0.0f, 784.0f, 888.0f, 264.0f, 376.0f},  // plain 9
    {-80.0f, 0.0f, 232.0f, 344.0f, 604.0f, 672.0f},  // plain 10
    {-80.0f, 0.0f, 184.0f, 336.0f, 232.0f, 344.0f},  // plain 11
    {-80.0f, 0.0f, 216.0f, 344.0f, 152.0f, 392.0f},  // plain 12
}, {
    {24.0f, 0.0f, 224.0f, 336.0f, 0.0f, 0.0f},  // variant 0
    {-80.0f, 0.0f, 216.0f, 360.0f, 264.0f, 312.0f},  // variant 1
    {0.0f, -40.0f, 2.0f, 3.0f, 278.0f, 278.0f},  // variant 2
    {-80.0f, -16.0f, 198.0f, 202.0f, 2.0f, 3.0f},  // variant 3
    {-80.0f, 0.0f, 112.0f, 224.0f, 212.0f, 258.0f},  // variant 4
    {-80.0f, 0.0f, 152.0f, 272.0f, 96.0f, 216.0f},  // variant 5
    {-80.0f, 0.0f, 152.0f, 248.0f, 152.0f, 280.0f},  // variant 6
    {-80.0f, 0.0f, 160.0f, 224.0f, 152.0f, 192.0f},  // variant 7
    {-80.0f, 0.0f, 144.0f, 272.0f, 160.0f, 288.0f},  // variant 8
    {-80.0f, 0.0f, 312.0f, 360.0f, 248.0f, 356.0f},  // variant 9
    {1080.0f, 0.0f, 280.0f, 328.0f, 248.0f, 296.0f},  // variant 10
    {-100.0f, 0.0f, 256.0f, 360.0f, 216.0f, 240.0f},  // variant 11
    {0.0f, -624.0f, 504.0f, 616.0f, 232.0f, 376.0f},  // variant 12
}};

// Goal x, y, z and the senses of its tests.
constexpr RaceGoal kGoal[2][RaceSections::kSections] = {{
    {1280.0f, 0.0f, 0.0f, 0, 0, 0},  // plain 0
    {1296.0f, 0.0f, 0.0f, 0, 0, 0},  // plain 1
    {1296.0f, 0.0f, 0.0f, 0, 0, 0},  // plain 2
    {976.0f, 0.0f, 0.0f, 0, 0, 0},  // plain 3
    {1270.0f, -112.0f, 392.0f, 0, 1, 1},  // plain 4
    {1286.0f, -80.0f, 368.0f, 0, 1, 1},  // plain 5
    {656.0f, 0.0f, 312.0f, 0, 0, 1},  // plain 6
    {1296.0f, 0.0f, 0.0f, 0, 0, 0},  // plain 7
    {1296.0f, 0.0f, 0.0f, 0, 0, 0},  // plain 8
    {436.0f, -448.0f, 672.0f, 0, 1, 1},  // plain 9
    {1296.0f, 0.0f, 0.0f, 0, 0, 0},  // plain 10
    {656.0f, 0.0f, 0.0f, 0, 0, 0},  // plain 11
    {1296.0f, 0.0f, 0.0f, 0, 0, 0},  // plain 12
}, {
    {1392.0f, 0.0f, 0.0f, 0, 0, 0},  // variant 0
    {1312.0f, 0.0f, 0.0f, 0, 2, 0},  // variant 1
    {420.0f, 640.0f, 0.0f, 0, 2, 0},  // variant 2
    {1280.0f, 32.0f, 0.0f, 0, 1, 0},  // variant 3
    {1280.0f, 32.0f, 0.0f, 0, 1, 0},  // variant 4
    {1280.0f, 32.0f, 0.0f, 0, 1, 0},  // variant 5
    {1280.0f, 32.0f, 0.0f, 0, 1, 0},  // variant 6
    {1280.0f, 32.0f, 0.0f, 0, 1, 0},  // variant 7
    {1280.0f, 32.0f, 0.0f, 0, 1, 0},  // variant 8
    {64.0f, -128.0f, 304.0f, 1, 1, 1},  // variant 9
    {788.0f, -160.0f, 272.0f, 0, 1, 1},  // variant 10
    {1280.0f, 5.0f, 0.0f, 0, 2, 0},  // variant 11
    {1280.0f, 0.0f, 0.0f, 0, 0, 0},  // variant 12
}};

// Wraps the twelve places in a struct so that each table row is one aggregate. ArmsPosition picks
// the row by course and section, then indexes slot, so the order inside a row is the slot number
// PlaceArms draws.
struct SlotRow {
    RaceArmsSlot slot[RaceSections::kArmsSlots];
};

// Weapon slots 0..11 of each section (plain section 12 repeats section 0).
constexpr SlotRow kArms[2][RaceSections::kSections] = {{
    {{{708.0f, 0.0f, 236.0f}, {656.0f, -48.0f, 280.0f}, {748.0f, 0.0f, 308.0f}, {840.0f, 0.0f, 188.0f}, {672.0f, 0.0f, 368.0f}, {384.0f, 0.0f, 360.0f}, {912.0f, -48.0f, 328.0f}, {1040.0f, 0.0f, 268.0f}, {1108.0f, 0.0f, 320.0f}, {1204.0f, 0.0f, 368.0f}, {944.0f, 0.0f, 224.0f}, {1280.0f, 0.0f, 292.0f}}},  // plain 0
    {{{304.0f, -128.0f, 256.0f}, {336.0f, -128.0f, 328.0f}, {376.0f, -144.0f, 208.0f}, {544.0f, -96.0f, 312.0f}, {664.0f, -64.0f, 296.0f}, {680.0f, -64.0f, 248.0f}, {744.0f, -80.0f, 360.0f}, {904.0f, -48.0f, 374.0f}, {912.0f, -32.0f, 310.0f}, {976.0f, 0.0f, 240.0f}, {1208.0f, 0.0f, 200.0f}, {1248.0f, 0.0f, 344.0f}}},  // plain 1
    {{{312.0f, 0.0f, 280.0f}, {408.0f, 0.0f, 179.0f}, {488.0f, -16.0f, 320.0f}, {536.0f, 0.0f, 310.0f}, {608.0f, 0.0f, 240.0f}, {688.0f, 0.0f, 256.0f}, {816.0f, 0.0f, 344.0f}, {864.0f, -16.0f, 192.0f}, {968.0f, 0.0f, 112.0f}, {992.0f, 0.0f, 168.0f}, {1176.0f, 0.0f, 200.0f}, {1232.0f, 0.0f, 312.0f}}},  // plain 2
    {{{248.0f, 0.0f, 240.0f}, {272.0f, 0.0f, 296.0f}, {344.0f, 0.0f, 144.0f}, {432.0f, 0.0f, 340.0f}, {488.0f, 0.0f, 232.0f}, {496.0f, 0.0f, 368.0f}, {544.0f, 0.0f, 296.0f}, {592.0f, 0.0f, 368.0f}, {656.0f, 0.0f, 256.0f}, {828.0f, 0.0f, 152.0f}, {832.0f, 0.0f, 368.0f}, {912.0f, 0.0f, 320.0f}}},  // plain 3
    {{{320.0f, 0.0f, 330.0f}, {331.0f, -155.0f, 246.0f}, {472.0f, 0.0f, 304.0f}, {656.0f, -48.0f, 288.0f}, {516.0f, -149.0f, 251.0f}, {733.0f, -149.0f, 252.0f}, {752.0f, 0.0f, 360.0f}, {968.0f, 0.0f, 232.0f}, {856.0f, 0.0f, 320.0f}, {1235.0f, -143.0f, 257.0f}, {1112.0f, 0.0f, 312.0f}, {1248.0f, 0.0f, 336.0f}}},  // plain 4
    {{{344.0f, 0.0f, 352.0f}, {424.0f, 0.0f, 360.0f}, {464.0f, 0.0f, 344.0f}, {496.0f, 0.0f, 248.0f}, {576.0f, 0.0f, 250.0f}, {662.0f, 0.0f, 338.0f}, {832.0f, 0.0f, 352.0f}, {776.0f, 0.0f, 364.0f}, {1016.0f, 0.0f, 240.0f}, {1128.0f, 0.0f, 304.0f}, {1168.0f, 0.0f, 361.0f}, {1161.0f, -32.0f, 240.0f}}},  // plain 5
    {{{160.0f, 0.0f, 232.0f}, {192.0f, 0.0f, 312.0f}, {224.0f, 0.0f, 328.0f}, {256.0f, 0.0f, 256.0f}, {312.0f, 0.0f, 192.0f}, {360.0f, 0.0f, 224.0f}, {416.0f, 0.0f, 296.0f}, {464.0f, 0.0f, 224.0f}, {520.0f, 0.0f, 320.0f}, {232.0f, 0.0f, 535.0f}, {608.0f, 0.0f, 275.0f}, {656.0f, 0.0f, 352.0f}}},  // plain 6
    {{{368.0f, -32.0f, 360.0f}, {424.0f, -32.0f, 336.0f}, {504.0f, -48.0f, 330.0f}, {544.0f, -48.0f, 364.0f}, {624.0f, -64.0f, 328.0f}, {696.0f, -64.0f, 336.0f}, {776.0f, -80.0f, 368.0f}, {880.0f, -96.0f, 351.0f}, {944.0f, -96.0f, 336.0f}, {1016.0f, -112.0f, 358.0f}, {1140.0f, -112.0f, 347.0f}, {1248.0f, -112.0f, 368.0f}}},  // plain 7
    {{{339.0f, -32.0f, 298.0f}, {373.0f, -32.0f, 323.0f}, {453.0f, -32.0f, 282.0f}, {534.0f, -32.0f, 302.0f}, {586.0f, -32.0f, 358.0f}, {623.0f, -32.0f, 326.0f}, {739.0f, -32.0f, 354.0f}, {803.0f, -32.0f, 274.0f}, {868.0f, -32.0f, 305.0f}, {1004.0f, -32.0f, 326.0f}, {1042.0f, -32.0f, 276.0f}, {1267.0f, -32.0f, 348.0f}}},  // plain 8
    {{{521.0f, 0.0f, 829.0f}, {631.0f, 0.0f, 851.0f}, {761.0f, -48.0f, 830.0f}, {56.0f, -256.0f, 717.0f}, {210.0f, -256.0f, 685.0f}, {433.0f, -128.0f, 755.0f}, {783.0f, -256.0f, 691.0f}, {100.0f, -384.0f, 656.0f}, {452.0f, -256.0f, 704.0f}, {389.0f, -128.0f, 779.0f}, {331.0f, -384.0f, 641.0f}, {246.0f, -384.0f, 610.0f}}},  // plain 9
    {{{373.0f, -91.0f, 276.0f}, {649.0f, -37.0f, 321.0f}, {954.0f, -51.0f, 282.0f}, {1037.0f, -10.0f, 323.0f}, {162.0f, 0.0f, 287.0f}, {237.0f, -64.0f, 263.0f}, {509.0f, -128.0f, 272.0f}, {544.0f, 0.0f, 324.0f}, {817.0f, -64.0f, 311.0f}, {912.0f, -64.0f, 276.0f}, {1202.0f, -96.0f, 266.0f}, {1240.0f, 0.0f, 334.0f}}},  // plain 10
    {{{153.0f, -64.0f, 159.0f}, {457.0f, -64.0f, 169.0f}, {197.0f, 0.0f, 246.0f}, {224.0f, 0.0f, 280.0f}, {290.0f, 0.0f, 221.0f}, {327.0f, 0.0f, 352.0f}, {375.0f, 0.0f, 224.0f}, {433.0f, 0.0f, 277.0f}, {428.0f, 0.0f, 306.0f}, {552.0f, 0.0f, 343.0f}, {627.0f, 0.0f, 258.0f}, {613.0f, 0.0f, 324.0f}}},  // plain 11
    {{{708.0f, 0.0f, 236.0f}, {656.0f, -48.0f, 280.0f}, {748.0f, 0.0f, 308.0f}, {840.0f, 0.0f, 188.0f}, {672.0f, 0.0f, 368.0f}, {384.0f, 0.0f, 360.0f}, {912.0f, -48.0f, 328.0f}, {1040.0f, 0.0f, 268.0f}, {1108.0f, 0.0f, 320.0f}, {1204.0f, 0.0f, 368.0f}, {944.0f, 0.0f, 224.0f}, {1280.0f, 0.0f, 292.0f}}},  // plain 12
}, {
    {{{552.0f, 0.0f, 248.0f}, {576.0f, 0.0f, 296.0f}, {680.0f, 0.0f, 336.0f}, {728.0f, 0.0f, 280.0f}, {336.0f, 0.0f, 296.0f}, {856.0f, 0.0f, 288.0f}, {912.0f, 0.0f, 248.0f}, {1024.0f, 0.0f, 328.0f}, {1016.0f, -16.0f, 240.0f}, {1080.0f, -16.0f, 320.0f}, {1184.0f, -16.0f, 296.0f}, {1320.0f, -16.0f, 328.0f}}},  // variant 0
    {{{160.0f, 0.0f, 288.0f}, {328.0f, 0.0f, 248.0f}, {392.0f, 0.0f, 360.0f}, {480.0f, 0.0f, 296.0f}, {584.0f, 0.0f, 224.0f}, {624.0f, 0.0f, 288.0f}, {736.0f, 0.0f, 240.0f}, {808.0f, 0.0f, 320.0f}, {960.0f, -80.0f, 288.0f}, {1096.0f, 0.0f, 256.0f}, {1176.0f, 0.0f, 336.0f}, {1248.0f, -48.0f, 240.0f}}},  // variant 1
    {{{448.0f, 128.0f, 3.0f}, {632.0f, 128.0f, 3.0f}, {392.0f, 288.0f, 3.0f}, {488.0f, 288.0f, 3.0f}, {624.0f, 288.0f, 3.0f}, {144.0f, 448.0f, 3.0f}, {664.0f, 448.0f, 3.0f}, {744.0f, 448.0f, 3.0f}, {216.0f, 608.0f, 3.0f}, {368.0f, 608.0f, 3.0f}, {152.0f, 768.0f, 3.0f}, {288.0f, 768.0f, 3.0f}}},  // variant 2
    {{{1256.0f, -80.0f, 328.0f}, {1240.0f, -80.0f, 304.0f}, {1256.0f, -80.0f, 280.0f}, {1232.0f, -80.0f, 240.0f}, {200.0f, -16.0f, 208.0f}, {312.0f, -16.0f, 205.0f}, {400.0f, -16.0f, 210.0f}, {544.0f, -16.0f, 211.0f}, {608.0f, -16.0f, 206.0f}, {704.0f, -16.0f, 209.0f}, {800.0f, -16.0f, 207.0f}, {992.0f, -16.0f, 210.0f}}},  // variant 3
    {{{317.0f, 64.0f, 210.0f}, {494.0f, 64.0f, 194.0f}, {499.0f, 0.0f, 138.0f}, {599.0f, 128.0f, 239.0f}, {642.0f, 0.0f, 112.0f}, {672.0f, 0.0f, 196.0f}, {803.0f, 64.0f, 190.0f}, {1010.0f, 64.0f, 192.0f}, {1021.0f, -64.0f, 137.0f}, {1109.0f, 64.0f, 207.0f}, {1219.0f, 128.0f, 236.0f}, {1232.0f, 0.0f, 142.0f}}},  // variant 4
    {{{322.0f, -32.0f, 129.0f}, {370.0f, 0.0f, 219.0f}, {451.0f, 0.0f, 165.0f}, {507.0f, 0.0f, 198.0f}, {651.0f, 0.0f, 261.0f}, {754.0f, -32.0f, 126.0f}, {841.0f, 0.0f, 164.0f}, {1049.0f, -32.0f, 123.0f}, {1003.0f, 0.0f, 253.0f}, {1059.0f, 0.0f, 210.0f}, {1110.0f, 0.0f, 182.0f}, {1206.0f, 0.0f, 273.0f}}},  // variant 5
    {{{216.0f, 0.0f, 198.0f}, {485.0f, 0.0f, 159.0f}, {571.0f, 0.0f, 162.0f}, {787.0f, 0.0f, 164.0f}, {972.0f, 0.0f, 158.0f}, {1095.0f, 0.0f, 162.0f}, {1231.0f, 0.0f, 160.0f}, {705.0f, 48.0f, 192.0f}, {761.0f, 48.0f, 191.0f}, {822.0f, 48.0f, 192.0f}, {874.0f, 48.0f, 188.0f}, {927.0f, 48.0f, 191.0f}}},  // variant 6
    {{{243.0f, 0.0f, 247.0f}, {363.0f, 0.0f, 215.0f}, {432.0f, 0.0f, 291.0f}, {486.0f, 0.0f, 190.0f}, {622.0f, 0.0f, 208.0f}, {677.0f, 0.0f, 279.0f}, {790.0f, 0.0f, 176.0f}, {880.0f, 0.0f, 262.0f}, {980.0f, 0.0f, 165.0f}, {1058.0f, 0.0f, 219.0f}, {1198.0f, 0.0f, 186.0f}, {1227.0f, 0.0f, 265.0f}}},  // variant 7
    {{{287.0f, 16.0f, 242.0f}, {454.0f, 32.0f, 242.0f}, {485.0f, 32.0f, 164.0f}, {613.0f, 48.0f, 214.0f}, {752.0f, 64.0f, 157.0f}, {781.0f, 64.0f, 250.0f}, {836.0f, 64.0f, 202.0f}, {906.0f, 80.0f, 164.0f}, {958.0f, 80.0f, 252.0f}, {992.0f, 80.0f, 178.0f}, {1099.0f, 32.0f, 167.0f}, {1159.0f, 32.0f, 262.0f}}},  // variant 8
    {{{67.0f, 0.0f, 339.0f}, {82.0f, 0.0f, 259.0f}, {111.0f, 0.0f, 286.0f}, {416.0f, 0.0f, 338.0f}, {403.0f, 0.0f, 286.0f}, {437.0f, 0.0f, 256.0f}, {666.0f, 0.0f, 352.0f}, {761.0f, 0.0f, 315.0f}, {795.0f, 0.0f, 353.0f}, {681.0f, -64.0f, 276.0f}, {742.0f, -64.0f, 273.0f}, {789.0f, -64.0f, 257.0f}}},  // variant 9
    {{{726.0f, 32.0f, 319.0f}, {707.0f, 32.0f, 290.0f}, {164.0f, 32.0f, 295.0f}, {73.0f, -32.0f, 315.0f}, {43.0f, -32.0f, 288.0f}, {19.0f, -32.0f, 317.0f}, {32.0f, -96.0f, 244.0f}, {61.0f, -96.0f, 228.0f}, {163.0f, -160.0f, 253.0f}, {717.0f, -160.0f, 250.0f}, {762.0f, -160.0f, 227.0f}, {771.0f, -160.0f, 255.0f}}},  // variant 10
    {{{195.0f, 0.0f, 353.0f}, {360.0f, 0.0f, 339.0f}, {551.0f, 0.0f, 305.0f}, {620.0f, 0.0f, 350.0f}, {726.0f, 0.0f, 260.0f}, {800.0f, 0.0f, 294.0f}, {848.0f, 0.0f, 371.0f}, {920.0f, 0.0f, 365.0f}, {996.0f, 0.0f, 300.0f}, {1072.0f, 0.0f, 348.0f}, {1165.0f, 0.0f, 260.0f}, {1234.0f, 0.0f, 348.0f}}},  // variant 11
    {{{396.0f, 0.0f, 583.0f}, {489.0f, 0.0f, 594.0f}, {527.0f, 0.0f, 544.0f}, {602.0f, 0.0f, 522.0f}, {685.0f, 0.0f, 597.0f}, {772.0f, 0.0f, 530.0f}, {847.0f, 0.0f, 568.0f}, {931.0f, 0.0f, 614.0f}, {977.0f, 0.0f, 531.0f}, {1105.0f, -48.0f, 552.0f}, {1187.0f, -48.0f, 600.0f}, {1198.0f, -48.0f, 540.0f}}},  // variant 12
}};

// The null name is what LoadSectionMap tests: such a section counts as loaded with an empty map.
// The cell count of 0 keeps the entry harmless to a loop over its cells.
constexpr RaceMapPicture kNoMap = {nullptr, 0, {}};

// Map-object pictures: plain course, then variant course.
constexpr RaceMapPicture kMap[2][RaceSections::kSections] = {{
    kNoMap,
    {"2mapobj.bmp", 1, {{0, 0, 1123, 208}}},
    kNoMap,
    kNoMap,
    kNoMap,
    {"6mapobj.bmp", 1, {{0, 0, 831, 36}}},
    {"7mapobj.bmp", 2, {{192, 176, 192, 128}, {584, 0, 376, 384}}},
    {"8mapobj.bmp", 1, {{0, 0, 1600, 384}}},
    kNoMap,
    kNoMap,
    {"11mapobj.bmp", 1, {{0, 0, 1600, 384}}},
    {"12mapobj.bmp", 1, {{0, 0, 296, 416}}},
    {"13mapobj.bmp", 1, {{0, 0, 199, 384}}},
}, {
    {"kou1map02.bmp", 3, {{0, 0, 256, 65}, {0, 67, 125, 384}, {165, 67, 91, 384}}},
    kNoMap,
    {"kou3map02.bmp", 1, {{0, 0, 852, 800}}},
    kNoMap,
    kNoMap,
    {"kou6map02.bmp", 1, {{0, 0, 96, 127}}},
    {"kou7map02.bmp", 1, {{0, 0, 3, 253}}},
    kNoMap,
    {"kou9map02.bmp", 1, {{0, 0, 1600, 384}}},
    kNoMap,
    kNoMap,
    {"kou12map02.bmp", 1, {{0, 0, 336, 319}}},
    {"kou13map02.bmp", 2, {{0, 0, 256, 65}, {0, 67, 256, 560}}},
}};

// Keeps each table lookup in bounds: 12 stays 12, while -1 and 13 both become 0. Entry, Goal,
// MapPicture and ArmsPosition all index through it, so a wrong section number shows the first
// section's data instead of reading outside the arrays.
int Row(int16_t section) { return section >= 0 && section < RaceSections::kSections ? section : 0; }

// Tests one coordinate of a goal against its limit. Both limits are inclusive: with goal 32 and
// sense 1, a value of 32 passes and 33 does not.
bool Passes(float v, float goal, int16_t sense)
{
    // A sense outside 0..2 fails instead of passing, so a mistyped table entry gives a goal that
    // can never be reached, not one that is reached at once.
    switch (sense) {
    case 0: return true;
    case 1: return v <= goal;
    case 2: return v >= goal;
    default: return false;
    }
}

}  // namespace

// The result refers to the constant table itself, so it stays valid for the whole run and can be
// kept by the caller. Course folds a nonzero variant to 1: variant 5 reads the same rows as
// variant 1.
const RaceEntry& RaceSections::Entry(int16_t section, uint32_t variant) { return kEntry[Course(variant)][Row(section)]; }

// CheckGoal reads its limits through this lookup, so a goal shown or used elsewhere agrees with
// the one tested as long as it comes from here too.
const RaceGoal& RaceSections::Goal(int16_t section, uint32_t variant) { return kGoal[Course(variant)][Row(section)]; }

// Never returns a null reference for a section without a picture; it gives the kNoMap entry, whose
// name is null. Callers have to test the name before using it.
const RaceMapPicture& RaceSections::MapPicture(int16_t section, uint32_t variant)
{
    return kMap[Course(variant)][Row(section)];
}

// The variant course's pictures are read with the black key: without a key its wide overlays would hide
// the course behind them.
uint32_t RaceSections::MapColourKey(uint32_t variant) { return variant != 0 ? 0xFF000000u : 0xFFFF00FFu; }

// A body arrives when x is past the goal and the y and z tests both hold at the same moment. For
// plain section 4 this means x above 1270, y at most -112 and z at most 392; at x 1300 and y 0 the
// body has passed the goal's x but has not arrived. On a false result the status is left
// unchanged.
bool RaceSections::CheckGoal(CharaStatus& status, int16_t section, uint32_t variant)
{
    // The flag set below blocks later calls, so the one true result per body can be counted. It
    // has to be cleared elsewhere before the body can reach the next goal.
    if (status.out != 0) return false;
    const RaceGoal& g = Goal(section, variant);
    // The x test is strict, unlike y and z: in plain section 0 a body at exactly 1280 is not there
    // yet. With sense 1 the body must be below the limit, as in variant section 9, where x has to
    // be under 64. Any other sense leaves x false.
    const bool x = g.xSense == 0 ? status.x > g.x : (g.xSense == 1 && status.x < g.x);
    if (!x || !Passes(status.y, g.y, g.ySense) || !Passes(status.z, g.z, g.zSense)) return false;
    // Written on both kinds of goal, so a 1 from an earlier leftward goal does not linger after a
    // rightward one.
    status.goalLeft = g.xSense == 1 ? 1 : 0;
    status.out = 1;
    return true;
}

// Copies the place into `out` and leaves `out` untouched when it returns false.
bool RaceSections::ArmsPosition(int16_t section, uint32_t variant, int16_t slot, RaceArmsSlot& out)
{
    // The slot is refused where a bad section is folded to row 0: a fallback slot would put two
    // weapons on the same place without the caller noticing.
    if (slot < 0 || slot >= kArmsSlots) return false;
    out = kArms[Course(variant)][Row(section)].slot[slot];
    return true;
}

// Draws a slot, fills it, then draws the next, until the bodies' held weapons and the new ones add
// up to four. Slots and kinds come from the same random generator, so the number and order of
// draws here shape whatever is drawn afterwards.
void RaceSections::PlaceArms(int16_t section, uint32_t variant, uint16_t& drinkCount)
{
    // With three weapons held one is placed; with none held, four.
    int n = 4 - CharaManager::GetInstance()->CountHeldArms();
    // Needed for negative values as well as zero: the loop below stops only at exactly 0, and a
    // negative count would move away from it.
    if (n <= 0) return;
    // -1 marks a free entry. Three entries are enough for at most four weapons, because the slot
    // of the fourth has no later draw to be compared with. Raising the limit of 4 means enlarging
    // this array too.
    int16_t used[3] = {-1, -1, -1};
    while (n != 0) {
        const int16_t s = static_cast<int16_t>(GameRandom::Next() % kArmsSlots);
        // A repeated slot is drawn again without lowering n, so the loop still places the full
        // number. With twelve slots and at most three used, a free one remains at each draw.
        if (s == used[0] || s == used[1] || s == used[2]) continue;
        RaceArmsSlot at{};
        ArmsPosition(section, variant, s, at);
        // The kind is drawn inside this call, so the random sequence runs slot, kind, slot, kind.
        // Choosing all the slots first would give different weapons from the same seed.
        SpawnArms(at, drinkCount);
        // Stores the slot in the first free entry. After a fourth weapon no entry is free and the
        // loop ends without storing anything.
        for (int16_t& u : used) {
            if (u == -1) {
                u = s;
                break;
            }
        }
        // Counts the slot as used up even if SpawnArms added no weapon, so a failed creation
        // cannot keep the loop running.
        --n;
    }
}

// Rejection sampling over eight kinds. In one round, given even draws, each of the six common
// kinds has chance 1/8 and the wand and the drink 1/24 each; a round yields a kind 5/6 of the
// time. The final odds are therefore 3/20 for each common kind and 1/20 for the wand and for the
// drink.
uint16_t RaceSections::DrawArmsKind(uint16_t& drinkCount)
{
    for (;;) {
        const uint16_t k = static_cast<uint16_t>(GameRandom::Next() % 8);
        if (k == ArmsList::kWand) {
            const int again = GameRandom::Next() % 3;
            // A failed second draw goes back to the kind draw, not just to this one, so the round
            // may end in a quite different kind.
            if (again != 0) continue;
        } else if (k == ArmsList::kDrink) {
            // Tested before the second draw: once four drinks are out, a drink costs one random
            // number instead of two. From then on each common kind has odds of 3/19 and the wand
            // 1/19.
            if (drinkCount >= 4) continue;
            const int again = GameRandom::Next() % 3;
            if (again != 0) continue;
            // Counted only when the drink is really returned. The count is the caller's, and it
            // has to carry over from section to section for the limit to hold for the whole race.
            ++drinkCount;
        }
        return k;
    }
}

// Draws the kind, creates the weapon, sets it at rest on its place and gives it to the list.
void RaceSections::SpawnArms(const RaceArmsSlot& at, uint16_t& drinkCount)
{
    // Comes before the creation, so the random numbers used do not depend on whether Create
    // succeeds.
    const uint16_t kind = DrawArmsKind(drinkCount);
    ArmsList* list = ArmsList::GetInstance();
    std::unique_ptr<ArmsDataClass> w = list->Create(kind, 0, 0);
    // With no weapon created there is nothing to place, and the list is left as it was.
    if (!w) return;
    w->x = at.x;
    // The stud's y is 14 less than the place's: at plain section 0, slot 1, where y is -48, it
    // gets -62 and other kinds get -48. The table therefore needs no separate places for studs.
    w->y = kind == ArmsList::kStud ? at.y - 14.0f : at.y;
    w->z = at.z;
    // Place and flags are all set before Add, because the weapon belongs to the list afterwards
    // and `w` is empty after the move.
    w->moving = 0;
    w->falling = 0;
    w->pickable = 1;
    w->launchPending = 1;
    list->Add(std::move(w));
}

// Releases the old map, looks up the picture, opens the texture, reads its size and then copies
// the cells. A false result can come after the texture was opened, so the caller should not draw
// from the map in that case.
bool RaceSections::LoadSectionMap(TexData& map, int16_t section, uint32_t variant)
{
    // Done before anything can return, so a section without a picture, or one whose load fails,
    // does not go on showing the previous section's overlay.
    map.Release();
    const RaceMapPicture& pic = MapPicture(section, variant);
    // Having no picture is a normal case and reported as success, which leaves false to mean a
    // real load failure.
    if (pic.name == nullptr) return true;
    if (!RenderClass::GetInstance()->TexPackOpen(kMapPack, utf16::FromUtf8(pic.name), &map.texture,
                                                 MapColourKey(variant), 0, 0))
        return false;
    if (!map.GetSize()) return false;
    // The cell count has to be given before the cells are set. It must not exceed 3, the size of
    // the array in RaceMapPicture, or the loop below would read past it; variant section 0 uses
    // all three.
    map.InitRect(static_cast<uint32_t>(pic.cells));
    for (int i = 0; i < pic.cells; ++i) {
        const RaceMapCell& c = pic.cell[i];
        // Cell i of the table becomes cell i of the map, so the order in kMap is the order drawing
        // code has to count on.
        map.SetRect(c.x, c.y, c.w, c.h, static_cast<uint32_t>(i));
    }
    return true;
}
