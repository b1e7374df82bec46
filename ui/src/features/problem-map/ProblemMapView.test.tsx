import { fireEvent, screen } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import { analysisResult } from "../../testing/analysisFixtures";
import type { AudioIssueMarker, AudioOverviewPoint } from "../../records/audio";
import { ProblemMapView } from "./ProblemMapView";
import { renderInLanguage } from "../../testing/renderInLanguage";

const point = (startSeconds: number): AudioOverviewPoint =>
  ({ startSeconds, endSeconds: startSeconds + 1, peakDbfs: -3, rmsDbfs: -120 }) as AudioOverviewPoint;
const marker = (kind: string, startSeconds: number, value: number | null, threshold: number | null, severity = "warning") =>
  ({ kind, severity, startSeconds, endSeconds: startSeconds + 0.25, value, threshold }) as AudioIssueMarker;

describe("ProblemMapView", () => {
  it("renders nothing without overview points, whatever the markers", () => {
    const { container } = renderInLanguage(
      <ProblemMapView result={analysisResult({ issueMarkers: [marker("dcOffset", 1, 0.02, 0.01)] })} />,
    );
    expect(container.innerHTML).toBe("");
  });

  it("shows the clear texts with points and no markers", () => {
    renderInLanguage(<ProblemMapView result={analysisResult({ overview: [point(0), point(1)], durationSeconds: 2 })} />);
    expect(screen.getByText("No localized technical risks found")).toBeTruthy();
    expect(screen.getByLabelText("0 timeline markers")).toBeTruthy();
  });

  it("explains the first marker, then the one clicked, with measured and threshold values", () => {
    const result = analysisResult({
      overview: [point(0), point(1)],
      durationSeconds: 3725,
      issueMarkers: [marker("dcOffset", 0, 0.02, 0.01, "info"), marker("phaseRisk", 3725, -0.4, null)],
    });
    const { container } = renderInLanguage(<ProblemMapView result={result} />);
    expect(container.querySelector(".problem-map-detail")?.textContent).toContain("Measured: 2.0% · Threshold: 1.0%");
    expect(container.querySelector(".problem-map-time-axis")?.textContent).toBe("0:001:02:05");
    const second = screen.getByRole("button", { name: "Possible phase conflict, 1:02:05, Check" });
    expect((second as HTMLElement).style.left).toBe("99%");
    fireEvent.click(second);
    expect(second.getAttribute("aria-pressed")).toBe("true");
    const detail = container.querySelector(".problem-map-detail");
    expect(detail?.textContent).toContain("Measured: -0.40");
    expect(detail?.textContent).not.toContain("Threshold");
    expect(container.querySelector("[data-has-warnings]")?.getAttribute("data-has-warnings")).toBe("true");
  });

  it.each([
    ["en", 1, "1marker"],
    ["en", 2, "2markers"],
    ["ru", 1, "1маркер"],
    ["ru", 2, "2маркера"],
    ["ru", 5, "5маркеров"],
    ["ru", 21, "21маркер"],
  ] as const)("counts markers in %s with the noun's plural form (%i)", (language, count, text) => {
    const issueMarkers = Array.from({ length: count }, (_, index) => marker("dcOffset", index * 0.1, 0.02, 0.01));
    const { container } = renderInLanguage(
      <ProblemMapView result={analysisResult({ overview: [point(0), point(1)], durationSeconds: 3, issueMarkers })} />,
      language,
    );
    expect(container.querySelector(".problem-map-summary")?.textContent).toBe(text);
  });

  it("writes a Russian marker's measured value and threshold with Russian digits", () => {
    const result = analysisResult({ overview: [point(0), point(1)], durationSeconds: 2, issueMarkers: [marker("abruptStart", 0, -20.05, -21.94)] });
    const { container } = renderInLanguage(<ProblemMapView result={result} />, "ru");
    expect(container.querySelector(".problem-map-measured")?.textContent).toMatch(/-20,05 dBFS · .*: -21,94 dBFS$/);
  });
});
