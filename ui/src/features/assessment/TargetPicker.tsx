import { assessmentText } from "./assessmentCopy";
import { deliveryTargetGroups } from "./deliveryTargets";
import { useLanguage } from "../../i18n/LanguageContext";

/** The delivery targets as option groups, for a select of the caller's. */
export function TargetPicker() {
  const language = useLanguage();
  return (
    <>
      {deliveryTargetGroups.map((group) => (
        <optgroup key={group.id} label={assessmentText(language, group.labelKey)}>
          {group.profiles.map((profile) => (
            <option key={profile.id} value={profile.id}>
              {assessmentText(language, profile.labelKey)}
            </option>
          ))}
        </optgroup>
      ))}
    </>
  );
}
