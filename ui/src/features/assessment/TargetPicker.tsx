import { assessmentText } from "./assessmentCopy";
import { deliveryTargetGroups } from "./deliveryTargets";
import { useTranslator } from "../../i18n/LanguageContext";

/** The delivery targets as option groups, for a select of the caller's. */
export function TargetPicker() {
  const t = useTranslator(assessmentText);
  return (
    <>
      {deliveryTargetGroups.map((group) => (
        <optgroup key={group.id} label={t(group.labelKey)}>
          {group.profiles.map((profile) => (
            <option key={profile.id} value={profile.id}>
              {t(profile.labelKey)}
            </option>
          ))}
        </optgroup>
      ))}
    </>
  );
}
