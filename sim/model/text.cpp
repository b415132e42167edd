/*
 * Turns an extent of markup into plain text or HTML, moves a position over the characters in it,
 * and searches what it shows. The readers go through ForEachToken, which hands them each token
 * with the slice of it that lies in the extent: TextWriter builds spaced text, HtmlText builds
 * balanced tags, and SearchableText builds a flat string with positions. Movement walks token by
 * token with SkipTags instead. Search joins the two, since it first moves its edges out by one
 * character to see what surrounds a match.
 */
#include "sim/model/text.h"

#include <windows.h>

#include <cwctype>

#include "sim/model/tree.h"

namespace qzdom::sim::model {
namespace {

constexpr std::wstring_view kLineBreak = L"\r\n";

Flow FlowOf(const Token& token) {
    return token.element ? token.element->CurrentStyle().flow : Flow::Inline;
}

/// Whether the token is something that a caret moves over.
bool IsCharacter(const Token& token) {
    // The kind alone is not enough, because a comment is a NoScope token as well and must be
    // passed over.
    return token.IsText() || (token.kind == TokenKind::NoScope && token.element->Is(L"BR", L"HR", L"IMG", L"INPUT"));
}

// Holds separators back: a block boundary or a collapsed space only sets a flag, and Add writes a
// single separator once another character arrives. Pending separators at the start or end
// therefore vanish. When collapsing, two paragraphs holding "a " and " b" give a, CR LF, b.
class TextWriter {
public:
    explicit TextWriter(bool collapses) : collapses_(collapses) {}

    std::wstring Write(Extent extent) {
        ForEachToken(extent, [&](const Token& token, int offset, int length, int) {
            if (token.IsText()) {
                const bool preformatted = token.scope && token.scope->CurrentStyle().keepsWhiteSpace;
                for (const wchar_t c : std::wstring_view(token.text).substr(offset, length)) {
                    Add(c, preformatted);
                }
            } else if (token.element->Is(L"BR")) {
                AddLineBreak();
            } else if (FlowOf(token) == Flow::Block) {
                afterBlock_ = true;
            }
        });
        // The text is moved out, so a writer serves for one call.
        return std::move(text_);
    }

private:
    // Empty text counts as a line start too, which keeps a pending separator from leading the
    // result.
    bool AtLineStart() const { return text_.empty() || text_.back() == L'\n'; }

    void AddLineBreak() {
        text_ += kLineBreak;
        afterBlock_ = afterSpace_ = false;
    }

    void Add(wchar_t c, bool preformatted) {
        if (IsHtmlSpace(c) && !preformatted) {
            // After a block the CR LF is still pending, so a space written now would land at the
            // end of the previous line.
            if (collapses_ || afterBlock_) {
                afterSpace_ = true;
            } else {
                text_ += L' ';
            }
            return;
        }
        // A block boundary outweighs a space: with both pending, only CR LF is written.
        if (!AtLineStart() && (afterBlock_ || afterSpace_)) {
            text_ += afterBlock_ ? kLineBreak : L" ";
        }
        afterBlock_ = afterSpace_ = false;
        // Only a preformatted line feed gets this far; it becomes CR LF like a BR.
        if (c == L'\n') {
            AddLineBreak();
        } else {
            text_ += c;
        }
    }

    const bool collapses_;
    std::wstring text_;
    bool afterBlock_ = false;
    bool afterSpace_ = false;
};

void AppendEscaped(std::wstring& html, std::wstring_view text, bool inAttribute) {
    for (const wchar_t c : text) {
        if (c == L'&') {
            html += L"&amp;";
        } else if (c == L'\u00A0') {
            html += L"&nbsp;";
        } else if (inAttribute ? c == L'"' : c == L'<') {
            html += inAttribute ? L"&quot;" : L"&lt;";
        } else if (!inAttribute && c == L'>') {
            html += L"&gt;";
        } else {
            html += c;
        }
    }
}

void AppendStartTag(std::wstring& html, const Element& element) {
    if (element.Is(kCommentTag)) {
        html += L"<!--" + element.OpaqueText() + L"-->";
        return;
    }
    html += L"<" + element.Tag();
    for (const auto& [name, value] : element.Attributes()) {
        html += L" " + name;
        if (!value.empty()) {
            html += L"=\"";
            AppendEscaped(html, value, true);
            html += L'"';
        }
    }
    // Opaque content has no tokens of its own, so it is written together with the start tag, and
    // unescaped.
    html += L">" + element.OpaqueText();
}

/// Walks over the tags on one side of a position.
struct Gap {
    int position;
    /// Whether a character lies beyond the tags, and whether a block begins or ends among them.
    bool reachesCharacter = false;
    bool crossesBlock = false;
};

// The place and gap.position move in step, one position for each tag. Going forward the position
// stops just before the character, going backward just after it, and with no character it stops at
// the bound.
Gap SkipTags(Extent bounds, int position, bool backward) {
    Gap gap{position};
    Place place = bounds.markup->PlaceAt(position);
    for (; backward ? gap.position > bounds.start : gap.position < bounds.end; gap.position += backward ? -1 : 1) {
        const Token& token = *(backward ? place.Backward() : place).token;
        if (IsCharacter(token)) {
            gap.reachesCharacter = true;
            break;
        }
        gap.crossesBlock |= FlowOf(token) != Flow::Inline;
        place = backward ? place.Backward() : place.Forward();
    }
    return gap;
}

// A break between blocks is a step of its own that lands next to the character beyond. With
// paragraphs "a" and "b", moving forward from behind a first stops before b, and the next step
// passes b. On failure the position is unchanged.
bool StepOverCharacter(Extent bounds, int& position, bool backward) {
    const Gap ahead = SkipTags(bounds, position, backward);
    if (!ahead.reachesCharacter) {
        return false;
    }
    bool isBreak = ahead.crossesBlock;
    if (isBreak && !backward) {
        // A position that a block boundary already parts from the text before it belongs to the next block.
        const Gap behind = SkipTags(bounds, position, true);
        isBreak = behind.reachesCharacter && !behind.crossesBlock;
    }
    position = ahead.position + (isBreak ? 0 : backward ? -1 : 1);
    return true;
}

/// The shown text of an extent with the position of each character. A line feed stands for anything but text.
struct SearchableText {
    std::wstring text;
    std::vector<int> positions;

