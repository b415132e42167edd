// The three exports. This file goes into the DLL only, so that a test program can have factories of its own.

#include "diagnostics/trace.h"
#include "factory/factory_ie.h"
#include "msaa_uia/screen_model.h"
#include "msaa_uia/uia_ie_text.h"
#include "qzdom/qzdom.h"

namespace qzdom {
namespace {

CQZNodeFactoryIE factory;

}  // namespace

extern "C" __declspec(dllexport) IQZNodeFactory* GetQZNodeFactory() noexcept {
    return &factory;
}

extern "C" __declspec(dllexport) HRESULT GetScreenModel(HWND window, IQZScreenModel** model) noexcept try {
    QZ_RETURN_IF_FAILED(Answer(model, nullptr));
    *model = MakeRef<CQZScreenModel>(window).Detach();
    return S_OK;
}
QZ_CATCH_RETURN(E_OUTOFMEMORY)

extern "C" __declspec(dllexport) IQZUiaIEText* GetUiaIEText(HWND window) noexcept try {
    QZ_TRACE_AT_POINT();
    return new CQZUiaIEText(window);
}
QZ_CATCH_RETURN(nullptr)

static_assert(std::is_same_v<decltype(GetQZNodeFactory), GetQZNodeFactoryFunction>);
static_assert(std::is_same_v<decltype(GetScreenModel), GetScreenModelFunction>);
static_assert(std::is_same_v<decltype(GetUiaIEText), GetUiaIETextFunction>);

}  // namespace qzdom

extern "C" const IMAGE_TLS_DIRECTORY _tls_used;  // NOLINT: the linker's name.

/// The C++ runtime inside the DLL opens two handles for a thread that uses it, and closes them only when it hears that
/// the thread ends. After FreeLibrary it hears nothing more, so it is told now, as the loader would have told it.
extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, void* processEnds) {
    if (reason == DLL_PROCESS_DETACH && !processEnds) {
        const auto* callback = reinterpret_cast<const PIMAGE_TLS_CALLBACK*>(_tls_used.AddressOfCallBacks);
        for (; *callback; ++callback) {
            (*callback)(module, DLL_THREAD_DETACH, nullptr);
        }
    }
    return TRUE;
}
