#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// One line of the runner's trace.
using CJson = nlohmann::json;

// Runs starcatch-headless in a fresh directory holding data/ and, optionally, an INI file.
class CRunner
{
  public:
    CRunner();
    ~CRunner();

    const std::string& Dir() const { return m_strDir; }
    void WriteFile(const std::string& strName, const std::string& strData) const;
    std::string ReadFile(const std::string& strName) const;
    bool Exists(const std::string& strName) const;

    // Runs with the key script; returns the exit code. The trace is parsed into Frames().
    int Run(int nFrames, const std::string& strKeys, const std::string& strExtra = "");
    const std::vector<CJson>& Frames() const { return m_aFrame; }
    const std::string& Stderr() const { return m_strStderr; }

    // The first frame (from nFrom) whose scene is nScene, or -1.
    int FirstFrameInScene(int nScene, int nFrom = 0) const;
    // Actors of one kind in a frame.
    std::vector<const CJson*> Actors(const CJson& frame, const std::string& strKind) const;

  private:
    void SaveScript(int nFrames, const std::string& strKeys) const;
    std::string m_strDir;
    std::vector<CJson> m_aFrame;
    std::string m_strStderr;
};
