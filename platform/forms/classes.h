// The basic classes of the component layer: objects and their events, the shift state and the
// keys, text lists, and components that own components.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace forms {

enum class TMouseButton { mbLeft, mbRight, mbMiddle };

// Modifier keys and mouse buttons held during an event, and the double-click flag.
using TShiftState = unsigned;
constexpr TShiftState ssShift = 1u << 0;
constexpr TShiftState ssAlt = 1u << 1;
constexpr TShiftState ssCtrl = 1u << 2;
constexpr TShiftState ssLeft = 1u << 3;
constexpr TShiftState ssRight = 1u << 4;
constexpr TShiftState ssMiddle = 1u << 5;
constexpr TShiftState ssDouble = 1u << 6;

// A keyboard shortcut: a Windows virtual-key code in the low byte, plus modifier bits.
using TShortCut = std::uint16_t;
constexpr TShortCut scShift = 0x2000;
constexpr TShortCut scCtrl = 0x4000;
constexpr TShortCut scAlt = 0x8000;
// The virtual-key codes the ports translate; letters and digits are their ASCII codes.
constexpr std::uint16_t vkBack = 8;
constexpr std::uint16_t vkTab = 9;
constexpr std::uint16_t vkReturn = 13;
constexpr std::uint16_t vkEscape = 27;
constexpr std::uint16_t vkSpace = 32;
constexpr std::uint16_t vkPrior = 0x21;  // Page Up
constexpr std::uint16_t vkNext = 0x22;   // Page Down
constexpr std::uint16_t vkEnd = 0x23;
constexpr std::uint16_t vkHome = 0x24;
constexpr std::uint16_t vkLeft = 0x25;
constexpr std::uint16_t vkUp = 0x26;
constexpr std::uint16_t vkRight = 0x27;
constexpr std::uint16_t vkDown = 0x28;
constexpr std::uint16_t vkApps = 0x5D;  // the context-menu key
constexpr std::uint16_t vkF1 = 0x70;
constexpr std::uint16_t vkF10 = 0x79;

// The shortcut of a key pressed with the Shift, Ctrl and Alt of a shift state (the mouse
// buttons and the double-click flag play no part); 0, which names no shortcut, for a key code
// beyond one byte.
TShortCut ShortCut(std::uint16_t key, TShiftState shift);
// The key and the shift state (Shift, Ctrl and Alt) a shortcut is made of: ShortCut's inverse.
std::uint16_t ShortCutKey(TShortCut shortCut);
TShiftState ShortCutShiftState(TShortCut shortCut);

class TObject {
  public:
    virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject* sender)>;
using TMouseEvent =
    std::function<void(TObject* sender, TMouseButton button, TShiftState shift, int x, int y)>;

// A list of text lines.
class TStringList {
  public:
    int Count() const { return static_cast<int>(Strings.size()); }
    const std::string& operator[](int index) const {
        return Strings.at(static_cast<size_t>(index));
    }
    void Add(std::string line) { Strings.push_back(std::move(line)); }
    void Assign(const TStringList& source) { Strings = source.Strings; }
    void Clear() { Strings.clear(); }

    std::vector<std::string> Strings;
};

// A component owns the components created with it as owner and frees them with itself.
class TComponent : public TObject {
  public:
    explicit TComponent(TComponent* owner);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    TComponent* Owner() const { return owner_; }
    // The owned components, in the order they were created.
    const std::vector<TComponent*>& Components() const { return components_; }
    TComponent* FindComponent(const std::string& name) const;

    std::string Name;

  private:
    TComponent* owner_;
    std::vector<TComponent*> components_;
};

}  // namespace forms
