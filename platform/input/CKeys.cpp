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
    {"1", 0x02, 30, nullptr, false},
    {"2", 0x03, 31, nullptr, false},
    {"3", 0x04, 32, nullptr, false},
    {"4", 0x05, 33, nullptr, false},
    {"5", 0x06, 34, nullptr, false},
    {"6", 0x07, 35, nullptr, false},
    {"7", 0x08, 36, nullptr, false},
    {"8", 0x09, 37, nullptr, false},
    {"9", 0x0A, 38, nullptr, false},
    {"0", 0x0B, 39, nullptr, false},
    {"Minus", CKeys::kMinus, 45, nullptr, false},
    {"Equals", CKeys::kEquals, 46, nullptr, false},
    {"Backspace", 0x0E, 42, nullptr, false},
    {"Tab", 0x0F, 43, nullptr, false},
    {"Q", 0x10, 20, nullptr, false},
    {"W", 0x11, 26, nullptr, false},
    {"E", 0x12, 8, nullptr, false},
    {"R", 0x13, 21, nullptr, false},
    {"T", 0x14, 23, nullptr, false},
    {"Y", 0x15, 28, nullptr, false},
    {"U", 0x16, 24, nullptr, false},
    {"I", 0x17, 12, nullptr, false},
    {"O", 0x18, 18, nullptr, false},
    {"P", CKeys::kP, 19, "KeyP", true},
    {"LeftBracket", 0x1A, 47, nullptr, false},
    {"RightBracket", 0x1B, 48, nullptr, false},
    {"Enter", CKeys::kEnter, 40, "Enter", true},
    {"LCtrl", 0x1D, 224, nullptr, false},
    {"A", 0x1E, 4, nullptr, false},
    {"S", 0x1F, 22, nullptr, false},
    {"D", 0x20, 7, nullptr, false},
    {"F", 0x21, 9, nullptr, false},
    {"G", 0x22, 10, nullptr, false},
    {"H", 0x23, 11, nullptr, false},
    {"J", 0x24, 13, nullptr, false},
    {"K", 0x25, 14, nullptr, false},
    {"L", 0x26, 15, nullptr, false},
    {"Semicolon", 0x27, 51, nullptr, false},
    {"Apostrophe", 0x28, 52, nullptr, false},
    {"Grave", 0x29, 53, nullptr, false},
    {"LShift", 0x2A, 225, nullptr, false},
    {"Backslash", 0x2B, 49, nullptr, false},
    {"Z", 0x2C, 29, nullptr, false},
    {"X", 0x2D, 27, nullptr, false},
    {"C", 0x2E, 6, nullptr, false},
    {"V", 0x2F, 25, nullptr, false},
    {"B", 0x30, 5, nullptr, false},
    {"N", 0x31, 17, nullptr, false},
    {"M", 0x32, 16, nullptr, false},
    {"Comma", 0x33, 54, nullptr, false},
    {"Period", 0x34, 55, nullptr, false},
    {"Slash", 0x35, 56, nullptr, false},
    {"RShift", 0x36, 229, nullptr, false},
    {"KPMultiply", 0x37, 85, nullptr, false},
    {"LAlt", 0x38, 226, nullptr, false},
    {"Space", CKeys::kSpace, 44, "Space", true},
    {"CapsLock", 0x3A, 57, nullptr, false},
    {"F1", 0x3B, 58, nullptr, false},
    {"F2", CKeys::kF2, 59, "F2", true},
    {"F3", CKeys::kF3, 60, "F3", true},
    {"F4", 0x3E, 61, nullptr, false},
    {"F5", 0x3F, 62, nullptr, false},
    {"F6", 0x40, 63, nullptr, false},
    {"F7", 0x41, 64, nullptr, false},
    {"F8", 0x42, 65, nullptr, false},
    {"F9", 0x43, 66, nullptr, false},
    {"F10", 0x44, 67, nullptr, false},
    {"NumLock", 0x45, 83, nullptr, false},
    {"ScrollLock", 0x46, 71, nullptr, false},
    {"KP7", 0x47, 95, nullptr, false},
    {"KP8", CKeys::kKeypad8, 96, "Numpad8", true},
    {"KP9", 0x49, 97, nullptr, false},
    {"KPMinus", CKeys::kKeypadMinus, 86, nullptr, false},
    {"KP4", CKeys::kKeypad4, 92, "Numpad4", true},
    {"KP5", 0x4C, 93, nullptr, false},
    {"KP6", CKeys::kKeypad6, 94, "Numpad6", true},
    {"KPPlus", CKeys::kKeypadPlus, 87, nullptr, false},
    {"KP1", 0x4F, 89, nullptr, false},
    {"KP2", CKeys::kKeypad2, 90, "Numpad2", true},
    {"KP3", 0x51, 91, nullptr, false},
    {"KP0", 0x52, 98, nullptr, false},
    {"KPPeriod", 0x53, 99, nullptr, false},
    {"F11", CKeys::kF11, 68, "F11", false},
    {"F12", 0x58, 69, nullptr, false},
    {"KPEquals", 0x8D, 103, nullptr, false},
    {"KPEnter", CKeys::kKeypadEnter, 88, "NumpadEnter", true},
    {"RCtrl", 0x9D, 228, nullptr, false},
    {"KPDivide", 0xB5, 84, nullptr, false},
    {"PrintScreen", 0xB7, 70, nullptr, false},
    {"RAlt", 0xB8, 230, nullptr, false},
    {"Pause", CKeys::kPause, 72, "Pause", true},
    {"Home", 0xC7, 74, nullptr, false},
    {"Up", CKeys::kUp, 82, "ArrowUp", true},
    {"PageUp", 0xC9, 75, nullptr, false},
    {"Left", CKeys::kLeft, 80, "ArrowLeft", true},
    {"Right", CKeys::kRight, 79, "ArrowRight", true},
    {"End", 0xCF, 77, nullptr, false},
    {"Down", CKeys::kDown, 81, "ArrowDown", true},
    {"PageDown", 0xD1, 78, nullptr, false},
    {"Insert", 0xD2, 73, nullptr, false},
    {"Delete", 0xD3, 76, nullptr, false},
    {"LWin", 0xDB, 227, nullptr, false},
    {"RWin", 0xDC, 231, nullptr, false},
    {"Menu", 0xDD, 101, nullptr, false},
};
// clang-format on

