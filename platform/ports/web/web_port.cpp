// The web port: elements for the components, the page's event queue, modal boxes and file
// dialogs as page dialogs, and waits that suspend the program to the browser (Asyncify).
#include "platform/ports/web/web_port.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/ports/common/time_pattern.h"
#include "platform/ports/web/web_page_calls.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/sysutils.h"

namespace webport {

namespace {

// The page reports the keys and buttons held as the program's shift state bits.
static_assert(page::shift::Shift == forms::ssShift && page::shift::Alt == forms::ssAlt &&
              page::shift::Ctrl == forms::ssCtrl && page::shift::Left == forms::ssLeft &&
              page::shift::Right == forms::ssRight && page::shift::Middle == forms::ssMiddle &&
              page::shift::Double == forms::ssDouble);

// The page hands over a key as the code forms names it by.
static_assert(page::key::Backspace == forms::vkBack && page::key::Tab == forms::vkTab &&
              page::key::Enter == forms::vkReturn && page::key::Escape == forms::vkEscape &&
              page::key::Space == forms::vkSpace && page::key::PageUp == forms::vkPrior &&
              page::key::PageDown == forms::vkNext && page::key::End == forms::vkEnd &&
              page::key::Home == forms::vkHome && page::key::ArrowLeft == forms::vkLeft &&
              page::key::ArrowUp == forms::vkUp && page::key::ArrowRight == forms::vkRight &&
              page::key::ArrowDown == forms::vkDown && page::key::ContextMenu == forms::vkApps &&
              page::key::F1 == forms::vkF1 && page::key::F10 == forms::vkF10);

// The page is told a control's alignment by the name forms gives it.
static_assert(page::align::None == static_cast<int>(forms::TAlign::alNone) &&
              page::align::Left == static_cast<int>(forms::TAlign::alLeft) &&
              page::align::Client == static_cast<int>(forms::TAlign::alClient));

// Where the files of the dialogs live in the program's in-memory file system: a chosen file is
// copied in before the reader opens it, and a saved one is handed to the browser once written.
constexpr const char* kSavedFolder = "/zellbild/saved/";

// The program's file dialogs have no title of their own; where the browser has no save picker,
// the page's name dialog shows the one a save dialog of the desktop's common dialogs has.
constexpr const char* kSaveDialogCaption = "Speichern unter";

// The clock label follows the browser's locale: its long time pattern ("HH:mm:ss" in German)
// and its morning and afternoon markers.
void useBrowserTimeFormat() {
    const std::vector<std::string> parts = browserTimePattern();
    if (parts.size() == 3) {
        rtl::setLongTimeFormat(ports::parseLongTimeFormat(parts[0], parts[1], parts[2]));
    }
}

std::string joinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            text += '\n';
        }
        text += lines[i];
    }
    return text;
}

// A dialog's filter as the page reads it: one line an entry, its description, a tab and the
// extensions of its "*.ext" masks (".zbd") joined by ",". Masks that name no one extension
// ("*.*") are left out: the browser's choosers always offer every file as well. A filter without
// an extension offers the dialog's default one.
std::string pageFilter(const forms::TFileDialog& dialog) {
    std::string text;
    for (const forms::TFileFilterEntry& entry : forms::parseFileFilter(dialog.Filter)) {
        std::string extensions;
        for (const std::string& mask : entry.Masks) {
            if (mask.starts_with("*.") && mask.size() > 2 &&
                mask.find_first_of("*?", 2) == std::string::npos) {
                extensions += (extensions.empty() ? "" : ",") + mask.substr(1);
            }
        }
        if (!extensions.empty()) {
            std::string description = entry.Description;
            std::replace_if(
                description.begin(), description.end(),
                [](char character) { return character == '\t' || character == '\n'; }, ' ');
            text += description + '\t' + extensions + '\n';
        }
    }
    if (text.empty() && !dialog.DefaultExt.empty()) {
        text = "\t." + dialog.DefaultExt + '\n';
    }
    return text;
}

std::string baseName(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool isInput(std::int32_t kind) {
    return kind == page::event::Press || kind == page::event::Key || kind == page::event::Click ||
           kind == page::event::Menu || kind == page::event::PointerDown;
}

}  // namespace

