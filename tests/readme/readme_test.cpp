/*
 * Runs ListLinks on a page in the simulated browser and on a null window.
 */
#include <gmock/gmock.h>

#include "tests/support/browser_test.h"

std::vector<std::wstring> ListLinks(HWND window);

namespace qzdom::test {
namespace {

using Readme = BrowserTest;

TEST_F(Readme, ExampleListsTheShownLinks) {
    // The third link is not displayed, so it is left out; the second's text runs on through its B.
    const sim::Browser& browser =
        Open("<p><a href=a>Seeds</a> and <a href=b>garden <b>tools</b></a><a href=c style='display:none'>Sale</a>");
    EXPECT_THAT(ListLinks(browser.Window()), testing::ElementsAre(L"Seeds", L"garden tools"));
    EXPECT_THAT(ListLinks(nullptr), testing::IsEmpty());
}

}  // namespace
}  // namespace qzdom::test
