#pragma once

#include <string>

// Text files saved "as Unicode" by Windows editors: UTF-16 with a byte-order mark. They are
// turned into UTF-8 to be parsed and back into the same encoding to be written, byte for byte
// the same where nothing changed (unpaired surrogates and an odd last byte included).
class CUtf16
{
  public:
    enum class EOrder
    {
        None, // no UTF-16 byte-order mark: the bytes are used as they stand
        Little,
        Big,
    };

    static EOrder Detect(const std::string& strRaw);
    // The text after the byte-order mark as UTF-8; an unpaired surrogate becomes its own
    // three-byte sequence, an odd last byte is kept aside in strTail.
    static std::string ToUtf8(const std::string& strRaw, EOrder eOrder, std::string& strTail);
    // The byte-order mark, then the text in UTF-16, then strTail.
    static std::string FromUtf8(const std::string& strText, EOrder eOrder,
                                const std::string& strTail);
};
