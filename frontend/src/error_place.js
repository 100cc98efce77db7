// The place of a reading error in the text area.

import { jsonInput } from "./elements.js";

// Selects the offending character of a reading error (the program gives its
// place in the text area's own UTF-16 units) and brings it into view, so that
// "line 1, column 2753" of a minified sample is found at a glance. The text
// may have been edited while the call ran: then the place means nothing.
export function showErrorPlace(selection, sentText) {
  if (!selection || jsonInput.value !== sentText) return;
  jsonInput.focus();
  jsonInput.setSelectionRange(selection.start, selection.end);
  scrollToSelection(jsonInput);
}

// The text area scrolls to its caret only as the user moves it, so the place
// is measured on a copy of the text area's content box: a hidden block with
// the same width (scroll bar excluded), padding, font and wrapping, holding
// the text up to the selection and a marker.
export function scrollToSelection(area) {
  const style = getComputedStyle(area);
  const mirror = document.createElement("div");
  for (const property of ["paddingTop", "paddingRight", "paddingBottom", "paddingLeft", "fontFamily", "fontSize",
    "fontWeight", "lineHeight", "letterSpacing", "tabSize", "whiteSpace", "overflowWrap", "wordBreak"]) {
    mirror.style[property] = style[property];
  }
  const padding = parseFloat(style.paddingLeft) + parseFloat(style.paddingRight);
  Object.assign(mirror.style, {
    position: "absolute", top: "0", left: "0", visibility: "hidden", boxSizing: "content-box",
    width: `${area.clientWidth - padding}px`, border: "0", margin: "0",
  });
  mirror.textContent = area.value.slice(0, area.selectionStart);
  const marker = document.createElement("span");
  marker.textContent = area.value.slice(area.selectionStart, area.selectionEnd) || "\u200b";
  mirror.append(marker);
  document.body.append(mirror);
  const { offsetTop: top, offsetLeft: left, offsetHeight: height } = marker;
  mirror.remove();
  // Centred where it is out of view; left alone where it can be seen.
  if (top < area.scrollTop || top + height > area.scrollTop + area.clientHeight) {
    area.scrollTop = Math.max(0, top - (area.clientHeight - height) / 2);
  }
  if (left < area.scrollLeft || left > area.scrollLeft + area.clientWidth - padding) {
    area.scrollLeft = Math.max(0, left - area.clientWidth / 2);
  }
}
