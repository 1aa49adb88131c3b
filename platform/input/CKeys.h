#pragma once

#include <span>
#include <string_view>

// One key of the table: its name, its set-1 scan code (0x80 added for the extended keys) and
// what each host calls it. A host without a code for it has 0 or nullptr there.
struct CKeyInfo
{
    const char* lpName;    // its name, as the key scripts and the player's bindings give it
    int nScan;             // set-1 scan code, what the key map reads
    int nSdl;              // SDL_Scancode (the USB usage number), checked against SDL's enum
    const char* lpBrowser; // KeyboardEvent.code, nullptr where the page has none
    bool bGame;            // the game's by default: the page hands it to the game
};

// The keys' one vocabulary: the set-1 codes the game, the display keys and the key scripts
// use, the key map's virtual keys, the play results, and the table every host reads.
class CKeys
{
  public:
    enum EScan
    {
        kEsc = 0x01,
        kMinus = 0x0C,
        kEquals = 0x0D,
        kP = 0x19,
        kEnter = 0x1C,
        kSpace = 0x39,
        kF2 = 0x3C,
        kF3 = 0x3D,
        kKeypad8 = 0x48,
        kKeypadMinus = 0x4A,
        kKeypad4 = 0x4B,
        kKeypad6 = 0x4D,
        kKeypadPlus = 0x4E,
        kKeypad2 = 0x50,
        kF11 = 0x57,
        kKeypadEnter = 0x9C,
        kPause = 0xC5,
        kUp = 0xC8,
        kLeft = 0xCB,
        kRight = 0xCD,
        kDown = 0xD0,
    };
    // The key map's virtual keys: what the game asks for.
    enum EVKey
    {
        kVKeyEsc = 0,
        kVKeyUp = 1,
        kVKeyDown = 2,
        kVKeyLeft = 3,
        kVKeyRight = 4,
        kVKeySpace = 5,
        kVKeyEnter = 6,
        kVKeyF2 = 15,
        kVKeyF3 = 16,
        kVKeyPause = 20, // the loop's, not the game's: P, Pause and the pad's Y
    };
    // How the stage in play stands.
    enum EResult
    {
        kPlaying = 0,
        kFailed = 1,
        kCleared = 2,
        kFinished = 3,
    };

    // Every key a host reads, one row each, in set-1 order.
    static std::span<const CKeyInfo> Table();
    // The row of a set-1 code, or nullptr.
    static const CKeyInfo* Find(int nScan);
    // Set-1 code of a key's name (any key of the table, as the key scripts and the player's
    // bindings name them; letters in either case), 0 for none.
    static int FromName(std::string_view strName);
    // Set-1 code of a game key's KeyboardEvent.code, 0 for any other.
    static int FromBrowserCode(std::string_view strCode);
    // Set-1 code of any key's KeyboardEvent.code (the page hands it to the game once the
    // player binds it, or while the options wait for a key), 0 for none.
    static int FromAnyBrowserCode(std::string_view strCode);
    // Names compare without regard to the case of ASCII letters.
    static bool SameName(std::string_view strA, std::string_view strB);
    // Set-1 code of an SDL scancode, 0 when it has none.
    static int FromSdl(int nSdl);
};
