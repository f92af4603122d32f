// Writes the main window as data for the page's first frame: the window made on the headless port
// as the program makes it, before its first game, with every control as the web page is told of
// it (web_port.cpp) and as its arrangement reads it (zellbildArrangementPlan).
//
//   zellbild_window_design OUT.json
//
// The build runs it and make_pages.py turns the data into the frame's HTML; the page measures
// what only its own fonts can tell (a label's size to its caption, a line's height).
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/json_text.h"
#include "platform/forms/forms.h"
#include "platform/ports/headless/headless_port.h"
#include "ui/uzellbild.h"

namespace {

using app::jsonString;

// A colour (0x00BBGGRR) as CSS writes it.
std::string cssColor(forms::TColor color) {
    const forms::TColor rgb = forms::ColorToRGB(color);
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", rgb & 0xFF, (rgb >> 8) & 0xFF,
                  (rgb >> 16) & 0xFF);
    return text;
}

std::string kindOf(const forms::TControl& control) {
    if (dynamic_cast<const forms::TLabel*>(&control) != nullptr) {
        return "label";
    }
    if (dynamic_cast<const forms::TButton*>(&control) != nullptr) {
        return "button";
    }
    if (dynamic_cast<const forms::TMemo*>(&control) != nullptr) {
        return "memo";
    }
    if (dynamic_cast<const forms::TListBox*>(&control) != nullptr) {
        return "list";
    }
    if (dynamic_cast<const forms::TPaintBox*>(&control) != nullptr) {
        return "paintbox";
    }
    return "panel";
}

std::string alignOf(forms::TAlign align) {
    switch (align) {
        case forms::TAlign::alLeft:
            return "left";
        case forms::TAlign::alClient:
            return "client";
        case forms::TAlign::alNone:
            break;
    }
    return "none";
}

// A JSON object written field by field, each value already JSON.
class JsonObject {
  public:
    JsonObject& field(const char* name, const std::string& json) {
        text_ += (text_.empty() ? "{\"" : ",\"") + std::string(name) + "\":" + json;
        return *this;
    }
    JsonObject& field(const char* name, int number) { return field(name, std::to_string(number)); }
    JsonObject& flag(const char* name, bool value) { return field(name, value ? "true" : "false"); }
    std::string json() const { return text_.empty() ? "{}" : text_ + "}"; }

  private:
    std::string text_;
};

std::string jsonList(const std::vector<std::string>& jsonItems, const char* separator = ",") {
    std::string out = "[";
    for (std::size_t i = 0; i < jsonItems.size(); ++i) {
        out += (i > 0 ? separator : "") + jsonItems[i];
    }
    return out + "]";
}

std::string jsonBox(int left, int top, int width, int height) {
    return JsonObject()
        .field("left", left)
        .field("top", top)
        .field("width", width)
        .field("height", height)
        .json();
}

// What the program draws on a paint box at first, before any game (its frames and grid lines; text
// is not drawn by the headless port), as rectangles of one colour each, in design pixels: the
// runs of each row of pixels that are not the face's white, a run carried on over the rows below
// that repeat it.
std::string drawnShapes(const headlessport::RecordingDevice& face) {
    struct Shape {
        int left, top, right, bottom;
        forms::TColor color;
    };
    std::vector<Shape> done;
    std::vector<Shape> open;
    for (int y = 0; y <= face.height(); ++y) {
        std::vector<Shape> runs;
        for (int x = 0; y < face.height() && x < face.width();) {
            const forms::TColor color = face.pixel(x, y) & 0xFFFFFF;
            int end = x + 1;
            while (end < face.width() && (face.pixel(end, y) & 0xFFFFFF) == color) {
                ++end;
            }
            if (color != 0xFFFFFF) {
                runs.push_back(Shape{x, y, end, y + 1, color});
            }
            x = end;
        }
        std::vector<Shape> carried;
        for (Shape& run : runs) {
            const auto same = std::find_if(open.begin(), open.end(), [&run](const Shape& shape) {
                return shape.left == run.left && shape.right == run.right &&
                       shape.color == run.color;
            });
            if (same != open.end()) {
                run.top = same->top;
                open.erase(same);
            }
            carried.push_back(run);
        }
        done.insert(done.end(), open.begin(), open.end());
        open = carried;
    }
    std::vector<std::string> shapes;
    for (const Shape& shape : done) {
        shapes.push_back("[" + std::to_string(shape.left) + "," + std::to_string(shape.top) + "," +
                         std::to_string(shape.right - shape.left) + "," +
                         std::to_string(shape.bottom - shape.top) + "," +
                         jsonString(cssColor(shape.color)) + "]");
    }
    return jsonList(shapes);
}

class DesignWriter {
  public:
    // `drawings`: what each paint box shows at first (drawnShapes), by its name.
    DesignWriter(const forms::TForm& form, std::map<std::string, std::string> drawings)
        : form_(form), drawings_(std::move(drawings)) {
        for (const forms::TLabel* label : form.NamingLabels()) {
            namedBy_[label->FocusControl] = label->Name;
        }
    }

