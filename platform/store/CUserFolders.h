#pragma once

#include <string>
#include <vector>

// Where the player's own files are kept: the settings (config), the game's data and the
// replays in it. On a system of XDG folders $XDG_CONFIG_HOME/starcatch and
// $XDG_DATA_HOME/starcatch (by default ~/.config/starcatch and ~/.local/share/starcatch); on
// Windows both are %APPDATA%\Starcatch, or the program's own folder when a file portable.txt
// lies beside it (a game carried on a stick keeps everything with it).
class CUserFolders
{
  public:
    enum class EFolder
    {
        kConfig,
        kData,
        kReplays,
    };
    // The folder, or "" when the environment names none (Missing says why).
    static std::string Path(EFolder eFolder);
    // strName in the folder, or "" when there is none.
    static std::string File(EFolder eFolder, const std::string& strName);
    // What the environment lacks when Path is "" ("neither XDG_CONFIG_HOME nor HOME is set").
    static std::string Missing(EFolder eFolder);
    // Makes strDir and every missing folder above it; each must be the user's own.
    static bool Make(const std::string& strDir, std::string& strError);
    // Makes the folder strFile goes in, as Make does (nothing for a name in the current one).
    static bool MakeFor(const std::string& strFile, std::string& strError);

  private:
    // The folders above strDir that are missing, the nearest first (the system's part).
    static std::vector<std::string> MissingAbove(const std::string& strDir);
};