WebPort::WebPort() {
    std::error_code error;
    std::filesystem::create_directories(kSavedFolder, error);
}

WebPort::~WebPort() = default;

int WebPort::idOf(forms::TComponent& component) {
    const auto found = ids_.find(&component);
    if (found != ids_.end()) {
        return found->second;
    }
    const int id = static_cast<int>(components_.size());
    components_.push_back(&component);
    ids_[&component] = id;
    return id;
}

forms::TComponent* WebPort::componentOf(std::int32_t id) const {
    if (id < 0 || static_cast<std::size_t>(id) >= components_.size()) {
        return nullptr;
    }
    return components_[static_cast<std::size_t>(id)];
}

void WebPort::registerComponents(forms::TComponent& owner) {
    for (forms::TComponent* component : owner.Components()) {
        idOf(*component);
        registerComponents(*component);
    }
}

void WebPort::createWindow(forms::TForm& form) {
    if (form_ != nullptr) {
        return;  // the program has one window
    }
    form_ = &form;
    const int formId = idOf(form);
    registerComponents(form);
    zb_create_window(formId, form.Name.c_str(), form.Caption().c_str(),
                     std::max(form.ClientWidth, 0), std::max(form.ClientHeight, 0),
                     forms::ColorToRGB(form.Color));
    paintScale_ = zb_paint_scale();
    // The page tells at once whether a key is the program's; these are the board cursor's.
    for (const forms::TCursorKey& key : forms::CursorKeys()) {
        zb_add_cursor_key(key.Key, static_cast<int>(key.Shift), key.WithCursorOnly ? 1 : 0,
                          key.TakenEverywhere ? 1 : 0);
    }
    if (form.Menu != nullptr) {
        for (forms::TMenuItem* item : form.Menu->Items) {
            // The page tells a shortcut's key at once, before the event reaches a control.
            zb_add_menu_item(idOf(*item), item->Name.c_str(), item->Caption.c_str(),
                             item->Visible ? 1 : 0, forms::ShortCutKey(item->ShortCut),
                             static_cast<int>(forms::ShortCutShiftState(item->ShortCut)));
        }
    }
    buildControls(form, formId);
    for (forms::TLabel* label : form.NamingLabels()) {
        zb_set_label(idOf(*label), idOf(*label->FocusControl));
    }
    int tabIndex = 1;
    for (forms::TWinControl* control : form.TabOrderList()) {
        zb_set_tab_index(idOf(*control), tabIndex++);
    }
    for (forms::TComponent* component : components_) {
        if (auto* timer = dynamic_cast<forms::TTimer*>(component)) {
            timerChanged(*timer);
        }
    }
}

void WebPort::buildControls(const forms::TWinControl& parent, int parentId) {
    for (forms::TControl* control : parent.Controls()) {
        std::int32_t kind = page::element::Panel;
        if (dynamic_cast<forms::TLabel*>(control) != nullptr) {
            kind = page::element::Label;
        } else if (dynamic_cast<forms::TButton*>(control) != nullptr) {
            kind = page::element::Button;
        } else if (dynamic_cast<forms::TMemo*>(control) != nullptr) {
            kind = page::element::Memo;
        } else if (dynamic_cast<forms::TListBox*>(control) != nullptr) {
            kind = page::element::List;
        } else if (dynamic_cast<forms::TPaintBox*>(control) != nullptr) {
            kind = page::element::PaintBox;
        }
        const int id = idOf(*control);
        const forms::FontState font = control->EffectiveFont().state();
        zb_create_control(id, parentId, control->Name.c_str(), kind,
                          static_cast<int>(control->Align), control->Left, control->Top,
                          control->Width, control->Height, font.name.c_str(), font.height,
                          font.bold ? 1 : 0, font.color, forms::ColorToRGB(control->Color),
                          control->Visible ? 1 : 0);
        if (forms::KeepsCaretKeys(control)) {
            zb_keep_caret_keys(id);
        }
        if (auto* memo = dynamic_cast<forms::TMemo*>(control)) {
            zb_set_lines(id, joinLines(memo->Lines.Strings).c_str(), memo->ReadOnly ? 1 : 0,
                         memo->WordWrap ? 1 : 0,
                         memo->BorderStyle == forms::TBorderStyle::bsSingle ? 1 : 0);
        } else if (auto* list = dynamic_cast<forms::TListBox*>(control);
                   list != nullptr && list->Visible) {
            // A hidden list (the puzzle bank) shows nothing: its lines stay with the program.
            zb_set_lines(id, joinLines(list->Items.Strings).c_str(), 1, 0, 1);
        }
        if (kind == page::element::Label || kind == page::element::Button) {
            captionChanged(*control);
        }
        if (auto* paintBox = dynamic_cast<forms::TPaintBox*>(control);
            paintBox != nullptr && paintBox->Grid.Active()) {
            // The first cell's size tells the page's arrangement how large the cells show.
            const forms::TRect cell = paintBox->Grid.CellBounds({1, 1});
            zb_create_grid(id, paintBox->Grid.Name.c_str(), paintBox->Grid.Columns,
                           paintBox->Grid.Rows, cell.Right - cell.Left, cell.Bottom - cell.Top);
        }
        if (auto* container = dynamic_cast<forms::TWinControl*>(control)) {
            buildControls(*container, id);
        }
    }
}

