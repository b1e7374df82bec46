import { version } from "../package.json";

/** The interface's own version, stored with every new check; the core reports the same one. */
export const APP_VERSION: string = version;
