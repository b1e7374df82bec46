import { describe, expect, it } from "vitest";
import { formatIssueValue, formatTimelineTime, markerLane, overviewBarHeight, timelinePosition } from "./problemMapFormat";

describe("problem map helpers", () => {
  it.each([
    [0, "0:00"],
    [187, "3:07"],
    [59.5, "1:00"],
    [59.49, "0:59"],
    [3723, "1:02:03"],
    [3725, "1:02:05"],
    [-4, "0:00"],
    [Number.NaN, "0:00"],
    [Number.POSITIVE_INFINITY, "0:00"],
  ])("formatTimelineTime(%s) = %s", (seconds, text) => {
    expect(formatTimelineTime(seconds)).toBe(text);
  });

  it.each([
    [0, 120, 1],
    [120, 120, 99],
    [30, 120, 25],
    [5, 0, 0],
    [5, -1, 0],
    [Number.NaN, 10, 0],
    [3, Number.POSITIVE_INFINITY, 0],
  ])("timelinePosition(%s, %s) = %s", (start, duration, percent) => {
    expect(timelinePosition(start, duration)).toBe(percent);
  });

  it.each([
    [-120, 4],
    [-60, 4],
    [-30, 50],
    [0, 100],
    [3, 100],
    [Number.NEGATIVE_INFINITY, 4],
  ])("overviewBarHeight(%s) = %s", (level, height) => {
    expect(overviewBarHeight(level)).toBe(height);
  });

  it.each([
    ["sampleClipping", 10],
    ["abruptStart", 10],
    ["abruptEnd", 10],
    ["phaseRisk", 34],
    ["leadingSilence", 58],
    ["trailingSilence", 58],
    ["dcOffset", 80],
    ["channelImbalance", 80],
  ])("markerLane(%s) = %s", (kind, lane) => {
    expect(markerLane(kind)).toBe(lane);
  });

  it.each([
    ["sampleClipping", -0.009, "-0.01 dBFS"],
    ["abruptEnd", -12.345, "-12.35 dBFS"],
    ["phaseRisk", -0.42, "-0.42"],
    ["dcOffset", 0.02, "2.0%"],
    ["dcOffset", 0.01, "1.0%"],
    ["channelImbalance", 7.26, "7.3 dB"],
    ["leadingSilence", 1.5, "1.50 s"],
    ["trailingSilence", 0.255, "0.26 s"],
    ["phaseRisk", null, null],
    ["dcOffset", Number.NaN, null],
  ])("formatIssueValue(%s, %s) = %s", (kind, value, text) => {
    expect(formatIssueValue(kind, value)).toBe(text);
  });
});
