/*
 * Runs the headless game through the shell in a private directory and turns its trace into one
 * JSON object per frame. Run writes the key script, starts the program, then replaces the stored
 * stderr text and frames, which FirstFrameInScene and Actors search afterwards.
 */
#include "tests/flow/CRunner.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

CRunner::CRunner()
{
    std::string strTemplate =
        (std::filesystem::temp_directory_path() / "starcatch-flow-XXXXXX").string();
    m_strDir = mkdtemp(strTemplate.data()) ? strTemplate : std::string{};
    std::filesystem::create_directory_symlink(STARCATCH_DATA_DIR, m_strDir + "/data");
}

CRunner::~CRunner()
{
    std::error_code ec;
    // The data entry is a symbolic link, so only the link is removed and not the pictures behind
    // it.
    std::filesystem::remove_all(m_strDir, ec);
}

void CRunner::WriteFile(const std::string& strName, const std::string& strData) const
{
    std::ofstream(m_strDir + "/" + strName, std::ios::binary) << strData;
}

std::string CRunner::ReadFile(const std::string& strName) const
{
    std::ifstream in(m_strDir + "/" + strName, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool CRunner::Exists(const std::string& strName) const
{
    return std::filesystem::exists(m_strDir + "/" + strName);
}

int CRunner::Run(int nFrames, const std::string& strKeys, const std::string& strExtra)
{
    WriteFile("keys.txt", strKeys);
    // Saved before the program starts, because a run may rewrite Starcatch.ini and a replay needs
    // the one it began with.
    SaveScript(nFrames, strKeys);
    // strExtra reaches the shell unquoted, so it can carry several options or a quoted empty
    // value.
    std::string strCommand = "cd '" + m_strDir + "' && '" STARCATCH_HEADLESS "' --frames " +
                             std::to_string(nFrames) + " --keys keys.txt --trace trace.jsonl " +
                             strExtra + " 2> stderr.txt";
    int nStatus = std::system(strCommand.c_str());
    m_strStderr = ReadFile("stderr.txt");
    m_aFrame.clear();
    std::istringstream in(ReadFile("trace.jsonl"));
    for (std::string strLine; std::getline(in, strLine);)
    {
        // Parsing without exceptions yields a discarded value, which lets the error below quote
        // the offending line.
        CJson frame = CJson::parse(strLine, nullptr, false);
        if (frame.is_discarded())
        {
            throw std::runtime_error("bad trace line: " + strLine);
        }
        m_aFrame.push_back(std::move(frame));
    }
    return WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1;
}

void CRunner::SaveScript(int nFrames, const std::string& strKeys) const
{
    // The browser test replays every flow's script in the page and compares its trace with
    // this runner's: it asks for them through this variable.
    const char* lpDir = std::getenv("STARCATCH_SAVE_SCRIPTS");
    if (!lpDir || !*lpDir)
    {
        return;
    }
    // The counter is shared by all runners in the process and the process id separates parallel
    // test programs, so names such as 4321-1.keys do not collide.
    static int s_nRun = 0;
    const std::string strBase =
        std::string(lpDir) + "/" + std::to_string(getpid()) + "-" + std::to_string(++s_nRun);
    std::ofstream(strBase + ".keys", std::ios::binary) << strKeys;
    std::ofstream(strBase + ".frames") << nFrames << "\n";
    if (Exists("Starcatch.ini"))
    {
        std::ofstream(strBase + ".ini", std::ios::binary) << ReadFile("Starcatch.ini");
    }
}

int CRunner::FirstFrameInScene(int nScene, int nFrom) const
{
    // nFrom itself is included. A negative nFrom becomes a huge index, so the search finds nothing
    // and gives -1.
    for (size_t i = static_cast<size_t>(nFrom); i < m_aFrame.size(); ++i)
    {
        if (m_aFrame[i].at("scene").get<int>() == nScene)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::vector<const CJson*> CRunner::Actors(const CJson& frame, const std::string& strKind) const
{
    std::vector<const CJson*> a;
    for (const auto& actor : frame.at("actors"))
    {
        if (actor.at("kind").get<std::string>() == strKind)
        {
            // The pointers refer into the given frame and keep its actor order. For a frame from
            // Frames() they last until the next Run clears the list.
            a.push_back(&actor);
        }
    }
    return a;
}
