import { fireEvent, render, screen } from "@testing-library/react";
import { useState } from "react";
import { describe, expect, it, vi } from "vitest";
import {
  Button,
  Disclosure,
  IconButton,
  InlineStatus,
  joinClassNames,
  nextFocusIndex,
  ProgressRow,
  SegmentedControl,
  Tabs,
  Toast,
} from "./UiKit";

describe("joinClassNames", () => {
  it("drops empty, missing and false names", () => {
    expect(joinClassNames("a", "", undefined, false, null, "b")).toBe("a b");
    expect(joinClassNames()).toBe("");
  });
});

describe("nextFocusIndex", () => {
  it.each([
    ["ArrowRight", 2, 3, 0],
    ["ArrowRight", 0, 3, 1],
    ["ArrowLeft", 0, 3, 2],
    ["Home", 2, 3, 0],
    ["End", 0, 3, 2],
    ["ArrowDown", 0, 3, null],
    ["ArrowRight", 0, 0, null],
    ["ArrowRight", 3, 3, null],
    ["ArrowLeft", -1, 3, null],
  ])("%s from %i of %i gives %j", (key, index, count, expected) => {
    expect(nextFocusIndex(key, index, count)).toBe(expected);
  });
});

describe("Button and IconButton", () => {
  it("default to a secondary, non-submitting button", () => {
    render(<Button className="extra">Go</Button>);
    const button = screen.getByRole("button", { name: "Go" });
    expect(button.className).toBe("ui-button ui-button--secondary extra");
    expect(button.getAttribute("type")).toBe("button");
  });

  it("use the accessible label as tooltip unless a title is given", () => {
    render(
      <>
        <IconButton aria-label="Search">s</IconButton>
        <IconButton aria-label="Close" title="Close now" variant="ghost">
          x
        </IconButton>
      </>,
    );
    expect(screen.getByRole("button", { name: "Search" }).title).toBe("Search");
    const close = screen.getByRole("button", { name: "Close" });
    expect(close.title).toBe("Close now");
    expect(close.className).toBe("ui-button ui-button--ghost ui-icon-button");
  });
});

describe("ProgressRow", () => {
  it.each([
    [0.00499, "0%"],
    [0.005, "1%"],
    [1.7, "100%"],
    [-0.2, "0%"],
    [0.5, "50%"],
  ])("shows %f as %s", (value, text) => {
    render(<ProgressRow label="Progress" value={value} />);
    const bar = screen.getByRole("progressbar", { name: "Progress" });
    expect(bar.getAttribute("aria-valuetext")).toBe(text);
    expect(bar.getAttribute("aria-valuenow")).toBe(text.replace("%", ""));
    expect(bar.textContent).toBe(text);
  });

  it("replaces its default class with the caller's", () => {
    const { container } = render(<ProgressRow label="p" value={0} className="job-progress" />);
    expect(container.firstElementChild?.className).toBe("job-progress");
    const plain = render(<ProgressRow label="q" value={0} />);
    expect(plain.container.firstElementChild?.className).toBe("progress-row");
  });
});

function ControlledSegments({ onChange }: { onChange: (value: string) => void }) {
  const [value, setValue] = useState("a");
  return (
    <SegmentedControl
      ariaLabel="Choice"
      activeValue={value}
      options={[
        { value: "a", label: "A" },
        { value: "b", label: "B" },
        { value: "c", label: "C", disabled: true },
      ]}
      onChange={(next) => {
        onChange(next);
        setValue(next);
      }}
    />
  );
}