    std::string json() {
        std::vector<std::string> menu;
        if (form_.Menu != nullptr) {
            for (const forms::TMenuItem* item : form_.Menu->Items) {
                menu.push_back(JsonObject()
                                   .field("name", jsonString(item->Name))
                                   .field("caption", jsonString(item->Caption))
                                   .flag("visible", item->Visible)
                                   .json());
            }
        }
        addControls(form_, nullptr, 0, 0);
        return JsonObject()
                   .field("name", jsonString(form_.Name))
                   .field("caption", jsonString(form_.Caption()))
                   .field("width", form_.ClientWidth)
                   .field("height", form_.ClientHeight)
                   .field("color", jsonString(cssColor(form_.Color)))
                   .field("menu", jsonList(menu))
                   .field("controls", jsonList(controls_, ",\n"))
                   .json() +
               "\n";
    }

  private:
    // Each control after its parent, as the port makes them; `parent` is null for the window's
    // own controls, which the page places on its client area. (left, top) is the parent's place
    // in the client area.
    void addControls(const forms::TWinControl& container, const forms::TControl* parent, int left,
                     int top) {
        for (const forms::TControl* control : container.Controls()) {
            const forms::FontState font = control->EffectiveFont().state();
            const auto* label = dynamic_cast<const forms::TLabel*>(control);
            const auto* memo = dynamic_cast<const forms::TMemo*>(control);
            const auto* paintBox = dynamic_cast<const forms::TPaintBox*>(control);
            const std::string kind = kindOf(*control);
            const auto named = namedBy_.find(control);
            std::string grid = "null";
            if (paintBox != nullptr && paintBox->Grid.Active()) {
                // The first cell's size tells the page's arrangement how large the cells show.
                const forms::TRect cell = paintBox->Grid.CellBounds({1, 1});
                grid =
                    JsonObject()
                        .field("columns", paintBox->Grid.Columns)
                        .field("rows", paintBox->Grid.Rows)
                        .field("cellPx", std::min(cell.Right - cell.Left, cell.Bottom - cell.Top))
                        .json();
            }
            std::string lines = "null";
            if (memo != nullptr) {
                std::vector<std::string> texts;
                for (const std::string& line : memo->Lines.Strings) {
                    texts.push_back(jsonString(line));
                }
                lines = jsonList(texts);
            }
            const bool captioned = kind == "label" || kind == "button";
            controls_.push_back(
                JsonObject()
                    .field("name", jsonString(control->Name))
                    .field("kind", jsonString(kind))
                    .field("parent", parent != nullptr ? jsonString(parent->Name) : "null")
                    .field("align", jsonString(alignOf(control->Align)))
                    .field("bounds",
                           jsonBox(control->Left, control->Top, control->Width, control->Height))
                    .field("box", jsonBox(left + control->Left, top + control->Top, control->Width,
                                          control->Height))
                    .field("fontPx", font.height)
                    .flag("bold", font.bold)
                    .field("fontColor", jsonString(cssColor(font.color)))
                    .field("color", jsonString(cssColor(control->Color)))
                    .flag("visible", control->Visible)
                    .field("caption", captioned ? jsonString(control->Caption()) : "null")
                    .flag("autoSize", label != nullptr && label->AutoSize)
                    .field("lines", lines)
                    .flag("wordWrap", memo != nullptr && memo->WordWrap)
                    .flag("border",
                          memo != nullptr && memo->BorderStyle == forms::TBorderStyle::bsSingle)
                    .field("namedBy", named != namedBy_.end() ? jsonString(named->second) : "null")
                    .field("grid", grid)
                    .field("drawn",
                           drawings_.contains(control->Name) ? drawings_.at(control->Name) : "null")
                    .json());
            if (const auto* inner = dynamic_cast<const forms::TWinControl*>(control)) {
                addControls(*inner, control, left + control->Left, top + control->Top);
            }
        }
    }

    const forms::TForm& form_;
    std::map<std::string, std::string> drawings_;
    std::map<const forms::TControl*, std::string> namedBy_;
    std::vector<std::string> controls_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: zellbild_window_design OUT.json\n";
        return 2;
    }
    // The window is made twice, each time as the program makes it, before its first game: once
    // to paint its paint boxes, whose paint changes the window (a caption), once to be written
    // down as it stands before that.
    std::map<std::string, std::string> drawings;
    {
        headlessport::HeadlessPort port;
        port.rasterise = true;
        forms::TApplication application(port);
        application.Title = "Zellbild";
        application.CreateForm(uzellbild::frotor);
        forms::ForEachControl(*uzellbild::frotor, [&port, &drawings](forms::TControl& control) {
            if (auto* box = dynamic_cast<forms::TPaintBox*>(&control)) {
                box->Paint();
                drawings[box->Name] = drawnShapes(port.screen(*box));
            }
        });
        application.DestroyForms();
    }
    std::string json;
    {
        headlessport::HeadlessPort port;
        forms::TApplication application(port);
        application.Title = "Zellbild";
        // Made, aligned and created as a window, not yet shown.
        application.CreateForm(uzellbild::frotor);
        json = DesignWriter(*uzellbild::frotor, drawings).json();
        application.DestroyForms();
    }
    std::ofstream out(argv[1], std::ios::binary);
    out << json;
    out.close();
    if (!out) {
        std::cerr << "zellbild_window_design: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
