/*
 * Runs a copy of the DLL from a temporary folder and checks which texts it finds in the ini files
 * that the tests write beside it, in the section that carries the copy's own name. Files are
 * written before SetStringFileSuffix, since that call loads them; Lookup then asks the factory,
 * and nodes of a shown page must use the same strings.
 */
#include "tests/end_to_end/library_test.h"
#include "tests/end_to_end/programs.h"

namespace qzdom::test {
namespace {

/// A copy of the DLL under another name, in a folder of its own.
class LocalizedStrings : public LibraryTest {
protected:
    LocalizedStrings() {
        std::filesystem::copy_file(BuiltFile(L"qzdom.dll"), folder_ / L"reader.dom.dll");
        Load(folder_ / L"reader.dom.dll");
    }
    // Unloading comes before folder_ is destroyed, as Windows does not delete the file of a loaded
    // DLL.
    ~LocalizedStrings() override { Unload(); }

    std::optional<std::wstring> Lookup(const std::wstring& key) {
        std::wstring text = key;
        if (factory_->LookupString(text)) {
            return text;
        }
        // A failed lookup must leave the caller's string as it was.
        EXPECT_EQ(text, key);
        return std::nullopt;
    }

    TemporaryFolder folder_;
};

TEST_F(LocalizedStrings, TheSecondFileOverridesTheFirstKeyByKey) {
    folder_.Write(L"QZDomSrv.ini",
                  "[qzdom.strings]\nother=1\n[reader.dom.strings]\nuntitled=no title\nsum=a=b\nkept=first\n=x\nbare\n");
    const std::wstring_view second = L"\uFEFF[reader.dom.strings]\r\nuntitled=без назви\r\nkept=\r\n";
    folder_.Write(L"QZDomSrvUKR.ini", {reinterpret_cast<const char*>(second.data()), second.size() * sizeof(wchar_t)});
    EXPECT_EQ(Lookup(L"sum"), std::nullopt);

    factory_->SetStringFileSuffix(L"UKR");
    EXPECT_EQ(Lookup(L"untitled"), L"без назви");
    EXPECT_EQ(Lookup(L"sum"), L"a=b");
    EXPECT_EQ(Lookup(L"kept"), L"first");
    // Another case, a key of another section, an empty key and a line without "=" find nothing.
    for (const wchar_t* key : {L"Untitled", L"other", L"", L"bare"}) {
        EXPECT_EQ(Lookup(key), std::nullopt) << key;
    }

    Show("<p id=p>Text</p>");
    std::wstring key = L"untitled";
    EXPECT_TRUE(NodeById(L"p").LookupString(key));
    EXPECT_EQ(key, L"без назви");
}

TEST_F(LocalizedStrings, NameTheKeyThatGoesWithAnAccessKey) {
    folder_.Write(L"QZDomSrv.ini", "[reader.dom.strings]\nSingleLetterHotKeyPrefix=Wahl+\n");
    factory_->SetStringFileSuffix(L"DEU");
    Show("<button id=b accesskey=s>Send</button>");
    std::wstring shortcut;
    NodeById(L"b").GetKeyboardShortcut(shortcut);
    EXPECT_EQ(shortcut, L"Wahl+s");
}

TEST_F(LocalizedStrings, AreLoadedAgainOnlyForAnotherSuffixOrAnEmptyTable) {
    std::wstring suffix = L"old";
    EXPECT_FALSE(factory_->GetStringFileSuffix(suffix));
    factory_->SetStringFileSuffix(L"A");
    folder_.Write(L"QZDomSrvA.ini", "[reader.dom.strings]\nkey=one\n");
    // The first call for A found no file and left the table empty, so the same suffix loads again
    // here.
    factory_->SetStringFileSuffix(L"A");
    EXPECT_EQ(Lookup(L"key"), L"one");

    folder_.Write(L"QZDomSrvA.ini", "[reader.dom.strings]\nkey=second\n");
    factory_->SetStringFileSuffix(L"A");
    factory_->SetStringFileSuffix(L"");
    // Neither the same suffix nor an empty one loads again while the table has entries, so the
    // rewritten file goes unread.
    EXPECT_EQ(Lookup(L"key"), L"one");
    EXPECT_TRUE(factory_->GetStringFileSuffix(suffix));
    EXPECT_EQ(suffix, L"A");

    factory_->SetStringFileSuffix(L"B");
    EXPECT_EQ(Lookup(L"key"), std::nullopt);
}

}  // namespace
}  // namespace qzdom::test
