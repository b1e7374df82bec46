// Loads the track planner as a module of its own on first use, with a waiting line.
import { Suspense, lazy } from "react";
import type { ProductionProfileWorkspaceProps } from "./ProductionProfileWorkspace";
import { useT } from "../../i18n/LanguageContext";

const LazyWorkspace = lazy(() => import("./ProductionProfileWorkspace"));

export function ProductionProfileLoader(props: ProductionProfileWorkspaceProps) {
  const t = useT();
  return (
    <Suspense fallback={<p className="production-loading">{t("production.loading")}</p>}>
      <LazyWorkspace {...props} />
    </Suspense>
  );
}
