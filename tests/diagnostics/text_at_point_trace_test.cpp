#include <gmock/gmock.h>

#include "msaa_uia/uia_ie_text.h"
#include "platform/com.h"
#include "tests/diagnostics/controller.h"
#include "tests/support/browser_test.h"

namespace qzdom::test {
namespace {

using TextAtPointTrace = BrowserTest;

template <typename... Values>
Bytes Integers(Values... values) {
    return (BytesOf('\1', values) + ...);
}

TEST_F(TextAtPointTrace, TellsOfResultsMissesAndTheObjectsEnd) {
    Controller controller(ParseGuid(L"{3FFCD40B-7FEA-4E7B-B687-7EFD46B42D46}"));
    controller.Enable();
    controller.Take();
    Bstr text;
    BSTR* const address = text.Put();
    RECT rect{};
    {
        const auto object = MakeRef<CQZUiaIEText>(Open("a b").Window());
        object->GetRangeTextAtPoint(117, 101, text.Put(), &rect);
        object->GetWordAtPoint(117, 101, text.Put(), &rect);
        object->GetWordAtPoint(5, 6, text.Put(), &rect);
    }

    std::vector<Bytes> levelsAndPayloads;
    for (const Bytes& record : controller.Take()) {
        levelsAndPayloads.push_back(record[4] + record.substr(64));
    }
    EXPECT_THAT(
        levelsAndPayloads,
        testing::ElementsAre('\5' + Integers(117, 101) + BytesOf('\x08', address) + Integers(100, 100, 124, 116),
                             '\5' + Integers(117, 101) + BytesOf('\6', L"a b") + Integers(116, 100, 124, 116),
                             '\2' + Integers(5, 6), "\5"));
}

}  // namespace
}  // namespace qzdom::test