void WebPort::showWindow(forms::TForm& form) {
    forms::TControl* focus = form.FocusOnShow(focusedControl());
    const int focusId = focus == nullptr ? -1 : idOf(*focus);
    // The first paint comes after this, at the scale the page shows the window at.
    paintScale_ = zb_show_window(idOf(form), focusId);
}

void WebPort::showDrawing() {
    for (auto& [box, face] : faces_) {
        if (face->changed()) {
            const auto found = ids_.find(box);
            if (found != ids_.end()) {
                zb_show_pixels(found->second, face->pixels(), face->deviceWidth(),
                               face->deviceHeight(), face->scale());
            }
            face->markShown();
        }
    }
}

void WebPort::dispatch(const page::EventRecord& event) {
    if (isInput(event.kind) && modalDepth_ > 0) {
        return;  // a window under a modal box takes no input
    }
    forms::TComponent* target = componentOf(event.target);
    switch (event.kind) {
        case page::event::Press:
            if (auto* box = dynamic_cast<forms::TPaintBox*>(target)) {
                const auto button =
                    event.button == page::button::Right    ? forms::TMouseButton::mbRight
                    : event.button == page::button::Middle ? forms::TMouseButton::mbMiddle
                                                           : forms::TMouseButton::mbLeft;
                box->MouseDown(button, static_cast<forms::TShiftState>(event.shift), event.x,
                               event.y);
            }
            break;
        case page::event::Key:
            // The page took the key already (its default action is prevented), so what the
            // form leaves goes nowhere.
            if (form_ != nullptr) {
                form_->KeyDown(static_cast<std::uint16_t>(event.x),
                               static_cast<forms::TShiftState>(event.shift),
                               dynamic_cast<forms::TControl*>(target));
            }
            break;
        case page::event::PointerDown:
            if (form_ != nullptr) {
                form_->MouseButtonDown();
            }
            break;
        case page::event::Click:
            if (auto* button = dynamic_cast<forms::TButton*>(target)) {
                button->Click();
            }
            break;
        case page::event::Menu:
            if (auto* item = dynamic_cast<forms::TMenuItem*>(target)) {
                item->Click();
            }
            break;
        case page::event::Paint:
            if (auto* box = dynamic_cast<forms::TPaintBox*>(target)) {
                box->DispatchPendingPaint();
            }
            break;
        case page::event::Rescale:
            rescale();
            break;
        case page::event::Tick:
            if (!timeFormatRead_) {
                // Read when the clock first needs it rather than at start-up, where it would
                // hold back the first board (the page reads it once the board is shown).
                useBrowserTimeFormat();
                timeFormatRead_ = true;
            }
            if (auto* timer = dynamic_cast<forms::TTimer*>(target)) {
                timer->Timer();
            }
            break;
        default:
            break;
    }
    deliverSaves();
}

void WebPort::dispatchWaiting() {
    page::EventRecord event;
    while (!quitRequested_ && zb_pop(&event) != page::event::None) {
        dispatch(event);
    }
}

void WebPort::runMessageLoop() {
    while (!quitRequested_) {
        dispatchWaiting();
        if (quitRequested_) {
            break;
        }
        showDrawing();
        zb_wait(-1);
    }
    quitRequested_ = false;
}

