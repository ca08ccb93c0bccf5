// The source track that `view --track` lays under the plan: decoded once, drawn thin in a colour
// of its own over the visible stretch, and named with the plan in the panel's legend.
import { data } from "./data.js";
import { drawn } from "./canvas.js";

export const outline = decodeOutline(data.track);
const OUTLINE_COLOUR = "#d81b60";

function decodeOutline(t) {
  if (!t) return null;
  const n = t.dm.length;
  const ms = new Float64Array(n), xs = new Float64Array(n), ys = new Float64Array(n);
  let m = 0, x = 0, y = 0;
  for (let i = 0; i < n; i++) {
    m += t.dm[i]; x += t.dx[i]; y += t.dy[i];
    ms[i] = m; xs[i] = x / t.unitsPerMetre; ys[i] = y / t.unitsPerMetre;
  }
  return { ms, xs, ys, file: t.file };
}

// The index of the first point at or after metre m.
function outlineIndex(m) {
  let lo = 0, hi = outline.ms.length;
  while (lo < hi) {
    const mid = (lo + hi) >> 1;
    if (outline.ms[mid] < m) lo = mid + 1; else hi = mid;
  }
  return lo;
}

// The track between two metres and a little beyond, so that it runs on to the panel's edges
// where the plan's metres stand a few metres off the track's.
export function drawOutline(g, at, from, to) {
  drawn.outline = null;
  if (!outline || outline.ms.length < 2) return;
  const last = outline.ms.length - 1, beyond = Math.max(50, (to - from) / 10);
  const a = Math.max(0, outlineIndex(from - beyond) - 1), b = Math.min(last, outlineIndex(to + beyond));
  g.beginPath();
  for (let i = a; i <= b; i++) {
    const [X, Y] = at(outline.xs[i], outline.ys[i]);
    if (i === a) g.moveTo(X, Y); else g.lineTo(X, Y);
  }
  g.strokeStyle = OUTLINE_COLOUR; g.lineWidth = 1.25;
  g.stroke();
  drawn.outline = { colour: OUTLINE_COLOUR, points: b - a + 1, at };
}

// The outline's point at a metre, between its points, in plan coordinates.
export function outlineAt(m) {
  const last = outline.ms.length - 1;
  const j = Math.min(last, Math.max(1, outlineIndex(m)));
  const span = outline.ms[j] - outline.ms[j - 1];
  const t = span > 0 ? Math.min(1, Math.max(0, (m - outline.ms[j - 1]) / span)) : 0;
  return [outline.xs[j - 1] + (outline.xs[j] - outline.xs[j - 1]) * t, outline.ys[j - 1] + (outline.ys[j] - outline.ys[j - 1]) * t];
}

// The legend under the plan, shown only with a track to tell from the plan.
export function showLegend() {
  const legend = document.getElementById("plan-legend");
  legend.replaceChildren();
  legend.hidden = !outline;
  if (!outline) return;
  for (const [colour, width, text] of [["#333", 2.5, "plan, as compiled"], [OUTLINE_COLOUR, 1.25, "track, " + outline.file]]) {
    const key = document.createElement("span");
    key.className = "key";
    key.style.borderTop = width + "px solid " + colour;
    const item = document.createElement("span");
    item.append(key, text);
    legend.append(item);
  }
}
