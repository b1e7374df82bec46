// Loads the track planner as a module of its own on first use, with a waiting line.
import { Suspense, lazy } from "react";
import type { ProductionProfileWorkspaceProps } from "./ProductionProfileWorkspace";

const LazyWorkspace = lazy(() => import("./ProductionProfileWorkspace"));

export function ProductionProfileLoader(props: ProductionProfileWorkspaceProps) {
  return (
    <Suspense fallback={<p className="production-loading">{props.language === "ru" ? "Загружаем планировщик…" : "Loading the planner…"}</p>}>
      <LazyWorkspace {...props} />
    </Suspense>
  );
}
