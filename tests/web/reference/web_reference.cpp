// The desktop program's answers for the browser tests: runs the main window on the headless port
// through the steps given on the command line and reports what the desktop shows.
//
//   web_reference [--now EPOCH_MS] [--load FILE] [--press left|right|middle X Y] [--save FILE]
//                 [--board OUT.ppm] ...
//
// Steps run in the order given. --now sets the clock to that moment (UTC), --board writes the
// paint box's pixels as a binary PPM. At the end a JSON object goes to standard output: the
// message boxes shown (text, caption, icon) and the captions of the move and clock labels.
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/json_text.h"
#include "platform/forms/forms.h"
#include "platform/ports/headless/headless_port.h"
#include "platform/rtl/datetime.h"
#include "ui/uzellbild.h"

namespace {

using app::jsonString;

// The date-time value the browser's clock gives for a moment, read in UTC as the tests run it.
rtl::TDateTime dateTimeOf(long long epochMilliseconds) {
    const std::time_t seconds = static_cast<std::time_t>(epochMilliseconds / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    return rtl::encodeDateTime(utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday, utc.tm_hour,
                               utc.tm_min, utc.tm_sec, static_cast<int>(epochMilliseconds % 1000));
}

bool writeBoard(headlessport::RecordingDevice& face, const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << face.width() << ' ' << face.height() << "\n255\n";
    for (int y = 0; y < face.height(); ++y) {
        for (int x = 0; x < face.width(); ++x) {
            const forms::TColor color = face.pixel(x, y);
            const char rgb[3] = {static_cast<char>(color & 0xFF),
                                 static_cast<char>((color >> 8) & 0xFF),
                                 static_cast<char>((color >> 16) & 0xFF)};
            out.write(rgb, 3);
        }
    }
    return static_cast<bool>(out);
}

int usage() {
    std::cerr << "usage: web_reference [--now MS] [--load FILE] [--press left|right|middle X Y] "
                 "[--save FILE] [--board OUT.ppm] ...\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    headlessport::HeadlessPort port;
    port.rasterise = true;
    std::optional<std::string> dialogAnswer;
    port.onFileDialog = [&dialogAnswer](forms::TFileDialog&) { return dialogAnswer; };
    int status = 0;
    {
        forms::TApplication application(port);
        application.Title = "Zellbild";
        application.CreateForm(uzellbild::frotor);
        application.ShowMainForm();
        port.processMessages();
        uzellbild::Tfrotor& form = *uzellbild::frotor;

        for (std::size_t i = 0; i < args.size() && status == 0; ++i) {
            const std::string& step = args[i];
            const bool hasValue = i + 1 < args.size();
            if (step == "--now" && hasValue) {
                port.clock().setNow(dateTimeOf(std::atoll(args[++i].c_str())));
            } else if ((step == "--load" || step == "--save") && hasValue) {
                dialogAnswer = args[++i];
                port.postClick(step == "--load" ? *form.Button2 : *form.Button1);
                port.processMessages();
            } else if (step == "--press" && i + 3 < args.size()) {
                const std::string& name = args[i + 1];
                const auto button = name == "right"    ? forms::TMouseButton::mbRight
                                    : name == "middle" ? forms::TMouseButton::mbMiddle
                                                       : forms::TMouseButton::mbLeft;
                port.postPress(*form.Pb1, button, std::atoi(args[i + 2].c_str()),
                               std::atoi(args[i + 3].c_str()));
                port.processMessages();
                i += 3;
            } else if (step == "--board" && hasValue) {
                if (!writeBoard(port.screen(*form.Pb1), args[++i])) {
                    std::cerr << "web_reference: cannot write " << args[i] << "\n";
                    status = 1;
                }
            } else {
                status = usage();
            }
        }

        if (status == 0) {
            std::cout << "{\"messages\":[";
            const auto& boxes = port.messageBoxes();
            for (std::size_t i = 0; i < boxes.size(); ++i) {
                std::cout << (i > 0 ? "," : "") << "{\"text\":" << jsonString(boxes[i].text)
                          << ",\"caption\":" << jsonString(boxes[i].caption) << ",\"stop\":"
                          << (boxes[i].icon == forms::MessageBoxIcon::Stop ? "true" : "false")
                          << "}";
            }
            std::cout << "],\"moves\":" << jsonString(form.L39->Caption())
                      << ",\"clock\":" << jsonString(form.L2->Caption()) << "}\n";
        }
        application.DestroyForms();
    }
    return status;
}
