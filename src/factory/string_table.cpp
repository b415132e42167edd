#include "factory/string_table.h"

#include <windows.h>

namespace qzdom {
namespace {

using Texts = std::map<std::wstring, std::wstring>;

/// The lines of a section, each followed by a NUL.
std::wstring ReadSection(const std::wstring& file, const std::wstring& section) {
    constexpr DWORD kMaxSectionLength = 32767;
    std::wstring lines(kMaxSectionLength, L'\0');
    lines.resize(GetPrivateProfileSectionW(section.c_str(), lines.data(), kMaxSectionLength, file.c_str()));
    return lines;
}

void ParseStringSection(std::wstring_view lines, Texts& texts) {
    while (!lines.empty()) {
        const std::wstring_view line = lines.substr(0, lines.find(L'\0'));
        lines.remove_prefix(std::min(line.size() + 1, lines.size()));
        const size_t equals = line.find(L'=');
        if (equals != std::wstring_view::npos && equals > 0 && equals + 1 < line.size()) {
            texts[std::wstring(line.substr(0, equals))] = line.substr(equals + 1);
        }
    }
}

}  // namespace

void StringTable::LoadStrings(std::wstring_view modulePath, std::wstring_view suffix) {
    texts_.clear();
    const size_t separator = modulePath.find_last_of(L"\\/");
    if (separator == std::wstring_view::npos) {
        return;
    }
    const std::wstring_view fileName = modulePath.substr(separator + 1);
    const std::wstring section = std::wstring(fileName.substr(0, fileName.rfind(L'.'))) + L".strings";
    const std::wstring base = std::wstring(modulePath.substr(0, separator + 1)) + L"QZDomSrv";

    // Filled aside, so that a lack of memory leaves an empty table, which is loaded again, and not half of one.
    Texts texts;
    ParseStringSection(ReadSection(base + L".ini", section), texts);
    ParseStringSection(ReadSection(base + std::wstring(suffix) + L".ini", section), texts);
    texts_ = std::move(texts);
}

const std::wstring* StringTable::Find(const std::wstring& key) const noexcept {
    const auto found = texts_.find(key);
    return found == texts_.end() ? nullptr : &found->second;
}

}  // namespace qzdom
