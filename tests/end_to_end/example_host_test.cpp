#include "tests/end_to_end/library_test.h"
#include "tests/end_to_end/programs.h"
#include "tests/support/repeat.h"

namespace qzdom::test {
namespace {

using testing::HasSubstr;

class ExampleHost : public testing::Test {
protected:
    static ProgramResult RunHost(const std::wstring& arguments) {
        return RunProgram(BuiltFile(L"qzdom_host.exe"), arguments);
    }

    std::wstring QuotedPage(std::string_view html) const {
        return L'"' + folder_.Write(L"päge 1.html", html).native() + L'"';
    }

    TemporaryFolder folder_;
};

TEST_F(ExampleHost, PrintsTheTreeOfAPageAsUtf8) {
    const ProgramResult result =
        RunHost(QuotedPage("<title>Café</title><h1>\"A\\B\" 😀</h1><input type=checkbox title=Agree checked>"));
    EXPECT_EQ(result.output,
              "document name=\"Café\" [hidden]\n"
              "  heading 1\n"
              "    text \"\\\"A\\\\B\\\" 😀\"\n"
              "  check box \"Agree\" name=\"Agree\" value=\"on\" [checked]\n");
    EXPECT_EQ(result.errors, "");
    EXPECT_EQ(result.status, 0u);
}

TEST_F(ExampleHost, PrintsEachNodeAsOneJsonObject) {
    const std::string output =
        RunHost(L"tree --json " + QuotedPage("<p id='a\tb' style='display:none'>Text</p>")).output;
    EXPECT_EQ(
        output.substr(output.find('\n') + 1),
        R"({"depth":1,"role":99,"tag":"P","name":"","value":"","text":"","hidden":true,"state":0,"position":-1,)"
        R"("set_size":-1,"attributes":{"id":"a\tb","style":"display:none"}})"
        "\n"
        R"({"depth":2,"role":6,"tag":"","name":"","value":"","text":"Text","hidden":true,"state":0,"position":-1,)"
        R"("set_size":-1,"attributes":{}})"
        "\n");
}

TEST_F(ExampleHost, PrintsWhatTheWindowShows) {
    const std::wstring page = QuotedPage(
        "<h1>Café</h1><p>a<img alt=logo width=32>b</p><table><tr><td>1<td>2</table>"
        "<img height=480><br>below<img alt=unseen>");
    EXPECT_EQ(RunHost(L"screen " + page).output, "Café\nalogob\n1 2\n");
}

TEST_F(ExampleHost, PrintsEachUnitOfAPageOnce) {
    const std::wstring page = QuotedPage("\n<p>One <b>two</b>. Three<br>four.</p>\n<p><img></p>\n<p>Five</p>\n");
    const std::pair<std::wstring, const char*> cases[] = {
        {L"word", R"("One" "two." "Three" "four." "Five" )"},
        {L"sentence", R"("One two." "Three\r\nfour." "Five" )"},
        {L"paragraph", R"("One two. Three\r\nfour." "Five" )"},
        {L"line", R"("One two. Three" "four." "Five" )"},
    };
    for (const auto& [unit, expected] : cases) {
        std::string output = RunHost(L"units " + unit + L" " + page).output;
        std::ranges::replace(output, '\n', ' ');
        EXPECT_EQ(output, expected);
    }

    const std::string longParagraph = Repeat("one # of many<br>", 1000);
    EXPECT_EQ(std::ranges::count(RunHost(L"units paragraph " + QuotedPage(longParagraph)).output, '#'), 1000);
}

TEST_F(ExampleHost, ListsTheWordsAndTheIssuesOfAPage) {
    const std::wstring page = QuotedPage("<p>Tea <b>or</b> café ,or \"tea</p>");
    EXPECT_EQ(RunHost(L"words " + page).output,
              "<QZ:WORDS><QZ:WORD count=2>or</QZ:WORD><QZ:WORD>Tea</QZ:WORD><QZ:WORD>café</QZ:WORD>"
              "<QZ:WORD>tea</QZ:WORD></QZ:WORDS>\n");
    EXPECT_EQ(RunHost(L"proof " + QuotedPage("<p>A ) b</p><p>Fine</p><p>[C</p>")).output,
              "{\"offset\":3,\"kind\":1,\"character\":\")\"}\n"
              "{\"offset\":3,\"kind\":3,\"character\":\")\"}\n"
              "{\"offset\":14,\"kind\":2,\"character\":\"[\"}\n");
}

TEST_F(ExampleHost, ShowsTheSamplePageAndItsViewsUnasked) {
    EXPECT_THAT(RunHost(L"").output, HasSubstr("Runner bean"));
    EXPECT_THAT(RunHost(L"--help").output, HasSubstr("\n  tree --json "));
}

TEST_F(ExampleHost, AMistakeGetsOneLineAndAFailingStatus) {
    const std::pair<std::wstring, const char*> cases[] = {
        {L"tree nöne.html", "qzdom: there is no page \"nöne.html\"\n"},
        {L"tree .", "qzdom: there is no page \".\"\n"},
        {L"forest", "qzdom: there is no view or page \"forest\"; --help lists the views\n"},
        {L"tree --xml " + QuotedPage(""), "qzdom: there is no view \"tree --xml\"; --help lists the views\n"},
    };
    for (const auto& [arguments, message] : cases) {
        const ProgramResult result = RunHost(arguments);
        EXPECT_EQ(result.errors, message);
        EXPECT_EQ(result.output, "");
        EXPECT_EQ(result.status, 1u);
    }
}

}  // namespace
}  // namespace qzdom::test
