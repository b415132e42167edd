#pragma once

#include <string>
#include <string_view>

#include "platform/bstr.h"

namespace qzdom {

/// Builds a list of strings in which each is followed by a NUL.
class CQZWideStringBuffer {
public:
    /// The text ends at its first NUL, since one inside it would read as the start of the next entry.
    void Append(std::wstring_view text) { characters_ += text.substr(0, text.find(L'\0')); }
    void AppendSeparator() { characters_ += L'\0'; }

    /// The BSTR's length counts every separator.
    Bstr ToBstr() const { return Bstr(characters_); }

private:
    std::wstring characters_;
};

}  // namespace qzdom
