import { useMemo } from "react";
import { CHART, chartRange, curvePath, frequencyTicks, gridLines, PLOT } from "./spectrumChart";
import type { SpectrumComparisonResult } from "../../records/spectrum";

/** Both average spectra on one log-frequency chart; the curves draw themselves in on arrival. */
export function SpectrumChart({ result, ariaLabel }: { result: SpectrumComparisonResult; ariaLabel: string }) {
  const drawing = useMemo(() => {
    const range = chartRange([result.a.bins, result.b.bins]);
    return {
      grid: gridLines(range),
      ticks: frequencyTicks(),
      a: curvePath(result.a.bins, range),
      b: curvePath(result.b.bins, range),
    };
  }, [result]);
  return (
    <div className="spectrum-chart-frame">
      <svg className="spectrum-chart" viewBox={`0 0 ${CHART.width} ${CHART.height}`} role="img" aria-label={ariaLabel}>
        <g className="spectrum-grid">
          {drawing.grid.map((line) => (
            <g key={line.label + line.y}>
              <line x1={PLOT.left} x2={PLOT.right} y1={line.y} y2={line.y} />
              <text x={PLOT.left - 8} y={line.y + 4} textAnchor="end">
                {line.label}
              </text>
            </g>
          ))}
          {drawing.ticks.map((tick) => (
            <g key={tick.label}>
              <line x1={tick.x} x2={tick.x} y1={PLOT.top} y2={PLOT.bottom} />
              <text x={tick.x} y={282} textAnchor="middle">
                {tick.label}
              </text>
            </g>
          ))}
        </g>
        <path className="spectrum-line-a" d={drawing.a} pathLength={1} />
        <path className="spectrum-line-b" d={drawing.b} pathLength={1} />
      </svg>
    </div>
  );
}