// Set-1 code by SDL scancode, made once from the table.
constexpr int kSdlCount = 512;
constexpr std::array<unsigned char, kSdlCount> MakeSdlIndex()
{
    std::array<unsigned char, kSdlCount> a{};
    for (const CKeyInfo& key : s_aKey)
    {
        a[static_cast<size_t>(key.nSdl)] = static_cast<unsigned char>(key.nScan);
    }
    return a;
}
constexpr std::array<unsigned char, kSdlCount> s_aSdlIndex = MakeSdlIndex();

// Set-1 code of the first game key fnIs accepts, 0 for none.
template <class F> int GameKey(F fnIs)
{
    for (const CKeyInfo& key : s_aKey)
    {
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
    return s_aKey;
}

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
    const auto Lower = [](char c)
    { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return strA.size() == strB.size() &&
           std::equal(strA.begin(), strA.end(), strB.begin(),
                      [&](char a, char b) { return Lower(a) == Lower(b); });
}

int CKeys::FromBrowserCode(std::string_view strCode)
{
    return GameKey([&](const CKeyInfo& key) { return key.lpBrowser && strCode == key.lpBrowser; });
}

int CKeys::FromSdl(int nSdl)
{
    return nSdl >= 0 && nSdl < kSdlCount ? s_aSdlIndex[static_cast<size_t>(nSdl)] : 0;
}
