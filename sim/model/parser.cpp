/*
 * Turns tags and text as written into a sequence with the missing tags filled in: HTML, HEAD and
 * BODY, table sections and rows, and the ends that authors leave out. A stack of open elements
 * drives it, together with an index of depths by tag that must change in step with it. For a page,
 * tokens go through TakeBeforeBody until the BODY opens, and whatever that declines goes on to
 * Take. A fragment is parsed under its parent's tag, which is removed again at the end.
 */
#include "sim/model/parser.h"

#include <algorithm>
#include <span>
#include <unordered_map>

#include "platform/strings.h"
#include "sim/model/tags.h"

namespace qzdom::sim::model {
namespace {

using Tags = std::span<const std::wstring_view>;

/// No tag inside one of these ends an element outside it.
constexpr std::wstring_view kBoundaries[] = {L"TABLE", L"TD", L"TH", L"CAPTION", L"OBJECT", L"BUTTON"};
constexpr std::wstring_view kTable[] = {L"TABLE"};
// An LI in a nested UL leaves the LI around that UL open, because the UL lies between them.
constexpr std::wstring_view kListBoundaries[] = {L"UL", L"OL", L"DL", L"MENU", L"DIR", L"TABLE"};

constexpr std::wstring_view kParagraph[] = {L"P"};
constexpr std::wstring_view kListItem[] = {L"LI"};
constexpr std::wstring_view kDefinitions[] = {L"DT", L"DD"};
constexpr std::wstring_view kOption[] = {L"OPTION"};
constexpr std::wstring_view kOptionGroup[] = {L"OPTGROUP"};
constexpr std::wstring_view kCells[] = {L"TD", L"TH"};
constexpr std::wstring_view kRow[] = {L"TR"};
constexpr std::wstring_view kTableHeadings[] = {L"CAPTION", L"COLGROUP"};
constexpr std::wstring_view kSections[] = {L"THEAD", L"TBODY", L"TFOOT"};
constexpr std::wstring_view kHeadings[] = {L"H1", L"H2", L"H3", L"H4", L"H5", L"H6"};
constexpr std::wstring_view kHeadContent[] = {L"BASE", L"LINK", L"META", L"SCRIPT", L"STYLE", L"TITLE", kCommentTag};

/// A start tag among "starts" ends the nearest open element among "ends", unless a boundary lies between them.
struct ImpliedEnd {
    Tags starts;
    Tags ends;
    Tags boundaries;
};

// The rules for a tag run from top to bottom, and each may close something: an OPTGROUP first ends
// an open OPTION, then the OPTGROUP before it.
constexpr ImpliedEnd kImpliedEnds[] = {
    {kListItem, kListItem, kListBoundaries},
    {kDefinitions, kDefinitions, kListBoundaries},
    {kOption, kOption, kBoundaries},
    {kOptionGroup, kOption, kBoundaries},
    {kOptionGroup, kOptionGroup, kBoundaries},
    {kCells, kCells, kTable},
    {kCells, kTableHeadings, kTable},
    {kRow, kRow, kTable},
    {kRow, kTableHeadings, kTable},
    {kSections, kSections, kTable},
    {kSections, kTableHeadings, kTable},
};

bool IsAmong(std::wstring_view tag, Tags tags) {
    return std::ranges::find(tags, tag) != tags.end();
}

class Parser {
public:
    explicit Parser(DocumentMode mode) : mode_(mode) {}

    Tokens Page(Tokens written) {
        Open(Enter(L"HTML"));
        Open(Enter(L"HEAD"));
        inHead_ = true;
        for (SourceToken& token : written) {
            // When TakeBeforeBody returns false it has not moved from the token, so the token can
            // still be handed on.
            if (!inHead_ || !TakeBeforeBody(token)) {
                Take(std::move(token));
            }
        }
        // A page without any content for the body still gets an empty one.
        if (inHead_) {
            OpenBody(Enter(L"BODY"));
        }
        CloseDownTo(0);
        return std::move(tokens_);
    }

    Tokens Fragment(Tokens written, std::wstring_view parentTag) {
        // The rules see the parent as an open element, so a TD written into a TABLE gets its TBODY
        // and TR.
        Open(Enter(parentTag));
        floor_ = 1;
        for (SourceToken& token : written) {
            Take(std::move(token));
        }
        // The parent stays open and so gets no end tag; its start tag is the first token and is
        // erased next.
        CloseDownTo(floor_);
        tokens_.erase(tokens_.begin());
        return std::move(tokens_);
    }

private:
    const std::wstring& CurrentTag() const { return open_.back(); }

