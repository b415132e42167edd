/*
 * Generates the HTML of the measured pages, each to a requested size, so that two sizes of one
 * kind differ only in length. Most pages repeat a numbered pattern, while the headed table and the
 * running text are put together in loops. The element count of a pattern and the constant that
 * divides the requested size belong together: a change to the markup has to change the constant
 * too. Sizes that do not divide evenly are rounded down. The ids and texts matter as well, since
 * measures look elements up by them and compare answers with them.
 */
#include "pages.h"

#include <string_view>

namespace qzdom::bench {
namespace {

/// Copies of the pattern, each with its own number in place of every '@'.
std::string Repeat(std::string_view pattern, int count) {
    std::string html;
    for (int index = 0; index < count; ++index) {
        const std::string number = std::to_string(index);
        for (const char c : pattern) {
            // Two copies of "a@ " give "a0 a1 ". The view of a single character refers to c, which
            // lives long enough for the append.
            html += c == '@' ? std::string_view(number) : std::string_view(&c, 1);
        }
    }
    return html;
}

/// Another word of three syllables for each number.
std::string Word(int number) {
    constexpr std::string_view kConsonants = "bdfgklmnprstvz";
    constexpr std::string_view kVowels = "aeiou";
    constexpr int kSyllables = 3;
    std::string word;
    // Reads the number as digits in alternating bases of 14 and 5, the lowest first. 0 gives
    // "bababa" and 71 gives "dadaba". Words repeat only after 70 * 70 * 70 = 343,000 numbers; the
    // number must not be negative.
    for (size_t syllable = 0, rest = number; syllable < kSyllables; ++syllable) {
        for (const std::string_view letters : {kConsonants, kVowels}) {
            word += letters[rest % letters.size()];
            rest /= letters.size();
        }
    }
    return word;
}

}  // namespace

std::string ProsePage(int elements) {
    return Repeat(
        "<p>Paragraph @ begins with a plain sentence and goes on to <a id=link@ href=page@.html>a first link</a>. "
        "Some of what follows is <em>stressed</em>, and <a href=notes.html#note@ class=note>a second link</a> "
        "comes shortly before its end.</p>\n",
        elements / kElementsPerParagraph);
}

std::string TablePage(int elements) {
    constexpr int kElementsPerRow = 5;
    return "<table><tr><th>Item<th>Size<th>Price<th>Remark</tr>\n" +
           Repeat("<tr><th scope=row>Item @<td>@ cm<td>@.50<td>In stock</tr>\n", elements / kElementsPerRow - 1) +
           "</table>";
}

// The number of cells includes the empty corner and the headers. The rows are numbered from 1
// because the header row is row 0.
std::string HeadedTablePage(int cells, bool namedHeaders) {
    std::string html = "<table><tr><td></td>";
    for (int column = 1; column <= kDataColumns; ++column) {
        const std::string number = std::to_string(column);
        html += "<th id=column" + number + ">Column " + number + "</th>";
    }
    html += "</tr>\n";
    for (int row = 1; row < cells / (kDataColumns + 1); ++row) {
        const std::string number = std::to_string(row);
        html += "<tr><th id=row" + number + ">Row " + number + "</th>";
        for (int column = 1; column <= kDataColumns; ++column) {
            // With named headers, the cell in row 7 and column 3 refers to "column3 row7", the ids
            // given above. Its text is "7.3" either way.
            const std::string named = "column" + std::to_string(column) + " row" + number;
            html += (namedHeaders ? "<td headers='" + named + "'>" : std::string("<td>")) + number + "." +
                    std::to_string(column) + "</td>";
        }
        html += "</tr>\n";
    }
    return html + "</table>";
}

std::string ListPage(int elements) {
    return "<ol>" + Repeat("<li>Item @ of the list</li>\n", elements) + "</ol>";
}

std::string FormPage(int elements) {
    // Each fieldset has ten elements, itself included. The two answer buttons form a group of
    // their own, but the buttons named favourite share one group over the whole form, which grows
    // with the page: 50,000 elements put 5,000 buttons in it.
    constexpr int kElementsPerQuestion = 10;
    return "<form>" +
           Repeat(
               "<fieldset><legend>Question @</legend>"
               "<input type=radio name=answer@ id=yes@ checked><label for=yes@>Yes</label>"
               "<input type=radio name=answer@ id=no@><label for=no@>No</label>"
               "<label><input type=radio name=favourite>My favourite</label>"
               "<label for=why@>Why?</label><input id=why@ value=Because></fieldset>\n",
               elements / kElementsPerQuestion) +
           "</form>";
}

std::string AriaPage(int elements) {
    // A region has twenty elements. The numbered ids keep its references within the region, and
    // its listbox owns one option that lies outside it in the markup.
    constexpr int kElementsPerRegion = 20;
    return Repeat(
        "<div role=region aria-labelledby=title@><div role=heading aria-level=2 id=title@>Settings @</div>"
        "<div role=tablist><span role=tab aria-selected=true aria-controls=panel@>General</span>"
        "<span role=tab>Advanced</span></div>"
        "<div role=tabpanel id=panel@><div role=checkbox aria-checked=true aria-describedby=help@ tabindex=0>On</div>"
        "<span id=help@>Turns it on</span><div role=slider aria-label=Volume aria-valuenow=5 tabindex=0></div>"
        "<div role=button aria-pressed=false tabindex=0>Mute</div></div>"
        "<div role=listbox aria-activedescendant=red@ aria-owns=blue@><div role=option id=red@>Red</div>"
        "<div role=option>Green</div></div><div role=option id=blue@>Blue</div>"
        "<ul role=tree><li role=treeitem aria-expanded=true>Fruit<ul role=group><li role=treeitem>Apple</li>"
        "<li role=treeitem>Pear</li></ul></li></ul><div role=status aria-live=polite>Saved</div></div>\n",
        elements / kElementsPerRegion);
}

std::string TextPage(int words, int wordsPerParagraph) {
    constexpr int kWordsPerSentence = 10;
    constexpr int kUsesOfAWord = 5;
    std::string html;
    for (int index = 0; index < words; ++index) {
        // The words come round five times: a text of 1,000 words has 200 different ones, and the
        // first returns at index 200. There must be at least five words, or the divisor would be
        // zero.
        std::string word = Word(index % (words / kUsesOfAWord));
        if (index % kWordsPerSentence == 0) {
            word[0] += 'A' - 'a';
        }
        html += (index % wordsPerParagraph == 0 ? "<p>" : " ") + word;
        // The period comes after every tenth word and the capital at the next, so a paragraph of
        // 50 words has five sentences.
        html += (index + 1) % kWordsPerSentence == 0 ? "." : "";
    }
    return html;
}

std::string ScreenPage(int items) {
    // A word and an image are two items, so half as many pairs fill a line. The pattern has no
    // '@', so all lines are alike.
    return Repeat("<div>" + Repeat("word <img src=mark.png alt=mark>", kItemsPerLine / 2) + "</div>",
                  items / kItemsPerLine);
}

}  // namespace qzdom::bench
