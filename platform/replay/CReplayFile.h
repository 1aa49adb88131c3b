#pragma once

#include "platform/CHost.h"
#include "platform/input/CKeyScript.h"

#include <cstdint>
#include <string>
#include <vector>

// A recorded game: the key script of its input with a header and an end line.
//   starcatch-replay VERSION   the version of the game that recorded it, always the first line
//   ini BASE64                 the starting Starcatch.ini, byte for byte (none: no such line)
//   keys LINE                  one of the player's key binding lines, verbatim (any number)
//   FRAME ...                  every change of the keyboard and the pads, as key scripts say it
//   FRAME keys LINE            the player's key bindings from that frame on, changed while the
//                              game ran (the options screen): the frame's lines are the whole
//                              new bindings, a lone "FRAME keys" the defaults; the replay puts
//                              them into its key map at that frame, as the game did
//   end N                      the number of frames recorded; a file without it was cut short
class CReplayFile
{
  public:
    static constexpr const char* kMagic = "starcatch-replay";
    // What a recording may be at most: 24 hours of frames, and far more bytes than a long
    // game takes; anything beyond is refused before it is read.
    static constexpr uint64_t kMaxFrames = uint64_t{24} * 60 * 60 * 30;
    static constexpr uint64_t kMaxSize = uint64_t{8} << 20;

    // The version this game writes and replays.
    static const char* GameVersion();
    // Why a recording of nSize bytes, over kMaxSize, is refused.
    static std::string TooLarge(uint64_t nSize);
    // True when the text's first line that is not blank or a comment names the format.
    static bool IsReplay(const std::string& strText);

    // Reads and parses a recording: false with "cannot read FILE: why" or "FILE: why".
    bool Load(const std::string& strPath, std::string& strError);
    // Returns false with "line N: why" in strError.
    bool Parse(const std::string& strText, std::string& strError);
    const std::string& GetVersion() const { return m_strVersion; }
    bool HasIni() const { return m_bHasIni; }
    const std::string& GetIni() const { return m_strIni; }
    const std::vector<std::string>& GetKeyBindings() const { return m_astrBinding; }
    uint64_t GetFrameCount() const { return m_nFrames; }
    const CKeyScript& GetScript() const { return m_Script; }

    // The header of a new recording (lpIni nullptr: there was no Starcatch.ini).
    static std::string Header(const std::string* lpIni,
                              const std::vector<std::string>& astrBinding);
    // The lines of frame nFrame's changes from one snapshot to the next, appended to strOut.
    static void AppendChanges(uint64_t nFrame, const CKeyboardState& abBefore,
                              const CKeyboardState& abNow, const CPadState& padBefore,
                              const CPadState& padNow, std::string& strOut);
    // The lines of the bindings changed to astrLine at frame nFrame, appended to strOut.
    static void AppendBindings(uint64_t nFrame, const std::vector<std::string>& astrLine,
                               std::string& strOut);
    static std::string EndLine(uint64_t nFrames);

    static std::string Base64(const std::string& strData);
    static bool FromBase64(const std::string& strText, std::string& strData);

  private:
    // True, with the first line past the end and why, when a frame comes after the end line's.
    bool PastTheEnd(const std::string& strText, int& nLine, std::string& strWhy) const;

    std::string m_strVersion;
    bool m_bHasIni = false;
    std::string m_strIni;
    std::vector<std::string> m_astrBinding;
    uint64_t m_nFrames = 0;
    CKeyScript m_Script;
};
