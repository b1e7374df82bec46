// Loads the creative direction workspace as a module of its own on first use, with a waiting line.
import { Suspense, lazy } from "react";
import { translateCreative } from "./creativeCopy";
import type { CreativeDirectionWorkspaceProps } from "./CreativeDirectionWorkspace";
import { useTranslator } from "../../i18n/LanguageContext";

const LazyWorkspace = lazy(() => import("./CreativeDirectionWorkspace"));

export function CreativeDirectionLoader(props: CreativeDirectionWorkspaceProps) {
  const t = useTranslator(translateCreative);
  return (
    <Suspense
      fallback={
        <p className="creative-loading">
          {t("creative.loading")}
        </p>
      }
    >
      <LazyWorkspace {...props} />
    </Suspense>
  );
}
