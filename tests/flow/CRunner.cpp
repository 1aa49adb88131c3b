#include "CRunner.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>

namespace
{
struct CParser
{
    const std::string& s;
    size_t i = 0;

    void Skip()
    {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\n' || s[i] == '\t' || s[i] == '\r'))
        {
            ++i;
        }
    }
    bool Value(CJson& out)
    {
        Skip();
        if (i >= s.size())
        {
            return false;
        }
        char c = s[i];
        if (c == '{')
        {
            auto lpObject = std::make_shared<CJson::CObject>();
            ++i;
            Skip();
            if (i < s.size() && s[i] == '}')
            {
                ++i;
                out.v = lpObject;
                return true;
            }
            for (;;)
            {
                CJson key, value;
                if (!Value(key) || !std::holds_alternative<std::string>(key.v))
                {
                    return false;
                }
                Skip();
                if (i >= s.size() || s[i++] != ':' || !Value(value))
                {
                    return false;
                }
                (*lpObject)[key.Str()] = value;
                Skip();
                if (i < s.size() && s[i] == ',')
                {
                    ++i;
                    continue;
                }
                if (i < s.size() && s[i] == '}')
                {
                    ++i;
                    out.v = lpObject;
                    return true;
                }
                return false;
            }
        }
        if (c == '[')
        {
            auto lpArray = std::make_shared<CJson::CArray>();
            ++i;
            Skip();
            if (i < s.size() && s[i] == ']')
            {
                ++i;
                out.v = lpArray;
                return true;
            }
            for (;;)
            {
                CJson value;
                if (!Value(value))
                {
                    return false;
                }
                lpArray->push_back(value);
                Skip();
                if (i < s.size() && s[i] == ',')
                {
                    ++i;
                    continue;
                }
                if (i < s.size() && s[i] == ']')
                {
                    ++i;
                    out.v = lpArray;
                    return true;
                }
                return false;
            }
        }
        if (c == '"')
        {
            std::string str;
            ++i;
            while (i < s.size() && s[i] != '"')
            {
                if (s[i] == '\\' && i + 1 < s.size())
                {
                    ++i;
                    if (s[i] == 'u' && i + 4 < s.size())
                    {
                        str += static_cast<char>(std::stoi(s.substr(i + 1, 4), nullptr, 16));
                        i += 5;
                        continue;
                    }
                }
                str += s[i++];
            }
            if (i >= s.size())
            {
                return false;
            }
            ++i;
            out.v = str;
            return true;
        }
        if (s.compare(i, 4, "true") == 0)
        {
            i += 4;
            out.v = true;
            return true;
        }
        if (s.compare(i, 5, "false") == 0)
        {
            i += 5;
            out.v = false;
            return true;
        }
        if (s.compare(i, 4, "null") == 0)
        {
            i += 4;
            out.v = nullptr;
            return true;
        }
        size_t nEnd = i;
        while (nEnd < s.size() &&
               (std::isdigit(static_cast<unsigned char>(s[nEnd])) || s[nEnd] == '-' ||
                s[nEnd] == '.' || s[nEnd] == 'e' || s[nEnd] == 'E' || s[nEnd] == '+'))
        {
            ++nEnd;
        }
        if (nEnd == i)
        {
            return false;
        }
        out.v = std::stod(s.substr(i, nEnd - i));
        i = nEnd;
        return true;
    }
};
} // namespace

bool CJson::Parse(const std::string& s, CJson& out)
{
    CParser p{s};
    if (!p.Value(out))
    {
        return false;
    }
    p.Skip();
    return p.i == s.size();
}

const CJson& CJson::operator[](const std::string& strKey) const
{
    const auto& obj = *std::get<std::shared_ptr<CObject>>(v);
    auto it = obj.find(strKey);
    if (it == obj.end())
    {
        throw std::out_of_range("no key " + strKey);
    }
    return it->second;
}

const CJson::CArray& CJson::Array() const
{
    return *std::get<std::shared_ptr<CArray>>(v);
}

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
    std::string strCommand = "cd '" + m_strDir + "' && '" STARCATCH_HEADLESS "' --frames " +
                             std::to_string(nFrames) + " --keys keys.txt --trace trace.jsonl " +
                             strExtra + " 2> stderr.txt";
    int nStatus = std::system(strCommand.c_str());
    m_strStderr = ReadFile("stderr.txt");
    m_aFrame.clear();
    std::istringstream in(ReadFile("trace.jsonl"));
    for (std::string strLine; std::getline(in, strLine);)
    {
        CJson frame;
        if (!CJson::Parse(strLine, frame))
        {
            throw std::runtime_error("bad trace line: " + strLine);
        }
        m_aFrame.push_back(frame);
    }
    return WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1;
}

int CRunner::FirstFrameInScene(int nScene, int nFrom) const
{
    for (size_t i = static_cast<size_t>(nFrom); i < m_aFrame.size(); ++i)
    {
        if (m_aFrame[i]["scene"].Int() == nScene)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::vector<const CJson*> CRunner::Actors(const CJson& frame, const std::string& strKind) const
{
    std::vector<const CJson*> a;
    for (const auto& actor : frame["actors"].Array())
    {
        if (actor["kind"].Str() == strKind)
        {
            a.push_back(&actor);
        }
    }
    return a;
}
