// Names of the keyboard's key codes as the key configuration shows them.
#include "scenes/KeyNameTable.h"

#include <array>

namespace {

// Turns a keyboard code into the label shown for it. The pairs in kNames are the only source; the
// first call to Name spreads them into an array indexed by code, and later calls just read it.
// Codes without a label, inside or outside the array, give an empty view.
struct KeyName {
    int code;
    const char16_t* label;
};

// The codes are DirectInput's key numbers, with gaps such as 84 to 86. Labels are not unique: 12
// and 74 both show a minus sign, so a label cannot be turned back into a code. A code above 223
// would need a larger array in Table and a wider range check in Name.
constexpr KeyName kNames[] = {
    {1, u"Esc"},          {2, u"1"},           {3, u"2"},          {4, u"3"},           {5, u"4"},
    {6, u"5"},            {7, u"6"},           {8, u"7"},          {9, u"8"},           {10, u"9"},
    {11, u"0"},           {12, u"-"},          {13, u"="},         {14, u"BS"},         {15, u"Tab"},
    {16, u"Q"},           {17, u"W"},          {18, u"E"},         {19, u"R"},          {20, u"T"},
    {21, u"Y"},           {22, u"U"},          {23, u"I"},         {24, u"O"},          {25, u"P"},
    {26, u"["},           {27, u"]"},          {28, u"Enter"},     {29, u"L-Ctrl"},     {30, u"A"},
    {31, u"S"},           {32, u"D"},          {33, u"F"},         {34, u"G"},          {35, u"H"},
    {36, u"J"},           {37, u"K"},          {38, u"L"},         {39, u";"},          {40, u"'"},
    {41, u"`"},           {42, u"L-Shift"},    {43, u"\\"},        {44, u"Z"},          {45, u"X"},
    {46, u"C"},           {47, u"V"},          {48, u"B"},         {49, u"N"},          {50, u"M"},
    {51, u","},           {52, u"."},          {53, u"/"},         {54, u"R-Shift"},    {55, u"*"},
    {56, u"L-Alt"},       {57, u"Space"},      {58, u"CLock"},     {59, u"F1"},         {60, u"F2"},
    {61, u"F3"},          {62, u"F4"},         {63, u"F5"},        {64, u"F6"},         {65, u"F7"},
    {66, u"F8"},          {67, u"F9"},         {68, u"F10"},       {69, u"NLock"},      {70, u"SLock"},
    {71, u"Num7"},        {72, u"Num8"},       {73, u"Num9"},      {74, u"-"},          {75, u"Num4"},
    {76, u"Num5"},        {77, u"Num6"},       {78, u"+"},         {79, u"Num1"},       {80, u"Num2"},
    {81, u"Num3"},        {82, u"Num0"},       {83, u"."},         {87, u"F11"},        {88, u"F12"},
    {100, u"F13"},        {101, u"F14"},       {102, u"F15"},      {112, u"かな"},      {121, u"変換"},
    {123, u"無変換"},     {125, u"\\"},        {141, u"=(Num)"},   {144, u"不明"},      {145, u"@"},
    {146, u":"},          {147, u"_"},         {148, u"漢字"},     {149, u"Stop"},      {150, u"AX"},
    {151, u"J3100"},      {156, u"Enter(num)"}, {157, u"R-Ctrl"},  {179, u",(num)"},    {181, u"/(num)"},
    {183, u"SysRq"},      {184, u"R-Alt"},     {197, u"Pause"},    {199, u"Home"},      {200, u"↑"},
    {201, u"PageUp"},     {203, u"←"},         {205, u"→"},        {207, u"End"},       {208, u"↓"},
    {209, u"PageDown"},   {210, u"Insert"},    {211, u"Delete"},   {219, u"L-Win"},     {220, u"R-Win"},
    {221, u"Menu"},       {222, u"Power"},     {223, u"Sleep"},
};

// Code -> label, built once from the list above.
const std::array<const char16_t*, 224>& Table()
{
    // A function-local static: the lambda runs on the first call only, and the language makes that
    // first run safe across threads.
    static const std::array<const char16_t*, 224> table = [] {
        // Starts with every entry null, which is how a gap is recognised later.
        std::array<const char16_t*, 224> t{};
        for (const KeyName& k : kNames) t[static_cast<size_t>(k.code)] = k.label;
        return t;
    }();
    return table;
}

}  // namespace

std::u16string_view KeyNameTable::Name(int code)
{
    // Checked before the index is used, since a negative code would turn into a huge size_t. Code
    // 0 names no key.
    if (code < 1 || code > 223) return {};
    const char16_t* label = Table()[static_cast<size_t>(code)];
    // A view must not be built from a null pointer, so gaps get an empty one. The others point at
    // string literals and stay valid for the whole run.
    return label ? std::u16string_view(label) : std::u16string_view();
}

// Counts the listed keys, not the 224 array entries.
int KeyNameTable::Count() { return static_cast<int>(std::size(kNames)); }
