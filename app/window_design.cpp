// Writes the main window as data for the page's first frame: the window made on the headless port
// as the program makes it, before its first game, with every control as the web page is told of
// it (web_port.cpp) and as its arrangement reads it (zellbildArrangementPlan).
//
//   zellbild_window_design OUT.json
//
// The build runs it and make_pages.py turns the data into the frame's HTML; the page measures
// what only its own fonts can tell (a label's size to its caption, a line's height).
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <string>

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

std::string jsonLines(const std::vector<std::string>& lines) {
    std::string out = "[";
    for (std::size_t i = 0; i < lines.size(); ++i) {
        out += (i > 0 ? "," : "") + jsonString(lines[i]);
    }
    return out + "]";
}

std::string jsonBox(int left, int top, int width, int height) {
    return "{\"left\":" + std::to_string(left) + ",\"top\":" + std::to_string(top) +
           ",\"width\":" + std::to_string(width) + ",\"height\":" + std::to_string(height) + "}";
}

class DesignWriter {
  public:
    explicit DesignWriter(const forms::TForm& form) : form_(form) {
        for (const forms::TLabel* label : form.NamingLabels()) {
            namedBy_[label->FocusControl] = label->Name;
        }
    }

    std::string json() {
        std::string menu;
        if (form_.Menu != nullptr) {
            for (const forms::TMenuItem* item : form_.Menu->Items) {
                menu += std::string(menu.empty() ? "" : ",") + "{\"name\":" +
                        jsonString(item->Name) + ",\"caption\":" + jsonString(item->Caption) +
                        ",\"visible\":" + (item->Visible ? "true" : "false") + "}";
            }
        }
        addControls(form_, nullptr, 0, 0);
        return "{\"name\":" + jsonString(form_.Name) + ",\"caption\":" +
               jsonString(form_.Caption()) + ",\"width\":" + std::to_string(form_.ClientWidth) +
               ",\"height\":" + std::to_string(form_.ClientHeight) + ",\"color\":" +
               jsonString(cssColor(form_.Color)) + ",\"menu\":[" + menu + "],\"controls\":[" +
               controls_ + "]}\n";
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
                grid = "{\"columns\":" + std::to_string(paintBox->Grid.Columns) +
                       ",\"rows\":" + std::to_string(paintBox->Grid.Rows) + ",\"cellPx\":" +
                       std::to_string(std::min(cell.Right - cell.Left, cell.Bottom - cell.Top)) +
                       "}";
            }
            controls_ += std::string(controls_.empty() ? "" : ",\n") +
                         "{\"name\":" + jsonString(control->Name) + ",\"kind\":\"" + kind +
                         "\",\"parent\":" + (parent ? jsonString(parent->Name) : "null") +
                         ",\"align\":\"" + alignOf(control->Align) + "\",\"bounds\":" +
                         jsonBox(control->Left, control->Top, control->Width, control->Height) +
                         ",\"box\":" +
                         jsonBox(left + control->Left, top + control->Top, control->Width,
                                 control->Height) +
                         ",\"fontPx\":" + std::to_string(font.height) +
                         ",\"bold\":" + (font.bold ? "true" : "false") + ",\"fontColor\":" +
                         jsonString(cssColor(font.color)) + ",\"color\":" +
                         jsonString(cssColor(control->Color)) +
                         ",\"visible\":" + (control->Visible ? "true" : "false") +
                         ",\"caption\":" +
                         (kind == "label" || kind == "button" ? jsonString(control->Caption())
                                                              : "null") +
                         ",\"autoSize\":" + (label != nullptr && label->AutoSize ? "true" : "false") +
                         ",\"lines\":" + (memo != nullptr ? jsonLines(memo->Lines.Strings) : "null") +
                         ",\"wordWrap\":" + (memo != nullptr && memo->WordWrap ? "true" : "false") +
                         ",\"border\":" +
                         (memo != nullptr && memo->BorderStyle == forms::TBorderStyle::bsSingle
                              ? "true"
                              : "false") +
                         ",\"namedBy\":" +
                         (named != namedBy_.end() ? jsonString(named->second) : "null") +
                         ",\"grid\":" + grid + "}";
            if (const auto* inner = dynamic_cast<const forms::TWinControl*>(control)) {
                addControls(*inner, control, left + control->Left, top + control->Top);
            }
        }
    }

    const forms::TForm& form_;
    std::map<const forms::TControl*, std::string> namedBy_;
    std::string controls_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: zellbild_window_design OUT.json\n";
        return 2;
    }
    headlessport::HeadlessPort port;
    std::string json;
    {
        forms::TApplication application(port);
        application.Title = "Zellbild";
        // Made, aligned and created as a window, not yet shown: what the program's window is
        // before its first game starts.
        application.CreateForm(uzellbild::frotor);
        json = DesignWriter(*uzellbild::frotor).json();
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
