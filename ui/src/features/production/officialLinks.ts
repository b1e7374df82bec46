// The two official-page openers. The core checks every address against its own allow-lists; a
// rejected call means the page did not open, and the views show their own short notice.
import { invoke } from "../../platform/bridge";

export async function openDawManual(sourceUrl: string): Promise<void> {
  await invoke("open_daw_manual", { sourceUrl });
}

export async function openPluginProductPage(productUrl: string): Promise<void> {
  await invoke("open_plugin_product_page", { productUrl });
}
