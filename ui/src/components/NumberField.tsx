// A labelled number entry of the tools; the text is kept as typed, the tool reads and checks it.
export interface NumberRange {
  min: number;
  max: number;
  step: number;
}

export interface NumberFieldProps {
  label: string;
  value: string;
  range: NumberRange;
  /** Marks the entry for assistive technology when the tool refuses its value. */
  invalid?: boolean;
  onChange: (text: string) => void;
}

export function NumberField({ label, value, range, invalid, onChange }: NumberFieldProps) {
  return (
    <label className="tool-field">
      <span>{label}</span>
      <input
        type="number"
        // Whole-number steps want the keypad without a decimal separator.
        inputMode={Number.isInteger(range.step) ? "numeric" : "decimal"}
        min={range.min}
        max={range.max}
        step={range.step}
        value={value}
        aria-invalid={invalid}
        onChange={(event) => onChange(event.target.value)}
      />
    </label>
  );
}
