// The component library's basic types, which every unit above shares: the
// object that raises an event, the event handlers' types, the mouse buttons,
// the shift state and the codes of the keys the game looks at.
#pragma once

#include <QObject>

#include <functional>

// Every event handler receives the object that raised the event.
using TObject = QObject;

using TNotifyEvent = std::function<void(TObject* Sender)>;

enum TMouseButton { mbLeft, mbRight, mbMiddle };

// Shift state flags; ssDouble marks the second press of a double-click.
enum : unsigned { ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32, ssDouble = 64 };
using TShiftState = unsigned;

using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
// A request for a context menu: the right button, the Menu key or Shift+F10;
// X and Y in the control's own coordinates.
using TContextPopupEvent = std::function<void(TObject* Sender, int X, int Y)>;

// Key codes as the component library numbers them: the keys the game looks at.
enum : unsigned short {
    VK_RETURN = 0x0D,
    VK_ESCAPE = 0x1B,
    VK_SPACE = 0x20,
    VK_LEFT = 0x25,
    VK_UP = 0x26,
    VK_RIGHT = 0x27,
    VK_DOWN = 0x28,
};
// Letter keys are their capital letter's code, 'A' to 'Z'.
using TKeyEvent = std::function<void(TObject* Sender, unsigned short& Key, TShiftState Shift)>;
