/*
 * Checks the engine's settings, the classing of characters, the mapping of unit codes and the
 * ordering of text positions. The settings tests set a value on an engine and read it back, or
 * look at the unit ranges it leads to. The position tests compare pairs in both directions and
 * count the references held to objects.
 */
#include "string_source.h"
#include "text_services/units/text_position.h"

namespace qzdom::test {
namespace {

TEST(EngineSettings, DecodeEscapesInSets) {
    const Case cases[] = {
        {L"u+00ABu+00bb(", L"\u00AB\u00BB("},
        {L"U+2014", L"\u2014"},
        {L"u+12G4", L"u+12G4"},
        {L"u+12", L"u+12"},
        {L"uu+00411", L"uA1"},
        {L"au+0000b", L"a"},
        {L"", L""},
        {nullptr, L"-"},
    };
    // An escape takes exactly four hex digits, so "uu+00411" keeps its first u and its last 1
    // around the decoded A. A malformed escape stays as written, and a decoded zero ends the set.
    // Null gives the default dash, while an empty string gives an empty set.
    for (const auto& [given, expected] : cases) {
        Text text(L"");
        text.engine->SetDashes(given);
        EXPECT_EQ(text.engine->GetDashes(), expected);
    }
}

TEST(EngineSettings, CutAnOverlongSet) {
    Text text(L"");
    text.engine->SetOpeners(Repeat(L"(", 1024).c_str());
    EXPECT_EQ(text.engine->GetOpeners(), Repeat(L"(", 1023));

    // These 1200 characters would decode to 200 letters, but the length is judged before decoding:
    // the escapes stay as they are and are cut at 1023, in the middle of one.
    const std::wstring tooLongToDecode = Repeat(L"u+0041", 200);
    text.engine->SetOpeners(tooLongToDecode.c_str());
    EXPECT_EQ(text.engine->GetOpeners(), tooLongToDecode.substr(0, 1023));
}

TEST(EngineSettings, AreCopiedWithTheSourceAndCanBeReset) {
    Text from(L"a;b\nc");
    from.engine->SetClosers(L"");
    from.engine->SetLinesPerPage(0);
    from.engine->SetCustomCharacters(L"u+0041");

    // Declared after the text, so it is destroyed first and any reference it has to the source is
    // gone when the source's destructor expects none.
    const auto engine = MakeRef<CQZTextUnitEngine>(nullptr);
    EXPECT_FALSE(engine->MoveByUnit(TextUnit::Word, TextDirection::Current, TextUnitMode::Whole, 0));
    engine->CopySettings(*from.engine);
    // Without closers the semicolon no longer ends the word, so the word runs to 3; after the
    // reset below it ends at 2. Zero lines per page acts as one line, up to 4.
    EXPECT_EQ(engine->GetUnitRange(TextUnit::Word, 0), (TextRange{0, 3}));
    EXPECT_EQ(engine->GetUnitRange(TextUnit::Page, 0), (TextRange{0, 4}));
    EXPECT_EQ(engine->GetCustomCharacters(), L"u+0041");

    engine->InitCharacterClasses();
    EXPECT_EQ(engine->GetUnitRange(TextUnit::Word, 0), (TextRange{0, 2}));
    EXPECT_EQ(engine->GetUnitRange(TextUnit::Page, 0), (TextRange{0, 5}));
}

TEST(CharacterClasses, WordCharactersAreThoseOfEveryScript) {
    // Letters and digits, Arabic signs, combining marks of three kinds, and both halves of a surrogate pair.
    for (const wchar_t c : std::wstring_view(
             L"a7\u00E9\u0416\u0663\u4E2D\u30FC\uD55C\u0600\u060B\u0610\u064E\u0301\u093E\u0E31\u20D7\U0001F600")) {
        EXPECT_TRUE(IsWordCharacter(c)) << std::hex << int{c};
    }
    for (const wchar_t c :
         std::wstring_view(L" ^_\u00A0\u00B6\u060C\u061F\u2003\u2014\u2022\u3000\u3002\u30FB\uFF0C\uFFFC")) {
        EXPECT_FALSE(IsWordCharacter(c)) << std::hex << int{c};
    }
}

TEST(TextUnitCodes, MapToEngineUnits) {
    const std::map<uint32_t, uint32_t> units = {{1, 1}, {2, 2},  {3, 5},   {4, 6},   {5, 8},   {6, 3}, {7, 5},
                                                {8, 9}, {9, 10}, {14, 11}, {15, 11}, {16, 12}, {25, 6}};
    // Codes that are not in the map, such as 0 or 10, must give unit 0.
    for (uint32_t code = 0; code <= 31; ++code) {
        EXPECT_EQ(MapTextUnit(TextUnitCode(code)), TextUnit(units.contains(code) ? units.at(code) : 0)) << code;
    }
}

TextPosition Position(TextPositionKind kind, int32_t first, int32_t second) {
    TextPosition position;
    position.SetNumbers(kind, first, second);
    return position;
}

TEST(TextPosition, OrdersEachKindInItsOwnWay) {
    using Kind = TextPositionKind;
    // Points three apart in the second number are ordered by the first, and points four apart by
    // the second. The INT32_MIN pair would overflow if the difference were taken in 32 bits.
    const std::pair<TextPosition, TextPosition> ascending[] = {
        {Position(Kind::Offset, -1, 0), Position(Kind::Offset, 0, 0)},
        {Position(Kind::Point, 1, 13), Position(Kind::Point, 2, 10)},
        {Position(Kind::Point, 2, 10), Position(Kind::Point, 1, 14)},
        {Position(Kind::Point, 0, INT32_MIN), Position(Kind::Point, 0, INT32_MAX)},
        {Position(Kind::PairBySecond, 2, 1), Position(Kind::PairBySecond, 1, 2)},
        {Position(Kind::PairByFirst, 1, 2), Position(Kind::PairByFirst, 2, 1)},
    };
    for (const auto& [before, after] : ascending) {
        EXPECT_TRUE(TextPosition::Less(before, after));
        EXPECT_FALSE(TextPosition::Less(after, before));
    }
    EXPECT_FALSE(TextPosition::Less(Position(Kind::Offset, 1, 1), Position(Kind::Point, 9, 9)));
    EXPECT_FALSE(TextPosition::Less(Position(Kind::Unordered, 1, 1), Position(Kind::Unordered, 9, 9)));
    EXPECT_EQ(Position(Kind(7), 1, 1).Kind(), Kind::Empty);
}

struct Ranked final : IQZPositionObject {
    explicit Ranked(int32_t value) : rank(value) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    ULONG STDMETHODCALLTYPE Release() override { return --references; }
    HRESULT STDMETHODCALLTYPE Compare(IQZPositionObject* other, int32_t* result) override {
        *result = rank - static_cast<Ranked*>(other)->rank;
        return S_OK;
    }

    int32_t rank;
    // Starts at zero and never deletes the object, which lives on the stack, so it counts just the
    // references that positions hold.
    ULONG references = 0;
};

TEST(TextPosition, HoldsAnObjectThatOrdersItself) {
    Ranked low(1);
    Ranked high(2);
    TextPosition a;
    TextPosition b;
    a.SetObject(&low, 5);
    b.SetObject(&high, 5);
    EXPECT_TRUE(TextPosition::Less(a, b));
    EXPECT_FALSE(TextPosition::Less(b, a));
    // The objects are asked for their order when the numbers beside them are equal; 5 against 6
    // gives no order, although the ranks differ.
    b.SetObject(&high, 6);
    EXPECT_FALSE(TextPosition::Less(a, b));

    // Assigning must release the old object and add a reference to the new one, or the counts
    // below would be off.
    b.Assign(a);
    EXPECT_EQ(low.references, 2u);
    EXPECT_EQ(high.references, 0u);
    a.SetOffset(3);
    EXPECT_EQ(low.references, 1u);
}

}  // namespace
}  // namespace qzdom::test
