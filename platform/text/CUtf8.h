#pragma once

#include <cstdint>
#include <string>
#include <vector>

// UTF-8 helpers: texts are kept as UTF-8 throughout the game.
class CUtf8
{
  public:
    // Code points of the text; a malformed sequence becomes U+FFFD.
    static std::vector<uint32_t> Decode(const std::string& strText);
    // The longest prefix of at most nMaxBytes bytes that does not split a character.
    static size_t CutPoint(const std::string& strText, size_t nMaxBytes);
};
