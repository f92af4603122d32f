// The board's input for the web port: the mouse and the pen press as they go down, and a finger's
// gestures become presses: a tap the left button, a long press or a two-finger tap the right one.
// Made by web_page.js, which hands it modifiers (an event's Shift, Alt and Ctrl as the program's
// shift bits) and codes (button: the numbers of the Left, Right and Middle buttons; shift: the
// bits of the Left, Right and Middle buttons held and of a Double click), and attaches each paint
// box with press(button, x, y, shift), which queues one press of the program's mouse-down at a
// pixel of the paint box.
function zellbildBoardInput(modifiers, codes) {
  'use strict';

  // The finger held this long without moving is a long press. 400 ms is Android's long-press
  // timeout, so the board answers when the phone's own long presses do; it is well above a
  // deliberate tap (about 100 to 200 ms) and below the 500 ms after which the browsers start their
  // own long-press actions, which the board switches off anyway.
  const HOLD_MS = 400;
  // A finger that moves further than this (CSS pixels) pans or pinches: the browser's, no press.
  const SLOP_PX = 8;
  const LEFT = codes.button.Left, RIGHT = codes.button.Right, MIDDLE = codes.button.Middle;
  // The held button's bit of the program's shift state, as a mouse press sets it.
  const HELD = {};
  HELD[LEFT] = codes.shift.Left;
  HELD[RIGHT] = codes.shift.Right;
  HELD[MIDDLE] = codes.shift.Middle;

  // A design pixel of the paint box from a point of the page, through the element's box as shown
  // (scaled, or arranged for a small screen): the program's size of it is its own style's, the
  // canvas's pixels being the screen's.
  function boardPoint(canvas, clientX, clientY) {
    const box = canvas.getBoundingClientRect();
    return {
      x: Math.floor((clientX - box.left) * parseFloat(canvas.style.width) / box.width),
      y: Math.floor((clientY - box.top) * parseFloat(canvas.style.height) / box.height)
    };
  }

  function attach(canvas, press) {
    let lastPointer = 'mouse';

    // The mouse as ever: every button going down is a press, at once.
    canvas.addEventListener('mousedown', function(event) {
      // A touch or pen's compatibility mouse event where the browser still sends one: that
      // press was taken from the pointer event already.
      if (lastPointer !== 'mouse') return;
      if (event.button > 2) return;
      event.preventDefault();  // no focus change, no selection, no autoscroll on the middle button
      const at = boardPoint(canvas, event.clientX, event.clientY);
      const button = event.button === 0 ? LEFT : event.button === 2 ? RIGHT : MIDDLE;
      const shift = modifiers(event) | (event.buttons & 1 ? HELD[LEFT] : 0) | (event.buttons & 2 ? HELD[RIGHT] : 0) |
          (event.buttons & 4 ? HELD[MIDDLE] : 0) | (event.detail >= 2 ? codes.shift.Double : 0);
      press(button, at.x, at.y, shift);
    });
    canvas.addEventListener('contextmenu', function(event) { event.preventDefault(); });

    // The pen like the mouse: the tip is the left button, the barrel button the right one (the
    // browsers report it as button 2 when it goes down with the pen, or held in buttons when the
    // tip touches with it held).
    function penDown(event) {
      const button = event.button === 2 || (event.button === 0 && (event.buttons & 2)) ? RIGHT :
          event.button === 0                                                           ? LEFT :
          event.button === 1                                                           ? MIDDLE :
                                                                                         null;
      if (button === null) return;  // the eraser
      const at = boardPoint(canvas, event.clientX, event.clientY);
      press(button, at.x, at.y, modifiers(event) | HELD[button]);
    }

    // The fingers on the board: one gesture at a time, from the first finger down until the last
    // is up. first: that finger's id, where it went down and the paint-box pixel there; second:
    // the second finger's; pending: no press decided yet (the gesture may still become any).
    let gesture = null;

    function endGesture() {
      if (gesture.timer !== null) clearTimeout(gesture.timer);
      gesture.timer = null;
      gesture.pending = false;
    }

    function onHoldTime() {
      gesture.timer = null;
      if (!gesture.pending) return;
      const twoFingers = gesture.second !== null;
      endGesture();
      if (twoFingers) return;  // two fingers held still are neither a tap nor a long press
      // The right press when the time is reached, confirmed by a short vibration where the
      // device has one (browsers without it, or without the user's first tap, refuse quietly).
      if (navigator.vibrate) {
        try {
          navigator.vibrate(20);
        } catch (error) { /* no vibration then */
        }
      }
      press(RIGHT, gesture.first.point.x, gesture.first.point.y, HELD[RIGHT]);
    }

    function fingerDown(event) {
      const finger = {
        id: event.pointerId,
        x: event.clientX,
        y: event.clientY,
        point: boardPoint(canvas, event.clientX, event.clientY)
      };
      if (gesture === null) {
        // The hold time runs from the moment the finger went down, which a busy page hears of
        // some milliseconds later (a time stamp on another clock, as old browsers had, counts as
        // heard at once).
        let late = performance.now() - event.timeStamp;
        if (!(late >= 0 && late < HOLD_MS)) late = 0;
        gesture = {
          first: finger,
          second: null,
          down: new Set([finger.id]),
          pending: true,
          timer: setTimeout(onHoldTime, HOLD_MS - late)
        };
        return;
      }
      gesture.down.add(finger.id);
      if (!gesture.pending) return;
      if (gesture.second === null) {
        gesture.second = finger;
      } else {
        endGesture();  // three fingers: none of the board's gestures
      }
    }

    function fingerMoved(event) {
      if (gesture === null || !gesture.pending) return;
      const finger = event.pointerId === gesture.first.id         ? gesture.first :
          gesture.second && event.pointerId === gesture.second.id ? gesture.second :
                                                                    null;
      if (finger === null) return;
      if (Math.hypot(event.clientX - finger.x, event.clientY - finger.y) > SLOP_PX) endGesture();
    }

    function fingerUp(event, cancelled) {
      if (gesture === null || !gesture.down.has(event.pointerId)) return;
      if (!cancelled) fingerMoved(event);
      if (gesture.pending && !cancelled) {
        // A tap is the left press, a two-finger tap the right one; both where the first finger
        // went down, as the first finger to lift ends them.
        const button = gesture.second !== null ? RIGHT : LEFT;
        endGesture();
        press(button, gesture.first.point.x, gesture.first.point.y, HELD[button]);
      } else if (cancelled) {
        endGesture();  // the browser took the fingers over (a pan or a pinch)
      }
      gesture.down.delete(event.pointerId);
      if (gesture.down.size === 0) gesture = null;
    }

    canvas.addEventListener('pointerdown', function(event) {
      lastPointer = event.pointerType;
      if (event.pointerType === 'mouse') return;
      // Keeps the browser from sending this pointer's compatibility mouse events.
      event.preventDefault();
      if (event.pointerType === 'pen') {
        penDown(event);
      } else {
        fingerDown(event);
      }
    });
    canvas.addEventListener('pointermove', function(event) {
      if (event.pointerType === 'touch') fingerMoved(event);
    });
    canvas.addEventListener('pointerup', function(event) {
      if (event.pointerType === 'touch') fingerUp(event, false);
    });
    canvas.addEventListener('pointercancel', function(event) {
      if (event.pointerType === 'touch') fingerUp(event, true);
    });
  }

  return { attach: attach, holdMs: HOLD_MS };
}
