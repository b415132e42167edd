#include "dom/attributes.h"

#include "dom/character_references.h"
#include "dom/element_events.h"
#include "dom/name_sources.h"
#include "tests/support/browser_test.h"
#include "tests/support/scripted_accessible.h"

namespace qzdom::test {
namespace {

TEST(CharacterReferences, AreDecodedOnceOrLeftAsWritten) {
    const std::pair<const wchar_t*, const wchar_t*> kDecoded[] = {
        {L"a&amp;b", L"a&b"},
        {L"&amp b", L"& b"},
        {L"&AElig;&sup2;&apos;&thetasym;&zwnj;", L"\u00C6\u00B2'\u03D1\u200C"},
        {L"&#039;&#x20AC;&#X41;", L"'\u20ACA"},
        {L"x&#65", L"xA"},
        {L"&&lt;", L"&<"},
        {L"&amp;lt;", L"&lt;"},
        {L"&#00000065;", L"A"},
    };
    for (const auto& [text, decoded] : kDecoded) {
        EXPECT_EQ(DecodeCharacterReferences(text), decoded);
    }
    for (const wchar_t* kept : {L"", L"&", L"&#", L"&#x;", L"&lt", L"&#9 ", L"&#0;", L"&#8365;", L"&#x10041;", L"&AMP;",
                                L"&nope;", L"&#000000065;", L"& amp;"}) {
        EXPECT_EQ(DecodeCharacterReferences(kept), kept);
    }
}

TEST(StartTag, GivesItsAttributesInOrder) {
    const std::pair<const wchar_t*, std::vector<NameAndValue>> kTags[] = {
        {L"\r\n<A TITLE=\"a &amp; B>\" href = 'x?a&amp;b' Checked id=two words>text <b c=d>",
         {{L"title", L"a & B>"}, {L"href", L"x?a&amp;b"}, {L"checked", L""}, {L"id", L"two"}, {L"words", L""}}},
        {L"<img alt=\"open", {{L"alt", L"open"}}},
        {L"<a =x == b=>", {{L"b", L""}}},
        {L"<br>a=b", {}},
        {L"no tag", {}},
    };
    for (const auto& [html, attributes] : kTags) {
        EXPECT_EQ(ParseStartTag(html), attributes) << html;
    }
}

TEST(EventInterface, GoesByTagAndInputType) {
    const std::tuple<const wchar_t*, const wchar_t*, unsigned long> kCases[] = {
        {L"A", L"file", 0x3050F610},     {L"TR", L"", 0x3050F612},         {L"BODY", L"", 0x3050F624},
        {L"INPUT", L"file", 0x3050F61A}, {L"INPUT", L"image", 0x3050F61B}, {L"INPUT", L"checkbox", 0x3050F617},
        {L"INPUT", L"", 0x3050F618},     {L"SPAN", L"", 0x3050F60F},
    };
    for (const auto& [tag, type, firstField] : kCases) {
        EXPECT_EQ(GetEventsDiid(tag, type).Data1, firstField) << tag << type;
    }
}

TEST(MediaFileName, IsTheFirstOfTheBestKind) {
    EXPECT_EQ(GetMediaFileName(L"<param value=\"a.jpg\"><param value=\"/Media/Song.MP3?x\">"), L"song.mp3");
    EXPECT_EQ(GetMediaFileName(L"<param value=\"List.xml\">"), L"list.xml");
    EXPECT_EQ(GetMediaFileName(L"<param value=a.wav>"), L"");
}

TEST(MsaaListPosition, IsThatOfTheSelectionInTheListOfAComboBox) {
    const auto comboBox = MakeRef<ScriptedAccessible>(AccessibleScript{ROLE_SYSTEM_COMBOBOX});
    comboBox->Add({ROLE_SYSTEM_PUSHBUTTON});
    ScriptedAccessible* const list = comboBox->Add({ROLE_SYSTEM_WINDOW})->Add({ROLE_SYSTEM_LIST});
    list->AddSimple({ROLE_SYSTEM_LISTITEM});
    list->AddSimple({ROLE_SYSTEM_LISTITEM});
    IAccessible* const last = list->Add({ROLE_SYSTEM_LISTITEM});
    const auto placeOf = [&](Variant selection) {
        list->selection.emplace(std::move(selection));
        const auto position = GetMsaaListPosition(*comboBox);
        return position ? std::to_string(position->index) + " of " + std::to_string(position->count) : "none";
    };
    EXPECT_EQ(placeOf({}), "0 of 3");
    EXPECT_EQ(placeOf(Variant::FromI4(2)), "1 of 3");
    EXPECT_EQ(placeOf(Variant::FromDispatch(last)), "2 of 3");
    EXPECT_EQ(placeOf(Variant::FromI4(9)), "none");
    EXPECT_EQ(placeOf(Variant::FromString(L"2")), "none");
    comboBox->script.role = ROLE_SYSTEM_PANE;
    EXPECT_EQ(placeOf({}), "none");
}

using ElementAttributes = BrowserTest;

TEST_F(ElementAttributes, AreReadByName) {
    sim::Browser& browser = Open("<input id=a tabindex=-1 readonly aria-sort=other><input id=b>");
    const auto a = browser.ById(L"a").Com();
    const auto b = browser.ById(L"b").Com();
    EXPECT_EQ(GetExplicitTabIndex(a), -1);
    EXPECT_EQ(GetExplicitTabIndex(b), std::nullopt);
    EXPECT_TRUE(HasReadOnlyAttribute(a));
    EXPECT_FALSE(HasReadOnlyAttribute(b));
    EXPECT_EQ(CQZAttributeCollection::Attach(a).GetNamedItem(L"aria-sort").GetValueText(), L"other");
    EXPECT_FALSE(CQZAttributeCollection::Attach(b).GetNamedItem(L"aria-sort").IsValid());
    EXPECT_FALSE(CQZAttributeCollection::Attach(nullptr).ReadAll());
}

}  // namespace
}  // namespace qzdom::test
