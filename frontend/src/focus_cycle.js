// The Tab order runs round the page: Tab on the last stop goes to the first,
// Shift+Tab on the first to the last. Left to the web view, the focus would
// leave the document at either end for the window around it, which has
// nothing else to focus.

const CANDIDATES = "button, input, textarea, select, [tabindex]";

// The elements that Tab stops at, in the order it visits them (the page
// sets no positive tabindex, so that is document order).
export function tabStops() {
  return [...document.querySelectorAll(CANDIDATES)].filter(
    (element) => element.tabIndex >= 0 && !element.disabled && element.getClientRects().length > 0,
  );
}

// Focuses the stop after the given element, round the end; the element
// itself need not be a stop.
export function focusNextStop(from) {
  const stops = tabStops();
  const next = stops.find((stop) => from.compareDocumentPosition(stop) & Node.DOCUMENT_POSITION_FOLLOWING);
  (next ?? stops[0])?.focus();
}

// WebKitGTK names Shift+Tab's key "Unidentified" (GTK sends it as another
// key, ISO_Left_Tab); the key's code is still Tab.
export function isTabKey(event) {
  return event.key === "Tab" || event.code === "Tab";
}

// Only the ends are taken over; between them the engine moves the focus as
// it always does. With nothing focused (the page has just got the focus
// back), Tab starts at the first stop and Shift+Tab at the last.
export function onCycleTab(event) {
  if (!isTabKey(event) || event.defaultPrevented || event.ctrlKey || event.altKey || event.metaKey) return;
  const stops = tabStops();
  if (stops.length === 0) return;
  const focused = document.activeElement;
  const nothingFocused = focused === null || focused === document.body;
  const atEnd = focused === (event.shiftKey ? stops[0] : stops[stops.length - 1]);
  if (!nothingFocused && !atEnd) return;
  event.preventDefault();
  (event.shiftKey ? stops[stops.length - 1] : stops[0]).focus();
}