describe("SegmentedControl", () => {
  it("marks the active option and counts its columns", () => {
    render(<ControlledSegments onChange={() => undefined} />);
    const group = screen.getByRole("group", { name: "Choice" });
    expect(group.style.getPropertyValue("--ui-option-count")).toBe("3");
    expect(screen.getByRole("button", { name: "A" }).getAttribute("aria-pressed")).toBe("true");
    expect(screen.getByRole("button", { name: "A" }).dataset.active).toBe("true");
  });

  it("does nothing when the arrow points at a disabled option, but consumes the key", () => {
    const onChange = vi.fn();
    render(<ControlledSegments onChange={onChange} />);
    const b = screen.getByRole("button", { name: "B" });
    b.focus();
    const allowed = fireEvent.keyDown(b, { key: "ArrowRight" });
    expect(allowed).toBe(false);
    expect(onChange).not.toHaveBeenCalled();
    expect(document.activeElement).toBe(b);
  });

  it("selects and focuses as the arrows move, and reports clicks on the active option", () => {
    const onChange = vi.fn();
    render(<ControlledSegments onChange={onChange} />);
    fireEvent.keyDown(screen.getByRole("button", { name: "A" }), { key: "ArrowRight" });
    expect(onChange).toHaveBeenLastCalledWith("b");
    expect(document.activeElement).toBe(screen.getByRole("button", { name: "B" }));
    fireEvent.click(screen.getByRole("button", { name: "B" }));
    expect(onChange).toHaveBeenLastCalledWith("b");
  });
});

function ControlledTabs() {
  const [active, setActive] = useState("one");
  return (
    <Tabs
      ariaLabel="Views"
      idPrefix="views"
      panelId="views-panel"
      activeId={active}
      onChange={setActive}
      items={[
        { id: "one", label: "One" },
        { id: "two", label: "Two" },
        { id: "three", label: "Three" },
      ]}
    />
  );
}

describe("Tabs", () => {
  it("wraps with the arrows, jumps with Home and End, and keeps only the active tab in the tab order", () => {
    render(<ControlledTabs />);
    const tab = (name: string) => screen.getByRole("tab", { name });
    expect(tab("One").tabIndex).toBe(0);
    expect(tab("Two").tabIndex).toBe(-1);
    expect(tab("One").id).toBe("views-one");
    expect(tab("One").getAttribute("aria-controls")).toBe("views-panel");

    fireEvent.keyDown(tab("One"), { key: "ArrowLeft" });
    expect(tab("Three").getAttribute("aria-selected")).toBe("true");
    expect(document.activeElement).toBe(tab("Three"));
    fireEvent.keyDown(tab("Three"), { key: "ArrowRight" });
    expect(tab("One").getAttribute("aria-selected")).toBe("true");
    fireEvent.keyDown(tab("One"), { key: "End" });
    expect(tab("Three").dataset.active).toBe("true");
    fireEvent.keyDown(tab("Three"), { key: "Home" });
    expect(tab("One").dataset.active).toBe("true");
    expect(screen.getByRole("tablist").style.getPropertyValue("--ui-tab-count")).toBe("3");
  });
});

describe("Toast, InlineStatus and Disclosure", () => {
  it("alerts for danger, reports status otherwise, and dismisses", () => {
    const onDismiss = vi.fn();
    const { rerender } = render(
      <Toast tone="danger" dismissLabel="Dismiss" onDismiss={onDismiss}>
        Broken
      </Toast>,
    );
    expect(screen.getByRole("alert").textContent).toContain("Broken");
    fireEvent.click(screen.getByRole("button", { name: "Dismiss" }));
    expect(onDismiss).toHaveBeenCalledTimes(1);
    rerender(
      <Toast tone="success" dismissLabel="Dismiss" onDismiss={onDismiss}>
        Fine
      </Toast>,
    );
    expect(screen.getByRole("status").dataset.tone).toBe("success");
  });

  it("renders the status tone and the disclosure's optional meta", () => {
    render(
      <>
        <InlineStatus>Idle</InlineStatus>
        <Disclosure title="mix.wav" meta="Audio metadata" className="technical-details">
          body
        </Disclosure>
        <Disclosure title="plain">body</Disclosure>
      </>,
    );
    expect(screen.getByRole("status").dataset.tone).toBe("neutral");
    const details = document.querySelectorAll("details");
    expect(details[0]?.className).toBe("ui-disclosure technical-details");
    expect(details[0]?.open).toBe(false);
    expect(details[0]?.querySelector(".ui-disclosure__meta")?.textContent).toBe("Audio metadata");
    expect(details[1]?.querySelector(".ui-disclosure__meta")).toBeNull();
  });
});
