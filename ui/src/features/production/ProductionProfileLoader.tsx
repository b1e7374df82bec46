// Loads the track planner as a module of its own on first use, with a waiting line.
import { Suspense, lazy } from "react";
import type { ProductionProfileWorkspaceProps } from "./ProductionProfileWorkspace";
import { useLanguage } from "../../i18n/LanguageContext";

const LazyWorkspace = lazy(() => import("./ProductionProfileWorkspace"));

export function ProductionProfileLoader(props: ProductionProfileWorkspaceProps) {
  const language = useLanguage();
  return (
    <Suspense fallback={<p className="production-loading">{language === "ru" ? "Загружаем планировщик…" : "Loading the planner…"}</p>}>
      <LazyWorkspace {...props} />
    </Suspense>
  );
}
