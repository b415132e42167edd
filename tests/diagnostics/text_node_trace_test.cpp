#include "tests/diagnostics/controller.h"
#include "tests/text_services/text_node_fixture.h"

namespace qzdom::test {
namespace {

using testing::ElementsAre;

class TextNodeTraces : public TextNodeTest {
protected:
    using Numbers = std::vector<int32_t>;

    /// The first arguments of each message, as far as they are 32-bit numbers.
    template <typename Action>
    std::vector<Numbers> TracesOf(ULONG flags, Action action) {
        Controller services(ParseGuid(L"{4030B278-E0FC-4143-8AD0-32A44028E0D4}"));
        services.Enable(5, flags);
        services.Take();
        action();
        std::vector<Numbers> traces;
        for (const Bytes& record : services.Take()) {
            Numbers& numbers = traces.emplace_back();
            for (size_t at = 64; at < record.size() && (record[at] == 1 || record[at] == 2); at += 5) {
                numbers.push_back(ValueAt<int32_t>(record, at + 1));
            }
        }
        return traces;
    }
};

TEST_F(TextNodeTraces, TellTheEntryTheStepsAndTheOutcomeOfAMove) {
    constexpr ULONG kEntries = 1;
    constexpr ULONG kDetails = 4;
    Edit("one two");
    const auto move = [&](TextUnitCode unit) {
        return [this, unit] {
            uint32_t offset = 0;
            POINT point{};
            document->MoveByUnit(1, unit, TextDirection::Next, &offset, &point);
        };
    };
    EXPECT_THAT(TracesOf(kEntries, move(TextUnitCode::Word)), ElementsAre(Numbers{1}, Numbers{4}));
    EXPECT_THAT(TracesOf(kDetails, move(TextUnitCode::Word)),
                ElementsAre(Numbers{32, 12}, Numbers{132, 112}, Numbers{4, 132, 112}));
    EXPECT_THAT(TracesOf(kDetails, move(TextUnitCode::Page)), ElementsAre(Numbers{E_NOTIMPL}));
    EXPECT_THAT(TracesOf(kEntries, [&] { document->OffsetOperationB(0, nullptr); }), ElementsAre(Numbers{}));
}

}  // namespace
}  // namespace qzdom::test
