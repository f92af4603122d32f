// The file dialogs and the text rules they follow: the filter and the default extension.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/forms/classes.h"

namespace forms {

class TFileDialog : public TComponent {
  public:
    enum class Kind { Open, Save };
    TFileDialog(TComponent* owner, Kind kind) : TComponent(owner), DialogKind(kind) {}
    const Kind DialogKind;
    std::string DefaultExt;  // without the dot
    std::string Filter;      // "Description|masks" pairs joined by "|", masks joined by ";"
    std::string FileName;    // the name last chosen, proposed again
    // Runs the dialog modally; true when the user confirmed a name (then in FileName).
    bool Execute();
};

class TOpenDialog : public TFileDialog {
  public:
    explicit TOpenDialog(TComponent* owner) : TFileDialog(owner, Kind::Open) {}
    // How far into the chosen file the program reads. A port that copies the file before the
    // program can read it (the browser's) copies no more than this.
    std::uint64_t ReadLimit = UINT64_MAX;
};

class TSaveDialog : public TFileDialog {
  public:
    explicit TSaveDialog(TComponent* owner) : TFileDialog(owner, Kind::Save) {}
};

// One entry of a file dialog's filter: "Zellbild (*.zbd)" with the masks {"*.zbd"}.
struct TFileFilterEntry {
    std::string Description;
    std::vector<std::string> Masks;
    bool operator==(const TFileFilterEntry&) const = default;
};

// Reads "Description|masks|Description|masks...": the masks of an entry are separated by ";"
// and stripped of blanks; an entry without a mask, and a description without its masks at the
// end, are left out.
std::vector<TFileFilterEntry> parseFileFilter(const std::string& filter);

// "name" with ".ext" added when the last path segment has no extension; ext without its dot.
std::string applyDefaultExtension(const std::string& name, const std::string& ext);

}  // namespace forms