void WebPort::processMessages() {
    // Events the browser holds back until the program returns to it come in first.
    showDrawing();
    zb_yield();
    dispatchWaiting();
}

void WebPort::waitForEvents(std::uint32_t timeoutMs) {
    if (timeoutMs == 0 || zb_has_events() != 0) {
        return;
    }
    showDrawing();
    zb_wait(static_cast<int>(std::min<std::uint32_t>(timeoutMs, 0x7FFFFFFF)));
}

void WebPort::quit() {
    quitRequested_ = true;
}

void WebPort::destroyWindow(forms::TForm& form) {
    if (&form != form_) {
        return;
    }
    for (forms::TComponent* component : components_) {
        if (dynamic_cast<forms::TTimer*>(component) != nullptr) {
            zb_timer(ids_[component], 0, 0);
        }
    }
    zb_destroy_window(idOf(form), 1);
    faces_.clear();
    components_.clear();
    ids_.clear();
    form_ = nullptr;
}

void WebPort::captionChanged(forms::TControl& control) {
    const auto found = ids_.find(&control);
    if (found == ids_.end()) {
        return;  // not on the page yet: the element takes the caption when it is made
    }
    // An auto-sized label's new size follows as a change of its bounds.
    zb_set_caption(found->second, control.Caption().c_str());
}

void WebPort::timerChanged(forms::TTimer& timer) {
    const auto found = ids_.find(&timer);
    if (found == ids_.end()) {
        return;  // started with the window
    }
    zb_timer(found->second, static_cast<int>(std::min<unsigned>(timer.Interval(), 0x7FFFFFFF)),
             timer.Enabled() && timer.Interval() > 0 ? 1 : 0);
}

void WebPort::boundsChanged(forms::TControl& control) {
    const auto found = ids_.find(&control);
    if (found != ids_.end()) {
        zb_set_bounds(found->second, control.Left, control.Top, control.Width, control.Height);
    }
}

bool WebPort::schedulePaint(forms::TPaintBox& paintBox) {
    const auto found = ids_.find(&paintBox);
    if (found == ids_.end()) {
        return false;
    }
    zb_post(page::event::Paint, found->second);
    return true;
}

forms::CanvasDevice* WebPort::controlDevice(forms::TPaintBox& paintBox) {
    if (ids_.find(&paintBox) == ids_.end()) {
        return nullptr;  // not on the page
    }
    std::unique_ptr<PixelDevice>& face = faces_[&paintBox];
    if (!face) {
        face = std::make_unique<PixelDevice>(paintBox.Width, paintBox.Height, paintScale_);
    }
    return face.get();
}

std::unique_ptr<forms::CanvasDevice> WebPort::createBitmapDevice(int width, int height) {
    // A bitmap is drawn onto a paint box, so it is held at the paint boxes' scale; a device of no
    // size only measures, in design pixels.
    const bool measuring = width <= 0 || height <= 0;
    return std::make_unique<PixelDevice>(width, height, measuring ? 1.0 : paintScale_);
}

void WebPort::rescale() {
    const double scale = zb_paint_scale();
    if (scale == paintScale_) {
        return;
    }
    paintScale_ = scale;
    faces_.clear();
    for (forms::TComponent* component : components_) {
        if (auto* box = dynamic_cast<forms::TPaintBox*>(component)) {
            box->Invalidate();
        }
    }
}

void WebPort::runModal(int request) {
    ++modalDepth_;
    while (zb_request_done(request) == 0) {
        dispatchWaiting();
        if (zb_request_done(request) != 0) {
            break;
        }
        showDrawing();
        zb_wait(-1);
    }
    --modalDepth_;
}

void WebPort::messageBox(const std::string& text, const std::string& caption,
                         forms::MessageBoxIcon icon) {
    showDrawing();  // the board behind the box shows its latest state
    const int request =
        zb_message_box(text.c_str(), caption.c_str(), icon == forms::MessageBoxIcon::Stop ? 1 : 0);
    runModal(request);
    zb_forget_request(request);
}

