// Without libFuzzer: feeds every file of the given corpus directories to the target once.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* lpData, size_t nSize);

int main(int argc, char** argv)
{
    // Counts the replayed files over all arguments; the exit code depends on it.
    int nFiles = 0;
    for (int i = 1; i < argc; ++i)
    {
        for (const auto& e : std::filesystem::recursive_directory_iterator(argv[i]))
        {
            if (!e.is_regular_file())
            {
                continue;
            }
            std::ifstream in(e.path(), std::ios::binary);
            // The extra parentheses keep this from being parsed as a function declaration. An
            // empty file gives an empty vector, so the target also sees a size of 0.
            std::vector<uint8_t> a((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
            LLVMFuzzerTestOneInput(a.data(), a.size());
            ++nFiles;
        }
    }
    std::printf("replayed %d inputs\n", nFiles);
    // A run that found no file returns 1, so an empty corpus does not count as a pass.
    return nFiles > 0 ? 0 : 1;
}
