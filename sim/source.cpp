#include "sim/source.h"

#include <windows.h>

#include "platform/strings.h"
#include "sim/model/parser.h"
#include "sim/model/tokenizer.h"

namespace qzdom::sim {
namespace {

std::wstring FromUtf8(std::string_view utf8) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (utf8.starts_with(kByteOrderMark)) {
        utf8.remove_prefix(kByteOrderMark.size());
    }
    const int size = static_cast<int>(utf8.size());
    std::wstring text(utf8.size(), L'\0');
    text.resize(MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, text.data(), size));
    return text;
}

SourceToken Tag(TokenKind kind, std::wstring_view tag, std::vector<Attribute> attributes) {
    for (Attribute& attribute : attributes) {
        attribute.name = ToLowerCopy(attribute.name);
    }
    return {kind, ToUpperCopy(tag), std::move(attributes)};
}

}  // namespace

SourceToken Text(std::wstring_view text) {
    return {.text = std::wstring(text)};
}

SourceToken Enter(std::wstring_view tag, std::vector<Attribute> attributes) {
    return Tag(TokenKind::Enter, tag, std::move(attributes));
}

SourceToken Exit(std::wstring_view tag) {
    return Tag(TokenKind::Exit, tag, {});
}

SourceToken NoScope(std::wstring_view tag, std::vector<Attribute> attributes) {
    return Tag(TokenKind::NoScope, tag, std::move(attributes));
}

Tokens Verbatim(std::wstring_view html) {
    return model::Tokenize(html);
}

Source::Source(std::string_view utf8) : content_(FromUtf8(utf8)) {}

Tokens Source::AsPage(DocumentMode mode, bool scripting) const {
    if (const auto* html = std::get_if<std::wstring>(&content_)) {
        return model::ParsePage(model::Tokenize(*html, scripting), mode);
    }
    Tokens tokens = std::get<Tokens>(content_);
    if (tokens.empty() || tokens.front().tag != L"HTML") {
        tokens.insert(tokens.begin(), {Enter(L"HTML"), Enter(L"HEAD"), Exit(L"HEAD"), Enter(L"BODY")});
    }
    return tokens;
}

Tokens Source::AsContentOf(std::wstring_view tag, DocumentMode mode, bool scripting) const {
    const auto* html = std::get_if<std::wstring>(&content_);
    return html ? model::ParseContent(model::Tokenize(*html, scripting), tag, mode) : std::get<Tokens>(content_);
}

}  // namespace qzdom::sim
