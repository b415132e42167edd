#include "tests/end_to_end/library_test.h"
#include "tests/end_to_end/programs.h"
#include "tests/support/scripted_object.h"

namespace qzdom::test {
namespace {

using Parameters = std::map<std::wstring, std::wstring>;

/// The PARAM elements of a page.
class ParameterBag : public ScriptedObject<IPropertyBag> {
public:
    STDMETHODIMP Read(LPCOLESTR name, VARIANT* value, IErrorLog*) override {
        const auto found = parameters.find(name);
        return found == parameters.end() ? E_INVALIDARG : Answer(value, Variant::FromString(found->second).Detach());
    }
    STDMETHODIMP Write(LPCOLESTR name, VARIANT* value) override {
        parameters[name] = ViewOf(value->bstrVal);
        return S_OK;
    }

    Parameters parameters{{L"WMode", L"transparent"}, {L"movie", L"film.swf"}};
};

/// Writes back what it read, and keeps the bag, as a control may.
class FlashControl : public ScriptedObject<IPersistPropertyBag> {
public:
    STDMETHODIMP GetClassID(CLSID*) override { return E_NOTIMPL; }
    STDMETHODIMP InitNew() override { return E_NOTIMPL; }
    STDMETHODIMP Save(IPropertyBag*, BOOL, BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP Load(IPropertyBag* bag, IErrorLog* log) override {
        bag_ = QueryAs<IPropertyBag>(bag);
        Variant mode;
        Variant movie;
        Variant missing;
        EXPECT_EQ(bag_->Read(L"WMode", mode.Put(), log), S_OK);
        EXPECT_EQ(bag_->Read(L"movie", movie.Put(), log), S_OK);
        EXPECT_EQ(bag_->Read(L"quality", missing.Put(), log), E_INVALIDARG);
        Variant loaded = Variant::FromString(std::wstring(movie.StringOrEmpty()) + L" " += mode.StringOrEmpty());
        EXPECT_EQ(bag_->Write(L"loaded", &loaded), S_OK);
        return S_FALSE;
    }

private:
    ComPtr<IPropertyBag> bag_;
};

class FlashClass : public ScriptedObject<IClassFactory> {
public:
    STDMETHODIMP CreateInstance(IUnknown*, REFIID iid, void** object) override {
        ++instances;
        return MakeRef<FlashControl>()->QueryInterface(iid, object);
    }
    STDMETHODIMP LockServer(BOOL) override { return S_OK; }

    int instances = 0;
};

class FlashFix : public LibraryTest {
protected:
    static constexpr wchar_t kProgId[] = L"ShockwaveFlash.ShockwaveFlash";
    static constexpr wchar_t kClassText[] = L"{6E1B7C52-0F0D-4B57-9C0A-51D3A1F4E001}";

    ~FlashFix() override {
        Unload();
        if (registration_ != 0) {
            CoRevokeClassObject(registration_);
            RegDeleteTreeW(HKEY_CLASSES_ROOT, kProgId);
        }
        class_.Reset();
        EXPECT_EQ(liveScriptedObjects, 0);
    }

    void RegisterFlash() {
        const std::wstring key = std::wstring(kProgId) + L"\\CLSID";
        ASSERT_EQ(RegSetKeyValueW(HKEY_CLASSES_ROOT, key.c_str(), nullptr, REG_SZ, kClassText, sizeof(kClassText)), 0);
        CLSID id{};
        ASSERT_EQ(CLSIDFromProgID(kProgId, &id), S_OK);
        ASSERT_EQ(CoRegisterClassObject(id, class_, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &registration_), S_OK);
    }

    /// What a new control makes of a page that asks for no window.
    static std::wstring LoadControl() {
        const auto bag = MakeRef<ParameterBag>();
        const ComPtr<IPersistPropertyBag> control = MakeRef<FlashControl>();
        EXPECT_EQ(control->Load(bag, nullptr), S_FALSE);
        return bag->parameters[L"loaded"];
    }

    static DWORD ProtectionOfFunctionTable() {
        const ComPtr<IPersistPropertyBag> control = MakeRef<FlashControl>();
        MEMORY_BASIC_INFORMATION memory{};
        VirtualQuery(*reinterpret_cast<void**>(control.Get()), &memory, sizeof(memory));
        return memory.Protect;
    }

    ComPtr<FlashClass> class_ = MakeRef<FlashClass>();
    DWORD registration_ = 0;
};

TEST_F(FlashFix, ForcesAWindowBeforeWindows8UntilTheLibraryUnloads) {
    if (!ContinueOnWindows(L"win7")) {
        return;
    }
    RegisterFlash();
    Show("<p>Without the option</p>");
    factory_->SetOptions(FactoryOption::FlashWindowedModeHook);
    Show("<p>Without a browser</p>", {.hasBrowser = false});
    EXPECT_EQ(LoadControl(), L"film.swf transparent");

    const sim::Browser& browser = Show("<p>First</p>");
    EXPECT_EQ(LoadControl(), L"film.swf Window");
    EXPECT_EQ(ProtectionOfFunctionTable(), DWORD{PAGE_READONLY});

    factory_->SetDocumentOptions(DocumentOption::AllowWindowlessFlash);
    EXPECT_EQ(LoadControl(), L"film.swf Window");
    BuildTree(browser);
    EXPECT_EQ(LoadControl(), L"film.swf transparent");

    factory_->SetDocumentOptions(DocumentOption::None);
    Show("<p>Second</p>");
    EXPECT_EQ(LoadControl(), L"film.swf Window");
    EXPECT_EQ(class_->instances, 1);

    Unload();
    ASSERT_EQ(GetModuleHandleW(L"qzdom.dll"), nullptr);
    EXPECT_EQ(LoadControl(), L"film.swf transparent");
    EXPECT_EQ(ProtectionOfFunctionTable(), DWORD{PAGE_READONLY});
}

TEST_F(FlashFix, IsNotTriedAgainAfterFlashWasMissing) {
    if (!ContinueOnWindows(L"win7")) {
        return;
    }
    factory_->SetOptions(FactoryOption::FlashWindowedModeHook);
    Show("<p>First</p>");
    RegisterFlash();
    Show("<p>Second</p>");
    EXPECT_EQ(class_->instances, 0);
}

TEST_F(FlashFix, LeavesFlashAloneFromWindows8On) {
    if (!ContinueOnWindows(L"win8")) {
        return;
    }
    RegisterFlash();
    factory_->SetOptions(FactoryOption::FlashWindowedModeHook);
    Show("<p>Page</p>");
    EXPECT_EQ(class_->instances, 0);
    EXPECT_EQ(LoadControl(), L"film.swf transparent");
}

}  // namespace
}  // namespace qzdom::test