bool WebPort::executeFileDialog(forms::TFileDialog& dialog) {
    const std::string filter = pageFilter(dialog);
    const bool saving = dialog.DialogKind == forms::TFileDialog::Kind::Save;
    int request = 0;
    if (saving) {
        // The name last chosen, or the application's title with the default extension.
        const std::string proposal =
            !dialog.FileName.empty() ? baseName(dialog.FileName)
            : forms::Application != nullptr
                ? forms::applyDefaultExtension(forms::Application->Title, dialog.DefaultExt)
                : std::string();
        request = zb_save_file(proposal.c_str(), kSaveDialogCaption, filter.c_str());
    } else {
        // The page copies the chosen file into the program's file system, and only as much of it
        // as the program reads: a saved game's reader stops after the first MiB, whatever the
        // file's size.
        const auto* open = dynamic_cast<const forms::TOpenDialog*>(&dialog);
        const std::uint64_t readLimit = open != nullptr ? open->ReadLimit : UINT64_MAX;
        request = zb_open_file(filter.c_str(), static_cast<double>(readLimit));
    }
    runModal(request);
    const std::string chosen = requestResult(request);
    if (chosen.empty()) {
        zb_forget_request(request);
        return false;
    }
    if (saving) {
        // The writer writes into the in-memory file system; the file goes to the browser once
        // the command has returned (see deliverSaves).
        dialog.FileName =
            kSavedFolder + forms::applyDefaultExtension(baseName(chosen), dialog.DefaultExt);
        pendingSaves_.push_back(PendingSave{dialog.FileName, request});
    } else {
        zb_forget_request(request);
        dialog.FileName = chosen;  // the chosen file's copy in the in-memory file system
    }
    return true;
}

void WebPort::deliverSaves() {
    while (!pendingSaves_.empty()) {
        const PendingSave save = pendingSaves_.front();
        pendingSaves_.erase(pendingSaves_.begin());
        std::error_code error;
        if (!std::filesystem::is_regular_file(save.path, error)) {
            zb_forget_request(save.request);  // the save failed and said so already
            continue;
        }
        if (zb_deliver_save(save.request, save.path.c_str()) == 0) {
            // The browser refused the bytes (a full disk, a revoked permission).
            messageBox(forms::exceptionBoxText(rtl::EInOutError(101).what()),
                       forms::Application != nullptr ? forms::Application->Title : "",
                       forms::MessageBoxIcon::Stop);
        }
    }
}

void WebPort::focusControl(forms::TControl* control) {
    const auto found = control != nullptr ? ids_.find(control) : ids_.end();
    zb_focus(found != ids_.end() ? found->second : -1);
}

forms::TControl* WebPort::focusedControl() const {
    return dynamic_cast<forms::TControl*>(componentOf(zb_focused()));
}

void WebPort::gridChanged(forms::TPaintBox& paintBox, const forms::TGridChanges& changes) {
    const auto found = ids_.find(&paintBox);
    if (found == ids_.end()) {
        return;
    }
    if (changes.RenamedCells.empty() && !changes.HeadersChanged && !changes.CursorChanged &&
        !changes.Pressed) {
        return;
    }
    // Only what changed crosses to the page: a line "c<cell number>\t<name>" for each renamed
    // cell and, when the headers changed, "h<number>\t<header>" for each, the columns' first.
    const forms::TCellGrid& grid = paintBox.Grid;
    std::string texts;
    const auto addLine = [&texts](char kind, int number, std::string text) {
        std::replace(text.begin(), text.end(), '\n', ' ');
        texts += kind + std::to_string(number) + '\t' + text + '\n';
    };
    for (const forms::TGridCell& cell : changes.RenamedCells) {
        addLine('c', grid.CellIndex(cell), grid.CellName(cell));
    }
    if (changes.HeadersChanged) {
        for (int column = 1; column <= grid.Columns; ++column) {
            addLine('h', column - 1, grid.ColumnHeader(column));
        }
        for (int row = 1; row <= grid.Rows; ++row) {
            addLine('h', grid.Columns + row - 1, grid.RowHeader(row));
        }
    }
    const std::optional<forms::TGridCell> cursor = grid.CursorCell();
    zb_describe_grid(found->second, texts.c_str(), cursor ? cursor->Column : 0,
                     cursor ? cursor->Row : 0, changes.Pressed ? changes.Pressed->Column : 0,
                     changes.Pressed ? changes.Pressed->Row : 0);
}

}  // namespace webport