    /// The depth of the innermost open element among the tags, counting from 1; 0 when there is none.
    size_t Depth(Tags tags) const {
        size_t depth = 0;
        for (const std::wstring_view tag : tags) {
            // Looked up with find, so that asking about a tag adds no entry for it.
            if (const auto found = depths_.find(std::wstring(tag)); found != depths_.end() && !found->second.empty()) {
                depth = std::max(depth, found->second.back());
            }
        }
        return depth;
    }

    void Open(SourceToken token) {
        open_.push_back(token.tag);
        // The size after the push is the depth: HTML is at 1 and HEAD at 2.
        depths_[token.tag].push_back(open_.size());
        AddTag(std::move(token));
    }

    void CloseDownTo(size_t depth) {
        for (; open_.size() > depth; open_.pop_back()) {
            depths_[CurrentTag()].pop_back();
            AddTag(Exit(CurrentTag()));
        }
    }

    void Close(Tags tags, Tags boundaries) {
        // No match gives depth 0, which never exceeds the floor. Equal depths must pass, since a
        // TABLE end tag finds its own element as the boundary. With a DIV at 3 and a TD inside it
        // at 7, a DIV end tag in the cell does nothing.
        if (const size_t depth = Depth(tags); depth > floor_ && depth >= Depth(boundaries)) {
            CloseDownTo(depth - 1);
        }
    }

    void OpenBody(SourceToken body) {
        // Ends the HEAD and whatever is open in it, but keeps HTML.
        CloseDownTo(1);
        Open(std::move(body));
        floor_ = open_.size();
        inHead_ = false;
    }

    /// False when the token is to be taken in the usual way, after opening the BODY if it does not belong in the HEAD.
    bool TakeBeforeBody(SourceToken& token) {
        const bool starts = token.kind == TokenKind::Enter;
        if (starts && IsOneOf(token.tag, L"BODY", L"FRAMESET")) {
            OpenBody(std::move(token));
        } else if (starts && IsOneOf(token.tag, L"HTML", L"HEAD")) {
            headIsWritten_ |= token.tag == L"HEAD";
            // Page opened HTML and HEAD first, so they are tokens 0 and 1. A written tag adds no
            // token but gives its attributes to the one that is there.
            tokens_[token.tag == L"HEAD"].attributes = std::move(token.attributes);
        } else if (token.kind == TokenKind::Exit && token.tag == L"HEAD") {
            // The HEAD itself stays open, so a SCRIPT or META after its end tag still lands in it.
            CloseDownTo(floor_);
            headIsWritten_ = false;
        } else if (open_.size() > floor_ || token.kind == TokenKind::Exit) {
            return false;
        } else if (token.kind != TokenKind::Text || !std::ranges::all_of(token.text, IsHtmlSpace)) {
            // MAP and NOSCRIPT stay in the HEAD just while a written HEAD has not been ended;
            // elsewhere they open the BODY. The token that opens it is then taken as usual.
            if (!IsAmong(token.tag, kHeadContent) && !(headIsWritten_ && IsOneOf(token.tag, L"MAP", L"NOSCRIPT"))) {
                OpenBody(Enter(L"BODY"));
            }
            return false;
        }
        // Blank text directly in the HEAD also ends up here and is dropped.
        return true;
    }

    void Take(SourceToken token) {
        if (token.kind == TokenKind::Text) {
            AddText(std::move(token.text));
        } else if (IsOneOf(token.tag, L"HTML", L"HEAD", L"BODY")) {
            // A repeated tag of these three adds nothing. The end of BODY or HTML closes no
            // element; it just makes later blank text disappear, and other content still goes into
            // the BODY.
            bodyIsClosed_ |= token.kind == TokenKind::Exit && token.tag != L"HEAD";
        } else if (mode_ == DocumentMode::Legacy && token.tag == L"ABBR") {
            // Both the start and the end become single tokens without a scope, so the text between
            // them belongs to the element around.
            AddTag(NoScope(token.kind == TokenKind::Exit ? L"/ABBR" : L"ABBR", std::move(token.attributes)));
        } else if (token.kind == TokenKind::Exit) {
            TakeEndTag(token.tag);
        } else {
            TakeStartTag(std::move(token));
        }
    }

