// The INI text's reads and writes on very large files: their cost grows with the size, so 16 MiB
// takes four times what 4 MiB takes.
#include "platform/store/CIniText.h"

#include <benchmark/benchmark.h>
#include <string>

namespace
{
enum EKind
{
    kComments, // a section of comment lines, the key at its end
    kBrackets, // lines of a lone "[" before the section
    kPairs,    // a section of key=value lines, the key at its end
};

std::string MakeFile(int nKind, size_t nSize)
{
    std::string s = nKind == kBrackets ? "" : "[Info]\n";
    for (size_t n = 0; s.size() < nSize; ++n)
    {
        s += nKind == kComments   ? "; a note the player wrote long ago\n"
             : nKind == kBrackets ? "[\n"
                                  : "Key" + std::to_string(n) + "=value\n";
    }
    return s + (nKind == kBrackets ? "[Info]\n" : "") + "PlayMaxStage=3\n";
}

void Ini_Find(benchmark::State& st)
{
    const std::string s = MakeFile(static_cast<int>(st.range(0)), size_t(st.range(1)) << 20);
    std::string strValue;
    for (auto _ : st)
    {
        benchmark::DoNotOptimize(CIniText::FindValue(s, "Info", "PlayMaxStage", strValue));
    }
    st.SetBytesProcessed(st.iterations() * static_cast<int64_t>(s.size()));
}

void Ini_Set(benchmark::State& st)
{
    const std::string s = MakeFile(static_cast<int>(st.range(0)), size_t(st.range(1)) << 20);
    for (auto _ : st)
    {
        benchmark::DoNotOptimize(CIniText::SetValue(s, "Info", "PlayMaxStage", "4"));
    }
    st.SetBytesProcessed(st.iterations() * static_cast<int64_t>(s.size()));
}
} // namespace

BENCHMARK(Ini_Find)
    ->ArgsProduct({{kComments, kBrackets, kPairs}, {4, 16}})
    ->ArgNames({"kind", "MiB"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(Ini_Set)
    ->ArgsProduct({{kComments, kBrackets, kPairs}, {4, 16}})
    ->ArgNames({"kind", "MiB"})
    ->Unit(benchmark::kMillisecond);
