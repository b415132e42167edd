#include "text_services/node_text_cache.h"

#include "tests/support/browser_test.h"
#include "tests/support/repeat.h"

namespace qzdom::test {
namespace {

class TextCache : public BrowserTest {
protected:
    /// Attaches the cache to the element with the id "e".
    sim::Element Attach(const sim::Source& page) {
        const sim::Element element = Open(page).ById(L"e");
        cache_.Attach(element.Com(), 0);
        return element;
    }

    std::wstring Raw() {
        std::wstring text;
        for (int32_t pos = 0; pos < cache_.GetLength(); ++pos) {
            text += cache_.GetCharAt(pos);
        }
        return text;
    }

    std::pair<wchar_t, uint32_t> MappedAt(int32_t pos) {
        uint32_t offset = UINT32_MAX;
        // The preset makes an offset that was never written differ from any expected one.
        const wchar_t c = cache_.GetMappedCharAt(pos, offset);
        return {c, offset};
    }

    CQZNodeTextCache cache_;
};

TEST_F(TextCache, HasACharacterForEachPosition) {
    // A tag gives a paragraph sign, a line feed or "x", according to its kind, and the end of the
    // element adds a last "x", or a space for an input. Thus <p>ab</p> gives the sign, "ab", "x"
    // and the final "x". Each password character, spaces included, becomes "*".
    const std::pair<const char*, const wchar_t*> cases[] = {
        {"<div id=e><p>ab</p></div>", L"\u00B6abxx"},
        {"<div id=e>a<br>b<hr><b>c</b><img><h2>d</h2><div></div></div>", L"a\nb\nxcxx\ndx\nxx"},
        {"<div id=e><table><tbody><tr><td>a</td></tr></tbody></table></div>", L"\n\n\nxaxxxxx"},
        {"<div id=e></div>after", L"x"},
        {"<textarea id=e>a&#13;b</textarea>", L"a\nbx"},
        {"<input id=e value=abc>", L"abc "},
        {"<input id=e>", L" "},
        {"<input id=e type=PASSWORD value='a b'>", L"*** "},
    };
    for (const auto& [page, raw] : cases) {
        Attach(page);
        EXPECT_EQ(Raw(), raw) << page;
    }
}

TEST_F(TextCache, GivesNothingFromOutsideTheElement) {
    Attach("before<span id=e>ab</span>after");
    ASSERT_EQ(Raw(), L"abx");
    for (const int32_t pos : {INT32_MIN, -1, 3, 4, INT32_MAX}) {
        EXPECT_EQ(cache_.GetCharAt(pos), 0) << pos;
        EXPECT_EQ(MappedAt(pos).first, 0) << pos;
    }
    // Position 2 is the end of the element, so the walk finds no character and stops at the
    // length, 3.
    EXPECT_EQ(MappedAt(2), std::pair(L'\0', 3u));
}

TEST_F(TextCache, MappedReadingPassesOverAnyNumberOfTags) {
    const std::string tags = Repeat("<b></b>", 200);
    Attach("<div id=e>x" + tags + "<br>y</div>");
    EXPECT_EQ(MappedAt(0), std::pair(L'x', 0u));
    // The 400 tags fill positions 1 to 400, so the line break is at 401.
    EXPECT_EQ(MappedAt(1), std::pair(L'\n', 401u));
    EXPECT_EQ(cache_.GetCharAt(1), L'x');
}

TEST_F(TextCache, MappedReadingWalksARunOfTagsOnceFromWhereverItIsAsked) {
    Attach("<div id=e>x" + Repeat("<b></b>", 1000) + "y</div>");
    size_t before = sim::CallCount();
    ASSERT_EQ(MappedAt(1), std::pair(L'y', 2001u));
    const size_t walk = sim::CallCount() - before;

    before = sim::CallCount();
    for (int32_t pos = 2; pos <= 2001; ++pos) {
        EXPECT_EQ(MappedAt(pos), std::pair(L'y', 2001u)) << pos;
    }
    // These 2,000 reads together must cost less than the single walk above, so its result has to
    // be remembered for each position in the run.
    EXPECT_LT(sim::CallCount() - before, walk);
}

TEST_F(TextCache, ReadsALongRunAWindowAtATime) {
    std::wstring text;
    for (int i = 0; i < 1000; ++i) {
        text += std::to_wstring(i);
    }
    const sim::Element element = Attach(L"<div id=e>" + text + L"</div>");
    EXPECT_EQ(Raw(), text + L"x");

    // What a window holds is not read again, and so shows how far it reaches.
    cache_.GetCharAt(1000);
    element.SetText(std::wstring(text.size(), L'-'));
    // Reading 1000 fetched 256 characters, from 128 before it to 127 after: 872 to 1127. These
    // still show the old text. 1128 comes last because it lies outside and is read afresh.
    EXPECT_EQ(cache_.GetCharAt(872), text[872]);
    EXPECT_EQ(cache_.GetCharAt(1127), text[1127]);
    EXPECT_EQ(cache_.GetCharAt(1128), L'-');

    element.SetText(L"new");
    // Attaching drops what is held, even when the element is the same one.
    cache_.Attach(element.Com(), -1);
    EXPECT_EQ(Raw(), L"newx");
}

TEST_F(TextCache, NoFailingCallShowsAPasswordOrTheTextOfTheLastElement) {
    const sim::Browser& browser = Open("<p id=p>old</p><input id=e type=password value=secret>");
    // Both elements are looked up beforehand, so the failures strike the cache's calls and not the
    // lookup.
    const auto paragraph = browser.ById(L"p").Com();
    const auto field = browser.ById(L"e").Com();
    cache_.Attach(paragraph, 0);
    sim::WithEachCallFailing([&] {
        cache_.Attach(field, 0);
        const std::wstring text = Raw();
        // Either nothing or the full mask of six stars and a space will do; a partial mask,
        // "secret" or "old" fails.
        EXPECT_TRUE(text.empty() || text == L"****** ") << text;
    });
    cache_.Attach(nullptr, 0);
    EXPECT_EQ(cache_.GetLength(), 0);
}

}  // namespace
}  // namespace qzdom::test
