// The product name in three beats; the stylesheet colours and animates each by its data-beat.
const BEATS = ["qu", "en", "bar"] as const;

const capitalised = (part: string) => part.charAt(0).toUpperCase() + part.slice(1);

export function BrandMark() {
  return (
    <div className="brand">
      <span className="brand-mark" aria-hidden="true">
        <svg className="brand-glyph" viewBox="0 0 256 256" focusable="false">
          <rect data-beat={BEATS[0]} x="36" y="112" width="48" height="104" rx="14" />
          <rect data-beat={BEATS[1]} x="104" y="44" width="48" height="172" rx="14" />
          <rect data-beat={BEATS[2]} x="172" y="84" width="48" height="132" rx="14" />
          <path data-resonance="melody" d="M24 158 C 72 96, 116 210, 160 150 S 214 92, 234 112" />
        </svg>
      </span>
      <span className="brand-name" aria-hidden="true">
        {BEATS.map((part) => (
          <span key={part}>{capitalised(part)}</span>
        ))}
      </span>
      <span className="visually-hidden">Quenbar</span>
    </div>
  );
}
