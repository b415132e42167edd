// Pages made to do harm, put through all that a host does. Those too big for the heap checks are in large_pages/.

#include <gmock/gmock.h>

#include "tests/robustness/host_calls.h"
#include "tests/support/page_tree_test.h"

namespace qzdom::test {
namespace {

using namespace std::string_literals;

constexpr size_t kMegabyte = 1 << 20;

/// Copies of the pattern, in which "#" stands for the copy's number and "+" for the next.
std::wstring Series(std::wstring_view pattern, size_t count) {
    std::wstring html;
    for (size_t number = 0; number < count; ++number) {
        for (const wchar_t c : pattern) {
            // The pattern "n#+" with a count of 2 gives "n01n12": copy 0 writes 0 and 1, copy 1
            // writes 1 and 2, so in OwnershipChain each element refers to the one after it and the
            // last to an id that no element has.
            html += c == L'#' ? std::to_wstring(number) : c == L'+' ? std::to_wstring(number + 1) : std::wstring(1, c);
        }
    }
    return html;
}

// The same markup is written once for each of the five values, with the value in place of every
// "#", so one page holds them all.
std::wstring ExtremeNumbers() {
    std::wstring html;
    for (const std::wstring number : {L"2147483647", L"-2147483648", L"99999999999999999999", L"1e308", L"NaN"}) {
        for (const wchar_t c : std::wstring_view(
                 L"<table cols=#><tr><th colspan=# rowspan=#>a<td colspan=#>b<td>c<tr><td rowspan=#>d</table>"
                 L"<ol start=# type=I><li>e<li>f<li value=# type=a>g<li>h</ol><input tabindex=# size=# value=#>"
                 L"<b role=treeitem aria-level=# aria-posinset=# aria-setsize=#>i</b><img alt=j width=# height=#>"
                 L"<b role=slider aria-valuenow=# aria-valuemin=-# aria-valuemax=#></b><progress value=# max=#>"
                 L"</progress><p style='position:absolute;left:#px;top:#em;width:#px;height:#%;font-size:#pt;"
                 L"font-weight:#;text-indent:#px;color:rgb(#,#,#)'>k</p>")) {
            html += c == L'#' ? number : std::wstring(1, c);
        }
    }
    return html;
}

// Holds a function and not the text, so that the megabyte strings are built only when their page's
// turn comes.
struct HostilePage {
    const char* name;
    std::wstring (*html)();
};

constexpr HostilePage kPages[] = {
    {"DeepNesting", [] { return Series(L"<div><b>", 300) + L"x"; }},
    {"DeepTablesAndLists", [] { return Series(L"<table><tr><td><ol><li><label>#", 90); }},
    {"ReferenceCycles",
     [] {
         return L"<p id=a aria-owns='a b' aria-labelledby=b aria-describedby=a aria-flowto=a>1</p>"
                L"<p id=b aria-owns='c a' aria-labelledby='a b' role=tree aria-activedescendant=b>2"
                L"<label id=c for=c aria-owns='b a' role=treeitem>3<input aria-labelledby=c aria-owns=c></label></p>"s;
     }},
    {"OwnershipChain", [] { return Series(L"<i id=n# aria-owns=n+ aria-labelledby=n+ role=group>#</i>", 600); }},
    {"MismatchedTags",
     [] { return Series(L"<b>1<a href=x><li>2</b><td><select>3</a><tr><option></li><table></select></td>", 8); }},
    {"MegabyteRun", [] { return L"<p>" + std::wstring(kMegabyte, L'x') + L"</p>"; }},
    {"MegabyteAttributes",
     [] {
         // The pattern has 8 characters, so kMegabyte / 8 copies make exactly kMegabyte
         // characters; as aria-owns that is a list of 262144 ids.
         const std::wstring value = Series(L"abc def ", kMegabyte / 8);
         return L"<a href=x title='" + value + L"'>x</a><b aria-owns='" + value + L"'>y</b>";
     }},
    {"LoneSurrogatesAndNuls",
     [] {
         // The s suffix takes the literal's whole length. A conversion from a plain pointer would
         // end the page at the first \0.
         return L"\xDC00<p title='\xD800' lang='\0' id='\0'>\0a\0 \xDC00\xD800</p><input value='\0\xD800'>"
                L"<img alt='\0'><a href='\0' accesskey='\xD800'>\0</a><ol><li>&#0;&#xD800;&#x110000;</ol>\xD800"s;
     }},
    {"ExtremeNumbers", ExtremeNumbers},
};

class HostilePages : public PageTreeTest {
protected:
    // Runs before the base class is destroyed, while factory_ is still there.
    ~HostilePages() override { factory_.StopWatchingAll(); }

    /// Of a big tree, only a sample spread over all of it.
    void CallNodes(std::initializer_list<std::span<const HostCall>> tables, size_t most) {
        // The ComPtrs hold the nodes while the calls change the page. The step keeps the sample
        // within most, which must not be zero: 1000 nodes with most at 50 give steps of 21 and 48
        // nodes, while 30 nodes give steps of 1 and are all called.
        const auto nodes = NodesOf(*root_);
        for (size_t index = 0; index < nodes.size(); index += 1 + nodes.size() / most) {
            for (const auto calls : tables) {
                MakeCalls(calls, *nodes[index], dice_);
            }
        }
    }

    void Visit(const std::wstring& html);

    Dice dice_{1};
};

void HostilePages::Visit(const std::wstring& html) {
    Build(sim::Verbatim(L"<p>first</p>" + html + L"<p>last</p>"), {.designMode = true});
    EXPECT_EQ(FindBrokenLink(*root_), "");
    const std::string built = DumpChildren(*root_);
    // The page must not swallow the paragraphs around it. The last one may be anywhere in the
    // dump, because elements left open, as in DeepNesting, take it in.
    EXPECT_TRUE(built.starts_with("P('first')") && built.find("'last'") != std::string::npos);

    CallNodes({ReadingCalls(), MeasuringCalls()}, 50);
    ReadScreen(browser_->Window(), dice_);
    // Only calls that leave the page alone have run so far, so a refresh must give the same dump.
    // Anything that may change the page has to come after this comparison.
    Refresh(*root_);
    EXPECT_TRUE(DumpChildren(*root_) == built);

    // TextCalls do nothing with a node that lacks the interface, so without this check they could
    // pass without testing anything.
    ASSERT_TRUE(QueryAs<IQZTextDocument>(static_cast<IQZDomNode*>(root_)));
    MakeCalls(TextCalls(), *root_, dice_);
    CallNodes({HighlightingCalls(), ActingCalls()}, 5);
    sim::PumpMessages();
    RefreshRequested();
    // The dump is not compared again, since the calls may have changed the page; the links between
    // parents and children must hold all the same.
    EXPECT_EQ(FindBrokenLink(*root_), "");
}

TEST_F(HostilePages, DoNoHarmAndLoseNoTextAroundThem) {
    for (const HostilePage& page : kPages) {
        // Names the page in each failure that Visit reports, as all pages share one test.
        SCOPED_TRACE(page.name);
        Visit(page.html());
    }
}

}  // namespace
}  // namespace qzdom::test
