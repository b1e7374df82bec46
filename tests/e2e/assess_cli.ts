// Bundled by the Track Check journey at test time: the interface's own assessment of an analysis
// the core returned, printed as JSON for the journey to compare with what the page shows.
import { readFileSync } from "node:fs";
import { buildAnalysisAssessment } from "../../ui/src/features/assessment/analysisAssessment";

const request = JSON.parse(readFileSync(0, "utf8"));
const assessment = buildAnalysisAssessment(request);
process.stdout.write(
  JSON.stringify({ score: assessment.score, status: assessment.status, improvements: assessment.improvements }),
);
