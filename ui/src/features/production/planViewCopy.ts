// The copy lookup of the plan view, the DAW and plugin blocks and the Start screen's save panel.
import { textLookup } from "../../i18n/textTables";
import { planViewCopyEn, type PlanViewCopyKey } from "./planViewCopy.en";
import { planViewCopyRu } from "./planViewCopy.ru";

export type { PlanViewCopyKey };

export const planViewCopy = textLookup<PlanViewCopyKey>({ en: planViewCopyEn, ru: planViewCopyRu });
