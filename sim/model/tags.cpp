/*
 * Holds what the model knows of each HTML tag: the kind of content it takes, its default display
 * and its default declarations. InfoOf finds a tag's row by binary search, and a tag without a row
 * gets one shared default entry, so a lookup always has a result. NOSCRIPT is the one tag whose
 * entry depends on whether scripts run. All entries are constants, so the references handed out
 * stay good for the whole run.
 */
#include "sim/model/tags.h"

#include <algorithm>

namespace qzdom::sim::model {
namespace {

using enum Content;

// Rows must stay sorted by tag, with names in capitals. The display and the declarations are the
// first layers of a Style after inheritance, so attributes can override them, and a declaration
// counts only if its property is one that style.cpp lists. For example, the "24pt" of H1 becomes
// 32 pixels, or 480 twips. Only "table-cell" leads to Flow::Cell, and a display of "none" also
// hides everything inside the element, which is how a TITLE in the HEAD stays hidden although its
// own row says "inline".
constexpr TagInfo kTags[] = {
    {L"ADDRESS", Normal, L"block", L"font-style:italic"},
    {L"AREA", Void, L"inline"},
    {L"ARTICLE", Normal, L"block"},
    {L"ASIDE", Normal, L"block"},
    {L"B", Normal, L"inline", L"font-weight:bold"},
    {L"BASE", Void, L"none"},
    {L"BLOCKQUOTE", Normal, L"block"},
    {L"BODY", Normal, L"block"},
    {L"BR", Void, L"inline"},
    {L"BUTTON", Normal, L"inline-block"},
    {L"CAPTION", Normal, L"table-caption"},
    {L"CENTER", Normal, L"block", L"text-align:center"},
    {L"CITE", Normal, L"inline", L"font-style:italic"},
    {L"CODE", Normal, L"inline", L"font-family:Courier New;font-size:10pt"},
    {L"COL", Void, L"table-column"},
    {L"COLGROUP", Normal, L"table-column-group"},
    {L"COMMAND", Void, L"inline"},
    {L"DATALIST", Normal, L"none"},
    {L"DD", Normal, L"block"},
    {L"DEL", Normal, L"inline", L"text-decoration:line-through"},
    {L"DETAILS", Normal, L"block"},
    {L"DFN", Normal, L"inline", L"font-style:italic"},
    {L"DIR", Normal, L"block", L"list-style-type:disc"},
    {L"DIV", Normal, L"block"},
    {L"DL", Normal, L"block"},
    {L"DT", Normal, L"block"},
    {L"EM", Normal, L"inline", L"font-style:italic"},
    {L"EMBED", Void, L"inline"},
    {L"FIELDSET", Normal, L"block"},
    {L"FIGCAPTION", Normal, L"block"},
    {L"FIGURE", Normal, L"block"},
    {L"FOOTER", Normal, L"block"},
    {L"FORM", Normal, L"block"},
    {L"FRAME", Void, L"block"},
    {L"FRAMESET", Normal, L"block"},
    {L"H1", Normal, L"block", L"font-weight:bold;font-size:24pt"},
    {L"H2", Normal, L"block", L"font-weight:bold;font-size:18pt"},
    {L"H3", Normal, L"block", L"font-weight:bold;font-size:13.5pt"},
    {L"H4", Normal, L"block", L"font-weight:bold;font-size:12pt"},
    {L"H5", Normal, L"block", L"font-weight:bold;font-size:10pt"},
    {L"H6", Normal, L"block", L"font-weight:bold;font-size:7.5pt"},
    {L"HEAD", Normal, L"none"},
    {L"HEADER", Normal, L"block"},
    {L"HGROUP", Normal, L"block"},
    {L"HR", Void, L"block"},
    {L"HTML", Normal, L"block"},
    {L"I", Normal, L"inline", L"font-style:italic"},
    {L"IFRAME", Opaque, L"inline"},
    {L"IMG", Void, L"inline"},
    {L"INPUT", Void, L"inline-block"},
    {L"INS", Normal, L"inline", L"text-decoration:underline"},
    {L"KBD", Normal, L"inline", L"font-family:Courier New;font-size:10pt"},
    {L"KEYGEN", Void, L"inline"},
    {L"LEGEND", Normal, L"block"},
    {L"LI", Normal, L"list-item"},
    {L"LINK", Void, L"none"},
    {L"MAIN", Normal, L"block"},
    {L"MENU", Normal, L"block", L"list-style-type:disc"},
    {L"META", Void, L"none"},
    {L"NAV", Normal, L"block"},
    {L"NOBR", Normal, L"inline", L"white-space:nowrap"},
    {L"NOFRAMES", Opaque, L"none"},
    // Where scripts run, the engine keeps nothing of what a NOSCRIPT holds, and shows nothing of it.
    {L"NOSCRIPT", Opaque, L"none"},
    {L"OL", Normal, L"block", L"list-style-type:decimal"},
    {L"P", Normal, L"block"},
    {L"PARAM", Void, L"none"},
    {L"PRE", Normal, L"block", L"white-space:pre;font-family:Courier New;font-size:10pt"},
    {L"S", Normal, L"inline", L"text-decoration:line-through"},
    {L"SAMP", Normal, L"inline", L"font-family:Courier New;font-size:10pt"},
    {L"SCRIPT", Opaque, L"none"},
    {L"SECTION", Normal, L"block"},
    {L"SELECT", Normal, L"inline-block"},
    {L"SOURCE", Void, L"inline"},
    {L"STRIKE", Normal, L"inline", L"text-decoration:line-through"},
    {L"STRONG", Normal, L"inline", L"font-weight:bold"},
    {L"STYLE", Opaque, L"none"},
    {L"SUB", Normal, L"inline", L"vertical-align:sub"},
    {L"SUMMARY", Normal, L"block"},
    {L"SUP", Normal, L"inline", L"vertical-align:super"},
    {L"TABLE", Normal, L"table"},
    {L"TBODY", Normal, L"table-row-group"},
    {L"TD", Normal, L"table-cell"},
    {L"TEXTAREA", TextOnly, L"inline-block", L"white-space:pre-wrap;font-family:Courier New;font-size:10pt"},
    {L"TFOOT", Normal, L"table-footer-group"},
    {L"TH", Normal, L"table-cell", L"font-weight:bold;text-align:center"},
    {L"THEAD", Normal, L"table-header-group"},
    {L"TITLE", TextOnly, L"inline"},
    {L"TR", Normal, L"table-row"},
    {L"TRACK", Void, L"inline"},
    {L"TT", Normal, L"inline", L"font-family:Courier New;font-size:10pt"},
    {L"U", Normal, L"inline", L"text-decoration:underline"},
    {L"UL", Normal, L"block", L"list-style-type:disc"},
    {L"VAR", Normal, L"inline", L"font-style:italic"},
    {L"WBR", Void, L"inline"},
    {L"XMP", TextOnly, L"block", L"white-space:pre;font-family:Courier New;font-size:10pt"},
};
// A row out of order would make the binary search miss tags, so it stops the build instead. Digits
// sort before letters, which puts H6 ahead of HEAD.
static_assert(std::ranges::is_sorted(kTags, {}, &TagInfo::tag));

// Has nothing but the defaults of TagInfo, and stands for every tag that the table does not name.
constexpr TagInfo kOrdinaryTag;
// Has the same defaults apart from its name, so without scripts a NOSCRIPT is handled like a tag
// that has no row.
constexpr TagInfo kNoscriptWithoutScripts{L"NOSCRIPT"};

}  // namespace

// The tag is compared exactly and must come in capitals: "div" would get the ordinary entry and
// not that of DIV.
const TagInfo& InfoOf(std::wstring_view tag, bool scripting) {
    // Has to come before the search, which would find the table's NOSCRIPT row, the one for pages
    // with scripts.
    if (!scripting && tag == kNoscriptWithoutScripts.tag) {
        return kNoscriptWithoutScripts;
    }
    const TagInfo* const found = std::ranges::lower_bound(kTags, tag, {}, &TagInfo::tag);
    // The search gives the first row not below the tag, which may be another tag's or the end.
    // "BLINK" lands on BLOCKQUOTE and fails the comparison, while a name sorting after XMP lands
    // on the end, which must be ruled out before the row is read.
    return found != std::end(kTags) && found->tag == tag ? *found : kOrdinaryTag;
}

}  // namespace qzdom::sim::model
