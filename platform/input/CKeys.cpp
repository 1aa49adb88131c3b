/*
 * Holds every key in one constant table and translates names, browser codes and SDL scancodes into
 * set-1 scan codes. Most lookups walk the table from the top and return the first match; SDL
 * scancodes go through an array built from the same rows at compile time, so a new row reaches
 * every lookup. A result of 0 means no key, which works because no row has scan code 0. Browser
 * codes have two ways in, one limited to the rows marked bGame and one open to the whole table.
 */
#include "platform/input/CKeys.h"

#include <algorithm>
#include <array>

namespace
{
// One row to a line: the web build reads the names and page codes from here
// (web/make-site.py), so the page and the browser host share them.
// clang-format off
constexpr CKeyInfo s_aKey[] = {
    {"Esc", CKeys::kEsc, 41, "Escape", true},
    {"1", 0x02, 30, "Digit1", false},
    {"2", 0x03, 31, "Digit2", false},
    {"3", 0x04, 32, "Digit3", false},
    {"4", 0x05, 33, "Digit4", false},
    {"5", 0x06, 34, "Digit5", false},
    {"6", 0x07, 35, "Digit6", false},
    {"7", 0x08, 36, "Digit7", false},
    {"8", 0x09, 37, "Digit8", false},
    {"9", 0x0A, 38, "Digit9", false},
    {"0", 0x0B, 39, "Digit0", false},
    {"Minus", CKeys::kMinus, 45, "Minus", false},
    {"Equals", CKeys::kEquals, 46, "Equal", false},
    {"Backspace", 0x0E, 42, "Backspace", false},
    {"Tab", 0x0F, 43, "Tab", false},
    {"Q", 0x10, 20, "KeyQ", false},
    {"W", 0x11, 26, "KeyW", false},
    {"E", 0x12, 8, "KeyE", false},
    {"R", 0x13, 21, "KeyR", false},
    {"T", 0x14, 23, "KeyT", false},
    {"Y", 0x15, 28, "KeyY", false},
    {"U", 0x16, 24, "KeyU", false},
    {"I", 0x17, 12, "KeyI", false},
    {"O", 0x18, 18, "KeyO", false},
    {"P", CKeys::kP, 19, "KeyP", true},
    {"LeftBracket", 0x1A, 47, "BracketLeft", false},
    {"RightBracket", 0x1B, 48, "BracketRight", false},
    {"Enter", CKeys::kEnter, 40, "Enter", true},
    {"LCtrl", 0x1D, 224, "ControlLeft", false},
    {"A", 0x1E, 4, "KeyA", false},
    {"S", 0x1F, 22, "KeyS", false},
    {"D", 0x20, 7, "KeyD", false},
    {"F", 0x21, 9, "KeyF", false},
    {"G", 0x22, 10, "KeyG", false},
    {"H", 0x23, 11, "KeyH", false},
    {"J", 0x24, 13, "KeyJ", false},
    {"K", 0x25, 14, "KeyK", false},
    {"L", 0x26, 15, "KeyL", false},
    {"Semicolon", 0x27, 51, "Semicolon", false},
    {"Apostrophe", 0x28, 52, "Quote", false},
    {"Grave", 0x29, 53, "Backquote", false},
    {"LShift", 0x2A, 225, "ShiftLeft", false},
    {"Backslash", 0x2B, 49, "Backslash", false},
    {"Z", 0x2C, 29, "KeyZ", false},
    {"X", 0x2D, 27, "KeyX", false},
    {"C", 0x2E, 6, "KeyC", false},
    {"V", 0x2F, 25, "KeyV", false},
    {"B", 0x30, 5, "KeyB", false},
    {"N", 0x31, 17, "KeyN", false},
    {"M", 0x32, 16, "KeyM", false},
    {"Comma", 0x33, 54, "Comma", false},
    {"Period", 0x34, 55, "Period", false},
    {"Slash", 0x35, 56, "Slash", false},
    {"RShift", 0x36, 229, "ShiftRight", false},
    {"KPMultiply", 0x37, 85, "NumpadMultiply", false},
    {"LAlt", 0x38, 226, "AltLeft", false},
    {"Space", CKeys::kSpace, 44, "Space", true},
    {"CapsLock", 0x3A, 57, "CapsLock", false},
    {"F1", 0x3B, 58, "F1", false},
    {"F2", CKeys::kF2, 59, "F2", true},
    {"F3", CKeys::kF3, 60, "F3", true},
    {"F4", 0x3E, 61, "F4", false},
    {"F5", 0x3F, 62, "F5", false},
    {"F6", 0x40, 63, "F6", false},
    {"F7", 0x41, 64, "F7", false},
    {"F8", 0x42, 65, "F8", false},
    {"F9", 0x43, 66, "F9", false},
    {"F10", 0x44, 67, "F10", false},
    {"NumLock", 0x45, 83, "NumLock", false},
    {"ScrollLock", 0x46, 71, "ScrollLock", false},
    {"KP7", 0x47, 95, "Numpad7", false},
    {"KP8", CKeys::kKeypad8, 96, "Numpad8", true},
    {"KP9", 0x49, 97, "Numpad9", false},
    {"KPMinus", CKeys::kKeypadMinus, 86, "NumpadSubtract", false},
    {"KP4", CKeys::kKeypad4, 92, "Numpad4", true},
    {"KP5", 0x4C, 93, "Numpad5", false},
    {"KP6", CKeys::kKeypad6, 94, "Numpad6", true},
    {"KPPlus", CKeys::kKeypadPlus, 87, "NumpadAdd", false},
    {"KP1", 0x4F, 89, "Numpad1", false},
    {"KP2", CKeys::kKeypad2, 90, "Numpad2", true},
    {"KP3", 0x51, 91, "Numpad3", false},
    {"KP0", 0x52, 98, "Numpad0", false},
    {"KPPeriod", 0x53, 99, "NumpadDecimal", false},
    {"F11", CKeys::kF11, 68, "F11", false},
    {"F12", 0x58, 69, "F12", false},
    {"KPEquals", 0x8D, 103, "NumpadEqual", false},
    {"KPEnter", CKeys::kKeypadEnter, 88, "NumpadEnter", true},
    {"RCtrl", 0x9D, 228, "ControlRight", false},
    {"KPDivide", 0xB5, 84, "NumpadDivide", false},
    {"PrintScreen", 0xB7, 70, "PrintScreen", false},
    {"RAlt", 0xB8, 230, "AltRight", false},
    {"Pause", CKeys::kPause, 72, "Pause", true},
    {"Home", 0xC7, 74, "Home", false},
    {"Up", CKeys::kUp, 82, "ArrowUp", true},
    {"PageUp", 0xC9, 75, "PageUp", false},
    {"Left", CKeys::kLeft, 80, "ArrowLeft", true},
    {"Right", CKeys::kRight, 79, "ArrowRight", true},
    {"End", 0xCF, 77, "End", false},
    {"Down", CKeys::kDown, 81, "ArrowDown", true},
    {"PageDown", 0xD1, 78, "PageDown", false},
    {"Insert", 0xD2, 73, "Insert", false},
    {"Delete", 0xD3, 76, "Delete", false},
    {"LWin", 0xDB, 227, "MetaLeft", false},
    {"RWin", 0xDC, 231, "MetaRight", false},
    {"Menu", 0xDD, 101, "ContextMenu", false},
};
// clang-format on

// Set-1 code by SDL scancode, made once from the table.
constexpr int kSdlCount = 512;
// Turns the table round, from SDL scancode to set-1 code: the Esc row sets a[41] to 1. Slots that
// no row names stay 0, the answer for no key. Every row has a nonzero nSdl, so slot 0 stays 0 as
// well.
constexpr std::array<unsigned char, kSdlCount> MakeSdlIndex()
{
    std::array<unsigned char, kSdlCount> a{};
    for (const CKeyInfo& key : s_aKey)
    {
        // The largest scan code in the table is 0xDD, so an unsigned char holds them all.
        a[static_cast<size_t>(key.nSdl)] = static_cast<unsigned char>(key.nScan);
    }
    return a;
}
// Being constexpr, it is worked out by the compiler, and a row whose nSdl is 512 or more would
// stop the build instead of writing past the array.
constexpr std::array<unsigned char, kSdlCount> s_aSdlIndex = MakeSdlIndex();

// Set-1 code of the first game key fnIs accepts, 0 for none.
template <class F> int GameKey(F fnIs)
{
    for (const CKeyInfo& key : s_aKey)
    {
        // bGame is tested first, so fnIs sees game rows only. "KeyP" gives 0x19, while "KeyQ"
        // gives 0 although the table has a row for it.
        if (key.bGame && fnIs(key))
        {
            return key.nScan;
        }
    }
    return 0;
}
} // namespace

