#include <cstring>

#include "tests/end_to_end/library_test.h"
#include "tests/end_to_end/programs.h"

namespace qzdom::test {
namespace {

class Exports : public LibraryTest {
protected:
    const char* At(size_t offset) const { return reinterpret_cast<const char*>(module_) + offset; }

    /// A copy, because the linker does not align its tables.
    template <typename T>
    T Read(size_t offset) const {
        T value;
        std::memcpy(&value, At(offset), sizeof(value));
        return value;
    }

    size_t Directory(int entry) const {
        const auto headers = Read<IMAGE_NT_HEADERS>(Read<IMAGE_DOS_HEADER>(0).e_lfanew);
        return headers.OptionalHeader.DataDirectory[entry].VirtualAddress;
    }
};

TEST_F(Exports, AreExactlyTheThreeFunctions) {
    const auto exports = Read<IMAGE_EXPORT_DIRECTORY>(Directory(IMAGE_DIRECTORY_ENTRY_EXPORT));
    std::vector<std::string> names;
    for (size_t index = 0; index < exports.NumberOfNames; ++index) {
        names.emplace_back(At(Read<DWORD>(exports.AddressOfNames + index * sizeof(DWORD))));
    }
    EXPECT_THAT(names, testing::ElementsAre("GetQZNodeFactory", "GetScreenModel", "GetUiaIEText"));
}

TEST_F(Exports, NeedOnlyTheLibrariesOfTheSystem) {
    std::vector<std::string> names;
    for (size_t entry = Directory(IMAGE_DIRECTORY_ENTRY_IMPORT);
         const DWORD name = Read<IMAGE_IMPORT_DESCRIPTOR>(entry).Name; entry += sizeof(IMAGE_IMPORT_DESCRIPTOR)) {
        CharLowerA(names.emplace_back(At(name)).data());
    }
    EXPECT_THAT(names, testing::Contains("kernel32.dll"));
    EXPECT_THAT(names,
                testing::Each(testing::AnyOf("advapi32.dll", "gdi32.dll", "kernel32.dll", "msvcrt.dll", "ole32.dll",
                                             "oleacc.dll", "oleaut32.dll", "user32.dll", "winmm.dll")));
}

TEST_F(Exports, ComeWithTheCodeViewEntryFirstWhereTheModuleRecordLooksForIt) {
    ASSERT_NE(Directory(IMAGE_DIRECTORY_ENTRY_DEBUG), 0u);
    const auto entry = Read<IMAGE_DEBUG_DIRECTORY>(Directory(IMAGE_DIRECTORY_ENTRY_DEBUG));
    ASSERT_EQ(entry.Type, DWORD{IMAGE_DEBUG_TYPE_CODEVIEW});
    ASSERT_NE(entry.AddressOfRawData, 0u);

    // The entry holds a signature, the GUID, the age and the path; the program database holds the age and the GUID.
    const std::string data(At(entry.AddressOfRawData), entry.SizeOfData);
    EXPECT_EQ(data.substr(0, 4), "RSDS");
    EXPECT_THAT(data.c_str() + 24, testing::EndsWith("qzdom.pdb"));
    EXPECT_NE(ContentOf(BuiltFile(L"qzdom.pdb")).find(data.substr(20, 4) + data.substr(4, 16)), std::string::npos);
}

TEST_F(Exports, TheFactoryIsOneObjectThatNoReleaseDestroys) {
    EXPECT_EQ(Export<GetQZNodeFactoryFunction>("GetQZNodeFactory")(), factory_);
    EXPECT_EQ(factory_->AddRef(), 2u);
    void* object = this;
    EXPECT_EQ(factory_->QueryInterface(__uuidof(IUnknown), &object), E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);

    factory_->SetStringFileSuffix(L"a suffix that is too long for the string's own buffer");
    for (const ULONG count : {1, 0, 0, 0}) {
        EXPECT_EQ(factory_->Release(), count);
    }
    factory_->DeletingDestructor(1);

    Show("<p>Still here</p>");
    EXPECT_EQ(DumpChildren(*root_), "P('Still here')");
    std::wstring text;
    factory_->GetStringFileSuffix(text);
    EXPECT_EQ(text, L"a suffix that is too long for the string's own buffer");
}

TEST_F(Exports, TheScreenModelComesWithAReferenceAndTheTextObjectWithNone) {
    const HWND window = Open("<p>Text</p>").Window();
    auto& getScreenModel = Export<GetScreenModelFunction>("GetScreenModel");
    EXPECT_EQ(getScreenModel(window, nullptr), E_INVALIDARG);
    IQZScreenModel* model = nullptr;
    ASSERT_EQ(getScreenModel(window, &model), S_OK);
    EXPECT_EQ(model->Release(), 0u);

    IQZUiaIEText* const text = Export<GetUiaIETextFunction>("GetUiaIEText")(window);
    EXPECT_EQ(text->AddRef(), 1u);
    EXPECT_EQ(text->Release(), 0u);
}

TEST_F(Exports, TheLibraryReallyUnloadsAfterUse) {
    sim::Browser& browser = Show("<button id=ok>OK</button>");
    Unload();
    EXPECT_EQ(GetModuleHandleW(L"qzdom.dll"), nullptr);
    browser.ById(L"ok").Click();
    browser.Quit();
    EXPECT_EQ(listener_.Take(), Calls{});
}

}  // namespace
}  // namespace qzdom::test
