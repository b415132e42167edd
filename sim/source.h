#pragma once

// What a page is made from: HTML, or tokens laid down directly.

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace qzdom::sim {

enum class DocumentMode {
    /// The modern engine: white space stays in the markup as written, and elements offer IHTMLElement5.
    Standards,
    /// The old engine: the parser collapses white space, ABBR has no scope, and there is no IHTMLElement5.
    Legacy,
};

enum class TokenKind { Text, Enter, Exit, NoScope };

struct Attribute {
    std::wstring name;
    std::wstring value;
};

struct SourceToken {
    TokenKind kind = TokenKind::Text;
    std::wstring tag;
    std::vector<Attribute> attributes;
    /// The characters of a text, or the content that a comment, SCRIPT, STYLE or IFRAME keeps out of the markup.
    std::wstring text;
};

/// Tokens are taken as they come, without repair. An Exit closes the nearest open element of its tag even when others
/// were opened since, and whatever is still open at the end is closed there.
using Tokens = std::vector<SourceToken>;

SourceToken Text(std::wstring_view text);
SourceToken Enter(std::wstring_view tag, std::vector<Attribute> attributes = {});
SourceToken Exit(std::wstring_view tag);
SourceToken NoScope(std::wstring_view tag, std::vector<Attribute> attributes = {});

/// The tokens of the HTML exactly as it is written: Verbatim(L"<b>1<i>2</b>3</i>") keeps the overlap.
Tokens Verbatim(std::wstring_view html);

/// HTML in UTF-8, HTML in UTF-16 (which may hold lone surrogates and NULs), or tokens.
class Source {
public:
    Source(std::string_view utf8);
    Source(const char* utf8) : Source(std::string_view(utf8)) {}
    Source(const std::string& utf8) : Source(std::string_view(utf8)) {}
    Source(std::wstring html) : content_(std::move(html)) {}
    Source(std::wstring_view html) : Source(std::wstring(html)) {}
    Source(const wchar_t* html) : Source(std::wstring(html)) {}
    Source(Tokens tokens) : content_(std::move(tokens)) {}

    /// The tokens of a whole page, with HTML, HEAD and BODY supplied where they are missing, as a browser that runs
    /// scripts or one that does not parses it.
    Tokens AsPage(DocumentMode mode, bool scripting = true) const;
    /// The tokens of content that goes inside an element with the given tag.
    Tokens AsContentOf(std::wstring_view tag, DocumentMode mode, bool scripting = true) const;

private:
    std::variant<std::wstring, Tokens> content_;
};

}  // namespace qzdom::sim
