// The input kinds of the browser tests on the board: the mouse, a finger (tap, long press,
// two-finger tap, drag) and a pen (tip and barrel button), each through the engine's own input
// emulation: the DevTools protocol's touch and pen events in Chromium, WebDriver BiDi's pointer
// actions in Firefox (which has no pen among them).
import {engine} from './support.mjs';

// The page's long-press time (web_page_pointer.js).
export const holdMs = 400;

export const inputs = engine === 'firefox' ? ['mouse', 'touch'] : ['mouse', 'touch', 'pen'];

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

async function cdp(page, method, params) {
  const session = page.zellbildInputSession || (page.zellbildInputSession = await page.createCDPSession());
  return session.send(method, params);
}

async function bidiActions(page, actions) {
  return page.browser().connection.send('input.performActions', { context: page.mainFrame()._id, actions });
}

// ---- Fingers. A finger is { id, x, y }; each event names the fingers it changes.

function touchPoint(finger) { return { x: finger.x, y: finger.y, id: finger.id, radiusX: 1, radiusY: 1, force: 0.5 }; }

function fingerSource(finger, actions) {
  return { type: 'pointer', id: `finger${finger.id}`, parameters: { pointerType: 'touch' }, actions };
}

// Puts the fingers down one after the other (the first one first), where they are.
export async function fingersDown(page, fingers) {
  if (engine === 'firefox') {
    // One action list a finger; a finger waits while those before it go down.
    await bidiActions(page, fingers.map((finger, index) => fingerSource(finger, [
                                          ...Array(2 * index).fill({ type: 'pause', duration: 0 }),
                                          { type: 'pointerMove', x: Math.round(finger.x), y: Math.round(finger.y) },
                                          { type: 'pointerDown', button: 0 },
                                        ])));
    return;
  }
  for (const finger of fingers) {
    await cdp(page, 'Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [touchPoint(finger)] });
  }
}

// Moves the first finger by (dx, dy) in steps of at most 4 pixels, the others staying where they are.
export async function moveFinger(page, fingers, dx, dy) {
  const [first] = fingers;
  const steps = Math.max(1, Math.ceil(Math.hypot(dx, dy) / 4));
  const start = { x: first.x, y: first.y };
  for (let step = 1; step <= steps; ++step) {
    first.x = start.x + (dx * step) / steps;
    first.y = start.y + (dy * step) / steps;
    if (engine === 'firefox') {
      await bidiActions(
          page, [fingerSource(first, [{ type: 'pointerMove', x: Math.round(first.x), y: Math.round(first.y) }])]);
    } else {
      await cdp(page, 'Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [touchPoint(first)] });
    }
  }
}

// Lifts all fingers, the first one first.
export async function fingersUp(page, fingers) {
  if (engine === 'firefox') {
    await bidiActions(page, fingers.map((finger, index) => fingerSource(finger, [
                                          ...Array(index).fill({ type: 'pause', duration: 0 }),
                                          { type: 'pointerUp', button: 0 },
                                        ])));
    return;
  }
  for (const finger of fingers) {
    await cdp(page, 'Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [touchPoint(finger)] });
  }
}

// ---- The pen: its tip (button left) or its barrel button (button right) at a point.

export async function penPress(page, point, button, moveBy = null) {
  const buttons = button === 'right' ? 2 : 1;
  const at = { x: point.x, y: point.y, pointerType: 'pen' };
  await cdp(page, 'Input.dispatchMouseEvent', { type: 'mouseMoved', ...at });
  await cdp(page, 'Input.dispatchMouseEvent', { type: 'mousePressed', ...at, button, buttons, clickCount: 1 });
  if (moveBy) {
    at.x += moveBy.x;
    at.y += moveBy.y;
    await cdp(page, 'Input.dispatchMouseEvent', { type: 'mouseMoved', ...at, button, buttons });
  }
  await cdp(page, 'Input.dispatchMouseEvent', { type: 'mouseReleased', ...at, button, buttons: 0, clickCount: 1 });
}

// ---- The gestures of each input kind, each at a point of the page.

// The primary press: a click, a tap, the pen's tip. A tap's finger lifts 5 pixels further on
// (less than the page's 8), by `nudge`, so the test sees the press land where it went down.
export async function primary(page, input, point, nudge = {
  x: 0,
  y: 0
}) {
  if (input === 'mouse') {
    await page.mouse.click(point.x, point.y);
  } else if (input === 'pen') {
    await penPress(page, point, 'left');
  } else {
    const fingers = [{ id: 1, ...point }];
    await fingersDown(page, fingers);
    await moveFinger(page, fingers, nudge.x, nudge.y);
    await fingersUp(page, fingers);
  }
}

// The secondary press: a right click, the pen's barrel button, a long press. For the long press,
// whileHeld runs after the finger has been held and before it lifts.
export async function secondary(page, input, point, whileHeld = async () => {}) {
  if (input === 'mouse') {
    await page.mouse.click(point.x, point.y, { button: 'right' });
  } else if (input === 'pen') {
    await penPress(page, point, 'right');
  } else {
    const fingers = [{ id: 1, ...point }];
    await fingersDown(page, fingers);
    await whileHeld();
    await fingersUp(page, fingers);
  }
}

export async function twoFingerTap(page, first, second) {
  const fingers = [{ id: 1, ...first }, { id: 2, ...second }];
  await fingersDown(page, fingers);
  await fingersUp(page, fingers);
}

// A drag of 30 pixels from the point: a finger's, or the mouse's or pen's with the button held.
export async function drag(page, input, point) {
  const by = { x: 30, y: 0 };
  if (input === 'mouse') {
    await page.mouse.move(point.x, point.y);
    await page.mouse.down();
    await page.mouse.move(point.x + by.x, point.y + by.y, { steps: 8 });
    await page.mouse.up();
  } else if (input === 'pen') {
    await penPress(page, point, 'left', by);
  } else {
    const fingers = [{ id: 1, ...point }];
    await fingersDown(page, fingers);
    await moveFinger(page, fingers, by.x, by.y);
    await fingersUp(page, fingers);
  }
}

export {sleep};
