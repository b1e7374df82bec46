import { CircleAlert, CircleCheck, Info, TriangleAlert, X } from "lucide-react";
import {
  forwardRef,
  useRef,
  type ButtonHTMLAttributes,
  type CSSProperties,
  type DetailsHTMLAttributes,
  type HTMLAttributes,
  type KeyboardEvent,
  type ReactNode,
} from "react";

export type ClassNameValue = string | false | null | undefined;

export function joinClassNames(...names: ClassNameValue[]): string {
  return names.filter((name): name is string => typeof name === "string" && name !== "").join(" ");
}

/** Index the arrow, Home and End keys move to among `count` items, or null for any other key. */
export function nextFocusIndex(key: string, index: number, count: number): number | null {
  if (count <= 0 || index < 0 || index > count - 1) {
    return null;
  }
  switch (key) {
    case "ArrowRight":
      return index === count - 1 ? 0 : index + 1;
    case "ArrowLeft":
      return index === 0 ? count - 1 : index - 1;
    case "Home":
      return 0;
    case "End":
      return count - 1;
    default:
      return null;
  }
}

export type ButtonVariant = "primary" | "secondary" | "ghost";

export interface ButtonProps extends ButtonHTMLAttributes<HTMLButtonElement> {
  variant?: ButtonVariant;
}

export const Button = forwardRef<HTMLButtonElement, ButtonProps>(function Button(
  { variant = "secondary", type = "button", className, ...rest },
  ref,
) {
  return (
    <button
      ref={ref}
      type={type}
      className={joinClassNames("ui-button", `ui-button--${variant}`, className)}
      {...rest}
    />
  );
});

export interface IconButtonProps extends ButtonProps {
  "aria-label": string;
}

export const IconButton = forwardRef<HTMLButtonElement, IconButtonProps>(function IconButton(
  { title, className, ...rest },
  ref,
) {
  return (
    <Button
      ref={ref}
      title={title ?? rest["aria-label"]}
      className={joinClassNames("ui-icon-button", className)}
      {...rest}
    />
  );
});

export interface DisclosureProps extends Omit<DetailsHTMLAttributes<HTMLDetailsElement>, "title"> {
  title: ReactNode;
  meta?: ReactNode;
}

export function Disclosure({ title, meta, className, children, ...rest }: DisclosureProps) {
  return (
    <details className={joinClassNames("ui-disclosure", className)} {...rest}>
      <summary className="ui-disclosure__summary">
        <span className="ui-disclosure__title">{title}</span>
        {meta !== undefined && meta !== null && meta !== "" ? (
          <strong className="ui-disclosure__meta">{meta}</strong>
        ) : null}
      </summary>
      {children}
    </details>
  );
}

export type Tone = "neutral" | "info" | "success" | "warning" | "danger";
/** Tones of the shell's status messages. */
export type StatusTone = Exclude<Tone, "neutral">;
/** A workspace's own message line: its text and whether it reports success, progress or a fault. */
export interface StatusLine {
  text: string;
  tone: StatusTone;
}

export interface InlineStatusProps extends HTMLAttributes<HTMLDivElement> {
  tone?: Tone;
}

export function InlineStatus({ tone = "neutral", role = "status", className, ...rest }: InlineStatusProps) {
  return (
    <div role={role} className={joinClassNames("ui-inline-status", className)} data-tone={tone} {...rest} />
  );
}

/** A workspace's message line; nothing while there is none. */
export function StatusLineView({ line, className }: { line: StatusLine | null; className?: string }) {
  return line ? (
    <InlineStatus className={className} tone={line.tone}>
      {line.text}
    </InlineStatus>
  ) : null;
}

export function progressPercent(value: number): number {
  const clamped = Number.isFinite(value) ? Math.min(1, Math.max(0, value)) : 0;
  return Math.floor(clamped * 100 + 0.5);
}

export interface ProgressRowProps extends Omit<HTMLAttributes<HTMLDivElement>, "role"> {
  label: string;
  value: number;
}

export function ProgressRow({ label, value, className = "progress-row", ...rest }: ProgressRowProps) {
  const percent = progressPercent(value);
  return (
    <div
      {...rest}
      className={className}
      role="progressbar"
      aria-label={label}
      aria-valuemin={0}
      aria-valuemax={100}
      aria-valuenow={percent}
      aria-valuetext={`${percent}%`}
    >
      <div className="progress-track" aria-hidden="true">
        <span style={{ width: `${percent}%` }} />
      </div>
      <strong aria-hidden="true">{percent}%</strong>
    </div>
  );
}

