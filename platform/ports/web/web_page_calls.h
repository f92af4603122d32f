// The page's calls (ZellbildPage of web_page.js) as the web port makes them, and the texts the
// page hands back. Included by web_port.cpp alone: an EM_JS defines its script as a symbol, which
// a second file including this would define again.
#pragma once

#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ports/web/web_page_contract.h"

namespace webport {

// clang-format off
// The waits. Each returns to the browser until the page has news, so the program's nested loops
// (the reveal's wait, a modal box) cost no processor time while nothing happens.
EM_ASYNC_JS(void, zb_wait, (int timeoutMs), {
    await ZellbildPage.wait(timeoutMs);
});
EM_ASYNC_JS(void, zb_yield, (), {
    await ZellbildPage.yieldToBrowser();
});
EM_ASYNC_JS(int, zb_deliver_save, (int request, const char* path), {
    return await ZellbildPage.deliverSave(request, UTF8ToString(path));
});
// Returns once the page has laid the window out, with the scale it shows the paint boxes at.
EM_ASYNC_JS(double, zb_show_window, (int id, int focusId), {
    return await ZellbildPage.showWindow(id, focusId);
});
EM_JS(int, zb_pop, (page::EventRecord* event), {
    return ZellbildPage.pop(event);
});
EM_JS(int, zb_has_events, (), {
    return ZellbildPage.hasEvents() ? 1 : 0;
});
EM_JS(void, zb_post, (int kind, int target), {
    ZellbildPage.post(kind, target);
});
EM_JS(void, zb_set_bounds, (int id, int left, int top, int width, int height), {
    ZellbildPage.setBounds(id, left, top, width, height);
});
EM_JS(void, zb_create_window, (int id, const char* name, const char* caption, int width, int height,
                               std::uint32_t color), {
    ZellbildPage.createWindow(id, UTF8ToString(name), UTF8ToString(caption), width, height, color);
});
EM_JS(void, zb_add_menu_item, (int id, const char* name, const char* caption, int visible,
                               int key, int shift), {
    ZellbildPage.addMenuItem(id, UTF8ToString(name), UTF8ToString(caption), visible !== 0, key,
                             shift);
});
EM_JS(void, zb_create_control, (int id, int parentId, const char* name, int kind, int align,
                                int left, int top, int width, int height, const char* fontName,
                                int fontHeight, int bold, std::uint32_t fontColor,
                                std::uint32_t color, int visible), {
    ZellbildPage.createControl(id, parentId, UTF8ToString(name), kind, align, left, top, width,
                               height, UTF8ToString(fontName), fontHeight, bold !== 0, fontColor,
                               color, visible !== 0);
});
EM_JS(void, zb_keep_caret_keys, (int id), {
    ZellbildPage.keepCaretKeys(id);
});
EM_JS(void, zb_set_label, (int labelId, int controlId), {
    ZellbildPage.setLabel(labelId, controlId);
});
EM_JS(void, zb_add_cursor_key, (int key, int shift, int withCursorOnly, int takenEverywhere), {
    ZellbildPage.addCursorKey(key, shift, withCursorOnly !== 0, takenEverywhere !== 0);
});
EM_JS(void, zb_create_grid, (int id, const char* name, int columns, int rows, int cellWidth,
                             int cellHeight), {
    ZellbildPage.createGrid(id, UTF8ToString(name), columns, rows, cellWidth, cellHeight);
});
EM_JS(void, zb_describe_grid, (int id, const char* texts, int cursorColumn, int cursorRow,
                               int pressedColumn, int pressedRow), {
    ZellbildPage.describeGrid(id, UTF8ToString(texts), cursorColumn, cursorRow, pressedColumn,
                              pressedRow);
});
EM_JS(void, zb_focus, (int id), {
    ZellbildPage.focusComponent(id);
});
EM_JS(int, zb_focused, (), {
    return ZellbildPage.focusedId();
});
EM_JS(void, zb_set_lines, (int id, const char* text, int readOnly, int wordWrap, int border), {
    ZellbildPage.setLines(id, UTF8ToString(text), readOnly !== 0, wordWrap !== 0, border !== 0);
});
EM_JS(void, zb_set_tab_index, (int id, int index), {
    ZellbildPage.setTabIndex(id, index);
});
EM_JS(void, zb_set_caption, (int id, const char* caption), {
    ZellbildPage.setCaption(id, UTF8ToString(caption));
});

EM_JS(void, zb_destroy_window, (int id, int ended), {
    ZellbildPage.destroyWindow(id, ended !== 0);
});
EM_JS(void, zb_timer, (int id, int interval, int running), {
    ZellbildPage.setTimer(id, interval, running !== 0);
});
EM_JS(void, zb_show_pixels, (int id, const std::uint32_t* pixels, int width, int height,
                             double scale), {
    ZellbildPage.showPixels(id, pixels, width, height, scale);
});
EM_JS(double, zb_paint_scale, (), {
    return ZellbildPage.paintScale();
});
EM_JS(int, zb_message_box, (const char* text, const char* caption, int stop), {
    return ZellbildPage.messageBox(UTF8ToString(text), UTF8ToString(caption), stop !== 0);
});
EM_JS(int, zb_open_file, (const char* filter, double readLimit), {
    return ZellbildPage.openFile(UTF8ToString(filter), readLimit);
});
EM_JS(int, zb_save_file, (const char* suggestedName, const char* caption, const char* filter), {
    return ZellbildPage.saveFile(UTF8ToString(suggestedName), UTF8ToString(caption),
                                 UTF8ToString(filter));
});
EM_JS(int, zb_request_done, (int request), {
    return ZellbildPage.requestDone(request) ? 1 : 0;
});
EM_JS(int, zb_request_result_length, (int request), {
    return lengthBytesUTF8(ZellbildPage.requestResult(request)) + 1;
});
EM_JS(void, zb_request_result, (int request, char* buffer, int size), {
    stringToUTF8(ZellbildPage.requestResult(request), buffer, size);
});
EM_JS(void, zb_forget_request, (int request), {
    ZellbildPage.forgetRequest(request);
});
EM_JS(int, zb_time_pattern_length, (), {
    return lengthBytesUTF8(ZellbildPage.timePattern().join("\n")) + 1;
});
EM_JS(void, zb_time_pattern, (char* buffer, int size), {
    stringToUTF8(ZellbildPage.timePattern().join("\n"), buffer, size);
});
// clang-format on

// A text the page hands over: its length in UTF-8 with the end mark, then the text itself.
template <class Fill>
std::string textFromPage(int length, const Fill& fill) {
    std::string text(static_cast<std::size_t>(std::max(length, 1)), '\0');
    fill(text.data(), length);
    text.resize(std::char_traits<char>::length(text.c_str()));
    return text;
}

inline std::string requestResult(int request) {
    return textFromPage(zb_request_result_length(request), [request](char* buffer, int size) {
        zb_request_result(request, buffer, size);
    });
}

// The browser's long time pattern and its morning and afternoon markers, in this order.
inline std::vector<std::string> browserTimePattern() {
    const std::string joined = textFromPage(zb_time_pattern_length(), zb_time_pattern);
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = joined.find('\n', start);
        parts.push_back(joined.substr(start, end - start));
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    return parts;
}

}  // namespace webport
