#include <gmock/gmock.h>

#include "node/node_queries.h"
#include "node/tree_limits.h"
#include "tests/support/page_tree_test.h"
#include "tests/support/repeat.h"

namespace qzdom::test {
namespace {

class DeepPages : public PageTreeTest {
protected:
    /// The document's own node is hidden, and so has no text to give. Beyond the limit the nesting, and with it where
    /// the joined texts put a space between blocks, is lost; the pages have no spaces of their own.
    std::wstring ShownText() {
        std::wstring shown;
        for (uint64_t index = 0; IQZDomNode* const child = root_->GetChild(index); ++index) {
            shown += ShownTextOf(*child);
        }
        std::erase(shown, L' ');
        return shown;
    }
};

TEST_F(DeepPages, KeepTheirTextInOrder) {
    constexpr size_t kDepth = 20'000;
    std::wstring html;
    std::wstring text;
    for (size_t level = 0; level < kDepth; ++level) {
        html += L"<div>" + std::to_wstring(level) + L",";
        text += std::to_wstring(level) + L",";
    }
    html += L"<a id=link href=x>link</a><select><option>hidden</select>" + Repeat(L"</div>;", kDepth);
    text += L"link" + Repeat(L";", kDepth);

    Build(html);
    text.insert(text.find(L';'), L"hidden");  // Once, as the value of the SELECT.
    EXPECT_TRUE(ShownText() == text);
    EXPECT_THAT(HeightOf(*root_), testing::AllOf(testing::Ge(kMaxTreeDepth), testing::Le(kMaxTreeDepth + 1)));
    EXPECT_EQ(DumpTree(Node(L"link")), "A('link')");
    EXPECT_EQ(root_->CountDescendantsWithRole(RoleCode::Link), 1U);

    Node(L"link").SetRefreshRequest(1);
    RefreshRequested();
    EXPECT_TRUE(ShownText() == text);
}

TEST_F(DeepPages, NeedCallsInProportionToTheNesting) {
    const std::pair<std::wstring_view, std::wstring_view> kTowers[] = {
        {L"<div role=combobox>", L"<input>"}, {L"<div role=combobox>", L"<b>x</b>"}, {L"<span title=t>", L""}};
    for (const auto& [open, innermost] : kTowers) {
        const auto callsFor = [&, open = open, innermost = innermost](size_t depth) {
            root_ = nullptr;
            const size_t before = sim::CallCount();
            Build(Repeat(open, depth) + std::wstring(innermost));
            return sim::CallCount() - before;
        };
        const size_t few = callsFor(40);
        EXPECT_LT(callsFor(4'000), 110 * few);
        EXPECT_LE(HeightOf(*root_), kMaxTreeDepth + 1);
    }
}

TEST_F(DeepPages, HideWhatLiesInsideAHiddenElementBeyondTheLimit) {
    Build(Repeat(L"<div>", 600) + L"a<div style='display:none'>no<b><i>no</i>no</b>no</div>b");
    EXPECT_EQ(ShownText(), L"ab");
}

TEST_F(DeepPages, ShareTheDepthWithTheirFrames) {
    const auto buildTower = [&](size_t frames, size_t depthOfEach) {
        const auto page = [&](size_t number) {
            return Repeat(L"<div>", depthOfEach) + L"(<iframe src=" + std::to_wstring(number) + L"></iframe>)";
        };
        sim::Options options;
        for (size_t number = 1; number < frames; ++number) {
            options.pages.emplace(std::to_wstring(number), page(number + 1));
        }
        Build(page(1), options);
        EXPECT_LT(HeightOf(*root_), 2 * kMaxTreeDepth);
        return ShownText();
    };
    EXPECT_EQ(buildTower(40, 500), Repeat(L"(", 40) + Repeat(L")", 40));
    // Each frame takes a walk inside a walk, so a tower of them has to end somewhere.
    EXPECT_THAT(buildTower(400, 0), testing::StartsWith(Repeat(L"(", 300)));
}

}  // namespace
}  // namespace qzdom::test