std::span<const CKeyInfo> CKeys::Table()
{
    // The span views a constant array that lives as long as the program, so callers may keep it
    // and its rows.
    return s_aKey;
}

// Scan codes are unique in the table, so the first match is the only one. The pointer leads into
// the table itself: it stays valid and the caller must not free it.
const CKeyInfo* CKeys::Find(int nScan)
{
    for (const CKeyInfo& key : s_aKey)
    {
        if (key.nScan == nScan)
        {
            return &key;
        }
    }
    return nullptr;
}

// Takes names in either case, so "esc" gives 0x01 and "kp8" gives 0x48. CKeyScript::AddLine relies
// on the 0 for an unknown name to go on and try it as a pad button.
int CKeys::FromName(std::string_view strName)
{
    for (const CKeyInfo& key : s_aKey)
    {
        if (SameName(strName, key.lpName))
        {
            return key.nScan;
        }
    }
    return 0;
}

bool CKeys::SameName(std::string_view strA, std::string_view strB)
{
    // Folds A to Z by hand, so the result doesn't depend on the locale; other characters must
    // match exactly.
    const auto Lower = [](char c)
    { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    // The sizes must be compared first: this form of std::equal takes its length from strA alone
    // and would read past the end of a shorter strB. It also keeps "F1" from matching "F12".
    return strA.size() == strB.size() &&
           std::equal(strA.begin(), strA.end(), strB.begin(),
                      [&](char a, char b) { return Lower(a) == Lower(b); });
}

int CKeys::FromBrowserCode(std::string_view strCode)
{
    // The null test comes first because comparing a string_view with a null pointer is undefined.
    // Case matters here, unlike in FromName: "keyp" finds nothing.
    return GameKey([&](const CKeyInfo& key) { return key.lpBrowser && strCode == key.lpBrowser; });
}

// The same comparison as in FromBrowserCode but without the bGame filter, so "KeyQ" gives 0x10
// here and 0 there.
int CKeys::FromAnyBrowserCode(std::string_view strCode)
{
    for (const CKeyInfo& key : s_aKey)
    {
        if (key.lpBrowser && strCode == key.lpBrowser)
        {
            return key.nScan;
        }
    }
    return 0;
}

int CKeys::FromSdl(int nSdl)
{
    // Negative values and those from 512 up are turned away before the cast, which would make a
    // huge index of a negative one. The unsigned char widens to int, so codes above 0x7F stay
    // positive: SDL 82 gives 0xC8.
    return nSdl >= 0 && nSdl < kSdlCount ? s_aSdlIndex[static_cast<size_t>(nSdl)] : 0;
}
