// Checks of questionnaire answers against the questionnaire's options and limits.
import { CREATIVE_FACETS, issuesText, type CreativeQuestionnaireData, type ValidationIssue } from "./catalogTypes";
import type { CreativeQuestionnaireAnswers } from "../../records/creative";
import { ANSWER_MEMBERS } from "./facetSelection";

function answerValues(answers: CreativeQuestionnaireAnswers, member: keyof CreativeQuestionnaireAnswers): string[] {
  const value = answers[member];
  return Array.isArray(value) ? value : [value];
}

/** Every problem of the answers, facet by facet in facet order. */
export function questionnaireAnswerIssues(
  answers: CreativeQuestionnaireAnswers,
  questionnaire: CreativeQuestionnaireData,
): ValidationIssue[] {
  const issues: ValidationIssue[] = [];
  for (const facet of CREATIVE_FACETS) {
    const question = questionnaire[facet];
    const member = ANSWER_MEMBERS[facet];
    const path = `answers.${member}`;
    const values = answerValues(answers, member);
    if (values.length < question.minSelections || values.length > question.maxSelections) {
      issues.push({
        code: "count",
        path,
        message: `Select ${question.minSelections}-${question.maxSelections} values.`,
      });
    }
    if (new Set(values).size !== values.length) {
      issues.push({ code: "duplicate", path, message: "Values must be unique." });
    }
    const optionIds = new Set(question.options.map((option) => option.id));
    values.forEach((value, index) => {
      if (!optionIds.has(value)) {
        issues.push({
          code: "format",
          path: values.length === 1 ? path : `${path}[${index}]`,
          message: `Unknown questionnaire value: ${value}.`,
        });
      }
    });
  }
  return issues;
}

export function assertQuestionnaireAnswers(
  answers: CreativeQuestionnaireAnswers,
  questionnaire: CreativeQuestionnaireData,
): void {
  const issues = questionnaireAnswerIssues(answers, questionnaire);
  if (issues.length > 0) {
    throw new Error(issuesText("Invalid creative questionnaire answers:", issues));
  }
}
