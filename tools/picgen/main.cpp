// Writes data/ball.bmp, data/star.bmp and data/title.bmp into the given directory, with
// --icons the application icons as starcatch-SIZE.png, or with --installer the Windows
// installer's welcome.bmp and header.bmp.
#include "tools/headless/CPngWriter.h"
#include "tools/picgen/CBmpWriter.h"
#include "tools/picgen/CInstallerArt.h"
#include "tools/picgen/CPictureGenerator.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

// Runs one of three modes and returns 2 for a bad command line, 1 at the first file that cannot be
// written (earlier files stay), and 0 otherwise. Icons are drawn, written as PNG with their alpha
// and finished in their own branch; the other two modes fill one list that a shared loop writes as
// BMP.
int main(int argc, char** argv)
{
    // The count is tested first, so argv[1] is read only when it exists. A lone "--icons" gives
    // argc 2 and is taken as the directory's name.
    const bool bIcons = argc == 3 && std::string(argv[1]) == "--icons";
    const bool bInstaller = argc == 3 && std::string(argv[1]) == "--installer";
    if (argc != 2 && !bIcons && !bInstaller)
    {
        std::fputs("usage: starcatch-picgen OUTPUT_DIR\n"
                   "       starcatch-picgen --icons OUTPUT_DIR\n"
                   "       starcatch-picgen --installer OUTPUT_DIR\n",
                   stderr);
        return 2;
    }
    // The directory comes last in each form: argv[1] alone, argv[2] after an option.
    const std::string strDir = argv[argc - 1];
    if (bIcons)
    {
        for (int nSize : CPictureGenerator::IconSizes())
        {
            const CDIB32 icon = CPictureGenerator::MakeIcon(nSize);
            const std::string strPath = strDir + "/starcatch-" + std::to_string(nSize) + ".png";
            if (!CPngWriter::WriteWithAlpha(strPath, icon.GetPtr(), nSize, nSize))
            {
                std::fprintf(stderr, "starcatch-picgen: cannot write %s\n", strPath.c_str());
                return 1;
            }
        }
        return 0;
    }
    std::vector<CInstallerArt::CPicture> aPicture;
    if (bInstaller)
    {
        aPicture = CInstallerArt::MakeAll();
    }
    else
    {
        for (auto& out : CPictureGenerator::MakeAll())
        {
            // The returned vector lives until the loop ends and is not used again, so its surfaces
            // can be moved out.
            aPicture.push_back({out.lpName, std::move(out.surface)});
        }
    }
    for (const auto& out : aPicture)
    {
        const std::string strPath = strDir + "/" + out.lpName;
        if (!CBmpWriter::Write(strPath, out.surface))
        {
            std::fprintf(stderr, "starcatch-picgen: cannot write %s\n", strPath.c_str());
            return 1;
        }
    }
    return 0;
}
