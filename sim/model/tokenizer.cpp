/*
 * Splits HTML into a flat list of start tags, end tags, texts and comments, without checking that
 * the tags match. Tokenizer::Run looks at the front of rest_, picks a branch, and each branch
 * consumes at least one character, so the loop ends on malformed input too. The Take functions are
 * what shortens rest_; they return views into the source, and Decode makes the text that is kept.
 * ReadStartTag also asks InfoOf how the content is to be read, and may swallow everything up to
 * the end tag.
 */
#include "sim/model/tokenizer.h"

#include <algorithm>
#include <functional>
#include <unordered_set>

#include "platform/strings.h"
#include "sim/model/pool.h"
#include "sim/model/tags.h"

namespace qzdom::sim::model {
namespace {

constexpr size_t kNowhere = std::wstring_view::npos;
constexpr char32_t kReplacementCharacter = 0xFFFD;
constexpr char32_t kLastCodePoint = 0x10FFFF;

struct Entity {
    std::wstring_view name;
    wchar_t character;
};

constexpr Entity kEntities[] = {
#include "generated/entities.inc"
};

constexpr bool IsLetter(wchar_t c) {
    return ToLower(c) >= L'a' && ToLower(c) <= L'z';
}

/// The value of a digit in any base up to 36; more than that for other characters.
constexpr char32_t DigitValue(wchar_t c) {
    if (c >= L'0' && c <= L'9') {
        return c - L'0';
    }
    return IsLetter(c) ? ToLower(c) - L'a' + 10 : 36;
}

// Zero and values beyond the last code point become U+FFFD. Above 0xFFFF two units are written;
// 0xD7C0 is 0xD800 less 0x10000 >> 10, so 0x1F600 gives 0xD7C0 + 0x7D = 0xD83D and then 0xDC00 +
// 0x200 = 0xDE00.
void AppendCodePoint(std::wstring& text, char32_t code) {
    if (code == 0 || code > kLastCodePoint) {
        code = kReplacementCharacter;
    }
    if (code > 0xFFFF) {
        text += static_cast<wchar_t>(0xD7C0 + (code >> 10));
        code = 0xDC00 + (code & 0x3FF);
    }
    text += static_cast<wchar_t>(code);
}

/// Both take what follows an ampersand, and give the length of the reference without its semicolon, or 0.
size_t DecodeNumber(std::wstring_view rest, std::wstring& text) {
    const bool hexadecimal = StartsWithIgnoreCase(rest, L"#x");
    const char32_t base = hexadecimal ? 16 : 10;
    const size_t first = hexadecimal ? 2 : 1;
    size_t end = first;
    char32_t code = 0;
    for (; end < rest.size() && DigitValue(rest[end]) < base; ++end) {
        // Capping the value just past the last code point keeps a long row of digits from
        // overflowing, and it still ends as U+FFFD.
        code = std::min<char32_t>(code * base + DigitValue(rest[end]), kLastCodePoint + 1);
    }
    // Without a digit there is no reference, and the text stays untouched.
    if (end == first) {
        return 0;
    }
    AppendCodePoint(text, code);
    return end;
}

size_t DecodeName(std::wstring_view rest, std::wstring& text) {
    // The name is the whole run of letters and digits, so a known name with more letters behind it
    // is not recognized.
    const size_t end = std::ranges::find_if(rest, [](wchar_t c) { return DigitValue(c) >= 36; }) - rest.begin();
    // A binary search, so kEntities has to be sorted by name.
    const Entity* const entity = std::ranges::lower_bound(kEntities, rest.substr(0, end), {}, &Entity::name);
    if (entity == std::end(kEntities) || entity->name != rest.substr(0, end)) {
        return 0;
    }
    // The oldest names work without a semicolon, unless they look like a parameter of an address.
    const std::wstring_view after = rest.substr(end, 1);
    if (after != L";" && (entity->character > 0xFF || after == L"=")) {
        return 0;
    }
    text += entity->character;
    return end;
}

std::wstring Decode(std::wstring_view source) {
    std::wstring text;
    text.reserve(source.size());
    for (size_t i = 0; i < source.size(); ++i) {
        if (source[i] == L'&') {
            const std::wstring_view rest = source.substr(i + 1);
            // Both functions append only when they return a length. On 0 control falls through and
            // the ampersand is kept as written.
            if (const size_t length = rest.starts_with(L'#') ? DecodeNumber(rest, text) : DecodeName(rest, text)) {
                // For "&#65;" the length is 3 and the semicolon adds 1; the loop's own step
                // accounts for the ampersand.
                i += length + rest.substr(length).starts_with(L';');
                continue;
            }
        }
        if (source[i] != L'\r') {
            // A CR before a LF is dropped and a lone CR becomes a LF. One written as a character
            // reference does not pass through here and stays.
            text += source[i];
        } else if (!source.substr(i + 1).starts_with(L'\n')) {
            text += L'\n';
        }
    }
    return text;
}

class Tokenizer {
public:
    Tokenizer(std::wstring_view html, bool scripting) : rest_(html), scripting_(scripting) {}

    Tokens Run() {
        while (!rest_.empty()) {
            if (rest_.starts_with(L"<!--")) {
                Take(4);
                tokens_.push_back(
                    {TokenKind::NoScope, std::wstring(kCommentTag), {}, std::wstring(TakeThrough(L"-->"))});
            } else if (rest_.starts_with(L"<!") || rest_.starts_with(L"<?")) {
                TakeThrough(L">");
            } else if (rest_.starts_with(L"</") && rest_.size() > 2 && IsLetter(rest_[2])) {
                Take(2);
                AddEndTag(TakeTag());
                TakeThrough(L">");
            } else if (rest_.starts_with(L'<') && rest_.size() > 1 && IsLetter(rest_[1])) {
                Take(1);
                ReadStartTag();
            } else {
                // The search starts at 1 because a "<" that opens no tag may stand in front; it is
                // then text. AddText joins the pieces, so "a < b" is one token.
                AddText(Decode(Take(rest_.find(L'<', 1))));
            }
        }
        return std::move(tokens_);
    }

private:
    // A count past the end, npos included, takes all that is left.
    std::wstring_view Take(size_t count) {
        const std::wstring_view taken = rest_.substr(0, count);
        rest_.remove_prefix(taken.size());
        return taken;
    }

