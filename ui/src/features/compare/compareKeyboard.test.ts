// @vitest-environment jsdom
import { describe, expect, it } from "vitest";
import { compareKeyAction } from "./compareKeyboard";

function key(init: { code?: string; key: string; repeat?: boolean; target?: EventTarget | null }) {
  return { code: init.code ?? "", key: init.key, repeat: init.repeat ?? false, target: init.target ?? document.body };
}

describe("compareKeyAction", () => {
  it.each([
    [key({ code: "Space", key: " " }), "playPause"],
    [key({ key: "s" }), "stop"],
    [key({ key: "A" }), "selectA"],
    [key({ key: "b" }), "selectB"],
    [key({ key: "ArrowLeft" }), "back"],
    [key({ key: "ArrowRight" }), "forward"],
    [key({ key: "x" }), null],
  ])("maps a key to its action", (event, action) => {
    expect(compareKeyAction(event)).toBe(action);
  });

  it("ignores a held key", () => {
    expect(compareKeyAction(key({ code: "Space", key: " ", repeat: true }))).toBeNull();
  });

  it.each([
    "<input type='range'>",
    "<textarea></textarea>",
    "<select></select>",
    "<button><span id='inner'>x</span></button>",
    "<a href='#'>x</a>",
    "<details><summary id='inner'>x</summary></details>",
    "<div contenteditable='true'>x</div>",
    "<div role='button'>x</div>",
    "<div role='slider'>x</div>",
  ])("leaves keys typed inside %s to the control", (html) => {
    const host = document.createElement("div");
    host.innerHTML = html;
    document.body.append(host);
    const target = host.querySelector("#inner") ?? host.firstElementChild;
    expect(compareKeyAction(key({ code: "Space", key: " ", target }))).toBeNull();
    expect(compareKeyAction(key({ key: "b", target }))).toBeNull();
    host.remove();
  });
});
