import { useEffect, useId, useMemo, useRef, useState } from "react";
import { useT } from "../../i18n/LanguageContext";
import { trapTabKey } from "../focusTrap";
import { filterCommands, firstEnabledIndex, nextEnabledIndex, type PaletteCommand } from "./paletteCommands";

export interface CommandPaletteProps {
  isOpen: boolean;
  commands: readonly PaletteCommand[];
  onClose: () => void;
  onRunCommand: (command: PaletteCommand) => void;
}

export function CommandPalette(props: CommandPaletteProps) {
  return props.isOpen ? <OpenPalette {...props} /> : null;
}

function OpenPalette({ commands, onClose, onRunCommand }: CommandPaletteProps) {
  const t = useT();
  const listId = useId();
  const paletteRef = useRef<HTMLDivElement>(null);
  const searchRef = useRef<HTMLInputElement>(null);
  const [query, setQuery] = useState("");
  const filtered = useMemo(() => filterCommands(commands, query), [commands, query]);
  const [selected, setSelected] = useState(() => firstEnabledIndex(commands));

  // A new command list (another language) starts over with an empty query.
  const [shownCommands, setShownCommands] = useState(commands);
  if (shownCommands !== commands) {
    setShownCommands(commands);
    setQuery("");
    setSelected(firstEnabledIndex(commands));
  }

  const changeQuery = (next: string) => {
    setQuery(next);
    setSelected(firstEnabledIndex(filterCommands(commands, next)));
  };

  const latest = useRef({ filtered, selected, onClose, onRunCommand });
  latest.current = { filtered, selected, onClose, onRunCommand };

  // Focus moves in on the next turn of the event loop and goes back where it was on close.
  useEffect(() => {
    const previous = document.activeElement instanceof HTMLElement ? document.activeElement : null;
    const timer = window.setTimeout(() => searchRef.current?.focus(), 0);
    return () => {
      window.clearTimeout(timer);
      if (previous && previous.isConnected) {
        previous.focus();
      }
    };
  }, []);

  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      const { filtered: list, selected: index } = latest.current;
      switch (event.key) {
        case "Escape":
          event.preventDefault();
          latest.current.onClose();
          return;
        case "Tab":
          if (paletteRef.current) {
            trapTabKey(event, paletteRef.current);
          }
          return;
        case "ArrowDown":
        case "ArrowUp":
          event.preventDefault();
          setSelected(nextEnabledIndex(list, index, event.key === "ArrowDown" ? 1 : -1));
          return;
        case "Enter": {
          if (index < 0) {
            return;
          }
          event.preventDefault();
          const command = list[index];
          if (command && command.disabled !== true) {
            latest.current.onRunCommand(command);
          }
          return;
        }
        default:
      }
    };
    window.addEventListener("keydown", onKeyDown);
    return () => window.removeEventListener("keydown", onKeyDown);
  }, []);

  const optionId = (command: PaletteCommand) => `${listId}-option-${command.id}`;
  const active = selected >= 0 ? filtered[selected] : undefined;

  return (
    <div className="command-overlay" role="presentation" onMouseDown={onClose}>
      <div
        ref={paletteRef}
        className="command-palette"
        role="dialog"
        aria-modal="true"
        aria-label={t("commandPalette.aria")}
        onMouseDown={(event) => event.stopPropagation()}
      >
        <div className="command-search-row">
          <input
            ref={searchRef}
            className="command-search"
            type="text"
            role="combobox"
            aria-expanded="true"
            aria-autocomplete="list"
            aria-controls={listId}
            aria-activedescendant={active ? optionId(active) : undefined}
            aria-label={t("commandPalette.searchAria")}
            placeholder={t("commandPalette.searchPlaceholder")}
            autoComplete="off"
            spellCheck={false}
            value={query}
            onChange={(event) => changeQuery(event.target.value)}
          />
          <kbd className="command-hotkey">{t("app.commandK")}</kbd>
        </div>
        <div className="command-list" id={listId} role="listbox" aria-label={t("commandPalette.listAria")}>
          {filtered.length === 0 ? (
            <p className="command-empty" role="status">
              {t("commandPalette.noCommands")}
            </p>
          ) : (
            filtered.map((command, index) => {
              const isSelected = index === selected;
              return (
                <button
                  key={command.id}
                  id={optionId(command)}
                  type="button"
                  role="option"
                  className="command-option"
                  aria-selected={isSelected}
                  data-active={isSelected ? "true" : undefined}
                  data-disabled={command.disabled ? "true" : undefined}
                  disabled={command.disabled === true}
                  onMouseMove={() => {
                    if (command.disabled !== true && index !== selected) {
                      setSelected(index);
                    }
                  }}
                  onClick={() => {
                    if (command.disabled !== true) {
                      onRunCommand(command);
                    }
                  }}
                >
                  <span className="command-title">{command.title}</span>
                  <span className="command-shortcut">{command.shortcut}</span>
                </button>
              );
            })
          )}
        </div>
      </div>
    </div>
  );
}
