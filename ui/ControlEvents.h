#pragma once
// The event types of the controls' user input: clicks, the mouse, dragging,
// docking and keys. A handler is a function of the receiving object; an
// empty one is not called. Mouse and drag coordinates are in the client
// coordinates of the sender.
//
// The headless model has no drag objects: the source of a drag is the
// control being dragged, and a drag or dock start names only its sender.
#include <cstdint>
#include <functional>

#include "platform/Component.h"

namespace mcost::inline ui {

enum class TMouseButton { mbLeft, mbRight, mbMiddle };
enum class TDragState { dsDragEnter, dsDragLeave, dsDragMove };

// The keys and mouse buttons held: a set of the bits below.
using TShiftState = unsigned;
inline constexpr TShiftState ssShift = 1U << 0;
inline constexpr TShiftState ssAlt = 1U << 1;
inline constexpr TShiftState ssCtrl = 1U << 2;
inline constexpr TShiftState ssLeft = 1U << 3;
inline constexpr TShiftState ssRight = 1U << 4;
inline constexpr TShiftState ssMiddle = 1U << 5;
inline constexpr TShiftState ssDouble = 1U << 6;

using TNotifyEvent = std::function<void(TComponent* sender)>;
using TMouseEvent = std::function<void(TComponent* sender, TMouseButton button, TShiftState shift, int x, int y)>;
using TMouseMoveEvent = std::function<void(TComponent* sender, TShiftState shift, int x, int y)>;
using TDragDropEvent = std::function<void(TComponent* sender, TComponent* source, int x, int y)>;
// The handler answers in accept whether the sender takes the drop.
using TDragOverEvent =
    std::function<void(TComponent* sender, TComponent* source, int x, int y, TDragState state, bool& accept)>;
// x, y: where the drag or dock ended, in the target's client coordinates
// (target none when it was dropped nowhere).
using TEndDragEvent = std::function<void(TComponent* sender, TComponent* target, int x, int y)>;
// A handler may change the key (a virtual key code) or clear it (0): the
// control's own handling then sees the changed key, or none.
using TKeyEvent = std::function<void(TComponent* sender, std::uint16_t& key, TShiftState shift)>;
using TKeyPressEvent = std::function<void(TComponent* sender, char& key)>;

}  // namespace mcost::inline ui
