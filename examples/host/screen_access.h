#pragma once

#include "shown_page.h"

namespace qzdom::example {

/// A model of what the window shows, which is not laid out yet.
inline Owned<IQZScreenModel> CreateScreenModel(const Library& dll, HWND window) {
    IQZScreenModel* created = nullptr;
    Check(dll.Export<GetScreenModelFunction>("GetScreenModel")(window, &created), L"GetScreenModel");
    Owned<IQZScreenModel> model(created);

    // Without bounds, the model would also hold the graphics that are scrolled out of sight.
    RECT bounds{};
    GetWindowRect(window, &bounds);
    Check(model->SetBounds(&bounds), L"SetBounds");
    return model;
}

}  // namespace qzdom::example