    void TakeEndTag(std::wstring_view tag) {
        const bool ofTable = InfoOf(tag).display.starts_with(L"table");
        // The end of any heading closes the nearest open one, so an H3 end tag ends an H1. A tag
        // displayed as part of a table is stopped by a TABLE alone, so that a cell does not hold
        // back the end of its row.
        Close(IsAmong(tag, kHeadings) ? Tags(kHeadings) : Tags(&tag, 1), ofTable ? Tags(kTable) : Tags(kBoundaries));
    }

    void TakeStartTag(SourceToken token) {
        if (InfoOf(token.tag).IsBlock()) {
            Close(kParagraph, kBoundaries);
        }
        for (const ImpliedEnd& rule : kImpliedEnds) {
            if (IsAmong(token.tag, rule.starts)) {
                Close(rule.ends, rule.boundaries);
            }
        }
        // Runs after the closing above, which can bring a TABLE or a section back to the top of
        // the stack.
        const bool isCell = IsAmong(token.tag, kCells);
        if ((isCell || token.tag == L"TR") && CurrentTag() == L"TABLE") {
            Open(Enter(L"TBODY"));
        }
        // Not an else, because it must also see the TBODY just opened: a TD directly in a TABLE
        // gives TBODY, TR and TD.
        if (isCell && IsAmong(CurrentTag(), kSections)) {
            Open(Enter(L"TR"));
        }
        if (token.kind == TokenKind::Enter) {
            Open(std::move(token));
        } else {
            AddTag(std::move(token));
        }
    }

    void AddTag(SourceToken token) {
        // Space next to a block tag or BR is dropped, after start and end tags alike. Inline tags
        // that have a scope, and comments, leave the state alone, so space on both sides of a B
        // collapses to one.
        if (InfoOf(token.tag).IsBlock() || token.tag == L"BR") {
            dropsSpace_ = true;
        } else if (token.kind == TokenKind::NoScope && token.tag != kCommentTag) {
            dropsSpace_ = false;
        }
        tokens_.push_back(std::move(token));
    }

    void AddText(std::wstring text) {
        static constexpr std::wstring_view kPreformatted[] = {L"PRE", L"XMP", L"TEXTAREA"};
        if (bodyIsClosed_ && std::ranges::all_of(text, IsHtmlSpace)) {
            return;
        }
        // One preformatted element anywhere among the open ones is enough to keep the text as
        // written.
        if (mode_ == DocumentMode::Legacy && Depth(kPreformatted) == 0) {
            text = Collapse(text);
        }
        // Collapsing can leave nothing, and an empty run must not become a token.
        if (!text.empty()) {
            tokens_.push_back({.text = std::move(text)});
        }
    }

    std::wstring Collapse(std::wstring_view text) {
        std::wstring collapsed;
        for (const wchar_t c : text) {
            if (!IsHtmlSpace(c) || !dropsSpace_) {
                collapsed += IsHtmlSpace(c) ? L' ' : c;
            }
            // Carried over to the next run: "x " followed by " y" gives "x " and "y".
            dropsSpace_ = IsHtmlSpace(c);
        }
        return collapsed;
    }

    const DocumentMode mode_;
    Tokens tokens_;
    std::vector<std::wstring> open_;
    /// Where each tag stands among the open elements, so that no tag has to search them.
    std::unordered_map<std::wstring, std::vector<size_t>> depths_;
    /// How many of the open elements no tag can end: HTML with HEAD or BODY, or the parent of a fragment.
    size_t floor_ = 2;
    // True from the start of a page until its BODY opens, and false throughout a fragment.
    bool inHead_ = false;
    bool headIsWritten_ = false;
    bool bodyIsClosed_ = false;
    bool dropsSpace_ = false;
};

}  // namespace

Tokens ParsePage(Tokens written, DocumentMode mode) {
    return Parser(mode).Page(std::move(written));
}

Tokens ParseContent(Tokens written, std::wstring_view parentTag, DocumentMode mode) {
    return Parser(mode).Fragment(std::move(written), parentTag);
}

}  // namespace qzdom::sim::model