    // The line feed for blocks and replaced elements keeps a match from running across them, as
    // white space in the text itself has become a space.
    SearchableText(Extent extent, bool undisplayed) {
        ForEachToken(extent, [&](const Token& token, int offset, int length, int position) {
            if (!token.IsText()) {
                if (IsCharacter(token) || FlowOf(token) != Flow::Inline) {
                    Add(L'\n', position);
                }
            } else if (undisplayed || !token.scope || token.scope->CurrentStyle().displayed) {
                for (int i = 0; i < length; ++i) {
                    Add(IsHtmlSpace(token.text[offset + i]) ? L' ' : token.text[offset + i], position + i);
                }
            }
        });
    }

    // Text and positions grow together, so index i of one belongs to index i of the other. A run
    // of spaces keeps the position of its first.
    void Add(wchar_t c, int position) {
        if (c != L' ' || !text.ends_with(L' ')) {
            text += c;
            positions.push_back(position);
        }
    }
};

// Works in place and keeps the length, which the positions in SearchableText rely on.
void FoldCase(std::wstring& text) {
    CharLowerBuffW(text.data(), static_cast<DWORD>(text.size()));
}

}  // namespace

std::wstring RawText(Extent extent) {
    std::wstring text;
    ForEachToken(extent,
                 [&](const Token& token, int offset, int length, int) { text.append(token.text, offset, length); });
    return text;
}

std::wstring RangeText(Extent extent) {
    return TextWriter(false).Write(extent);
}

std::wstring InnerText(const Element& element) {
    return TextWriter(true).Write(element.Inner());
}

std::wstring HtmlText(Extent extent) {
    std::wstring html;
    Elements openedBefore;
    Elements closedAfter;
    ForEachToken(extent, [&](const Token& token, int offset, int length, int) {
        if (token.IsText()) {
            AppendEscaped(html, std::wstring_view(token.text).substr(offset, length), false);
        } else if (token.StartsElement()) {
            AppendStartTag(html, *token.element);
            if (token.element->Outer().end > extent.end) {
                closedAfter.push_back(token.element);
            }
        } else {
            html += L"</" + token.element->Tag() + L">";
            if (token.element->Outer().start < extent.start) {
                openedBefore.push_back(token.element);
            }
        }
    });
    std::wstring opening;
    for (; !openedBefore.empty(); openedBefore.pop_back()) {
        AppendStartTag(opening, *openedBefore.back());
    }
    for (; !closedAfter.empty(); closedAfter.pop_back()) {
        html += L"</" + closedAfter.back()->Tag() + L">";
    }
    return opening + html;
}

int MoveByCharacters(Extent bounds, int& position, int count) {
    int moved = 0;
    while (moved != count && StepOverCharacter(bounds, position, count < 0)) {
        moved += count < 0 ? -1 : 1;
    }
    return moved;
}

std::optional<Extent> Search(Extent within, std::wstring_view text, SearchOptions options) {
    // The characters next to the extent decide whether a match at its edge is a whole word.
    const Extent whole = {within.markup, kFirstPosition, within.markup->EndPosition()};
    Extent context = within;
    MoveByCharacters(whole, context.start, -1);
    MoveByCharacters(whole, context.end, 1);

    SearchableText page(context, options.undisplayed);
    std::wstring sought(text);
    if (!options.matchCase) {
        FoldCase(page.text);
        FoldCase(sought);
    }
    const auto isLetterAt = [&](size_t index) { return index < page.text.size() && std::iswalnum(page.text[index]); };

    std::optional<Extent> found;
    // An empty text finds nothing; the check also keeps sought.size() - 1 below from wrapping.
    // Going on from at + 1 lets matches overlap.
    for (size_t at = page.text.find(sought); !sought.empty() && at != page.text.npos;
         at = page.text.find(sought, at + 1)) {
        // The end is taken from the last matched character, not from the one after it, so tags
        // that follow the match stay outside.
        const Extent match = {within.markup, page.positions[at], page.positions[at + sought.size() - 1] + 1};
        const bool insideWord = (at > 0 && isLetterAt(at - 1)) || isLetterAt(at + sought.size());
        // The page reaches past the extent on both sides, so matches there have to be turned away.
        if (match.start >= within.start && match.end <= within.end && !(options.wholeWord && insideWord)) {
            found = match;
            if (!options.backward) {
                // A backward search runs on instead, and the last match that fits remains.
                break;
            }
        }
    }
    return found;
}

Element* EnclosingElement(Extent extent) {
    // Tags at either edge are trimmed first, so that they do not push the result out to a wider
    // element. Without any character the extent is used as it is.
    if (const Gap leading = SkipTags(extent, extent.start, false); leading.reachesCharacter) {
        extent.end = SkipTags(extent, extent.end, true).position;
        extent.start = leading.position;
    }
    Element* element = extent.markup->PlaceAt(extent.start).token->scope;
    // In the markup of a field the scope is the input itself, whose Inner() is not measured in
    // positions of the field, so there is no climbing.
    while (element && !extent.markup->Field() && element->Inner().end < extent.end) {
        element = element->Parent();
    }
    return element;
}

}  // namespace qzdom::sim::model
