/*
 * Turns wide text into lines of UTF-8 and pieces of JSON, and failed results into exceptions. JSON
 * is built from the inside out: JsonString quotes text, JsonMember puts a name before finished
 * JSON, and JsonObject joins the members.
 */
#include "output.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>

namespace qzdom::example {
namespace {

std::wstring Hex(unsigned long value, int digits) {
    // Eight digits and the terminating null, enough for the 32 bits of an unsigned long on
    // Windows.
    wchar_t text[9];
    std::swprintf(text, std::size(text), L"%0*lx", digits, value);
    return text;
}

// In D83D D83D DE00 only the first unit is lone, since the other two form a pair.
bool IsLoneSurrogate(std::wstring_view text, size_t index) {
    if (IS_HIGH_SURROGATE(text[index])) {
        return index + 1 == text.size() || !IS_LOW_SURROGATE(text[index + 1]);
    }
    return IS_LOW_SURROGATE(text[index]) && (index == 0 || !IS_HIGH_SURROGATE(text[index - 1]));
}

}  // namespace

void PrintLine(std::wstring_view text, std::FILE* stream) {
    // A surrogate pair takes four bytes, but for two units, so three per unit always suffice.
    constexpr int kMostBytesPerUnit = 3;
    std::string bytes(text.size() * kMostBytesPerUnit, '\0');
    // For empty text the call answers 0, which leaves just the newline.
    bytes.resize(WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(),
                                     static_cast<int>(bytes.size()), nullptr, nullptr));
    bytes += '\n';
    // In text mode the C library would write "\r\n".
    _setmode(_fileno(stream), _O_BINARY);
    std::fwrite(bytes.data(), 1, bytes.size(), stream);
}

std::wstring Join(std::span<const std::wstring> pieces, std::wstring_view separator) {
    std::wstring text;
    for (size_t index = 0; index < pieces.size(); ++index) {
        text.append(index == 0 ? L"" : separator).append(pieces[index]);
    }
    return text;
}

std::wstring JsonString(std::wstring_view text) {
    // The two strings run in parallel: a line feed is found at index 2, where the letters have
    // "n".
    constexpr std::wstring_view kEscaped = L"\"\\\n\r\t";
    constexpr std::wstring_view kEscapeLetters = L"\"\\nrt";
    std::wstring json = L"\"";
    for (size_t index = 0; index < text.size(); ++index) {
        const wchar_t c = text[index];
        if (const size_t escape = kEscaped.find(c); escape != std::wstring_view::npos) {
            json += {L'\\', kEscapeLetters[escape]};
        } else if (c < L' ' || IsLoneSurrogate(text, index)) {
            json += L"\\u" + Hex(c, 4);
        } else {
            json += c;
        }
    }
    return json + L'"';
}

// The value goes in as it is, so text must pass through JsonString first.
std::wstring JsonMember(std::wstring_view name, std::wstring_view json) {
    return JsonString(name).append(L":").append(json);
}

std::wstring JsonMember(std::wstring_view name, int64_t number) {
    return JsonMember(name, std::to_wstring(number));
}

std::wstring JsonObject(const std::vector<std::wstring>& members) {
    return L'{' + Join(members, L",") + L'}';
}

// Success codes other than S_OK, such as S_FALSE, pass as well.
void Check(long result, std::wstring_view operation) {
    if (FAILED(result)) {
        throw Failure{std::wstring(operation) + L" failed with 0x" + Hex(result, 8)};
    }
}

}  // namespace qzdom::example
