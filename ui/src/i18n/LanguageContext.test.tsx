import { render, screen } from "@testing-library/react";
import { useEffect } from "react";
import { describe, expect, it, vi } from "vitest";
import { renderInLanguage } from "../testing/renderInLanguage";
import { useLanguage, useLatestT, useT, type Translator } from "./LanguageContext";

function Probe({ onTranslator }: { onTranslator: (t: Translator) => void }) {
  const t = useT();
  const language = useLanguage();
  // Effects that list `t` as a dependency run again only when the language changes.
  useEffect(() => onTranslator(t), [t, onTranslator]);
  return <p lang={language}>{t("app.utilities")}</p>;
}

describe("LanguageContext", () => {
  it("translates in the provided language and hands out a new translator only when it changes", () => {
    const onTranslator = vi.fn();
    const view = renderInLanguage(<Probe onTranslator={onTranslator} />);
    expect(screen.getByText("Utilities")).toHaveProperty("lang", "en");

    view.rerender(<Probe onTranslator={onTranslator} />);
    expect(onTranslator).toHaveBeenCalledTimes(1);

    view.rerender(<Probe onTranslator={onTranslator} />, "ru");
    expect(screen.getByText("Утилиты")).toHaveProperty("lang", "ru");
    expect(onTranslator).toHaveBeenCalledTimes(2);
    expect(onTranslator.mock.calls[1]![0]).not.toBe(onTranslator.mock.calls[0]![0]);
  });

  it("keeps one late translator that speaks the language current when a reply arrives", () => {
    const seen: Translator[] = [];
    function LateProbe() {
      seen.push(useLatestT());
      return null;
    }
    const view = renderInLanguage(<LateProbe />);
    view.rerender(<LateProbe />, "ru");
    expect(seen[1]).toBe(seen[0]);
    // The callback made in the English render answers in Russian after the switch.
    expect(seen[0]!("app.utilities")).toBe("Утилиты");
  });

  it("refuses to render a view outside the provider instead of guessing a language", () => {
    vi.spyOn(console, "error").mockImplementation(() => undefined);
    expect(() => render(<Probe onTranslator={vi.fn()} />)).toThrow("LanguageProvider");
  });
});
