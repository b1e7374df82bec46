// Number texts of the tools, in the language's own format.
import { formattingLocale } from "../../i18n/translate";

export function formatNumber(language: string, value: number, maximumFractionDigits: number): string {
  return new Intl.NumberFormat(formattingLocale(language), { maximumFractionDigits }).format(value);
}