function useArrowKeys(
  items: readonly { disabled?: boolean | undefined }[],
  select: (index: number) => void,
) {
  const buttons = useRef<(HTMLButtonElement | null)[]>([]);
  const onKeyDown = (event: KeyboardEvent<HTMLButtonElement>, index: number) => {
    const target = nextFocusIndex(event.key, index, items.length);
    if (target === null) {
      return;
    }
    event.preventDefault();
    if (items[target]?.disabled) {
      return;
    }
    select(target);
    buttons.current[target]?.focus();
  };
  const setButton = (index: number) => (element: HTMLButtonElement | null) => {
    buttons.current[index] = element;
  };
  return { onKeyDown, setButton };
}

export interface SegmentedOption<V extends string> {
  value: V;
  label: ReactNode;
  disabled?: boolean;
}

export interface SegmentedControlProps<V extends string> {
  options: readonly SegmentedOption<V>[];
  activeValue: V;
  onChange: (value: V) => void;
  ariaLabel: string;
  className?: string;
}

export function SegmentedControl<V extends string>({
  options,
  activeValue,
  onChange,
  ariaLabel,
  className,
}: SegmentedControlProps<V>) {
  const keys = useArrowKeys(options, (index) => {
    const option = options[index];
    if (option) {
      onChange(option.value);
    }
  });
  return (
    <div
      role="group"
      aria-label={ariaLabel}
      className={joinClassNames("ui-segmented-control", className)}
      style={{ "--ui-option-count": options.length } as CSSProperties}
    >
      {options.map((option, index) => {
        const active = option.value === activeValue;
        return (
          <button
            key={option.value}
            ref={keys.setButton(index)}
            type="button"
            className="ui-segmented-control__item"
            data-active={active}
            aria-pressed={active}
            disabled={option.disabled}
            onClick={() => onChange(option.value)}
            onKeyDown={(event) => keys.onKeyDown(event, index)}
          >
            {option.label}
          </button>
        );
      })}
    </div>
  );
}

export interface TabItem<I extends string> {
  id: I;
  label: ReactNode;
  disabled?: boolean;
}

export interface TabsProps<I extends string> {
  items: readonly TabItem<I>[];
  activeId: I;
  onChange: (id: I) => void;
  ariaLabel: string;
  idPrefix: string;
  panelId: string;
  className?: string;
}

export function Tabs<I extends string>({
  items,
  activeId,
  onChange,
  ariaLabel,
  idPrefix,
  panelId,
  className,
}: TabsProps<I>) {
  const keys = useArrowKeys(items, (index) => {
    const item = items[index];
    if (item) {
      onChange(item.id);
    }
  });
  return (
    <div
      role="tablist"
      aria-label={ariaLabel}
      className={joinClassNames("ui-tabs", className)}
      style={{ "--ui-tab-count": items.length } as CSSProperties}
    >
      {items.map((item, index) => {
        const active = item.id === activeId;
        return (
          <button
            key={item.id}
            ref={keys.setButton(index)}
            id={`${idPrefix}-${item.id}`}
            type="button"
            role="tab"
            className="ui-tab"
            aria-selected={active}
            aria-controls={panelId}
            data-active={active}
            disabled={item.disabled}
            tabIndex={active ? 0 : -1}
            onClick={() => onChange(item.id)}
            onKeyDown={(event) => keys.onKeyDown(event, index)}
          >
            {item.label}
          </button>
        );
      })}
    </div>
  );
}

const TOAST_ICONS = {
  neutral: Info,
  info: Info,
  success: CircleCheck,
  warning: TriangleAlert,
  danger: CircleAlert,
} as const;

export interface ToastProps {
  tone?: Tone;
  dismissLabel: string;
  onDismiss: () => void;
  children: ReactNode;
}

export function Toast({ tone = "neutral", dismissLabel, onDismiss, children }: ToastProps) {
  const StatusIcon = TOAST_ICONS[tone];
  return (
    <div className="ui-toast" data-tone={tone} role={tone === "danger" ? "alert" : "status"} aria-atomic="true">
      <StatusIcon className="ui-toast__status-icon" size={18} strokeWidth={2} aria-hidden="true" />
      <div className="ui-toast__message">{children}</div>
      <IconButton variant="ghost" className="ui-toast__dismiss" aria-label={dismissLabel} onClick={onDismiss}>
        <X size={16} strokeWidth={2} aria-hidden="true" />
      </IconButton>
    </div>
  );
}
