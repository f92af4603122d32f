// The board for screen readers on Windows (MSAA): a paint box that shows a grid of cells answers
// WM_GETOBJECT with an IAccessible table whose simple children are the cells, named with their
// state and described by their clues, the board cursor's cell being the focused one.
#pragma once

#include <windows.h>
// After windows.h: IAccessible. Its interface ids are taken with __uuidof: mingw-w64's import
// library of oleacc.dll names IID_IAccessible as a function, so the symbol is a jump, not an id.
#include <oleacc.h>

#include "platform/forms/forms.h"
#include "platform/ports/win32/win32_canvas.h"

namespace win32port {

// COM interfaces have no virtual destructor: an object deletes itself in its own Release, never
// through an interface pointer.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

// The table of one paint box. The window's port keeps one reference while the window lives and
// disconnects it when the window goes, so a client holding on to it gets an error, not a crash.
// Its bounds and hit test are in screen pixels: the cells' design bounds at the scale's factor
// (nullptr: the design's size).
class GridAccessible final : public IAccessible {
  public:
    GridAccessible(HWND window, forms::TPaintBox& paintBox, const DisplayScale* scale = nullptr);
    GridAccessible(const GridAccessible&) = delete;
    GridAccessible& operator=(const GridAccessible&) = delete;

    // The window is gone: every call from now on fails.
    void disconnect();

    // ---- IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // ---- IDispatch: clients call IAccessible through its table of functions only.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                     UINT*) override;

    // ---- IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override;
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override;
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override;
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override;
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override;
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override;
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override;
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override;
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override;
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override;
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override;
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override;
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override;
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override;
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override;
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height,
                                          VARIANT child) override;
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override;
    HRESULT STDMETHODCALLTYPE accHitTest(long left, long top, VARIANT* child) override;
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override;
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override;
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override;

  private:
    ~GridAccessible() = default;
    // The cell a child id names (1 to columns x rows, row by row); false for the table itself
    // (CHILDID_SELF) and for anything else.
    bool cellOf(const VARIANT& child, forms::TGridCell& cell) const;
    bool isSelf(const VARIANT& child) const;
    long childIdOf(forms::TGridCell cell) const;
    bool hasFocus() const;

    double factor() const { return scale_ != nullptr ? scale_->factor : 1.0; }

    ULONG references_ = 1;
    HWND window_;
    forms::TPaintBox* paintBox_;  // nullptr once disconnected
    const DisplayScale* scale_;
};

#pragma GCC diagnostic pop

// The child id of a cell, as MSAA events and clients name it.
long gridChildId(const forms::TCellGrid& grid, forms::TGridCell cell);

// Passes what changed of a paint box's grid on to the screen readers as WinEvents: a new name
// for each renamed cell, and the focus on the cursor's cell while the board has the focus.
void notifyGridChanged(HWND window, const forms::TCellGrid& grid,
                       const forms::TGridChanges& changes);

// Tells the screen readers that the cursor's cell has the focus, if the cursor shows and its
// paint box has the keyboard focus.
void notifyCursorCellFocused(HWND window, const forms::TCellGrid& grid);

}  // namespace win32port