    template <typename Predicate>
    std::wstring_view TakeUntil(Predicate stops) {
        return Take(std::ranges::find_if(rest_, stops) - rest_.begin());
    }

    /// What comes before the delimiter, which is consumed too.
    std::wstring_view TakeThrough(std::wstring_view delimiter) {
        // Without the delimiter this takes the rest, and the second Take gets nothing.
        const std::wstring_view taken = Take(rest_.find(delimiter));
        Take(delimiter.size());
        return taken;
    }

    void SkipSpace() { TakeUntil(std::not_fn(IsHtmlSpace)); }

    std::wstring TakeTag() {
        return ToUpperCopy(TakeUntil([](wchar_t c) { return IsHtmlSpace(c) || c == L'/' || c == L'>'; }));
    }

    std::wstring TakeAttributeValue() {
        SkipSpace();
        if (!rest_.starts_with(L'=')) {
            return {};
        }
        Take(1);
        SkipSpace();
        if (rest_.starts_with(L'"') || rest_.starts_with(L'\'')) {
            // The quote just taken is the delimiter. Its view points into the source, so it
            // outlives the change to rest_.
            return Decode(TakeThrough(Take(1)));
        }
        // A slash does not end an unquoted value: in "href=x/>" the value is "x/" and the tag does
        // not count as closing itself.
        return Decode(TakeUntil([](wchar_t c) { return IsHtmlSpace(c) || c == L'>'; }));
    }

    /// True when the tag ends in "/>".
    bool ReadAttributes(std::vector<Attribute>& attributes) {
        std::pmr::unordered_set<std::wstring> seen(Pool());
        for (SkipSpace(); !rest_.empty() && !rest_.starts_with(L'>') && !rest_.starts_with(L"/>"); SkipSpace()) {
            if (rest_.starts_with(L'/')) {
                Take(1);
                continue;
            }
            std::wstring name =
                ToLowerCopy(TakeUntil([](wchar_t c) { return IsHtmlSpace(c) || IsOneOf(c, L'=', L'/', L'>'); }));
            std::wstring value = TakeAttributeValue();
            // The first of several attributes with one name wins. A stray "=" gives an empty name;
            // its value is consumed, so the loop moves on, and dropped.
            if (!name.empty() && seen.insert(name).second) {
                attributes.push_back({std::move(name), std::move(value)});
            }
        }
        // The loop stops at ">", "/>" or the end of input, so something before the ">" can only be
        // the slash.
        return !TakeThrough(L">").empty();
    }

    void ReadStartTag() {
        const std::wstring tag = TakeTag();
        const Content content = InfoOf(tag, scripting_).content;
        tokens_.push_back({content == Content::Void ? TokenKind::NoScope : TokenKind::Enter, tag});
        const bool closesItself = ReadAttributes(tokens_.back().attributes);
        // Counted before the test below, so a self-closed SVG is itself foreign; AddEndTag then
        // takes the count back. Outside foreign content the slash has no effect.
        foreignDepth_ += IsForeignRoot(tag);

        if (closesItself && foreignDepth_ > 0) {
            AddEndTag(tag);
            return;
        }
        if (IsOneOf(tag, L"PRE", L"TEXTAREA")) {
            // One line break right after the start tag is not content; the bool counts as 1 or 0
            // characters.
            Take(rest_.starts_with(L"\r\n") ? 2 : rest_.starts_with(L'\n'));
        }
        if (content == Content::Opaque) {
            // The content goes onto the start tag's own token. The end tag stays in rest_ for Run
            // to read, and without one the rest of the input is taken.
            tokens_.back().text = Take(FindEndTag(tag));
        } else if (content == Content::TextOnly) {
            const std::wstring_view text = Take(FindEndTag(tag));
            AddText(tag == L"XMP" ? std::wstring(text) : Decode(text));
        }
    }

    size_t FindEndTag(std::wstring_view tag) const {
        size_t found = rest_.find(L"</");
        while (found != kNowhere && !StartsWithIgnoreCase(rest_.substr(found + 2), tag)) {
            found = rest_.find(L"</", found + 2);
        }
        return found;
    }

    static bool IsForeignRoot(std::wstring_view tag) { return IsOneOf(tag, L"SVG", L"MATH"); }

    void AddEndTag(std::wstring tag) {
        // Stray end tags cannot bring the depth below 0. The tag is tested before it is moved
        // from.
        foreignDepth_ -= foreignDepth_ > 0 && IsForeignRoot(tag);
        tokens_.push_back({TokenKind::Exit, std::move(tag)});
    }

    // Neighbouring texts are merged, also across a dropped declaration, so no two text tokens
    // follow each other.
    void AddText(std::wstring text) {
        if (!tokens_.empty() && tokens_.back().kind == TokenKind::Text) {
            tokens_.back().text += text;
        } else if (!text.empty()) {
            tokens_.push_back({.text = std::move(text)});
        }
    }

    std::wstring_view rest_;
    bool scripting_;
    Tokens tokens_;
    int foreignDepth_ = 0;
};

}  // namespace

Tokens Tokenize(std::wstring_view html, bool scripting) {
    return Tokenizer(html, scripting).Run();
}

}  // namespace qzdom::sim::model
