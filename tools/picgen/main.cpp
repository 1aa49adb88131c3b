// Writes data/ball.bmp, data/star.bmp and data/title.bmp into the given directory.
#include "CBmpWriter.h"
#include "CPictureGenerator.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fputs("usage: starcatch-picgen OUTPUT_DIR\n", stderr);
        return 2;
    }
    const std::string strDir = argv[1];
    for (const auto& out : CPictureGenerator::MakeAll())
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
