#pragma once

#include "platform/CHost.h"
#include "platform/input/CKeyMapHook.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Records a game as it is played: each frame's changes of the keys and pads go to a temporary
// file beside where the recording will be kept, renamed to its name when the game ends. A
// failed write (a full disk), or a game longer than a recording may be, is said once on
// standard error within a second, and the game plays on unrecorded.
class CReplayRecorder final : public CKeyMapHook
{
  public:
    CReplayRecorder() = default;
    CReplayRecorder(const CReplayRecorder&) = delete;
    CReplayRecorder& operator=(const CReplayRecorder&) = delete;
    // A recording never finished leaves no file, not even its temporary one.
    ~CReplayRecorder();

    // Opens the temporary file in strDir; lpIni is the starting Starcatch.ini (nullptr for
    // none). False with the reason when no file can be made there.
    bool Start(const std::string& strDir, const std::string* lpIni, std::string& strError);
    // The player's key binding lines for the header, before the first frame.
    void SetKeyBindings(std::vector<std::string> astrBinding)
    {
        m_astrBinding = std::move(astrBinding);
    }
    // What the game started from, asked for when the first frame is recorded (by then the
    // window has read the key bindings and the game its progress file), in place of what
    // Start and SetKeyBindings were given.
    struct CStart
    {
        bool bHasIni = false;
        std::string strIni;
        std::vector<std::string> astrBinding;
    };
    void SetStartSource(std::function<CStart()> fnStart) { m_fnStart = std::move(fnStart); }
    // The game's own source: the host's key bindings, and the progress file strIniPath as the
    // store reads it (nothing where the store refuses it or finds none).
    static std::function<CStart()> GameStart(const CHost& host, std::string strIniPath);

    void OnSnapshot(const CKeyboardState& abKey, const CPadState& pad) override;
    // Noted with the next frame, from which the new bindings hold.
    void OnKeyBindings(const std::vector<std::string>& astrLine) override;
    // The last frame is taken out again, as if it had never been recorded.
    void OnSnapshotDropped() override;

    // Writes the end line and renames the file to strPath (a name already taken is not
    // replaced). False with the reason, and no file left, when it cannot; strError empty when
    // the reason was said on standard error already.
    bool Finish(const std::string& strPath, std::string& strError);
    // Drops the recording: no file is left.
    void Abandon();

    // The recording so far as a whole file (its end line after the last frame), for a page
    // that keeps it elsewhere as it goes; "" when nothing is recorded.
    std::string GetTextSoFar();

    bool IsRecording() const { return m_nFd >= 0; }
    uint64_t GetFrameCount() const { return m_nFrames; }
    // Bytes of the recording so far, written or waiting to be.
    uint64_t GetSize() const { return m_nWritten + m_strPending.size(); }

    // The temporaries' name: ".recording.keys.XXXXXX".
    static constexpr const char* kTempName = "recording.keys";

  private:
    void WriteHeader();
    bool Flush();
    bool ReadBack(std::string& strText) const;
    void Failed(const std::string& strWhy);
    // The system's part, in CReplayRecorderFile.cpp and its twin: the temporary file opened
    // (stale ones left by a killed game cleaned first), written at its end and read back a
    // part at a time (how many bytes, or -1 with the reason), synced and renamed to its name,
    // or dropped.
    bool OpenTemporary(const std::string& strDir, std::string& strError);
    int64_t WriteSome(const char* lpData, size_t n, std::string& strWhy);
    int64_t ReadSome(uint64_t nOffset, char* lpData, size_t n) const;
    bool Keep(const std::string& strPath, std::string& strError);

    int m_nFd = -1;
    std::string m_strTemp;
    std::string m_strIni;
    bool m_bHasIni = false;
    std::vector<std::string> m_astrBinding;
    std::function<CStart()> m_fnStart;
    bool m_bHeader = false;
    bool m_bSaid = false; // a failure was said on standard error
    std::string m_strPending;
    size_t m_nWritten = 0;
    uint64_t m_nFrames = 0;
    CKeyboardState m_abLast{};
    CPadState m_PadLast{};
    bool m_bBindingsChanged = false;
    std::vector<std::string> m_astrNewBinding;
    // The recording as it was before the last frame, while that frame's lines still wait to
    // be written (they are written a frame late for this).
    struct CBefore
    {
        size_t nPending = 0;
        CKeyboardState abKey{};
        CPadState pad{};
        bool bBindingsChanged = false;
    };
    CBefore m_Before;
    bool m_bCanDrop = false;
};
