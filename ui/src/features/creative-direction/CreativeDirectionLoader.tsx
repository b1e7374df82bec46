// Loads the creative direction workspace as a module of its own on first use, with a waiting line.
import { Suspense, lazy } from "react";
import { translateCreative } from "./creativeCopy";
import type { CreativeDirectionWorkspaceProps } from "./CreativeDirectionWorkspace";
import { useTranslator } from "../../i18n/LanguageContext";

const LazyWorkspace = lazy(() => import("./CreativeDirectionWorkspace"));

export function CreativeDirectionLoader(props: CreativeDirectionWorkspaceProps) {
  const creativeT = useTranslator(translateCreative);
  return (
    <Suspense
      fallback={
        <p className="creative-loading">
          {creativeT("creative.loading")}
        </p>
      }
    >
      <LazyWorkspace {...props} />
    </Suspense>
  );
}
